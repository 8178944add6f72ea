// Forms: the windows the library shows. A form class derives from ui::Form, declares its controls as
// members (constructed with the form as container), wires their events and its own in its constructor,
// and calls EnsureLoaded() at the top of its public members so that the first touch loads it, as the
// platform does.
//
// Life of a form: constructed (not loaded) -> loaded (handles made, Load raised once per load) ->
// shown (Resize on the first showing, Activate, the focus to the first control in tab order) ->
// hidden or unloaded (QueryUnload and Unload may cancel). After an unload the object stays, with the
// properties its controls had; touching it again loads it again and raises Load again, and its first
// showing after that raises Resize again (a new window's first showing). A form that must come back
// as designed is a new object.
//
// Modal showing is headless: Show(vbModal) asks the current responder (responder.h) to act on the
// form; when the form is still shown after that, it is closed as if by its close box; when that close
// is refused, the form is hidden so that the call returns.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/drawing.h"
#include "platform/ui/event.h"
#include "platform/ui/window.h"

namespace ui {

class Control;
class Menu;
class Form;

bool Unload(Form& form, int unloadMode);

// UnloadMode of QueryUnload.
namespace UnloadMode {
constexpr int FormControlMenu = 0;  // the user closed it (close box)
constexpr int FormCode = 1;         // code unloaded it
constexpr int AppWindows = 2;
constexpr int AppTaskManager = 3;
constexpr int FormMDIForm = 4;
constexpr int FormOwner = 5;
}  // namespace UnloadMode

constexpr int vbModeless = 0, vbModal = 1;
// WindowState
constexpr int vbNormal = 0, vbMinimized = 1, vbMaximized = 2;

class Form : public Window, public DrawingSurface {
 public:
  // `name` is the form's Name (e.g. "FrmSaleOrder").
  explicit Form(std::string name);
  ~Form() override;

  std::string TypeName() const override { return "Form"; }

  bool IsLoaded() const { return loaded_; }
  // Loads the form when it is not loaded: makes its handles and raises Load. An error thrown by the
  // Load handler leaves the form unloaded and passes on.
  void EnsureLoaded();
  // Loads and shows the form. Modeless: returns at once, the form active; `owner` is kept as the
  // form's owner. vbModal: see the top of this file.
  void Show(int modal = vbModeless, Form* owner = nullptr);
  void Hide();
  bool IsModal() const { return modal_; }
  Form* Owner() const { return owner_; }

  const std::string& Caption() const { return caption_; }
  void Caption(std::string c);
  int WindowState() const { return windowState_; }
  void WindowState(int state);
  bool KeyPreview() const { return keyPreview_; }
  void KeyPreview(bool v) { keyPreview_ = v; }
  // 0 none, 1 fixed single, 2 sizable (default), 3 fixed dialog, 4 fixed tool window, 5 sizable tool
  // window. A form with a border has a frame of 4 pixels on each side and a caption bar of 20 pixels:
  // ScaleWidth = Width - 8 px, ScaleHeight = Height - 28 px. Without a border the client area is the
  // whole form.
  int BorderStyle() const { return borderStyle_; }
  void BorderStyle(int v);
  bool ControlBox() const { return controlBox_; }
  void ControlBox(bool v) { controlBox_ = v; }
  bool MaxButton() const { return maxButton_; }
  void MaxButton(bool v) { maxButton_ = v; }
  bool MinButton() const { return minButton_; }
  void MinButton(bool v) { minButton_ = v; }
  bool ShowInTaskbar() const { return showInTaskbar_; }
  void ShowInTaskbar(bool v) { showInTaskbar_ = v; }
  // 0 manual, 1 centre on the owner, 2 centre on the screen, 3 default; applied at the first showing.
  int StartUpPosition() const { return startUpPosition_; }
  void StartUpPosition(int v) { startUpPosition_ = v; }
  const Picture& Icon() const { return icon_; }
  void Icon(const Picture& p) { icon_ = p; }

  double ScaleWidth() const override;
  double ScaleHeight() const override;

  void Visible(bool v) override;
  using Window::Visible;

  // The control that has (or had last) the focus on this form; nullptr when none.
  Control* ActiveControl() const;
  // Every control on the form: each container's controls in creation order, right after the container.
  std::vector<Control*> Controls() const;
  // The control of that name (and index, -1 for none); nullptr when the form has none.
  Control* FindControl(const std::string& name, int index = -1) const;
  // Makes this form the active one; its active control keeps the focus.
  void SetFocus();

  // Shows the menu's visible items at the mouse (or at x, y) and returns when one was chosen or the
  // menu was left: the current responder chooses, and the chosen item's Click runs before this returns.
  void PopupMenu(Menu& menu, int flags = 0, std::optional<double> x = std::nullopt,
                 std::optional<double> y = std::nullopt, Menu* defaultItem = nullptr);

  Event<> Load;
  Event<bool&> Unload;            // Cancel
  Event<bool&, int> QueryUnload;  // Cancel, UnloadMode
  Event<> Activate;
  Event<> Deactivate;
  Event<> Resize;
  Event<> Paint;
  Event<> Click;
  Event<> DblClick;
  Event<int, int, double, double> MouseDown;  // Button, Shift, X, Y
  Event<int, int, double, double> MouseUp;
  Event<int, int, double, double> MouseMove;
  Event<int&, int> KeyDown;  // with KeyPreview also the keys of its controls, before them
  Event<int&> KeyPress;
  Event<int&, int> KeyUp;

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 protected:
  void BeforeBoundsChange() override;
  void OnBoundsChanged(double oldLeft, double oldTop, double oldWidth, double oldHeight) override;
  void OnPaint(const RECT& update) override;
  Window& SurfaceWindow() override { return *this; }

 private:
  friend struct FormAccess;
  friend bool Unload(Form& form, int unloadMode);
  void finishUnload();
  bool loaded_ = false;
  bool loading_ = false;
  bool shownOnce_ = false;
  bool modal_ = false;
  Form* owner_ = nullptr;
  std::string caption_;
  int windowState_ = vbNormal;
  bool keyPreview_ = false;
  int borderStyle_ = 2;
  bool controlBox_ = true, maxButton_ = true, minButton_ = true, showInTaskbar_ = true;
  int startUpPosition_ = 0;
  Picture icon_;
  double normalLeft_ = 0, normalTop_ = 0, normalWidth_ = 0, normalHeight_ = 0;
  Control* activeControl_ = nullptr;
  std::vector<Control*> tabOrder_;
  int mouseButton_ = 0;
};

// The platform's Load statement: loads the form (see Form::EnsureLoaded).
void Load(Form& form);
// The platform's Unload statement: QueryUnload, then Unload, each of which may cancel; then the form
// is hidden and its handles destroyed. Returns false when cancelled; true also for a form that was
// not loaded.
bool Unload(Form& form, int unloadMode = UnloadMode::FormCode);
// Loaded forms in the order they were loaded.
std::vector<Form*> Forms();

}  // namespace ui
