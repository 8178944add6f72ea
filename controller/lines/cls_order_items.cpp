// The item record the controller keeps for every grid row.
#include <charconv>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "boundary/module_public.h"
#include "controller/bill_form.h"
#include "controller/bill_grid.h"
#include "controller/bill_kind.h"
#include "controller/cls_order.h"
#include "controller/host_access.h"
#include "platform/db/db.h"
#include "platform/text/number.h"

namespace brennick {

using host::Long;

// The records the host gave during the running operation, while the database stood where it stood.
struct clsOrder::AskedItemRecords {
  db::ChangeStamp stamp;
  std::map<std::pair<Long, Long>, std::pair<host::Integer, host::ItemInfoRecord>> records;  // item, partner
};

clsOrder::ItemRecordsOfOperation::ItemRecordsOfOperation(clsOrder& order) : order_(order) {
  ++order_.recordOperations_;
}

clsOrder::ItemRecordsOfOperation::~ItemRecordsOfOperation() {
  if (--order_.recordOperations_ == 0) {
    order_.askedRecords_.reset();
    order_.quantityConversions_.reset();
    order_.numberConversions_.reset();
  }
}

// The conversions the host made during the running operation: by text, factor and digits, the text it
// gave and the factor it handed back.
// Looked up by the text in place: every line of a save converts its quantity, twice.
struct clsOrder::QuantityConversions {
  template <class Text>
  struct Asked {
    Text text;
    double factor;
    host::Byte digits;
  };
  struct Hash {
    using is_transparent = void;
    template <class Text>
    std::size_t operator()(const Asked<Text>& a) const {
      // A factor of -0 is the factor 0, as the equality below finds.
      const double factor = a.factor == 0 ? 0.0 : a.factor;
      return std::hash<std::string_view>{}(a.text) ^ (std::hash<double>{}(factor) * 31 + a.digits);
    }
  };
  struct Same {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return a.factor == b.factor && a.digits == b.digits && std::string_view(a.text) == std::string_view(b.text);
    }
  };
  std::unordered_map<Asked<std::string>, std::pair<std::string, double>, Hash, Same> made;
};

std::string clsOrder::BaseQuantityText(const std::string& quantityText, double& factor, host::Byte digits) {
  if (recordOperations_ == 0) return ModulePublic::ConvertQuantity(quantityText, factor, digits, -1);
  if (!quantityConversions_) quantityConversions_ = std::make_shared<QuantityConversions>();
  using Asked = QuantityConversions::Asked<std::string_view>;
  if (const auto it = quantityConversions_->made.find(Asked{quantityText, factor, digits});
      it != quantityConversions_->made.end()) {
    factor = it->second.second;
    return it->second.first;
  }
  QuantityConversions::Asked<std::string> asked{quantityText, factor, digits};
  std::string text = ModulePublic::ConvertQuantity(quantityText, factor, digits, -1);
  quantityConversions_->made.emplace(std::move(asked), std::pair{text, factor});
  return text;
}

void clsOrder::keepAskedRecordsCurrent() {
  const db::ChangeStamp now = hostsvc::Connection().Changes();
  if (!askedRecords_ || !(askedRecords_->stamp == now)) {
    askedRecords_ = std::make_shared<AskedItemRecords>();
    askedRecords_->stamp = now;
  }
}

host::Integer clsOrder::askItemRecord(Long item, host::ItemInfoRecord& record, Long partner, bool standing) {
  if (recordOperations_ == 0) return ModulePublic::LoadItemProperties(item, record, partner, "");
  if (!standing || !askedRecords_) keepAskedRecordsCurrent();
  const auto key = std::pair{item, partner};
  if (const auto it = askedRecords_->records.find(key); it != askedRecords_->records.end()) {
    record = it->second.second;
    return it->second.first;
  }
  const host::Integer answer = ModulePublic::LoadItemProperties(item, record, partner, "");
  askedRecords_->records.try_emplace(key, answer, record);
  return answer;
}

bool clsOrder::setItemproperty(host::Integer Index, Long lngItemID) {
  if (Index < 0) return false;
  const auto row = static_cast<std::size_t>(Index);
  if (mItemInfo_.size() <= row) mItemInfo_.resize(row + 1);
  const Long partner = ModulePublic::StrToLng(Window().lblHead(0).Tag());
  return host::FromVb(askItemRecord(lngItemID, mItemInfo_[row], partner));
}

