#include "access/signon_library.h"

namespace signon {

// Its windows are not built yet; the host's menu shows them disabled.
void registerLibrary() {}

}  // namespace signon
