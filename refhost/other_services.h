// The reference host's remaining services. The environment, the wait box and the host's dialogs work
// (the dialogs ask the platform's responder, so tests script their answers: responder.reply(kind,
// answer)); the print engine, the batch print and the report book's ledger are in printing.h.
//
// Dialog kinds and the answers they take:
//   "BillLocator"        the ID of a stored bill of the type (anything else chooses nothing)
//   "ReceiptNoQuery", "Notebook", "DiscountWorksheet", "ApprovalFlow"
//                        shown and closed; the answer is not read
//   "ContractChoice"     "<contract ID>" or "<contract ID>:<line ID>,<line ID>,..." (lines to load)
//   "Filter"             the name of the condition chosen; any answer confirms
//   "AddRecord", "EditRecord"
//                        the list entry's code, a blank and its name (record_class_entries.cpp)
//   "ListText"           the row a person picks from a dropped list input (host_controls.h)
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/account.h"
#include "host/environment.h"
#include "host/filter.h"
#include "host/main_window.h"
#include "host/objects.h"
#include "host/public_forms.h"
#include "host/record_class.h"
#include "host/report_book.h"
#include "refhost/session.h"

namespace refhost {

// Scroll-bar sizes of the platform's screen.
class Environment final : public com::RefCounted<host::EnvironmentInfo> {
 public:
  host::Long HScrollBarHeight() override;
  host::Long VScrollBarWidth() override;

 protected:
  bool answers(com::REFIID riid) const override;
};

// The wait box: what it shows is kept for tests.
class WaitBox final : public com::RefCounted<host::HostMessageForm> {
 public:
  void PleaseWait(std::string_view strText = {}) override;
  void Unload() override;

  bool Shown() const { return shown_; }
  // The text of the last PleaseWait.
  const std::string& Text() const { return text_; }
  // How often it was shown.
  int Showings() const { return showings_; }

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  bool shown_ = false;
  int showings_ = 0;
  std::string text_;
};

class PublicForms final : public com::RefCounted<host::PublicFormsService> {
 public:
  explicit PublicForms(std::shared_ptr<Session> session);
  host::Long ShowBillLocator(host::Long billType, host::Long currentBillID, host::Long v1, host::Long v2,
                             host::Long v3, host::Long v4, host::Long v5, host::Long v6, host::Long v7) override;
  void ShowReceiptNoQuery(host::Long billTypeID, host::Long value) override;
  void ShowBatchPrint(host::Long& batchCode, host::Long& value, bool& flag, host::Long value2) override;
  void ShowNotebook(host::Long partnerID) override;
  // Writes the kit's component rows into the window's grid from its current row on (kit_expansion.cpp).
  host::Long ExpandKitItem(ui::Form* form, host::Long itemID, host::Long& rowCount) override;
  void ShowDiscountWorksheet(ui::Form*& form, host::DiscountRows& rows) override;

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  std::shared_ptr<Session> session_;
};

// The account service. ShowMessage is the host's message box owned by the window (through the
// platform's responder; while the window is hidden the text goes to the message log instead). The checks
// speak for themselves (HostSays):
// - CheckReceiptNo refuses (answers 1) a bill date outside the calendar, a serial outside 1..9999, a
//   number another stored bill of the kind holds in that period, or one another operator has reserved
//   for a new bill; 0 passes.
// - CheckAlarm is the overdue alarm of the bill's customer (head label 0 of the window, or the stored
//   bill's): when receivable items of the customer are past their due date at the login date it asks
//   whether to save anyway; 0 (stop) unless the answer is Yes. A bill without a customer passes (-1).
class Account final : public com::RefCounted<host::AccountService> {
 public:
  explicit Account(std::shared_ptr<Session> session);
  host::Long ShowMessage(ui::Form* form, std::string_view text, std::string_view caption, host::Long style) override;
  host::Long CheckReceiptNo(ui::Form* form, std::string_view dateText, host::Long billTypeID,
                            std::string_view prefix, host::Long serial, host::Long billID, host::Integer flag,
                            host::Long value) override;
  host::Integer CheckAlarm(ui::Form* form, host::Long billID, host::Long billType, host::Integer flag) override;

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  std::shared_ptr<Session> session_;
};

// The stock ledger of an item, through the responder ("StockLedger", printing.h).
class ReportBook final : public com::RefCounted<host::ReportBookService> {
 public:
  explicit ReportBook(std::shared_ptr<Session> session);
  void OpenItemReport(host::Long kind, host::Long value, host::Long itemID) override;
  void OpenReport(host::Long reportID, host::Long kind, com::IUnknown* object1, com::IUnknown* object2,
                  host::Long value1, host::Long value2, host::Long value3, host::Long& value4, host::Long value5,
                  host::Long itemID) override;

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  void showLedger(const std::string& report, host::Long itemID);
  std::shared_ptr<Session> session_;
};

// A confirmed condition is also stored with the list's settings, where ListSettings.Refresh and
// WhereText read it back.
class Filter final : public com::RefCounted<host::FilterService> {
 public:
  explicit Filter(std::shared_ptr<Session> session = nullptr) : session_(std::move(session)) {}
  void ShowFilter(host::Long listSetID, host::Long& value1, std::string& text1, host::Long& value2,
                  std::string& text2, std::string& text3, bool& confirmed, std::string& text4, std::string& title,
                  host::Long& value3, std::string& text5, bool& flag, std::string& text6,
                  std::string& text7) override;

