/*
 * Records device-context drawing in memory instead of painting it. One process-wide State holds
 * pens and brushes by handle, live contexts by handle, a record of text lines and shapes per
 * window, and a list of faults. GetDC makes a context with the stock black pen and white brush
 * selected and numbers it per window. Each drawing call looks up its context, reads the selected
 * objects, and appends a Shape and a line to that window's record; ReleaseDC erases the context.
 * Misuse is appended to the faults list and the call returns its failure value, while the leak
 * queries count live contexts and non-stock objects.
 */
#include "platform/gdi/gdi.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/record.h"

namespace gdi {
namespace {

// Pens and brushes share one shape. SelectObject uses kind to choose the context slot, LineTo
// skips the shape for a hollow pen, and Rectangle draws a hollow pen's outline with colour 0.
struct Object {
  enum class Kind { Pen, Brush } kind = Kind::Pen;
  int style = PS_SOLID;
  int width = 1;
  COLORREF color = 0;
  bool stock = false;
  bool hollow = false;  // null brush / null pen
};

struct Context {
  HWND hwnd = 0;
  // Taken from the window's contextsHanded, so the second GetDC on a window is named dc2 in its
  // record.
  int number = 0;  // per-window, for readable records
  HGDIOBJ pen = 0;
  HGDIOBJ brush = 0;
  int rop = R2_COPYPEN;
  int bkMode = OPAQUE;
  COLORREF bkColor = RGB(255, 255, 255);
  COLORREF textColor = 0;
  POINT pos;
};

struct WindowRecord {
  std::vector<std::string> lines;
  std::vector<Shape> shapes;
  // Incremented on each GetDC and never lowered by any code here, including ClearRecord and
  // ClearAllRecords.
  int contextsHanded = 0;
};

struct State {
  std::map<HGDIOBJ, Object> objects;
  std::map<HDC, Context> contexts;
  std::map<HWND, WindowRecord> records;
  std::vector<std::string> faults;
  // Starts above the stock handles 0x40 to 0x48, so a created pen or brush never takes a stock
  // object's handle.
  HGDIOBJ nextObject = 0x100;
  HDC nextContext = 0x10;
  // Null accepts every window handle in GetDC.
  WindowChecker checker = nullptr;

