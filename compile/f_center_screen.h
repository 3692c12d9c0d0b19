#pragma once
// f_center_screen(window): places the window in the middle of the screen.
//
// Only screens more than 480 pixels high are used; on a smaller one the
// window keeps its position. The screen size is converted to window units
// per axis; Y and then X become half of (screen minus window), truncated
// toward zero and stored as 16-bit numbers. The window's size never changes;
// a window larger than the screen gets a negative position.

#include <optional>

namespace rt {
class Window;
}

namespace rollup {

struct Placement {
  int x;
  int y;
};

// The position for a window of the given unit size on a screen of the given
// pixel size; none when the screen is not centred on.
std::optional<Placement> centerPosition(int screenWidthPx, int screenHeightPx, int windowWidthUnits,
                                        int windowHeightUnits);

void f_center_screen(rt::Window* win);

}  // namespace rollup
