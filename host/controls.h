// The host's input controls that the bill windows, the editable grid and the dialogs place on their
// forms: list-reference input (ListText), text editor (TEdit), amount editor (CalEdit), date editor
// (Calendar), spin editor (SpinEdit), receipt list (ReceiptList), price list (PriceList) and flexible-field
// input (FlexibleIn). Each stands on a platform control of its form; the members below are those the
// library calls, and the event interfaces those it handles.
#pragma once
#include <memory>

#include "host/types.h"
#include "platform/com/unknown.h"

namespace host {

struct AccountBaseService;
struct BaseClassService;
struct EnvironmentInfo;

// What every host input control offers.
struct HostControl {
  virtual ~HostControl() = default;
  // The platform control it stands on (for focus, tab order and placement among its siblings).
  virtual ui::Control* Control() = 0;
  // The control's name ("refInput", "txtInput", "recList", ...); the library compares it upper-cased.
  virtual std::string Name() = 0;
  virtual Long hWnd() = 0;
  virtual std::string Text() = 0;
  virtual void Text(std::string_view text) = 0;
  virtual std::string Tag() = 0;
  virtual void Tag(std::string_view tag) = 0;
  virtual bool Visible() = 0;
  virtual void Visible(bool visible) = 0;
  virtual bool Enabled() = 0;
  virtual void Enabled(bool enabled) = 0;
  // Twips in the container's client area.
  virtual void Move(Long left, Long top, Long width, Long height) = 0;
  virtual Long Left() = 0;
  virtual Long Top() = 0;
  virtual Long Width() = 0;
  virtual Long Height() = 0;
  virtual void ZOrder(Integer position) = 0;
  virtual void SetFocus() = 0;
  virtual Integer TabIndex() = 0;
  virtual void TabIndex(Integer index) = 0;
  virtual Long MaxLength() = 0;
  virtual void MaxLength(Long length) = 0;
  virtual void SelStart(Long start) = 0;
  virtual void SelLength(Long length) = 0;
  virtual Long BackColor() = 0;
  virtual void BackColor(Long colour) = 0;
  virtual Integer Appearance() = 0;  // 0 flat, 1 3-D
  virtual void Appearance(Integer appearance) = 0;
  virtual Integer BorderStyle() = 0;
  virtual void BorderStyle(Integer style) = 0;
};

// Key events shared by every editor (the editable grid hooks them).
struct HostControlEvents {
  virtual void KeyDown(Integer& keyCode, Integer shift) { (void)keyCode, (void)shift; }
  virtual void KeyPress(Integer& keyAscii) { (void)keyAscii; }

 protected:
  ~HostControlEvents() = default;
};

// ---- List-reference input (Pickwell.ListText) -----------------------------------------------------------
struct ListTextEvents : HostControlEvents {
  // A row of the list was chosen.
  virtual void Choose() {}
  // The first, second or third extra entry ("<新增>", "<修改>", "<删除>") was chosen.
  virtual void ReferNew() {}
  virtual void ReferEdit() {}
  virtual void ReferDelete() {}
  // The typed text matches no row.
  virtual void NotFound() {}

 protected:
  ~ListTextEvents() = default;
};

struct ListText : HostControl {
  virtual void Advise(ListTextEvents* sink) = 0;
  // The SQL text the list shows (host SQL) and the result set of its rows.
  virtual std::string sql() = 0;
  virtual void sql(std::string_view text) = 0;
  virtual void Recordset(std::unique_ptr<db::Resultset> rows) = 0;
  // The list columns searched while typing, such as "1,2,3".
  virtual std::string SeekCol() = 0;
  virtual void SeekCol(std::string_view columns) = 0;
  // The list input's Long Tag: the list key that GetListRefTag gave (named apart from the text Tag that
  // every control has).
  virtual Long ListTag() = 0;
  virtual void ListTag(Long tag) = 0;
  // Width of a list column, twips.
  virtual Long ColWidth(Integer column) = 0;
  virtual void ColWidth(Integer column, Long width) = 0;
  virtual Integer ReferCols() = 0;
  virtual bool Locked() = 0;
  virtual void Locked(bool locked) = 0;
  // The chosen row's ID; 0 or less when none.
  virtual Long Id() = 0;
  // The list row the user is on (rows counted from 0, the added entries first), and a cell of the list
  // (column 0 of a row is its entry ID, then its code and name as the list's query gives them).
  virtual Long ReferRow() = 0;
  // Puts the user on a row of the list without choosing it.
  virtual void ReferRow(Long row) = 0;
  virtual std::string TextMatrix(Long row, Integer column) = 0;
  // True while the list is dropped down.
  virtual bool ReferVisible() = 0;
  // Adds an entry at the head of the list; ClearRefer removes the added entries.
  virtual void AddRefer(std::string_view text) = 0;
  virtual void ClearRefer() = 0;
  // Positions the list on an ID.
  virtual void SeekId(Long id) = 0;
  // Drops the list down (True) or closes it (False).
  virtual void PopRefer(bool dropDown = true) = 0;
  virtual void MoveFocus() = 0;
  // The window the drop-down belongs to.
  virtual void ParenthWnd(Long hwnd) = 0;
};

// ---- Text editor (Typeline.TEdit) ------------------------------------------------------------------------
struct TEditEvents : HostControlEvents {
  virtual void Change() {}
  virtual void Click() {}

