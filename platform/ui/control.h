// The base of every control: what a form's labels, buttons, boxes and grids share, and what the
// host's own controls build on. A control lives in a container (a form, a picture box or a frame),
// belongs to a form's tab order, can take the focus when it is shown and enabled, and raises the
// platform's mouse, key and focus events from the messages that reach it.
//
// Deriving a control: construct with (container, name, index); override TypeName, CanFocus, and the
// default actions (OnKeyDefault for a key that got through the key events, OnCharDefault for a
// character that got through KeyPress, OnUserClick for a completed mouse click), and
// CopyPropertiesFrom when a control array must copy more than the base properties.
#pragma once
#include <string>

#include "platform/ui/event.h"
#include "platform/ui/window.h"

namespace ui {

class Control : public Window {
 public:
  Control(Window* container, std::string name, int index = -1);
  ~Control() override;

  std::string TypeName() const override { return "Control"; }

  // Index within its control array, -1 for a control that is in none.
  int Index() const { return index_; }
  // "lblHead(3)" or "GrdCol".
  std::string FullName() const;

  Window* Container() const { return Parent(); }
  // Moves the control into another container of the same form (the position stays as numbers).
  void Container(Window* container);

  const std::string& ToolTipText() const { return toolTip_; }
  void ToolTipText(std::string t) { toolTip_ = std::move(t); }
  // Position in the form's tab order. Setting it renumbers the others, as the platform does: the
  // control takes that place (at most the last) and the controls from there move one on.
  int TabIndex() const;
  void TabIndex(int index);
  bool TabStop() const { return tabStop_; }
  void TabStop(bool v) { tabStop_ = v; }
  bool CausesValidation() const { return causesValidation_; }
  void CausesValidation(bool v) { causesValidation_ = v; }
  int Appearance() const { return appearance_; }
  void Appearance(int v) { appearance_ = v; }
  int BorderStyle() const { return borderStyle_; }
  void BorderStyle(int v);
  const Picture& DragIcon() const { return dragIcon_; }
  void DragIcon(const Picture& p) { dragIcon_ = p; }

  // 0 brings the control in front of its siblings, 1 sends it behind them.
  void ZOrder(int position = 0);
  // Place among its siblings from the back (0) to the front.
  int ZRank() const;

  // Whether this kind of control takes the focus at all (labels and frames do not).
  virtual bool CanFocus() const { return true; }
  // Can take the focus now: a kind that takes it, shown, enabled along its containers, on a loaded form.
  // Hiding or disabling the focused control takes the focus from it (LostFocus); the form then has no
  // focused control until one is given the focus.
  bool CanReceiveFocus() const;
  // Moves the focus here (Validate of the control losing it may refuse; then nothing changes).
  // Throws ui::Error(InvalidProcedureCall) when the control cannot take the focus now.
  void SetFocus();
  // The same without the error: false when the focus did not come here.
  bool TrySetFocus();
  bool HasFocus() const;

  // Drag: 1 begins dragging this control (the input driver's next mouse moves and release raise
  // DragOver and DragDrop on the control under them), 0 cancels, 2 ends.
  void Drag(int action = 1);
  static Control* DragSource();

  // Copies the properties a new control array element takes from the first element: everything but
  // the name, index, tab place, visibility and handle.
  virtual void CopyPropertiesFrom(const Control& other);
  // The text the dump shows for the control (caption or text).
  virtual std::string DumpText() const { return {}; }

  Event<> Click;
  Event<> DblClick;
  Event<int, int, double, double> MouseDown;  // Button, Shift, X, Y (twips in the control)
  Event<int, int, double, double> MouseUp;
  Event<int, int, double, double> MouseMove;
  Event<int&, int> KeyDown;  // KeyCode (0 swallows the key), Shift
  Event<int&> KeyPress;      // KeyAscii (0 swallows the character)
  Event<int&, int> KeyUp;
  Event<> GotFocus;
  Event<> LostFocus;
  Event<> Change;
  Event<bool&> Validate;                          // Cancel keeps the focus where it is
  Event<Control*, double, double, int> DragOver;  // Source, X, Y, State (0 enter, 1 leave, 2 over)
  Event<Control*, double, double> DragDrop;       // Source, X, Y

  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 protected:
  // After KeyDown (form preview first, then the control) left the key standing.
  virtual void OnKeyDefault(int keyCode, int shift);
  // After KeyPress left the character standing.
  virtual void OnCharDefault(int keyAscii);
  // After KeyUp left the key standing.
  virtual void OnKeyUpDefault(int keyCode, int shift);
  // Before MouseDown is raised (a grid picks its cell here).
  virtual void OnMouseDownDefault(int button, int shift, double x, double y);
  virtual void OnMouseMoveDefault(int button, int shift, double x, double y);
  virtual void OnMouseUpDefault(int button, int shift, double x, double y);
  // A left click completed on the control (button down and up on it, focus not refused).
  virtual void OnUserClick();

  // Raises KeyDown with the form's key preview first; false when the key was swallowed.
  bool RaiseKeyDown(int& keyCode, int shift);
  bool RaiseKeyPress(int& keyAscii);
  bool RaiseKeyUp(int& keyCode, int shift);

 private:
  friend struct WindowAccess;
  Form* form_ = nullptr;  // kept apart from the container chain, which may be cut first at destruction
  int index_ = -1;
  std::string toolTip_;
  bool tabStop_ = true;
  bool causesValidation_ = true;
  int appearance_ = 1;
  int borderStyle_ = 0;
  Picture dragIcon_;
  long zOrder_ = 0;
  int pressedButton_ = 0;
  bool focusRefused_ = false;
};

}  // namespace ui
