/*
 * Centres a window on the primary screen, working in window units; without a window or a screen,
 * or on a low screen, the position stays as it is.
 */
#include "compile/f_center_screen.h"

#include <cstdint>

#include <QGuiApplication>
#include <QScreen>

#include "runtime/units.h"
#include "runtime/window.h"

namespace rollup {

std::optional<Placement> centerPosition(int screenWidthPx, int screenHeightPx, int windowWidthUnits,
                                        int windowHeightUnits) {
  // A height of 480 pixels or less gives no placement.
  if (screenHeightPx <= 480) return std::nullopt;
  const int screenh = rt::units::fromPixelsY(screenHeightPx);
  const int screenw = rt::units::fromPixelsX(screenWidthPx);
  // Halves toward zero within 16 bits: 1001 gives 500, and -301, a window larger than the screen,
  // gives -150.
  const auto half = [](int difference) {
    return static_cast<int>(static_cast<int16_t>(static_cast<long long>(difference * 0.5)));
  };
  return Placement{half(screenw - windowWidthUnits), half(screenh - windowHeightUnits)};
}

void f_center_screen(rt::Window* win) {
  if (!win) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QSize size = screen->size();
  const auto p = centerPosition(size.width(), size.height(), win->unitWidth(), win->unitHeight());
  if (!p) return;
  win->setUnitY(p->y);
  win->setUnitX(p->x);
}

}  // namespace rollup
