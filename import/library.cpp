#include "import/library.h"

#include "import/w_add_district.h"
#include "import/w_map.h"
#include "import/w_transfer.h"
#include "import/w_user.h"
#include "import/w_viewlog.h"
#include "runtime/app.h"

namespace dataload {

void registerLibrary() {
  rt::app().registerWindow("w_map", [] { return new w_map; });
  rt::app().registerWindow("w_transfer", [] { return new w_transfer; });
  rt::app().registerWindow("w_viewlog", [] { return new w_viewlog; });
  rt::app().registerWindow("w_user", [] { return new w_user; });
  rt::app().registerWindow("w_add_district", [] { return new w_add_district; });
  registerDistrictObjects();
}

}  // namespace dataload
