// Window centring: the small-screen guard, the halving toward zero, and the
// order and units of the placement.
#include "compile/f_center_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

#include "runtime/units.h"
#include "runtime/window.h"

namespace {

// One screen and window pair. The window's size is derived from the difference, so x and y should
// be diffX / 2 and diffY / 2; they are not looked at when centred is false.
struct Case {
  const char* name;
  int screenW, screenH;  // pixels
  int diffX, diffY;      // screen minus window, in units
  bool centred;
  int x, y;
};

class CenterScreen : public ::testing::TestWithParam<Case> {};

TEST_P(CenterScreen, PlacesAsTheGuardAndTheHalvingSay) {
  const Case& c = GetParam();
  // The screen goes to centerPosition in pixels but the window in units, so the screen is
  // converted before the difference is taken off.
  const int screenW = rt::units::fromPixelsX(c.screenW), screenH = rt::units::fromPixelsY(c.screenH);
  const auto p = rollup::centerPosition(c.screenW, c.screenH, screenW - c.diffX, screenH - c.diffY);
  ASSERT_EQ(p.has_value(), c.centred);
  if (!p) return;
  EXPECT_EQ(p->x, c.x);
  EXPECT_EQ(p->y, c.y);
}

// The first two cases pin the guard to the height, between 480 and 481. The others pin the
// rounding: 301 gives 150, 7 gives 3 and -7 gives -3, not -4.
INSTANTIATE_TEST_SUITE_P(
    Cases, CenterScreen,
    ::testing::Values(Case{"ScreenOf480IsNotUsed", 1920, 480, 100, 100, false, 0, 0},
                      Case{"ScreenOf481IsUsed", 640, 481, 301, 301, true, 150, 150},
                      Case{"WindowOfTheScreensSize", 1024, 768, 0, 0, true, 0, 0},
                      Case{"OddDifferenceIsTruncated", 800, 600, 7, -7, true, 3, -3},
                      Case{"LargerWindowGoesOffScreen", 800, 600, -101, -101, true, -50, -50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CenterScreenWindow, KeepsTheSizeAndMovesBothAxes) {
  rt::Window w("w_test", rt::WindowKind::Popup);
  // Starting at 1, 1 lets a move on either axis show.
  w.setUnitGeometry(1, 1, 2300, 1261);
  rollup::f_center_screen(&w);
  EXPECT_EQ(w.unitWidth(), 2300);
  EXPECT_EQ(w.unitHeight(), 1261);
  const QSize screen = QGuiApplication::primaryScreen()->size();
  const auto p = rollup::centerPosition(screen.width(), screen.height(), 2300, 1261);
  ASSERT_TRUE(p);
  EXPECT_EQ(w.unitX(), p->x);
  EXPECT_EQ(w.unitY(), p->y);
}

}  // namespace