  // The condition named in the last confirmed filter dialog of a stored list ("" when none).
  std::string ChosenCondition(host::Long listSetID) const;

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  std::shared_ptr<Session> session_;
  std::vector<std::pair<host::Long, std::string>> chosen_;
};

// Stored by the library and never called.
class Templates final : public com::RefCounted<host::TemplateService> {
 protected:
  bool answers(com::REFIID riid) const override;
};

// The host's record object: the host's lists (by list type, by IDs, the attribute lists of custom items
// and the BOMs of an item), the flexible-field text, adding, changing and deleting list entries
// (record_class_entries.cpp), and the contract dialog.
class RecordClassObject final : public com::RefCounted<host::RecordClass> {
 public:
  explicit RecordClassObject(std::shared_ptr<Session> session);
  std::string GetListSQL(host::Long listType, host::Long key1, host::Long& key2, host::Long key3, host::Long key4,
                         host::Long key5, host::Long key6, std::string_view text) override;
  std::unique_ptr<db::Resultset> GetListResultset(host::Long listType, host::Long key1, host::Long& key2,
                                                  host::Long key3, host::Long key4, host::Long key5, host::Long key6,
                                                  std::string_view text) override;
  std::string GetListSQLByIDs(host::Long listType, host::CustomIDs& customIDs, host::Long& key1, host::Long itemID,
                              host::Long key2, host::Long unitID, host::Long key3, host::Long key4, host::Long key5,
                              std::string_view text) override;
  std::unique_ptr<db::Resultset> GetListResultsetByIDs(host::Long listType, host::CustomIDs& customIDs,
                                                       host::Long key1, host::Long& itemID, host::Long key2,
                                                       host::Long unitID, host::Long key3, host::Long key4,
                                                       std::string_view text) override;
  std::string GetItemListSQL(host::Long kind, host::Long partnerID, host::Long departmentID, host::Long employeeID,
                             host::Long key1, host::Long key2, com::IUnknown*& object, host::Long key3,
                             host::Long receiptType) override;
  std::string GetAttributeListSQL(host::Long listType, host::Long itemID) override;
  std::string GetFlexibleText(host::Long organizationID, host::Long operatorID, ui::Control* control) override;
  std::string UserDefineWhere() override;
  void UserDefineWhere(std::string_view condition) override;
  void AddRecord(ui::Control* input, std::string_view text, host::Long partnerID, host::Long billTypeID,
                 host::Long v1, host::Long v2, host::Long v3, host::Long v4, host::Long v5, host::Long v6,
                 bool& done) override;
  void EditRecord(ui::Control* input, host::Long id, std::string_view text, host::Long partnerID, bool& done,
                  host::Long v1, host::Long v2, host::Long v3, db::Value& value) override;
  void DeleteRecord(ui::Control* input, host::Long id, host::Long partnerID, host::Long v1, host::Long v2,
                    host::Long v3, bool& done) override;
  // The contract dialog (kind "ContractChoice"): a contract of the partner that is not void, and lines
  // of that contract. An answer naming anything else is a script mistake and raises host::Error.
  host::Long SelectContract(host::Long receiptTypeID, host::Long partnerID, std::string_view contractCode,
                            host::Long& lngLines, std::vector<host::Long>& lineIDs) override;

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  std::shared_ptr<Session> session_;
  std::string userDefineWhere_;
};

class HostObjectFactory final : public com::RefCounted<host::HostObjects> {
 public:
  explicit HostObjectFactory(std::shared_ptr<Session> session);
  com::ComPtr<host::PrintEngine> CreatePrintEngine() override;
  com::ComPtr<host::ListSettings> CreateListSettings() override;
  com::ComPtr<host::QuantityEditor> CreateQuantityEditor() override;
  com::ComPtr<host::RecordClass> CreateRecordClass() override;
  std::unique_ptr<host::ListText> CreateListText(ui::Form* form, std::string_view name) override;
  std::unique_ptr<host::TEdit> CreateTEdit(ui::Form* form, std::string_view name) override;
  std::unique_ptr<host::CalEdit> CreateCalEdit(ui::Form* form, std::string_view name) override;
  std::unique_ptr<host::Calendar> CreateCalendar(ui::Form* form, std::string_view name) override;
  std::unique_ptr<host::SpinEdit> CreateSpinEdit(ui::Form* form, std::string_view name) override;
  std::unique_ptr<host::ReceiptList> CreateReceiptList(ui::Form* form, std::string_view name) override;
  std::unique_ptr<host::PriceList> CreatePriceList(ui::Form* form, std::string_view name) override;
  std::unique_ptr<host::FlexibleIn> CreateFlexibleIn(ui::Form* form, std::string_view name) override;

 protected:
  bool answers(com::REFIID riid) const override;

 private:
  std::shared_ptr<Session> session_;
};

}  // namespace refhost
