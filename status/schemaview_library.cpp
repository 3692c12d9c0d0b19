#include "status/schemaview_library.h"

namespace schemaview {

// Its windows are not built yet; the host's menu shows them disabled.
void registerLibrary() {}

}  // namespace schemaview