  State() {
    // Stock objects live at their own small numbers so that a record shows them by name.
    auto brush = [&](int id, COLORREF c, bool hollow = false) {
      objects[stockHandle(id)] = Object{Object::Kind::Brush, PS_SOLID, 1, c, true, hollow};
    };
    auto pen = [&](int id, COLORREF c, bool hollow = false) {
      objects[stockHandle(id)] = Object{Object::Kind::Pen, hollow ? PS_NULL : PS_SOLID, 1, c, true, hollow};
    };
    brush(WHITE_BRUSH, RGB(255, 255, 255));
    brush(LTGRAY_BRUSH, RGB(192, 192, 192));
    brush(GRAY_BRUSH, RGB(128, 128, 128));
    brush(DKGRAY_BRUSH, RGB(64, 64, 64));
    brush(BLACK_BRUSH, RGB(0, 0, 0));
    brush(NULL_BRUSH, 0, true);
    pen(WHITE_PEN, RGB(255, 255, 255));
    pen(BLACK_PEN, RGB(0, 0, 0));
    pen(NULL_PEN, 0, true);
  }
  // WHITE_BRUSH (0) maps to 0x40 and NULL_PEN (8) to 0x48; HOLLOW_BRUSH shares NULL_BRUSH's
  // number, so both give 0x45.
  static HGDIOBJ stockHandle(int id) { return 0x40 + id; }
};

State& state() {
  // Allocated once and never destroyed, so calls made from other static destructors at exit still
  // find live maps.
  static State& s = *new State;
  return s;
}

const char* ropName(int rop) {
  static const char* names[] = {"?",
                                "R2_BLACK",
                                "R2_NOTMERGEPEN",
                                "R2_MASKNOTPEN",
                                "R2_NOTCOPYPEN",
                                "R2_MASKPENNOT",
                                "R2_NOT",
                                "R2_XORPEN",
                                "R2_NOTMASKPEN",
                                "R2_MASKPEN",
                                "R2_NOTXORPEN",
                                "R2_NOP",
                                "R2_MERGENOTPEN",
                                "R2_COPYPEN",
                                "R2_MERGEPENNOT",
                                "R2_MERGEPEN",
                                "R2_WHITE"};
  // The array index equals the R2_ constant, since R2_BLACK is 1 and R2_WHITE is 16; 0 or anything
  // above 16 gives "?".
  return rop >= 1 && rop <= 16 ? names[rop] : names[0];
}

const char* penStyleName(int style) {
  static const char* names[] = {"solid", "dash", "dot", "dashdot", "dashdotdot", "null", "insideframe"};
  // Indices match PS_SOLID (0) through PS_INSIDEFRAME (6).
  return style >= 0 && style <= 6 ? names[style] : "?";
}

std::string describe(HGDIOBJ h) {
  auto& s = state();
  auto it = s.objects.find(h);
  if (it == s.objects.end()) return "unknown(" + std::to_string(h) + ")";
  const Object& o = it->second;
  if (o.kind == Object::Kind::Pen) {
    if (o.hollow) return "pen(null)";
    // A two-pixel dashed pure red pen reads "pen(dash,2,#FF0000)".
    return std::string("pen(") + penStyleName(o.style) + "," + std::to_string(o.width) + "," + ColorText(o.color) + ")";
  }
  if (o.hollow) return "brush(null)";
  return "brush(" + ColorText(o.color) + ")";
}

std::string dcName(const Context& c) { return "dc" + std::to_string(c.number); }

void note(HWND hwnd, std::string line) { state().records[hwnd].lines.push_back(std::move(line)); }

void fault(std::string what) { state().faults.push_back(std::move(what)); }

// On a missing handle the fault is recorded here, and each caller then returns its own failure
// value. The returned pointer stays valid until ReleaseDC erases that map entry.
Context* context(HDC hdc, const char* op) {
  auto& s = state();
  auto it = s.contexts.find(hdc);
  if (it == s.contexts.end()) {
    fault(std::string(op) + " on a context that is not live (" + std::to_string(hdc) + ")");
    return nullptr;
  }
  return &it->second;
}

// at() throws for a missing handle. Selected handles stay present because stock objects are never
// erased and DeleteObject refuses an object selected into a live context.
const Object& selected(HGDIOBJ h) { return state().objects.at(h); }

std::string num(long long v) { return std::to_string(v); }

}  // namespace

std::string ColorText(COLORREF color) {
  char buf[16];
  // Channels print as two hex digits in red, green, blue order: RGB(0, 0, 128) gives "#000080".
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return buf;
}

COLORREF GetSysColor(int index) {
  static const COLORREF table[] = {
      RGB(192, 192, 192),  // scroll bar
      RGB(0, 128, 128),    // desktop
      RGB(0, 0, 128),      // active caption
      RGB(128, 128, 128),  // inactive caption
      RGB(192, 192, 192),  // menu
      RGB(255, 255, 255),  // window
      RGB(0, 0, 0),        // window frame
      RGB(0, 0, 0),        // menu text
      RGB(0, 0, 0),        // window text
      RGB(255, 255, 255),  // caption text
      RGB(192, 192, 192),  // active border
      RGB(192, 192, 192),  // inactive border
      RGB(128, 128, 128),  // application workspace
      RGB(0, 0, 128),      // highlight
      RGB(255, 255, 255),  // highlight text
      RGB(192, 192, 192),  // button face
      RGB(128, 128, 128),  // button shadow
      RGB(128, 128, 128),  // grey text
      RGB(0, 0, 0),        // button text
      RGB(192, 192, 192),  // inactive caption text
      RGB(255, 255, 255),  // button highlight
      RGB(64, 64, 64),     // 3-D dark shadow
      RGB(223, 223, 223),  // 3-D light
      RGB(0, 0, 0),        // tool tip text
      RGB(255, 255, 225),  // tool tip background
  };
  if (index < 0 || index >= static_cast<int>(sizeof table / sizeof table[0])) return 0;
  return table[index];
}

COLORREF ResolveColor(COLORREF color) {
  // Only the low byte is used as the index: 0x80000005 gives GetSysColor(5), white, and 0x80000105
  // gives the same.
  if (color & 0x80000000u) return GetSysColor(static_cast<int>(color & 0xFF));
  return color;
}

void SetWindowChecker(WindowChecker checker) { state().checker = checker; }

HDC GetDC(HWND hwnd) {
  auto& s = state();
  // Handle 0, the screen, is never passed to the checker.
  if (hwnd != 0 && s.checker && !s.checker(hwnd)) {
    fault("GetDC on window " + num(hwnd) + ", which does not exist");
    return 0;
  }
  HDC h = s.nextContext++;
  Context c;
  c.hwnd = hwnd;
  // operator[] creates the window's record on its first GetDC.
  c.number = ++s.records[hwnd].contextsHanded;
  c.pen = State::stockHandle(BLACK_PEN);
  c.brush = State::stockHandle(WHITE_BRUSH);
  s.contexts[h] = c;
  note(hwnd, "GetDC -> " + dcName(c));
  return h;
}

int ReleaseDC(HWND hwnd, HDC hdc) {
  auto& s = state();
  auto it = s.contexts.find(hdc);
  if (it == s.contexts.end()) {
    fault("ReleaseDC of a context that is not live (" + num(hdc) + ") on window " + num(hwnd));
    return 0;
  }
  // A release on the wrong window leaves the context live, so it still counts as a leak.
  if (it->second.hwnd != hwnd) {
    fault("ReleaseDC of " + dcName(it->second) + " of window " + num(it->second.hwnd) + " on window " + num(hwnd));
    return 0;
  }
  note(hwnd, "ReleaseDC(" + dcName(it->second) + ") -> 1");
  s.contexts.erase(it);
  return 1;
}

HPEN CreatePen(int style, int width, COLORREF color) {
  auto& s = state();
  HGDIOBJ h = s.nextObject++;
  // Widths below 1 become 1, so width 0 records as 1. A system colour is resolved once here, and
  // the object keeps the plain RGB value.
  s.objects[h] = Object{Object::Kind::Pen, style, width < 1 ? 1 : width, ResolveColor(color), false, style == PS_NULL};
  return h;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto& s = state();
  HGDIOBJ h = s.nextObject++;
  s.objects[h] = Object{Object::Kind::Brush, PS_SOLID, 1, ResolveColor(color), false, false};
  return h;
}

HGDIOBJ GetStockObject(int which) {
  HGDIOBJ h = State::stockHandle(which);
  return state().objects.count(h) ? h : 0;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  Context* c = context(hdc, "SelectObject");
  if (!c) return 0;
  auto& s = state();
  auto it = s.objects.find(obj);
  if (it == s.objects.end()) {
    fault("SelectObject of an unknown object (" + num(obj) + ") into " + dcName(*c));
    return 0;
  }
  // The object's kind picks the pen or brush slot. The replaced handle is returned so the caller
  // can select it back before deleting its own object.
  HGDIOBJ& slot = it->second.kind == Object::Kind::Pen ? c->pen : c->brush;
  HGDIOBJ old = slot;
  slot = obj;
  note(c->hwnd, "SelectObject(" + dcName(*c) + ", " + describe(obj) + ") -> " + describe(old));
  return old;
}

bool DeleteObject(HGDIOBJ obj) {
  auto& s = state();
  auto it = s.objects.find(obj);
  if (it == s.objects.end()) {
    fault("DeleteObject of an unknown object (" + num(obj) + ")");
    return false;
  }
  // Stock objects report success without the selected-into-context check.
  if (it->second.stock) return true;
  // A linear scan over every live context; finding the object in either slot refuses the delete.
  for (auto& [h, c] : s.contexts) {
    if (c.pen == obj || c.brush == obj) {
      fault("DeleteObject of " + describe(obj) + " while it is selected into " + dcName(c) + " of window " +
            num(c.hwnd));
      return false;
    }
  }
  s.objects.erase(it);
  return true;
}

bool MoveToEx(HDC hdc, int x, int y, POINT* previous) {
  Context* c = context(hdc, "MoveToEx");
  if (!c) return false;
  // The old position is copied out before it is overwritten.
  if (previous) *previous = c->pos;
  c->pos = POINT{x, y};
  note(c->hwnd, "MoveToEx(" + dcName(*c) + ", " + num(x) + ", " + num(y) + ")");
  return true;
}

bool LineTo(HDC hdc, int x, int y) {
  Context* c = context(hdc, "LineTo");
  if (!c) return false;
  const Object& pen = selected(c->pen);
  Shape sh;
  sh.kind = Shape::Kind::Line;
  // For a line, box holds the two end points, from the current position to (x, y), not a
  // rectangle.
  sh.box = RECT{c->pos.x, c->pos.y, x, y};
  sh.color = pen.color;
  sh.width = pen.width;
  sh.penStyle = pen.style;
  sh.rop = c->rop;
  // A null pen records no shape, but the call is still noted and the position still moves.
  if (!pen.hollow) state().records[c->hwnd].shapes.push_back(sh);
  note(c->hwnd, "LineTo(" + dcName(*c) + ", " + num(x) + ", " + num(y) + ")");
  c->pos = POINT{x, y};
  return true;
}

bool Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Context* c = context(hdc, "Rectangle");
  if (!c) return false;
  const Object& pen = selected(c->pen);
  const Object& brush = selected(c->brush);
  Shape sh;
  sh.kind = Shape::Kind::Rectangle;
  sh.box = RECT{left, top, right, bottom};
  // Unlike LineTo, the shape is always recorded, even with a null pen and a null brush.
  sh.color = pen.hollow ? 0 : pen.color;
  sh.width = pen.width;
  sh.penStyle = pen.style;
  sh.fill = brush.color;
  sh.hollow = brush.hollow;
  sh.rop = c->rop;
  state().records[c->hwnd].shapes.push_back(sh);
  note(c->hwnd,
       "Rectangle(" + dcName(*c) + ", " + num(left) + ", " + num(top) + ", " + num(right) + ", " + num(bottom) + ")");
  return true;
}

