#include "status/statusview_library.h"

namespace statusview {

// Its windows are not built yet; the host's menu shows them disabled.
void registerLibrary() {}

}  // namespace statusview
