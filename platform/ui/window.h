// What forms and controls have in common: a handle in the window registry, a place inside a
// container, geometry in twips, visibility, colours and font, an update rectangle, and a procedure
// that handles the messages reaching the window.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/basics.h"

namespace ui {

class Form;
class WindowSubclass;

class Window {
 public:
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  virtual ~Window();

  // The window's handle, unique in the process. A control of a form that is not loaded loads the
  // form first; a window with no form is created on first use. 0 only for a form whose Load failed.
  HWND hWnd();
  // The handle when the window exists, else 0; never creates anything.
  HWND HandleIfCreated() const { return hwnd_; }
  bool IsCreated() const { return hwnd_ != 0; }

  const std::string& Name() const { return name_; }
  // The kind of window, as the dump names it ("Form", "Label", "FlexGrid", ...).
  virtual std::string TypeName() const = 0;
  // The container (form, picture box or frame); nullptr for a form or a free-standing control.
  Window* Parent() const { return parent_; }
  // The form the window is on (itself for a form); nullptr when it is on none.
  Form* TopForm();
  const Form* TopForm() const;
  // Contained windows in creation order.
  const std::vector<Window*>& Children() const { return children_; }

  // Geometry in twips: a control's Left and Top are relative to its container's client area, a
  // form's to the screen.
  double Left() const { return left_; }
  double Top() const { return top_; }
  double Width() const { return width_; }
  double Height() const { return height_; }
  void Left(double v) { Move(v, top_, width_, height_); }
  void Top(double v) { Move(left_, v, width_, height_); }
  void Width(double v) { Move(left_, top_, v, height_); }
  void Height(double v) { Move(left_, top_, width_, v); }
  void Move(double left) { Move(left, top_, width_, height_); }
  void Move(double left, double top) { Move(left, top, width_, height_); }
  void Move(double left, double top, double width) { Move(left, top, width, height_); }
  void Move(double left, double top, double width, double height);
  // Size of the client area in twips (the whole window unless the window has a frame).
  virtual double ScaleWidth() const { return width_; }
  virtual double ScaleHeight() const { return height_; }

  bool Visible() const { return visible_; }
  virtual void Visible(bool v);
  bool Enabled() const { return enabled_; }
  virtual void Enabled(bool v);
  // Visible, and every container up to the form visible too (a form: visible itself).
  bool IsShown() const;
  // Enabled, and every container up to the form enabled too.
  bool IsEnabledChain() const;

  COLORREF BackColor() const { return backColor_; }
  void BackColor(COLORREF c);
  COLORREF ForeColor() const { return foreColor_; }
  void ForeColor(COLORREF c);
  const ui::Font& Font() const { return font_; }
  void Font(const ui::Font& f);
  void FontName(const std::string& name);
  void FontSize(double size);
  void FontBold(bool bold);
  int MousePointer() const { return mousePointer_; }
  void MousePointer(int p) { mousePointer_ = p; }
  const Picture& MouseIcon() const { return mouseIcon_; }
  void MouseIcon(const Picture& p) { mouseIcon_ = p; }
  const std::string& Tag() const { return tag_; }
  void Tag(std::string t) { tag_ = std::move(t); }
  long HelpContextID() const { return helpContextID_; }
  void HelpContextID(long id) { helpContextID_ = id; }

  // Text metrics in this window's font (see Font).
  double TextWidth(std::string_view text) const { return ui::TextWidth(font_, text); }
  double TextHeight(std::string_view text) const { return ui::TextHeight(font_, text); }

  // Invalidates the whole window and paints it now (when it is shown).
  void Refresh();
  // Adds to the update rectangle (client pixels; nullptr: all of it).
  void Invalidate(const RECT* rect = nullptr);
  bool HasUpdateRect() const { return invalid_; }
  const RECT& UpdateRect() const { return update_; }
  // Client area in pixels.
  RECT ClientRectPixels() const;
  // The window's rectangle in its container's client pixels.
  RECT BoundsPixels() const;

  // The window's own handling of a message that reached it through its subclasses. Derived windows
  // add their behaviour and pass the rest to the base.
  virtual LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);

  // True for as long as the window object exists: code that raises events which may destroy the
  // window checks it before touching the window again.
  class Alive {
   public:
    explicit operator bool() const { return !token_.expired(); }

   private:
    friend class Window;
    std::weak_ptr<int> token_;
  };
  Alive alive() const;

 protected:
  Window(std::string name, Window* parent);
  // Creates the handle (and those of every contained window); called by the form's Load.
  void CreateHandles();
  // Destroys the handles of this window and everything inside it.
  void DestroyHandles();
  // The window painting itself: records the paint in the drawing record and empties the update
  // rectangle. Derived windows may draw more.
  virtual void OnPaint(const RECT& update);
  // Before the geometry changes (a form tells its subclasses that its position is changing).
  virtual void BeforeBoundsChange() {}
  // After the font changed (an auto-sized label takes its caption's new size).
  virtual void OnFontChanged() {}
  // After the geometry changed (old values given); the base invalidates what was covered.
  virtual void OnBoundsChanged(double oldLeft, double oldTop, double oldWidth, double oldHeight);
  // Stores the geometry without side effects.
  void SetBoundsRaw(double left, double top, double width, double height);
  void SetParentRaw(Window* parent);
  void SetVisibleRaw(bool v) { visible_ = v; }
  // Invalidates the area the window covers in its container.
  void InvalidateInParent();

 private:
  friend class WindowSubclass;
  friend struct WindowAccess;

  std::string name_;
  Window* parent_ = nullptr;
  std::vector<Window*> children_;
  HWND hwnd_ = 0;
  double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  COLORREF backColor_ = vbButtonFace;
  COLORREF foreColor_ = vbButtonText;
  ui::Font font_;
  int mousePointer_ = 0;
  Picture mouseIcon_;
  std::string tag_;
  long helpContextID_ = 0;
  bool invalid_ = false;
  RECT update_;
  std::vector<WindowSubclass*> subclasses_;  // oldest first; messages meet the newest first
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace ui
