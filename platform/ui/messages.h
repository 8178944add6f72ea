// Window messages: numbers, sending and posting, the pump, the paint cycle with its update rectangle,
// the min/max tracking record, and the keyboard state kept by the input driver.
//
// A message sent to a window goes first through the window's subclasses (subclass.h), newest first,
// then to the window's own procedure, which does what the platform's control would do: a paint
// message paints the window and empties its update rectangle, a size message raises the form's
// Resize, key and mouse messages raise the key and mouse events.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/ui/basics.h"

namespace ui {

class Window;

// Message numbers (the platform's values).
constexpr UINT WM_NULL = 0, WM_CREATE = 1, WM_DESTROY = 2, WM_MOVE = 3, WM_SIZE = 5, WM_ACTIVATE = 6, WM_SETFOCUS = 7,
               WM_KILLFOCUS = 8, WM_ENABLE = 10, WM_SETTEXT = 12, WM_PAINT = 15, WM_CLOSE = 16, WM_ERASEBKGND = 20,
               WM_SHOWWINDOW = 24, WM_GETMINMAXINFO = 36, WM_WINDOWPOSCHANGING = 70, WM_WINDOWPOSCHANGED = 71,
               WM_KEYDOWN = 256, WM_KEYUP = 257, WM_CHAR = 258, WM_SYSKEYDOWN = 260, WM_SYSKEYUP = 261,
               WM_COMMAND = 273, WM_HSCROLL = 276, WM_VSCROLL = 277, WM_MOUSEMOVE = 512, WM_LBUTTONDOWN = 513,
               WM_LBUTTONUP = 514, WM_LBUTTONDBLCLK = 515, WM_RBUTTONDOWN = 516, WM_RBUTTONUP = 517,
               WM_RBUTTONDBLCLK = 518, WM_MBUTTONDOWN = 519, WM_MBUTTONUP = 520, WM_MOUSEWHEEL = 522, WM_USER = 1024;

// wParam of WM_SIZE.
constexpr WPARAM SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;
// wParam bits of mouse messages.
constexpr WPARAM MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, MK_MBUTTON = 16;
// Low word of wParam of WM_VSCROLL / WM_HSCROLL (the high word carries the position for the thumb).
constexpr int SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5,
              SB_TOP = 6, SB_BOTTOM = 7;

constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
constexpr WPARAM MAKEWPARAM(int lo, int hi) {
  return static_cast<WPARAM>(static_cast<std::uint32_t>((lo & 0xFFFF) | ((hi & 0xFFFF) << 16)));
}
constexpr int LOWORD(std::uintptr_t v) { return static_cast<int>(v & 0xFFFF); }
constexpr int HIWORD(std::uintptr_t v) { return static_cast<int>((v >> 16) & 0xFFFF); }
// Signed coordinates of a mouse message (a point left of or above the window is negative).
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<std::int16_t>(l & 0xFFFF); }
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<std::int16_t>((l >> 16) & 0xFFFF); }

// The 40-byte record of WM_GETMINMAXINFO, in pixels; lParam holds its address. A handler may change
// it: the sizing that sent the message keeps the window within the tracking sizes left there.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};
static_assert(sizeof(MINMAXINFO) == 40);

// The memory copy the platform offers for message records.
void RtlMoveMemory(void* destination, const void* source, std::size_t length);

// The window behind a handle, or nullptr when no such window exists (any more).
Window* FromHandle(HWND hwnd);
bool IsWindow(HWND hwnd);

// Runs the message through the window's subclasses and procedure now and returns the result;
// 0 for a handle that names no window.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Queues the message; DoEvents delivers it. Key messages delivered so go through the keyboard hooks
// first, as typed keys do. False for a handle that names no window.
bool PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Delivers posted messages (also those posted meanwhile) in order, then paints every visible window
// that has an update rectangle, once per call: a window whose paint message is held back (not passed
// on by a subclass) stays invalid and is painted again at a later call. Returns the number of
// messages delivered, paint messages included.
int DoEvents();
// Messages waiting in the queue.
std::size_t PendingMessages();

// The update rectangle: the part of the window that must be painted. `rect` nullptr means the whole
// client area. Invalidating a window that is not created does nothing.
bool InvalidateRect(HWND hwnd, const RECT* rect, bool erase);
bool ValidateRect(HWND hwnd, const RECT* rect);
// The update rectangle now, in client pixels; returns false (and an empty rectangle) when there is
// nothing to paint. Inside a paint message it is the rectangle being painted until the window's own
// procedure has painted.
bool GetUpdateRect(HWND hwnd, RECT* rect, bool erase);
// Paints the window now when it is visible and has an update rectangle.
bool UpdateWindow(HWND hwnd);
// Invalidates the rectangle (twips of the client area) and paints it now: how the host's repaint
// request reaches a window.
void RepaintTwips(HWND hwnd, double left, double top, double right, double bottom);

// Key state as the input driver left it: the high bit (a negative value) while the key is down.
// The low bit toggles with each press, as the platform reports it for lock keys.
short GetKeyState(int virtualKey);
// The Shift argument (ShiftMask, CtrlMask, AltMask) for the keys held now.
int CurrentShift();

}  // namespace ui
