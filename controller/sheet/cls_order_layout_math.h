// Small helpers shared by the layout sources of the controller: the button column's width, twips
// brought to whole twips and whole pixels, steps that may fail without stopping the arrangement, and
// the grid's redraw switch held off for a scope.
#pragma once
#include <cmath>

#include "platform/ui/flexgrid.h"

namespace brennick::layout {

// Kept free at the window's right for the column of command buttons and check boxes (twips).
inline constexpr double kButtonColumn = 1215;

// To the nearest whole twip, halves to the even number (the default rounding mode).
inline long Nearest(double v) { return static_cast<long>(std::nearbyint(v)); }

// Down to whole pixels of p twips; integer division truncates toward zero, so a length never grows.
inline long Snap(double v, int p) {
  const long n = Nearest(v);
  return p > 0 ? (n / p) * p : n;
}

// Runs one step of an arrangement: a control that is missing or refuses a value leaves that step
// undone and the arrangement goes on with the next.
template <class F>
void Step(F&& f) {
  try {
    f();
  } catch (...) {
  }
}

// Keeps the grid from redrawing while its geometry or cells change. On every exit redrawing comes
// back on (the arrangement's way: the grid is drawn afterwards whatever it was before), or goes back
// to what it was found (a writer working inside another's redraw pause).
class RedrawOff {
 public:
  enum class AtExit { On, AsFound };
  explicit RedrawOff(ui::FlexGrid& grid, AtExit atExit = AtExit::On)
      : grid_(grid), end_(atExit == AtExit::On || grid.Redraw()) {
    grid_.Redraw(false);
  }
  ~RedrawOff() {
    try {
      if (grid_.Redraw() != end_) grid_.Redraw(end_);
    } catch (...) {
    }
  }
  RedrawOff(const RedrawOff&) = delete;
  RedrawOff& operator=(const RedrawOff&) = delete;

 private:
  ui::FlexGrid& grid_;
  bool end_;  // the redraw state the scope leaves
};

}  // namespace brennick::layout