 protected:
  ~TEditEvents() = default;
};

struct TEdit : HostControl {
  virtual void Advise(TEditEvents* sink) = 0;
  // The window it stands in (the form itself or a container control of it).
  virtual void Container(ui::Window* container) = 0;
};

// ---- Amount editor (ZEBTLCTRLLibCtl.CalEdit) -------------------------------------------------------------
struct CalEditEvents : HostControlEvents {
  // The editor's numbered event with its code (event 11 with code 32: the drop button was pressed).
  virtual void Event(Integer eventNo, Integer code) { (void)eventNo, (void)code; }

 protected:
  ~CalEditEvents() = default;
};

struct CalEdit : HostControl {
  virtual void Advise(CalEditEvents* sink) = 0;
  // Decimal places the editor accepts and shows.
  virtual Integer Digits() = 0;
  virtual void Digits(Integer digits) = 0;
  virtual bool IsDropDown() = 0;
  virtual void IsDropDown(bool dropDown) = 0;
};

// ---- Date editor (ZEBCALENDARLibCtl.Calendar) ------------------------------------------------------------
struct CalendarEvents : HostControlEvents {
 protected:
  ~CalendarEvents() = default;
};

struct Calendar : HostControl {
  virtual void Advise(CalendarEvents* sink) = 0;
  virtual bool IsDropDown() = 0;
  virtual void IsDropDown(bool dropDown) = 0;
  virtual bool DropDownPanel() = 0;
  virtual void DropDownPanel(bool shown) = 0;
  virtual void FlatBorder(Integer flat) = 0;
};

// ---- Spin editor (ZEBCALENDARLibCtl.SpinEdit) ------------------------------------------------------------
struct SpinEdit : HostControl {
  virtual void Advise(TEditEvents* sink) = 0;
  virtual Long Max() = 0;
  virtual void Max(Long max) = 0;
};

// ---- Receipt list (ZebReceiptList.ReceiptList) ------------------------------------------------------------
struct ReceiptList : HostControl {
  virtual void Advise(ListTextEvents* sink) = 0;
  // Hands the control the host's services; the objects that come back replace the caller's.
  virtual void SetServices(com::ComPtr<BaseClassService>& baseClass, com::ComPtr<AccountBaseService>& accountBase,
                           com::ComPtr<EnvironmentInfo>& environment) = 0;
  virtual void ParenthWnd(Long hwnd) = 0;
  virtual void ShowCombox(bool show) = 0;
  virtual void CodeIdCol(Integer column) = 0;
  virtual void TotalCols(Integer count) = 0;
  virtual void TotalCol(Integer index, Integer column) = 0;
  virtual void TotalDec(Integer index, Integer decimals) = 0;
  virtual void RstForGrid(std::unique_ptr<db::Resultset> rows) = 0;
  virtual void SubIdCol(Integer column) = 0;
  virtual void TextCols(Integer count) = 0;
  virtual void TextCol(Integer index, Integer column) = 0;
  virtual void SeekId(Long id) = 0;
  // The chosen line's ID (0 or less for none).
  virtual Long SubId() = 0;
  virtual bool ReferVisible() = 0;
  virtual void PopRefer(bool dropDown) = 0;
  virtual Long ReferRow() = 0;
};

// ---- Price list (ZebPriceList.PriceList) ------------------------------------------------------------------
struct PriceList : HostControl {
  virtual void Advise(HostControlEvents* sink) = 0;
  // Hands the control the host's environment; the object that comes back replaces the caller's.
  virtual void SetEnvironment(com::ComPtr<EnvironmentInfo>& environment) = 0;
  virtual void RstForGrid(std::unique_ptr<db::Resultset> rows) = 0;
};

// ---- Flexible-field input (Stratafield.FlexibleIn) --------------------------------------------------------
struct FlexibleInEvents {
  // New, change and delete requests for a segment; segmentInput is the segment's list input.
  virtual void FlexNew(Long segment, ListText* segmentInput) { (void)segment, (void)segmentInput; }
  virtual void FlexEdit(Long segment, ListText* segmentInput) { (void)segment, (void)segmentInput; }
  virtual void FlexDelete(Long segment, ListText* segmentInput) { (void)segment, (void)segmentInput; }
  // A typed segment value was not found.
  virtual void FlexNotFound(Long segment, ListText* segmentInput, std::string_view text) {
    (void)segment, (void)segmentInput, (void)text;
  }

 protected:
  ~FlexibleInEvents() = default;
};

struct FlexibleIn : HostControl {
  virtual void Advise(FlexibleInEvents* sink) = 0;
  virtual void clsBase(AccountBaseService* accountBase) = 0;
  virtual void OrganizationID(Long id) = 0;
  virtual void ReceiptTypeID(Long id) = 0;
  // The flexible-field ID text of the value shown.
  virtual std::string strID() = 0;
  virtual void strID(std::string_view id) = 0;
  virtual bool InputVisible() = 0;
  virtual void PopRefer(bool dropDown = true) = 0;
};

}  // namespace host