void clsOrder::loadItemRecords(const std::vector<long>& rows, Long partner) {
  BillForm& w = Window();
  ui::FlexGrid& grid = w.GrdCol;
  // Each distinct item is asked of the host once per call; later rows of it copy the record. The first
  // row of each item is remembered, so a bill of many lines costs one look-up per line, not per pair.
  std::unordered_map<Long, long> firstRowOf;
  firstRowOf.reserve(rows.size());
  // Nothing is written while the records are asked: whether the kept ones still hold is seen once.
  if (recordOperations_ > 0) keepAskedRecordsCurrent();
  for (long r : rows) {
    const Long item = WholeNumberOfText(grid.TextMatrix(r, BillGrid::colItemID));
    const auto [at, first] = firstRowOf.try_emplace(item, r);
    if (!first)
      mItemInfo_[static_cast<std::size_t>(r)] = mItemInfo_[static_cast<std::size_t>(at->second)];
    else
      askItemRecord(item, mItemInfo_[static_cast<std::size_t>(r)], partner, true);
  }
  if (!w.Policy().input.partnerCarriesDiscount || partner == 0) {
    strDiscountRate = "100.00";
    return;
  }
  auto rs = hostsvc::Connection().OpenResultset("SELECT dblDiscountRate FROM Customer WHERE lngCustomerID = ?1",
                                                db::CursorType::ForwardOnly, db::LockType::ReadOnly, {partner});
  strDiscountRate = rs->IsEOF() ? std::string("100.00") : txt::Format(rs->operator[](0).toDouble(), "0.00");
  rs->Close();
}

void clsOrder::setAllItemproperty() {
  ui::FlexGrid& grid = Window().GrdCol;
  mItemInfo_.resize(static_cast<std::size_t>(grid.Rows()));
  const Long partner = ModulePublic::StrToLng(Window().lblHead(0).Tag());
  std::vector<long> rows;
  rows.reserve(static_cast<std::size_t>(grid.Rows()));
  for (long r = grid.FixedRows(); r < grid.Rows(); ++r) rows.push_back(r);
  recordsMatch_ = false;
  loadItemRecords(rows, partner);
  NoteItemRecordsMatch();
}

void clsOrder::setRowItemproperty(Long row) {
  ui::FlexGrid& grid = Window().GrdCol;
  if (row < grid.FixedRows() || row >= grid.Rows()) return;
  mItemInfo_.resize(static_cast<std::size_t>(grid.Rows()));
  loadItemRecords({row}, ModulePublic::StrToLng(Window().lblHead(0).Tag()));
}

void clsOrder::setChangedItemproperty() {
  ui::FlexGrid& grid = Window().GrdCol;
  const Long partner = ModulePublic::StrToLng(Window().lblHead(0).Tag());
  if (!recordsMatch_ || partner != recordsPartner_) {
    setAllItemproperty();
    return;
  }
  std::vector<long> rows;
  if (grid.RowsChangedSince(recordsStamp_, rows)) {
    std::erase_if(rows, [&](long r) { return r < grid.FixedRows() || r >= grid.Rows(); });
  } else {
    // The grid no longer tells which rows changed (rows went or moved, or more cells were written since
    // than it remembers): every row is looked at.
    rows.clear();
    for (long r = grid.FixedRows(); r < grid.Rows(); ++r) rows.push_back(r);
  }
  mItemInfo_.resize(static_cast<std::size_t>(grid.Rows()));
  // A record holds what the host says of its item for the partner: it is asked again only where the row
  // now names another item than the record's. An item's number as the grid writes it is the same item
  // without asking how the text reads.
  char digits[24];
  std::erase_if(rows, [&](long r) {
    const Long had = mItemInfo_[static_cast<std::size_t>(r)].lngItemID;
    const std::string& text = grid.TextMatrix(r, BillGrid::colItemID);
    const auto end = std::to_chars(digits, digits + sizeof digits, had).ptr;
    return text == std::string_view(digits, static_cast<std::size_t>(end - digits)) ||
           ModulePublic::StrToLng(text) == had;
  });
  recordsMatch_ = false;
  loadItemRecords(rows, partner);
  NoteItemRecordsMatch();
}

bool clsOrder::ItemRecordsMatchGrid() {
  ui::FlexGrid& grid = Window().GrdCol;
  std::vector<long> changed;
  return recordsMatch_ && mItemInfo_.size() == static_cast<std::size_t>(grid.Rows()) &&
         ModulePublic::StrToLng(Window().lblHead(0).Tag()) == recordsPartner_ &&
         grid.RowsChangedSince(recordsStamp_, changed) && changed.empty();
}

void clsOrder::NoteItemRecordsMatch() {
  recordsStamp_ = Window().GrdCol.LastStamp();
  recordsPartner_ = ModulePublic::StrToLng(Window().lblHead(0).Tag());
  recordsMatch_ = true;
}

}  // namespace brennick
