#pragma once
// w_process: the notice "The Data processing is in progress." shown while a
// re-compilation marks its year and compiles it. A popup without title bar
// that takes no input; its opener closes it.

#include "runtime/controls.h"
#include "runtime/window.h"

namespace rollup {

class w_process : public rt::Window {
  Q_OBJECT
 public:
  w_process();

  rt::StaticText* st_status;

 protected:
  void onOpen() override;
};

}  // namespace rollup
