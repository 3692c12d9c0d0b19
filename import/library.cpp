/*
 * Enters the deliverable's windows and its two later transfers in the application's registry under
 * string names. A window is registered as a factory, so it is built when the factory is called and
 * not here. A transfer is registered as a wrapper that finds the open transfer window, reads its
 * arguments by position and hands back the int result as a long long.
 */
#include "import/library.h"

#include "import/later_transfers.h"
#include "import/w_add_district.h"
#include "import/w_map.h"
#include "import/w_transfer.h"
#include "import/w_user.h"
#include "import/w_viewlog.h"
#include "runtime/app.h"
#include "runtime/ui.h"
#include "shared/globals.h"

namespace dataload {

void registerLibrary() {
  rt::app().registerWindow("w_map", [] { return new w_map; });
  rt::app().registerWindow("w_transfer", [] { return new w_transfer; });
  rt::app().registerWindow("w_viewlog", [] { return new w_viewlog; });
  rt::app().registerWindow("w_user", [] { return new w_user; });
  rt::app().registerWindow("w_add_district", [] { return new w_add_district; });
  registerDistrictObjects();
  registerLaterTransfers();
}

void registerLaterTransfers() {
  // Both report into the open transfer window, which is their only caller.
  auto transferWindow = []() -> w_transfer* {
    // Looked up on every call, so no pointer outlives a closed window. The cast also gives null
    // for a window of another type, which ends in the same message.
    auto* w = dynamic_cast<w_transfer*>(rt::app().window("w_transfer"));
    if (!w) rt::messageBox(velka::g().gmodname + "Transfer data", "The transfer window is not open");
    return w;
  };
  // The helper is captured by value because the wrapper outlives this function's locals.
  rt::app().registerFunction("f_transfer_school09",
                             [transferWindow](const std::vector<rt::Arg>& a) -> rt::Arg {
                               w_transfer* w = transferWindow();
                               // An empty result, not 0, since 0 would mean that every step
                               // succeeded.
                               if (!w) return {};
                               return static_cast<long long>(
                                   f_transfer_school09(*w, rt::argText(a, 0)));
                             });
  rt::app().registerFunction("f_transfer_velka2velka",
                             [transferWindow](const std::vector<rt::Arg>& a) -> rt::Arg {
                               w_transfer* w = transferWindow();
                               if (!w) return {};
                               return static_cast<long long>(f_transfer_velka2velka(
                                   *w, rt::argText(a, 0), rt::argText(a, 1)));
                             });
}

}  // namespace dataload
