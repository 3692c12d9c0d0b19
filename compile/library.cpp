#include "compile/library.h"

#include "compile/f_center_screen.h"
#include "runtime/app.h"

namespace rollup {

void registerLibrary() {
  rt::app().registerFunction("f_center_screen", [](const std::vector<rt::Arg>& args) -> rt::Arg {
    f_center_screen(rt::argWindow(args, 0));
    return {};
  });
}

}  // namespace rollup
