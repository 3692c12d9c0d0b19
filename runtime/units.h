#pragma once
// Window units: the system lays out every window and control in the 4GL's
// window units. One conversion, per axis, maps them to device-independent
// pixels; every window goes through it so its designed geometry is kept.
//
// At 96 dpi one horizontal pixel is 3.667 units (352 per 96 px) and one
// vertical pixel 4 units (384 per 96 px), which gives the proportions the
// windows were designed with for an 8-point system font.

namespace rt::units {

int toPixelsX(int units);
int toPixelsY(int units);
int fromPixelsX(int pixels);
int fromPixelsY(int pixels);

}  // namespace rt::units
