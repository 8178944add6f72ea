// Device-context drawing as the bill windows and the grid use it: pens, brushes, lines, rectangles,
// raster operations and system colours. Nothing reaches a screen: every call on a device context is
// recorded against the window the context belongs to (see record.h), so tests read what was drawn,
// and every pen, brush and context that was not given back is counted as a leak.
//
// Coordinates are pixels in the client area of the window whose context is drawn on.
#pragma once
#include <string_view>

#include "platform/gdi/types.h"

namespace gdi {

// Pen styles.
constexpr int PS_SOLID = 0, PS_DASH = 1, PS_DOT = 2, PS_DASHDOT = 3, PS_DASHDOTDOT = 4, PS_NULL = 5, PS_INSIDEFRAME = 6;

// Raster operations of SetROP2.
constexpr int R2_BLACK = 1, R2_NOTMERGEPEN = 2, R2_MASKNOTPEN = 3, R2_NOTCOPYPEN = 4, R2_MASKPENNOT = 5, R2_NOT = 6,
              R2_XORPEN = 7, R2_NOTMASKPEN = 8, R2_MASKPEN = 9, R2_NOTXORPEN = 10, R2_NOP = 11, R2_MERGENOTPEN = 12,
              R2_COPYPEN = 13, R2_MERGEPENNOT = 14, R2_MERGEPEN = 15, R2_WHITE = 16;

// Background modes.
constexpr int TRANSPARENT = 1, OPAQUE = 2;

// Stock objects: never created, never deleted, not counted as leaks.
constexpr int WHITE_BRUSH = 0, LTGRAY_BRUSH = 1, GRAY_BRUSH = 2, DKGRAY_BRUSH = 3, BLACK_BRUSH = 4, NULL_BRUSH = 5,
              HOLLOW_BRUSH = 5, WHITE_PEN = 6, BLACK_PEN = 7, NULL_PEN = 8;

// System colour indices of GetSysColor.
constexpr int COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2, COLOR_INACTIVECAPTION = 3,
              COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8,
              COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12,
              COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16,
              COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20,
              COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24;

// The fixed colour scheme of this platform (the classic grey one): button face RGB(192, 192, 192),
// shadow RGB(128, 128, 128), window white, window text black, highlight RGB(0, 0, 128) and so on.
// An index outside 0 to 24 gives 0.
COLORREF GetSysColor(int index);

// A colour property's value as a colour: system colours (0x80000000 | index) are looked up, any
// other value is returned unchanged.
COLORREF ResolveColor(COLORREF color);

// A device context on the window's client area (0: the screen). 0 when the window does not exist.
// Every context must be given back with ReleaseDC on the same window.
HDC GetDC(HWND hwnd);
// 1 when the context was one of this window's and is now released, else 0.
int ReleaseDC(HWND hwnd, HDC hdc);

HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
HGDIOBJ GetStockObject(int which);
// Selects a pen or brush into the context and returns the one it replaces (0 on failure).
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
// Fails (false) for an unknown handle and for an object still selected into a live context.
// Deleting a stock object does nothing and succeeds.
bool DeleteObject(HGDIOBJ obj);

bool MoveToEx(HDC hdc, int x, int y, POINT* previous);
// A line from the current position up to, not including, (x, y) in the selected pen; the position
// moves to (x, y).
bool LineTo(HDC hdc, int x, int y);
// Outline in the selected pen, inside filled with the selected brush (right and bottom excluded).
bool Rectangle(HDC hdc, int left, int top, int right, int bottom);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
// Returns the previous mode; 0 on failure.
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
int SetBkMode(HDC hdc, int mode);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF SetTextColor(HDC hdc, COLORREF color);
// UTF-8 text with its top left corner at (x, y).
bool TextOut(HDC hdc, int x, int y, std::string_view text);
bool GetCurrentPositionEx(HDC hdc, POINT* position);

// The windows layer tells the drawing layer which window handles exist, so that GetDC can refuse a
// destroyed window. Without a checker every handle is accepted.
using WindowChecker = bool (*)(HWND);
void SetWindowChecker(WindowChecker checker);

}  // namespace gdi
