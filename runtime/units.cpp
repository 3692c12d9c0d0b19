/*
 * Scales between window units and pixels by a fixed factor per axis, rounding to the nearest
 * integer.
 */
#include "runtime/units.h"

#include <cmath>

namespace rt::units {
namespace {
constexpr double kUnitsPerPixelX = 352.0 / 96.0;
constexpr double kUnitsPerPixelY = 384.0 / 96.0;
}  // namespace

int toPixelsX(int units) { return static_cast<int>(std::lround(units / kUnitsPerPixelX)); }
int toPixelsY(int units) { return static_cast<int>(std::lround(units / kUnitsPerPixelY)); }
// Need not undo toPixelsX() exactly: 100 units become 27 pixels, which come back as 99.
int fromPixelsX(int pixels) { return static_cast<int>(std::lround(pixels * kUnitsPerPixelX)); }
int fromPixelsY(int pixels) { return static_cast<int>(std::lround(pixels * kUnitsPerPixelY)); }

}  // namespace rt::units
