// Small shared vocabulary of the windows layer: the error type, key and mouse codes, colours, fonts
// with their text metrics, pictures, and the application object.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/gdi/types.h"

namespace ui {

using gdi::COLORREF;
using gdi::HWND;
using gdi::POINT;
using gdi::RECT;
using gdi::RGB;
using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// The platform's run-time error numbers, so that callers written against it can test them.
namespace err {
constexpr int InvalidProcedureCall = 5;  // e.g. SetFocus on a control that cannot take the focus
constexpr int ObjectNotSet = 91;
constexpr int ControlArrayElementMissing = 340;
constexpr int ObjectAlreadyLoaded = 360;
constexpr int CannotUnloadNow = 365;  // unloading a design-time array element
constexpr int InvalidPropertyValue = 380;
constexpr int InvalidPropertyArrayIndex = 381;
constexpr int TextPropertyReadOnly = 383;  // a drop-down list's Text set to a text not in its list
constexpr int ModalFormAlreadyShown = 400;
constexpr int CannotShowModalFromModeless = 401;
constexpr int InvalidRowValue = 30009;
constexpr int InvalidColValue = 30010;
constexpr int CannotRemoveLastNonFixedRow = 30015;
}  // namespace err

// Thrown by controls and forms where the platform raises a run-time error.
class Error : public std::runtime_error {
 public:
  Error(int number, const std::string& message) : std::runtime_error(message), number_(number) {}
  int number() const { return number_; }

 private:
  int number_;
};

// Key codes (the virtual-key codes of the platform).
namespace key {
constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18, Escape = 27, Space = 32, PageUp = 33,
              PageDown = 34, End = 35, Home = 36, Left = 37, Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46,
              Apps = 93, F1 = 112, F2 = 113, F3 = 114, F4 = 115, F5 = 116;
// Letters are 'A' to 'Z', digits '0' to '9', the numeric keypad 96 to 105.
}  // namespace key

// Shift argument of key and mouse events: a sum of these.
constexpr int ShiftMask = 1, CtrlMask = 2, AltMask = 4;
// Button argument of mouse events.
constexpr int LeftButton = 1, RightButton = 2, MiddleButton = 4;

// MousePointer values used here.
constexpr int vbDefault = 0, vbArrow = 1, vbHourglass = 11, vbCustom = 99;

// System colours as colour properties take them (0x80000000 | index).
constexpr COLORREF vbButtonFace = 0x8000000Fu, vbWindowBackground = 0x80000005u, vbWindowText = 0x80000008u,
                   vbButtonText = 0x80000012u, vbHighlight = 0x8000000Du, vbHighlightText = 0x8000000Eu,
                   vbApplicationWorkspace = 0x8000000Cu, vbInfoBackground = 0x80000018u;

// A font and its text metrics. The metric model is fixed so that layouts are the same on every
// machine: at 9 points a character below U+0080 is 90 twips wide and any other character 180;
// widths scale with the size (size / 9); a line is 240 twips high at 9 points, scaled the same way.
// Bold, italic and underline change nothing in the metrics.
struct Font {
  std::string Name = "宋体";
  double Size = 9;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool Strikethrough = false;
  friend bool operator==(const Font&, const Font&) = default;
};

// Widest line of the text, in twips (lines split at "\n"; "\r" is ignored).
double TextWidth(const Font& font, std::string_view text);
// Number of lines times the line height, in twips (an empty text is one line).
double TextHeight(const Font& font, std::string_view text);
double LineHeight(const Font& font);

// A picture, icon or cursor handed to a control. Only identity matters here: the host's pictures are
// numbered resources.
struct Picture {
  long Handle = 0;
  int Type = 0;  // 0 none, 1 bitmap, 2 metafile, 3 icon, 4 cursor...
  explicit operator bool() const { return Handle != 0; }
  friend bool operator==(const Picture&, const Picture&) = default;
};

// The application object: its title (the default caption of message boxes) and help file.
class App {
 public:
  static const std::string& Title();
  static void Title(std::string title);
  static const std::string& HelpFile();
  static void HelpFile(std::string file);
};

// The platform's beep: counted, so tests can see that one was given.
void Beep();
int BeepCount();

// UTF-8 helpers for key and text handling: code points of a text, and a code point as UTF-8.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(char32_t cp);
std::string EncodeUtf8(std::u32string_view text);

}  // namespace ui
