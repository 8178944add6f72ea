// The screen: its size, its twips per pixel, the active form and control, the application-wide mouse
// pointer, and the system metrics that layouts need.
#pragma once

namespace ui {

class Form;
class Control;

class Screen {
 public:
  // Size in twips (1024 x 768 pixels unless a test sets another).
  static double Width();
  static double Height();
  // 15 unless a test sets another; whole numbers.
  static int TwipsPerPixelX();
  static int TwipsPerPixelY();
  static void SetTwipsPerPixel(int x, int y);
  static void SetSizePixels(int width, int height);
  // Back to 1024 x 768 pixels at 15 twips per pixel, pointer default.
  static void Reset();

  // The active form (nullptr when none) and its active control.
  static Form* ActiveForm();
  static Control* ActiveControl();

  static int MousePointer();
  static void MousePointer(int pointer);

  // Width of a vertical scroll bar and height of a horizontal one: 16 pixels, in twips.
  static double VScrollBarWidth();
  static double HScrollBarHeight();
};

}  // namespace ui
