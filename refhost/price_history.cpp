#include "refhost/price_history.h"

#include <string>
#include <vector>

#include "platform/db/db.h"
#include "refhost/detail.h"

namespace refhost::price_history {

namespace {

using detail::BillTables;

const BillTables& Sale() { return *detail::BillTablesOf(12); }
const BillTables& Purchase() { return *detail::BillTablesOf(1); }

constexpr const char* kColumns = "lngLineID,lngItemID,lngCustomerID,strDate,lngBillID,dblPrice,dblPriceTax";

// The rate that turns an amount of the bill h, in the currency c, into local money: 1 on a bill in local
// money, whatever rate it holds, and on a bill that holds no rate (as the window counts it); its rate, or
// one over it for money quoted inversely.
std::string LocalRate() {
  return "CASE WHEN h.lngCurrencyID=(SELECT lngLocalCurrencyID FROM AccountSet WHERE lngAccountSetID=1) OR "
         "h.dblRate=0 THEN 1 WHEN c.blnIsIndirect<>0 THEN 1.0/h.dblRate ELSE h.dblRate END";
}

// The history's columns of the line d, from its bill h and the bill's currency c.
std::string Values(const BillTables& t, const std::string& d) {
  const std::string rate = LocalRate();
  return "SELECT " + d + "." + t.detailKey + "," + d + ".lngItemID,h.lngCustomerID,h.strDate,h." + t.key + "," + d +
         ".dblPrice*(" + rate + ")," + d + ".dblPriceTax*(" + rate + ")";
}

// The history's row of the line d, from its bill h and the bill's currency c (each caller keeps to the
// lines of bills that stand and are not void).
std::string Row(const BillTables& t, const std::string& d) {
  return Values(t, d) + " FROM " + t.head + " h LEFT JOIN Currencys c ON c.lngCurrencyID=h.lngCurrencyID";
}

// The rows of the lines of bills not void that meet the condition (on the line d and its bill h).
std::string Rows(const BillTables& t, const std::string& condition) {
  return Row(t, "d") + " JOIN " + t.detail + " d ON d." + t.key + "=h." + t.key + " WHERE h.blnIsVoid=0 AND " +
         condition;
}

// The rows of the lines that meet the condition put in the table.
std::string Put(const BillTables& t, const std::string& condition) {
  return "REPLACE INTO " + std::string(t.prices) + "(" + kColumns + ")" + Rows(t, condition) + ";";
}

// Every line's row put in the table (named in its schema: a session may have a view of that name of its
// own), the same rows as Put(t, "1"). The lines are walked in their key's order, which is the table's, each
// finding its bill by the bill's key: walked from the bills (by their dates, as the planner would), the
// lines are read and the rows written at random, and a large file's first open grows faster than its bills.
std::string Fill(const BillTables& t) {
  const std::string key = t.key;
  return std::string("REPLACE INTO main.") + t.prices + "(" + kColumns + ")" + Values(t, "d") + " FROM " + t.detail +
         " d CROSS JOIN " + t.head + " h ON h." + key + "=d." + key +
         " LEFT JOIN Currencys c ON c.lngCurrencyID=h.lngCurrencyID WHERE h.blnIsVoid=0;";
}

// The row of the line a trigger on the lines sees as it is now.
std::string PutNewLine(const BillTables& t) {
  return std::string("REPLACE INTO ") + t.prices + "(" + kColumns + ")" + Row(t, "new") + " WHERE h." + t.key +
         "=new." + t.key + " AND h.blnIsVoid=0;";
}

// The rows of the bill's lines taken out (by the lines, whose index the bill's key leads).
std::string TakeBill(const BillTables& t, const std::string& bill) {
  return std::string("DELETE FROM ") + t.prices + " WHERE lngLineID IN(SELECT " + t.detailKey + " FROM " + t.detail +
         " WHERE " + t.key + "=" + bill + ");";
}

// Whether any of the columns differs between old and new.
std::string AnyChanged(const std::vector<std::string>& columns) {
  std::string out;
  for (const std::string& c : columns) out += (out.empty() ? "" : " OR ") + ("old." + c + " IS NOT new." + c);
  return out;
}

struct Object {
  std::string type, name, sql;
};

// Every table, index and trigger of one kind's history, each made only when missing.
std::vector<Object> Objects(const BillTables& t) {
  const std::string p = t.prices, h = t.head, d = t.detail, key = t.key, line = t.detailKey;
  const auto trigger = [&](const std::string& name, const std::string& event, const std::string& body) {
    return Object{"trigger", p + "_" + name,
                  "CREATE TRIGGER IF NOT EXISTS main." + p + "_" + name + " " + event + " BEGIN " + body + " END"};
  };
  const auto index = [&](const std::string& name, const std::string& columns) {
    return Object{"index", p + "_" + name,
                  "CREATE INDEX IF NOT EXISTS main." + p + "_" + name + " ON " + p + "(" + columns + ")"};
  };
  const std::vector<std::string> lineColumns = {key, line, "lngItemID", "dblPrice", "dblPriceTax"};
  const std::vector<std::string> billColumns = {key,           "lngCustomerID", "strDate",
                                                "lngCurrencyID", "dblRate",       "blnIsVoid"};
  const auto list = [](const std::vector<std::string>& columns) {
    std::string out;
    for (const std::string& c : columns) out += (out.empty() ? "" : ",") + c;
    return out;
  };
  const std::string all = Put(t, "1");
  return {
      // The line's own key leads, so a line's row is found by it; the partner is the bill's.
      {"table", p,
       "CREATE TABLE IF NOT EXISTS main." + p +
           "(lngLineID INTEGER PRIMARY KEY,lngItemID INTEGER,lngCustomerID INTEGER,strDate TEXT,lngBillID INTEGER,"
           "dblPrice REAL,dblPriceTax REAL)"},
      // An item's highest and lowest price; its latest line, anyone's and the partner's own (the line's key
      // ends each index).
      index("ItemPrice", "lngItemID,dblPrice"),
      index("ItemDated", "lngItemID,strDate,lngBillID"),
      index("ItemPartnerDated", "lngItemID,lngCustomerID,strDate,lngBillID"),
      trigger("LineAdded", "AFTER INSERT ON " + d, PutNewLine(t)),
      trigger("LineChanged",
              "AFTER UPDATE OF " + list(lineColumns) + " ON " + d + " WHEN " + AnyChanged(lineColumns),
              "DELETE FROM " + p + " WHERE lngLineID=old." + line + ";" + PutNewLine(t)),
      trigger("LineRemoved", "AFTER DELETE ON " + d, "DELETE FROM " + p + " WHERE lngLineID=old." + line + ";"),
      // A bill's lines may be stored before it, inside the transaction that stores both.
      trigger("BillAdded", "AFTER INSERT ON " + h, Put(t, "h." + key + "=new." + key)),
      trigger("BillChanged",
              "AFTER UPDATE OF " + list(billColumns) + " ON " + h + " WHEN " + AnyChanged(billColumns),
              TakeBill(t, "old." + key) + Put(t, "h." + key + "=new." + key)),
      trigger("BillRemoved", "AFTER DELETE ON " + h, TakeBill(t, "old." + key)),
      trigger("Quotation",
              "AFTER UPDATE OF blnIsIndirect ON Currencys WHEN " + AnyChanged({"blnIsIndirect"}),
              Put(t, "h.lngCurrencyID=new.lngCurrencyID")),
      trigger("LocalMoneySet", "AFTER INSERT ON AccountSet", all),
      trigger("LocalMoneyChanged",
              "AFTER UPDATE OF lngLocalCurrencyID ON AccountSet WHEN " + AnyChanged({"lngLocalCurrencyID"}), all),
      trigger("LocalMoneyRemoved", "AFTER DELETE ON AccountSet", all),
  };
}

std::vector<Object> AllObjects() {
  std::vector<Object> all = Objects(Sale());
  for (Object& o : Objects(Purchase())) all.push_back(std::move(o));
  return all;
}

bool Has(db::Connection& c, const std::string& type, const std::string& name) {
  return !c.Scalar("SELECT 1 FROM main.sqlite_master WHERE type=?1 AND name=?2", {type, name}).isNull();
}

}  // namespace

bool Applies(db::Connection& c) {
  for (const char* table : {Sale().head, Sale().detail, Purchase().head, Purchase().detail, "Currencys", "AccountSet"})
    if (!Has(c, "table", table)) return false;
  return true;
}

bool Present(db::Connection& c) {
  for (const Object& o : AllObjects())
    if (!Has(c, o.type, o.name)) return false;
  return true;
}

void Make(db::Connection& c) {
  // Each kind's table is filled before its indexes are made: an index made over the rows sorts them once,
  // where one made before takes each row where it falls. The triggers fire on the bills, which the fill
  // only reads: made after it, they leave the same rows.
  for (const BillTables* t : {&Sale(), &Purchase()}) {
    const std::vector<Object> objects = Objects(*t);
    for (const Object& o : objects)
      if (o.type == "table") c.Execute(o.sql);
    // Filled afresh: a table that was there without all its triggers may have missed changes.
    c.Execute(std::string("DELETE FROM main.") + t->prices);
    c.Execute(Fill(*t));
    for (const Object& o : objects)
      if (o.type != "table") c.Execute(o.sql);
  }
}

void StandIn(db::Connection& c) {
  for (const BillTables* t : {&Sale(), &Purchase()})
    c.Execute(std::string("CREATE TEMP VIEW IF NOT EXISTS ") + t->prices + "(" + kColumns + ") AS " + Rows(*t, "1"));
}

void StandDown(db::Connection& c) {
  for (const BillTables* t : {&Sale(), &Purchase()}) c.Execute(std::string("DROP VIEW IF EXISTS temp.") + t->prices);
}

}  // namespace refhost::price_history