namespace {
// Shared by FillRect and FrameRect. A null rect returns 0 with no fault, and a pen handle counts
// as an unknown brush; the shape takes the brush colour for both outline and fill.
int rectOp(HDC hdc, const RECT* rect, HBRUSH brush, const char* op, Shape::Kind kind) {
  Context* c = context(hdc, op);
  if (!c || !rect) return 0;
  auto& s = state();
  auto it = s.objects.find(brush);
  if (it == s.objects.end() || it->second.kind != Object::Kind::Brush) {
    fault(std::string(op) + " with an unknown brush (" + num(brush) + ")");
    return 0;
  }
  Shape sh;
  sh.kind = kind;
  sh.box = *rect;
  sh.color = it->second.color;
  sh.fill = it->second.color;
  sh.hollow = it->second.hollow;
  s.records[c->hwnd].shapes.push_back(sh);
  note(c->hwnd, std::string(op) + "(" + dcName(*c) + ", " + num(rect->left) + ", " + num(rect->top) + ", " +
                    num(rect->right) + ", " + num(rect->bottom) + ", " + describe(brush) + ")");
  return 1;
}
}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  return rectOp(hdc, rect, brush, "FillRect", Shape::Kind::Fill);
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  return rectOp(hdc, rect, brush, "FrameRect", Shape::Kind::Frame);
}

