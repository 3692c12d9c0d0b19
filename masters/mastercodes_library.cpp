#include "masters/mastercodes_library.h"

namespace mastercodes {

// Its windows are not built yet; the host's menu shows them disabled.
void registerLibrary() {}

}  // namespace mastercodes
