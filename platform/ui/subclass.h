// Window subclassing and the keyboard hook, as the library's bill controller and editable grid use
// them.
//
// WindowSubclass: choose messages of one window with AddMessage; each such message raises WndProc
// before the window's own procedure sees it, and reaches the window only when the handler passes it
// on with CallWndProc (whose result the handler usually stores into `result`). A message that was not
// chosen goes past unchanged. Several subclasses of one window nest: the newest sees a message first
// and CallWndProc hands it to the one before. The subclass ends when the object goes or hWnd is set to
// another window (0: none).
//
//   sub.hWnd(grid.hWnd());
//   sub.AddMessage(WM_PAINT);
//   sub.WndProc = [&](UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
//     result = sub.CallWndProc(msg, w, l);   // the grid paints itself
//     drawRules();                           // then the overlay
//   };
//
// HookHe: sees the key messages (key down, key up, character) meant for its window or any window
// inside it, before anything else does, typed or posted. Setting bCancel to 1 swallows the message.
// When several hooks see a message, the one attached last sees it first.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/ui/basics.h"
#include "platform/ui/event.h"

namespace ui {

class WindowSubclass {
 public:
  WindowSubclass();
  ~WindowSubclass();
  WindowSubclass(const WindowSubclass&) = delete;
  WindowSubclass& operator=(const WindowSubclass&) = delete;

  HWND hWnd() const { return hwnd_; }
  // Attaches to the window (0 detaches). The chosen messages stay chosen.
  void hWnd(HWND hwnd);
  // Chooses a message. `before` True: WndProc sees it before the window (the only way it reaches the
  // window is CallWndProc). False: the window handles it first and WndProc sees it after, with the
  // window's result in `result`.
  void AddMessage(UINT msg, bool before = true);
  void DeleteMessage(UINT msg);
  void ClearMessages();
  bool HasMessage(UINT msg) const;

  // Hands the message to the next subclass or the window's own procedure and returns its result.
  LRESULT CallWndProc(UINT msg, WPARAM wParam, LPARAM lParam);

  Event<UINT, WPARAM, LPARAM, LRESULT&> WndProc;

 private:
  friend struct WindowAccess;
  LRESULT handle(UINT msg, WPARAM wParam, LPARAM lParam);
  void detach();
  HWND hwnd_ = 0;
  struct Chosen {
    UINT msg;
    bool before;
  };
  std::vector<Chosen> messages_;
  // Lets a message in progress notice that its handler released this subclass.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

class HookHe {
 public:
  HookHe();
  ~HookHe();
  HookHe(const HookHe&) = delete;
  HookHe& operator=(const HookHe&) = delete;

  HWND hWnd() const { return hwnd_; }
  // Watches the window (0: none). Setting it again re-attaches: the hook becomes the last attached.
  void hWnd(HWND hwnd);

  // hwnd (the window the key is meant for), msg (WM_KEYDOWN, WM_KEYUP, WM_CHAR), wParam (key code or
  // character), lParam, bCancel (1 swallows).
  Event<HWND, UINT, WPARAM, LPARAM, std::int32_t&> OnMessage;

 private:
  friend struct WindowAccess;
  HWND hwnd_ = 0;
  std::uint64_t order_ = 0;
};

}  // namespace ui