int SetROP2(HDC hdc, int mode) {
  Context* c = context(hdc, "SetROP2");
  // A mode outside 1 to 16 returns 0 and leaves neither a fault nor a record line.
  if (!c || mode < 1 || mode > 16) return 0;
  int old = c->rop;
  c->rop = mode;
  note(c->hwnd, "SetROP2(" + dcName(*c) + ", " + ropName(mode) + ") -> " + ropName(old));
  return old;
}

int GetROP2(HDC hdc) {
  Context* c = context(hdc, "GetROP2");
  return c ? c->rop : 0;
}

int SetBkMode(HDC hdc, int mode) {
  Context* c = context(hdc, "SetBkMode");
  // Any mode other than TRANSPARENT or OPAQUE returns 0 without a fault or record line.
  if (!c || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  int old = c->bkMode;
  c->bkMode = mode;
  note(c->hwnd, "SetBkMode(" + dcName(*c) + ", " + (mode == TRANSPARENT ? "TRANSPARENT" : "OPAQUE") + ")");
  return old;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
  Context* c = context(hdc, "SetBkColor");
  // 0xFFFFFFFF is the failure value, which no resolved RGB colour can equal.
  if (!c) return 0xFFFFFFFFu;
  COLORREF old = c->bkColor;
  c->bkColor = ResolveColor(color);
  note(c->hwnd, "SetBkColor(" + dcName(*c) + ", " + ColorText(c->bkColor) + ")");
  return old;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
  Context* c = context(hdc, "SetTextColor");
  if (!c) return 0xFFFFFFFFu;
  COLORREF old = c->textColor;
  c->textColor = ResolveColor(color);
  note(c->hwnd, "SetTextColor(" + dcName(*c) + ", " + ColorText(c->textColor) + ")");
  return old;
}

bool TextOut(HDC hdc, int x, int y, std::string_view text) {
  Context* c = context(hdc, "TextOut");
  if (!c) return false;
  Shape sh;
  sh.kind = Shape::Kind::Text;
  // Text is recorded as a zero-size box at its top left corner, in the context's text colour;
  // background mode and colour are not stored on the shape.
  sh.box = RECT{x, y, x, y};
  sh.color = c->textColor;
  sh.text = std::string(text);
  state().records[c->hwnd].shapes.push_back(sh);
  note(c->hwnd, "TextOut(" + dcName(*c) + ", " + num(x) + ", " + num(y) + ", \"" + std::string(text) + "\")");
  return true;
}

bool GetCurrentPositionEx(HDC hdc, POINT* position) {
  Context* c = context(hdc, "GetCurrentPositionEx");
  if (!c || !position) return false;
  *position = c->pos;
  return true;
}

std::vector<std::string> Record(HWND hwnd) {
  auto& s = state();
  auto it = s.records.find(hwnd);
  // find is used rather than operator[], so asking about an unknown window creates no record and
  // returns a copy of nothing.
  return it == s.records.end() ? std::vector<std::string>{} : it->second.lines;
}

std::string RecordText(HWND hwnd) {
  std::string out;
  for (const auto& line : Record(hwnd)) out += line + "\n";
  return out;
}

std::vector<Shape> Shapes(HWND hwnd) {
  auto& s = state();
  auto it = s.records.find(hwnd);
  return it == s.records.end() ? std::vector<Shape>{} : it->second.shapes;
}

void ClearRecord(HWND hwnd) {
  auto& s = state();
  auto it = s.records.find(hwnd);
  if (it == s.records.end()) return;
  // Context numbers keep counting while a context of the window is live, so that a record started
  // mid-paint still names contexts apart.
  it->second.lines.clear();
  it->second.shapes.clear();
}

void ClearAllRecords() {
  // Only the lines and shapes are emptied: windows stay in the map and keep their context
  // counters.
  for (auto& [h, r] : state().records) {
    r.lines.clear();
    r.shapes.clear();
  }
}

int LiveDCs() { return static_cast<int>(state().contexts.size()); }

int LiveObjects() {
  int n = 0;
  for (const auto& [h, o] : state().objects)
    if (!o.stock) ++n;
  return n;
}

// A test that released and deleted everything it made sees 0; for example, one unreleased context
// and two undeleted brushes give 3.
int LeakCount() { return LiveDCs() + LiveObjects(); }

std::vector<std::string> Leaks() {
  std::vector<std::string> out;
  for (const auto& [h, c] : state().contexts) out.push_back(dcName(c) + " of window " + num(c.hwnd));
  for (const auto& [h, o] : state().objects)
    if (!o.stock) out.push_back(describe(h));
  return out;
}

std::vector<std::string> Faults() { return state().faults; }

void ClearFaults() { state().faults.clear(); }

// Lets other layers add their own lines to a window's record between drawing calls.
void RecordNote(HWND hwnd, std::string line) { note(hwnd, std::move(line)); }

// Adds a shape without the text line that the drawing calls also write.
void RecordShape(HWND hwnd, const Shape& shape) { state().records[hwnd].shapes.push_back(shape); }

}  // namespace gdi
