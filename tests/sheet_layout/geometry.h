// Geometry helpers shared by the sheet layout tests.
#pragma once
#include <cmath>

#include "platform/ui/window.h"

namespace controller_test {

constexpr double px = 15, py = 15;

inline long Nearest(double v) { return static_cast<long>(std::nearbyint(v)); }
inline long Snap(double v) { return (Nearest(v) / 15) * 15; }
inline double Right(const ui::Window& c) { return c.Left() + c.Width(); }
inline double Bottom(const ui::Window& c) { return c.Top() + c.Height(); }

}  // namespace controller_test
