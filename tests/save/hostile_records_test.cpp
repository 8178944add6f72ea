// Receipt records a batch must not trust: each one is refused with a reason that names the record's
// line, the field and its value, or stored as the rules say; a refused record spoils its whole bill
// whatever order its lines come in, and nothing of it reaches the database. Run through
// _OrerBillInterface as a host runs its import: WriteForm once per line, then SaveAddBill.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "controller/bill_grid.h"
#include "controller/cls_order.h"
#include "platform/com/bstr.h"
#include "save/fixture.h"

namespace save_test {
namespace {

class HostileRecordsTest : public show_test::ShowTest {
 protected:
  short Write(const std::string& record, bool sale = true) {
    com::SHORT answer = 99;
    com::Bstr text(record);
    EXPECT_EQ(sale ? object->FrmSaleOrder_WriteForm(text.get(), &answer)
                   : object->FrmPurchaseOrder_WriteForm(text.get(), &answer),
              com::S_OK);
    return answer;
  }
  short Save(bool sale = true) {
    com::SHORT answer = 99;
    EXPECT_EQ(sale ? object->FrmSaleOrder_SaveAddBill(&answer) : object->FrmPurchaseOrder_SaveAddBill(&answer),
              com::S_OK);
    return answer;
  }
  // Everything a refused bill could have left behind.
  std::string Stored() {
    return connection
        ->Scalar("SELECT (SELECT COUNT(*) FROM SaleOrder) || '/' || (SELECT COUNT(*) FROM SaleOrderDetail) || '/' || "
                 "(SELECT COUNT(*) FROM PurchaseOrder) || '/' || (SELECT COUNT(*) FROM PurchaseOrderDetail) || '/' || "
                 "(SELECT TOTAL(dblSOQuantity) + TOTAL(dblPOQuantity) FROM Item) || '/' || "
                 "(SELECT COUNT(*) FROM ReceiptNumber)")
        .toText();
  }
  void ClearLog() { host->BaseClassObject().MessageLog(""); }
  // A good line of a bill of the kind.
  static Receipt Good(bool sale, int line, const std::string& number) {
    return sale ? SaleLine(line, 2, 1, 2, 904, number) : PurchaseLine(line, 2, 1, 5, 700, number);
  }
  // The head of the bill of the kind stored last, but for its ID and serial: what two bills that say one
  // head store alike.
  std::string LastHead(bool sale) {
    auto rs = connection->OpenResultset(std::string("SELECT * FROM ") + (sale ? "SaleOrder" : "PurchaseOrder") +
                                            " ORDER BY 1 DESC LIMIT 1",
                                        db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    std::string head;
    if (rs->IsEOF()) return head;
    for (int k = 0; k < rs->ColumnCount(); ++k) {
      const std::string& name = rs->ColumnName(k);
      if (name == "lngSaleOrderID" || name == "lngPurchaseOrderID" || name == "lngReceiptNo") continue;
      head += name + "=" + ((*rs)[k].isNull() ? std::string("NULL") : (*rs)[k].toText()) + "|";
    }
    return head;
  }
  // The two values the refusal of a head field names: the later record's and the first record's.
  std::pair<std::string, std::string> NamedApart(int field) {
    const std::string log = MessageLog(), open = "“", apart = "”与第1行的记录“", close = "”不一致";
    const auto at = log.find("第2行的记录字段" + std::to_string(field) + "（");
    if (at == std::string::npos) return {};
    const auto later = log.find(open, at) + open.size();
    const auto first = log.find(apart, later);
    const auto end = log.find(close, first);
    if (first == std::string::npos || end == std::string::npos) return {};
    return {log.substr(later, first - later), log.substr(first + apart.size(), end - first - apart.size())};
  }
  // The record's line made quantity chairs (item 1, black), counted in boxes of 12 beside.
  static Receipt& Chairs(Receipt& r, const char* quantity, const char* auxQuantity, const char* groupFactor) {
    return r.set(30, "1").set(48, "1").set(34, quantity).set(71, "2").set(72, auxQuantity).set(73, groupFactor);
  }
};

TEST_F(HostileRecordsTest, EachRecordIsRefusedWithAReasonNamingItsFieldOrStoredAsTheRulesSay) {
  struct Case {
    const char* what;
    bool sale;
    std::function<void(Receipt&)> change;  // of a good one-line bill of the window's kind
    bool filled;                           // WriteForm's answer
    bool saved;
    const char* reason;  // in the log when not saved
    int fields = 90;     // the record's fields
    // When saved: the stored line's discount rate, price with tax and amount, "rate/price/amount".
    const char* storedLine = nullptr;
    const char* setUp = nullptr;  // a change to the file before the bill
    // A record of the bill before this one: the good record changed so.
    std::function<void(Receipt&)> earlier = nullptr;
    const char* afterwards = nullptr;  // a change to the file after the bill, before the good one
  };
  const std::string tenKB(10240, 'X');
  // Operator 1 keeps every entry of the lists but holds no right, then holds them all again.
  static constexpr const char* kNoRights =
      "DELETE FROM OperatorRight WHERE lngOperatorID = 1; INSERT INTO OperatorDataRight (lngOperatorID, lngListType, "
      "lngEntryID) VALUES (1, 2, 0), (1, 3, 0), (1, 4, 0), (1, 17, 0), (1, 55, 0)";
  static constexpr const char* kAllRights =
      "INSERT INTO OperatorRight (lngOperatorID, lngRightID) VALUES (1, 0); DELETE FROM OperatorDataRight WHERE "
      "lngOperatorID = 1";
  const Case cases[] = {
      {"a date that is no day", true, [](Receipt& r) { r.set(8, "2026-02-30"); }, false, false,
       "第1行的记录字段8（制单日期）“2026-02-30”不是有效的日期"},
      {"a line number above 9,999", true, [](Receipt& r) { r.set(29, "300000"); }, false, false,
       "记录字段29（行号）“300000”不是1到9999之间的行号"},
      {"the largest line number there is", true, [](Receipt& r) { r.set(29, "2147483647"); }, false, false,
       "不是1到9999之间的行号"},
      {"a line number with a fraction", true, [](Receipt& r) { r.set(29, "1.5"); }, false, false,
       "字段29（行号）“1.5”不是1到9999之间的行号"},
      {"a unit that does not exist", true, [](Receipt& r) { r.set(33, "77"); }, false, false,
       "字段33（计量单位）“77”不存在"},
      {"a unit of another item's group", true, [](Receipt& r) { r.set(33, "3"); }, false, false,
       "字段33（计量单位）“千克”不是物资“A002 文件柜”的计量单位"},
      {"an auxiliary unit the item does not count in", true, [](Receipt& r) { r.set(71, "2").set(72, "0").set(73, "0"); },
       false,
       false, "字段71（辅助计量单位）“箱”不是物资“A002 文件柜”的辅助计量单位"},
      {"a tax that does not exist", true, [](Receipt& r) { r.set(40, "77"); }, false, false,
       "字段40（税率）“77”不存在"},
      {"a tax ID with a fraction", true, [](Receipt& r) { r.set(40, "1.5"); }, false, false,
       "字段40（税率）“1.5”不是有效的编号"},
      {"an organization that does not exist", true, [](Receipt& r) { r.set(74, "77"); }, false, false,
       "字段74（组织）“77”不存在"},
      {"no organization", true, [](Receipt& r) { r.set(74, "0"); }, false, false, "字段74（组织）不能为空"},
      {"a currency that does not exist", true, [](Receipt& r) { r.set(14, "77"); }, false, false,
       "字段14（币种）“77”不存在"},
      {"a customer that does not exist", true, [](Receipt& r) { r.set(6, "77"); }, false, false,
       "字段6（客户）“77”不存在"},
      {"an employee that does not exist", true, [](Receipt& r) { r.set(10, "77"); }, false, false,
       "字段10（职员）“77”不存在"},
      {"a department that does not exist", true, [](Receipt& r) { r.set(11, "99"); }, false, false,
       "字段11（部门）“99”不存在"},
      {"a status the approval flow does not know", true, [](Receipt& r) { r.set(77, "99"); }, false, false,
       "字段77（审批状态）“99”不是有效的审批状态"},
      // A new bill is approved by the approval flow alone; one in approval is stored as not yet approved,
      // one in error with its error text.
      {"an approved sale order", true, [](Receipt& r) { r.set(77, "2"); }, false, false,
       "第1行的记录字段77（审批状态）“2”是已审批：新单据只能经审批流程审批，不能以已审批保存"},
      {"an approved purchase order", false, [](Receipt& r) { r.set(77, " 2.0"); }, false, false,
       "第1行的记录字段77（审批状态）“2.0”是已审批"},
      {"a sale order in approval", true, [](Receipt& r) { r.set(77, "1").set(5, "XS0781"); }, true, true, ""},
      {"a purchase order in error", false, [](Receipt& r) { r.set(77, "3").set(78, "单价有误").set(5, "CG0781"); },
       true, true, ""},
      {"an exchange rate of 0", true, [](Receipt& r) { r.set(13, "0"); }, false, false,
       "字段13（汇率）“0”必须大于0"},
      {"a negative exchange rate", true, [](Receipt& r) { r.set(13, "-1"); }, false, false,
       "字段13（汇率）“-1”必须大于0"},
      {"no exchange rate", true, [](Receipt& r) { r.set(13, ""); }, false, false, "字段13（汇率）不能为空"},
      {"a discount of -50", true, [](Receipt& r) { r.set(37, "-50"); }, false, false,
       "字段37（扣率）“-50”不在0到100之间"},
      {"a discount of a million", true, [](Receipt& r) { r.set(37, "1000000"); }, false, false,
       "字段37（扣率）“1000000”不在0到100之间"},
      // No discount, however given, is stored as none (100) and calculated so.
      {"a discount of 0, which is none", true, [](Receipt& r) { r.set(37, "0"); }, true, true, "", 90,
       "100.0/904.0/1600.0"},
      {"an empty discount, which is none", true, [](Receipt& r) { r.set(37, "").set(5, "XS0801"); }, true, true, "",
       90, "100.0/904.0/1600.0"},
      {"a discount of 80", true, [](Receipt& r) { r.set(37, "80").set(5, "XS0802"); }, true, true, "", 90,
       "80.0/904.0/1280.0"},
      {"a negative sale price", true, [](Receipt& r) { r.set(35, "-339"); }, false, false,
       "字段35（含税单价）“-339”不能小于0"},
      {"a negative purchase price", false, [](Receipt& r) { r.set(35, "-700"); }, false, false,
       "字段35（不含税单价）“-700”不能小于0"},
      {"a supplier that does not exist", false, [](Receipt& r) { r.set(6, "77"); }, false, false,
       "字段6（供应商）“77”不存在"},
      {"a number that is no number", true, [](Receipt& r) { r.set(34, "abc"); }, false, false,
       "字段34（数量）“abc”不是有效的数字"},
      // A number is plain: what is checked is what the save reads back and stores.
      {"a discount with a thousands separator", true, [](Receipt& r) { r.set(37, "1,234.5"); }, false, false,
       "字段37（扣率）“1,234.5”不是有效的数字"},
      {"a price with a thousands separator", true, [](Receipt& r) { r.set(35, "1,234.5"); }, false, false,
       "字段35（含税单价）“1,234.5”不是有效的数字"},
      {"a rate with a thousands separator", true, [](Receipt& r) { r.set(13, "1,000"); }, false, false,
       "字段13（汇率）“1,000”不是有效的数字"},
      {"a discount in the exponent form", true, [](Receipt& r) { r.set(37, "1e2"); }, false, false,
       "字段37（扣率）“1e2”不是有效的数字"},
      {"a quantity with two points", true, [](Receipt& r) { r.set(34, "1.2.3"); }, false, false,
       "字段34（数量）“1.2.3”不是有效的数字"},
      {"a bill number of 10 KB", true, [&](Receipt& r) { r.set(5, tenKB); }, false, false,
       "字段5（单据号）“XXXXXXXXXXXXXXXXXXXX…”超过10个字符（汉字算2个）"},
      {"a prefix of 100 characters", true, [](Receipt& r) { r.set(5, std::string(100, 'A') + "0001"); }, false,
       false, "字段5（单据号）“AAAAAAAAAAAAAAAAAAAA…”超过10个字符"},
      {"a prefix of four double-byte characters", true, [](Receipt& r) { r.set(5, "销售订单01"); }, false, false,
       "字段5（单据号）“销售订单01”的前缀超过6个字符（汉字算2个）"},
      {"a prefix of three double-byte characters", true, [](Receipt& r) { r.set(5, "销售单0101"); }, true, true, ""},
      {"a record of 64 fields", true, [](Receipt&) {}, false, false,
       "第1行的记录只有64个字段，缺少字段78（审批错误信息）", 64},
      {"a purchase record to the sale window", true, [](Receipt& r) { r.set(1, "1"); }, false, false,
       "字段1（单据类型）“1”不是销售订单（12）"},
      // A quantity is a whole number of its unit at the unit's digits, never rounded to one.
      {"a quarter of a box", true, [](Receipt& r) { r.set(33, "2").set(34, "3"); }, false, false,
       "字段34（数量）“3”折合字段33（计量单位）“箱”不是整数"},
      {"a box and a half", true, [](Receipt& r) { r.set(33, "2").set(34, "18"); }, false, false,
       "字段34（数量）“18”折合字段33（计量单位）“箱”不是整数"},
      {"two boxes and one piece", true, [](Receipt& r) { r.set(33, "2").set(34, "25"); }, false, false,
       "字段34（数量）“25”折合字段33（计量单位）“箱”不是整数"},
      {"half a kilogram in tonnes of three decimals", true,
       [](Receipt& r) { r.set(30, "3").set(33, "4").set(34, "0.5"); }, false, false,
       "字段34（数量）“0.5”折合字段33（计量单位）“吨”超过3位小数"},
      {"two boxes", true, [](Receipt& r) { r.set(33, "2").set(34, "24").set(5, "XS0701"); }, true, true, ""},
      // So is an auxiliary quantity of its auxiliary unit, and the group factor gives it from the quantity
      // in the line's unit at the auxiliary unit's digits (12 chairs, 1 box).
      {"30 chairs counted as boxes of 12", true, [](Receipt& r) { Chairs(r, "12", "30", "0.0833333333"); }, false,
       false, "字段72（辅助数量）“30”折合字段71（辅助计量单位）“箱”不是整数"},
      {"5 chairs counted as boxes of 12", true, [](Receipt& r) { Chairs(r, "12", "5", "0.0833333333"); }, false,
       false, "字段72（辅助数量）“5”折合字段71（辅助计量单位）“箱”不是整数"},
      {"an auxiliary quantity without its unit", true, [](Receipt& r) { r.set(72, "5"); }, false, false,
       "字段72（辅助数量）“5”没有字段71（辅助计量单位）"},
      {"the chairs counted as one box each", true, [](Receipt& r) { Chairs(r, "12", "12", "1"); }, false, false,
       "字段73（组换算因子）“1”与数量12个、辅助数量1箱不符（应为0.0833333333）"},
      {"the sample's steel in tonnes by a factor of 1", false,
       [](Receipt& r) { r.set(30, "3").set(33, "3").set(34, "2000").set(71, "4").set(72, "2000").set(73, "1"); },
       false, false, "字段73（组换算因子）“1”与数量2000千克、辅助数量2吨不符（应为0.001）"},
      {"a negative group factor", true, [](Receipt& r) { Chairs(r, "-12", "-12", "-0.0833333333"); }, false, false,
       "字段73（组换算因子）“-0.0833333333”不能小于0"},
      {"the steel in tonnes by its factor", false,
       [](Receipt& r) {
         r.set(30, "3").set(33, "3").set(34, "2000").set(71, "4").set(72, "2000").set(73, "0.001").set(5, "CG0702");
       },
       true, true, ""},
      {"a dozen chairs, one box", true, [](Receipt& r) { Chairs(r, "12", "12", "0.0833333333").set(5, "XS0702"); },
       true, true, ""},
      {"a dozen chairs returned, minus one box", true,
       [](Receipt& r) { Chairs(r, "-12", "-12", "0.0833333333").set(5, "XS0703"); }, true, true, ""},
      {"chairs without boxes", true, [](Receipt& r) { Chairs(r, "12", "", "0").set(5, "XS0704"); }, true, true, ""},
      // The partner is of the bill's side, in a currency it uses; what the head names is the bill's
      // organization's.
      {"a supplier as the customer", true, [](Receipt& r) { r.set(6, "3").set(23, "0"); }, false, false,
       "字段6（客户）“V001 天津钢铁供应公司”不是客户"},
      {"a customer as the supplier", false, [](Receipt& r) { r.set(6, "1").set(23, "0"); }, false, false,
       "字段6（供应商）“C001 北京远航科技有限公司”不是供应商"},
      {"a partner of both sides as the supplier", false,
       [](Receipt& r) { r.set(6, "5").set(23, "0").set(5, "CG0701"); }, true, true, ""},
      // The head is checked again for the next bill once the file changed, though it is the same head.
      {"the supplier of the bill before, a customer alone since", false,
       [](Receipt& r) { r.set(6, "5").set(23, "0").set(5, "CG0703"); }, false, false,
       "字段6（供应商）“D001 深圳双向贸易公司”不是供应商", 90, nullptr,
       "UPDATE Customer SET strCategory = '2' WHERE lngCustomerID = 5"},
      // Two records of one line: the first would be lost without a word.
      {"two records of line 1", true, [](Receipt&) {}, false, false,
       "第1行的记录字段29（行号）“1”重复：本单据已有第1行的记录", 90, nullptr, nullptr, [](Receipt&) {}},
      // The records of one bill give it one head: a record at odds with the first is never taken over it.
      {"a second line at another rate", true, [](Receipt& r) { r.set(29, "2").set(14, "2"); }, false, false,
       "第2行的记录字段13（汇率）“1”与第1行的记录“1000”不一致", 90, nullptr, nullptr,
       [](Receipt& r) { r.set(14, "2").set(13, "1000"); }},
      {"two bills run together", true, [](Receipt& r) { r.set(29, "2").set(5, "XS0722"); }, false, false,
       "第2行的记录字段5（单据号）“XS0722”与第1行的记录“XS0721”不一致", 90, nullptr, nullptr,
       [](Receipt& r) { r.set(5, "XS0721"); }},
      {"a second line to another customer", true, [](Receipt& r) { r.set(29, "2").set(6, "101").set(23, "101"); },
       false, false, "第2行的记录字段6（客户）“101”与第1行的记录“1”不一致", 90, nullptr, nullptr,
       [](Receipt&) {}},
      {"a second line of another day", false, [](Receipt& r) { r.set(29, "2").set(8, "2026-03-21"); }, false,
       false, "第2行的记录字段8（制单日期）“2026-03-21”与第1行的记录“2026-03-20”不一致", 90, nullptr, nullptr,
       [](Receipt&) {}},
      {"a second line with another note", false, [](Receipt& r) { r.set(29, "2").set(27, "第二行"); }, false,
       false, "第2行的记录字段27（备注）“第二行”与第1行的记录“接口导入”不一致", 90, nullptr, nullptr,
       [](Receipt&) {}},
      {"a second line that would not print the bill", true, [](Receipt& r) { r.set(29, "2"); }, false, false,
       "第2行的记录字段58（打印）“0”与第1行的记录“1”不一致", 90, nullptr, nullptr,
       [](Receipt& r) { r.set(58, "1"); }},
      // What the records say is compared, not how they spell it.
      {"one head spelt two ways", true,
       [](Receipt& r) { r.set(29, "2").set(5, "XS731").set(6, "01").set(8, "2026-3-20").set(13, "1.00"); }, true,
       true, "", 90, nullptr, nullptr, [](Receipt& r) { r.set(5, "XS0731"); }},
      // Nor whether they leave empty what the bill puts in its place, or write a text with a blank the bill
      // trims: stored as the bill spelt plainly is.
      {"an empty maker beside the operator's own ID", true, [](Receipt& r) { r.set(29, "2").set(5, "XS0751"); },
       true, true, "", 90, nullptr, nullptr, [](Receipt& r) { r.set(5, "XS0751").set(9, ""); }},
      {"the default template beside an empty one", true,
       [](Receipt& r) { r.set(29, "2").set(5, "XS0752").set(7, ""); }, true, true, "", 90, nullptr, nullptr,
       [](Receipt& r) { r.set(5, "XS0752"); }},
      {"a note with a blank after it", true, [](Receipt& r) { r.set(29, "2").set(5, "XS0753").set(27, "接口导入 "); },
       true, true, "", 90, nullptr, nullptr, [](Receipt& r) { r.set(5, "XS0753"); }},
      {"a flexible value written 1.0 and with a blank before it", true,
       [](Receipt& r) { r.set(29, "2").set(5, "XS0754").set(90, " 1"); }, true, true, "", 90, nullptr, nullptr,
       [](Receipt& r) { r.set(5, "XS0754").set(90, "1.0"); }},
      {"a purchase order's empty template and maker beside its default and the operator", false,
       [](Receipt& r) { r.set(29, "2").set(5, "CG0751").set(7, "").set(9, ""); }, true, true, "", 90, nullptr,
       nullptr, [](Receipt& r) { r.set(5, "CG0751"); }},
      {"a purchase order's flexible value and source module spelt two ways", false,
       [](Receipt& r) { r.set(29, "2").set(5, "CG0752").set(90, "3.0").set(81, ""); }, true, true, "", 90, nullptr,
       nullptr, [](Receipt& r) { r.set(5, "CG0752").set(81, "0.0"); }},
      // A head the bill would store otherwise from either record is still refused, naming values that read
      // apart.
      {"another maker beside an empty one", true, [](Receipt& r) { r.set(29, "2").set(9, "2"); }, false, false,
       "第2行的记录字段9（制单人）“2”与第1行的记录“”不一致", 90, nullptr, nullptr, [](Receipt& r) { r.set(9, ""); }},
      {"another template beside an empty one", false, [](Receipt& r) { r.set(29, "2").set(7, "3"); }, false, false,
       "第2行的记录字段7（模板）“3”与第1行的记录“”不一致", 90, nullptr, nullptr, [](Receipt& r) { r.set(7, ""); }},
      {"another flexible value", true, [](Receipt& r) { r.set(29, "2").set(90, "2"); }, false, false,
       "第2行的记录字段90（智能核算）“2”与第1行的记录“1.0”不一致", 90, nullptr, nullptr,
       [](Receipt& r) { r.set(90, "1.0"); }},
      {"notes that part after the part a reason shows", true,
       [](Receipt& r) { r.set(29, "2").set(27, "批量导入的销售订单第二批次：乙"); }, false, false,
       "第2行的记录字段27（备注）“批量导入的销售订单第二批次：乙”与第1行的记录“批量导入的销售订单第二批次：甲”不一致",
       90, nullptr, nullptr, [](Receipt& r) { r.set(27, "批量导入的销售订单第二批次：甲"); }},
      {"a note with an ideographic blank after it, which no save trims", true,
       [](Receipt& r) { r.set(29, "2").set(27, "接口导入\u3000"); }, false, false,
       "第2行的记录字段27（备注）“接口导入<U+3000>”与第1行的记录“接口导入”不一致", 90, nullptr, nullptr,
       [](Receipt&) {}},
      {"a bill number a blank after leaves without its serial", true,
       [](Receipt& r) { r.set(29, "2").set(5, "XS0761 "); }, false, false,
       "第2行的记录字段5（单据号）“XS0761 ”与第1行的记录“XS0761”不一致", 90, nullptr, nullptr,
       [](Receipt& r) { r.set(5, "XS0761"); }},
      {"an error text a bill in approval is not stored with", true,
       [](Receipt& r) { r.set(29, "2").set(77, "1").set(78, "审批未通过"); }, false, false,
       "第2行的记录字段78（审批错误信息）“”与第1行的记录“审批未通过”不一致", 90, nullptr, nullptr,
       [](Receipt& r) { r.set(78, "审批未通过"); }},
      // A price is stored as given: never rounded to the company's price decimals (4).
      {"a price below the price decimals", true, [](Receipt& r) { r.set(35, "0.000001"); }, false, false,
       "字段35（含税单价）“0.000001”超过4位小数"},
      {"a price of nine decimals", false, [](Receipt& r) { r.set(35, "339.123456789"); }, false, false,
       "字段35（不含税单价）“339.123456789”超过4位小数"},
      {"a price at the price decimals", true, [](Receipt& r) { r.set(35, "339.12350").set(5, "XS0741"); }, true, true,
       "", 90, "100.0/339.1235/600.22"},
      {"a price a half unit cannot hold", true, [](Receipt& r) { r.set(33, "7").set(35, "0.0001"); }, false, false,
       "字段35（含税单价）“0.0001”折合字段33（计量单位）“半个”的单价超过4位小数", 90, nullptr,
       "INSERT INTO ItemUnit VALUES (7, 'HALF', '半个', 1, 0.5, 0, 0)"},
      // Without the right to enter bills of its type, the operator imports none, and is told so.
      {"a sale order without the right to enter it", true, [](Receipt&) {}, true, false,
       "您没有“录入销售订单”的权限，不能保存！", 90, nullptr, kNoRights, nullptr, kAllRights},
      {"a purchase order without the right to enter it", false, [](Receipt&) {}, true, false,
       "您没有“录入采购订单”的权限，不能保存！", 90, nullptr, kNoRights, nullptr, kAllRights},
      // A purchase line's links name lines that are there, of its item, in live bills of its organization.
      {"a source sale line that does not exist", false, [](Receipt& r) { r.set(79, "999"); }, false, false,
       "字段79（来源销售订单行）“999”不存在"},
      {"an inquiry line that does not exist", false, [](Receipt& r) { r.set(87, "999"); }, false, false,
       "字段87（询价单行）“999”不存在"},
      {"a request line that does not exist", false, [](Receipt& r) { r.set(88, "999"); }, false, false,
       "字段88（请购单行）“999”不存在"},
      {"a plan line that does not exist", false, [](Receipt& r) { r.set(89, "999"); }, false, false,
       "字段89（采购计划行）“999”不存在"},
      {"a source sale line of another item", false, [](Receipt& r) { r.set(79, "3"); }, false, false,
       "字段79（来源销售订单行）“3”不是物资“A002 文件柜”的行"},
      {"an inquiry line of another item", false, [](Receipt& r) { r.set(87, "1"); }, false, false,
       "字段87（询价单行）“1”不是物资“A002 文件柜”的行"},
      {"a source sale line of a void order", false, [](Receipt& r) { r.set(79, "901"); }, false, false,
       "字段79（来源销售订单行）“901”所在的单据已作废", 90, nullptr,
       "INSERT INTO SaleOrder (lngSaleOrderID, lngOrganizationID, intYear, bytPeriod, strReceiptNo, lngReceiptNo, "
       "lngTemplateID, lngCustomerID, strDate, lngOperatorID, lngCurrencyID, blnIsVoid) VALUES (901, 1, 2026, 3, "
       "'XS', 901, 1, 1, '2026-03-10', 1, 1, 1); INSERT INTO SaleOrderDetail (lngSaleOrderDetailID, lngSaleOrderID, "
       "lngItemID, lngUnitID, dblQuantity) VALUES (901, 901, 2, 1, 5)"},
      {"a request line of another organization", false, [](Receipt& r) { r.set(88, "901"); }, false, false,
       "字段88（请购单行）“901”不属于组织“01 华光贸易有限公司”", 90, nullptr,
       "INSERT INTO AskPurchase (lngAskPurchaseID, lngOrganizationID) VALUES (901, 2); INSERT INTO "
       "AskPurchaseDetail (lngAskPurchaseDetailID, lngAskPurchaseID, lngItemID, dblQuantity) VALUES (901, 901, 2, 5)"},
      {"a request and a plan line of the item", false,
       [](Receipt& r) { r.set(88, "1").set(89, "1").set(5, "CG0704"); }, true, true, ""},
      // A bill is in the currency it says, as one typed in the window is, whatever the partner's usual one.
      {"a sale in dollars to a customer kept in local money", true,
       [](Receipt& r) { r.set(14, "2").set(13, "7.15").set(5, "XS0705"); }, true, true, ""},
      {"a purchase in dollars from a supplier kept in local money", false,
       [](Receipt& r) { r.set(14, "2").set(13, "7.15").set(5, "CG0705"); }, true, true, ""},
      // At the rate the window holds for it: the local money's is 1, another currency's at its rate digits
      // (4 in the demo company), quoted inversely or not.
      {"a purchase in local money at the dollar's rate", false, [](Receipt& r) { r.set(13, "7.15"); }, false, false,
       "第1行的记录字段13（汇率）“7.15”与字段14（币种）“RMB 人民币”不符（本位币的汇率应为1）"},
      {"a sale in local money at a rate below 1", true, [](Receipt& r) { r.set(13, "0.5"); }, false, false,
       "第1行的记录字段13（汇率）“0.5”与字段14（币种）“RMB 人民币”不符（本位币的汇率应为1）"},
      {"a sale in local money a hair above 1", true, [](Receipt& r) { r.set(13, "1.00001"); }, false, false,
       "字段13（汇率）“1.00001”与字段14（币种）“RMB 人民币”不符"},
      {"local money at rate 1.0", true, [](Receipt& r) { r.set(13, "1.0").set(5, "XS0706"); }, true, true, ""},
      {"local money at rate 1.0000 between blanks", false, [](Receipt& r) { r.set(13, " 1.0000 ").set(5, "CG0706"); },
       true, true, ""},
      {"a dollar rate past its rate digits", true, [](Receipt& r) { r.set(14, "2").set(13, "7.15001"); }, false, false,
       "第1行的记录字段13（汇率）“7.15001”超过4位小数"},
      {"a yen rate past its rate digits", false, [](Receipt& r) { r.set(14, "3").set(13, "0.048123"); }, false, false,
       "字段13（汇率）“0.048123”超过4位小数"},
      {"a dollar rate at its rate digits", false, [](Receipt& r) { r.set(14, "2").set(13, "7.1235").set(5, "CG0707"); },
       true, true, ""},
      {"a dollar bill at rate 1", true, [](Receipt& r) { r.set(14, "2").set(13, "1").set(5, "XS0707"); }, true, true,
       ""},
      {"a yen bill at its inverse rate", true, [](Receipt& r) { r.set(14, "3").set(13, "20.5").set(5, "XS0708"); }, true,
       true, ""},
      // The partner's address is one of the partner's own.
      {"the address of another customer", true, [](Receipt& r) { r.set(23, "3"); }, false, false,
       "第1行的记录字段23（客户地址）“A01 上海市浦东新区世纪大道100号”不属于客户“C001 北京远航科技有限公司”"},
      {"a customer's address on a purchase order", false, [](Receipt& r) { r.set(23, "1"); }, false, false,
       "字段23（供应商地址）“A01 北京市海淀区中关村大街1号”不属于供应商“V002 广州家具制造厂”"},
      {"the customer's second address", true, [](Receipt& r) { r.set(23, "2").set(5, "XS0709"); }, true, true, ""},
      {"a purchase order with no address", false, [](Receipt& r) { r.set(23, "0").set(5, "CG0708"); }, true, true, ""},
      {"a department of another organization", true, [](Receipt& r) { r.set(11, "21"); }, false, false,
       "字段11（部门）“21 天津销售部”不属于组织“01 华光贸易有限公司”"},
      {"an employee of another organization", true, [](Receipt& r) { r.set(10, "21"); }, false, false,
       "字段10（职员）“021 刘洋”不属于组织“01 华光贸易有限公司”"},
      {"an own address of another organization", false, [](Receipt& r) { r.set(25, "21"); }, false, false,
       "字段25（本单位地址）“21 天津分公司仓库”不属于组织“01 华光贸易有限公司”"},
      // Filled, but refused by the save: the reason names the record, the field and the entry, never a
      // question.
      {"a position that is not a last-level one", true, [](Receipt& r) { r.set(80, "1"); }, true, false,
       "第1行的记录字段80（货位）：货位（01 总部仓库）不是末级，不能存盘！"},
      {"a BOM the item is not made to", true, [](Receipt& r) { r.set(79, "1"); }, true, false,
       "第1行的记录字段79（BOM）：第1行BOM编号（"},
      {"an empty bill number", true, [](Receipt& r) { r.set(5, ""); }, true, false,
       "第1行的记录字段5（单据号）：单据号为空不能存盘!"},
      {"a line with empty lines above it", true, [](Receipt& r) { r.set(29, "3"); }, true, false,
       "第3行的记录字段29（行号）：表体第2行数据不足，不能存盘！"},
      {"a second record that leaves a line out", false, [](Receipt& r) { r.set(29, "3"); }, true, false,
       "第3行的记录字段29（行号）：表体第2行数据不足，不能存盘！", 90, nullptr, nullptr, [](Receipt&) {}},
      {"no sale region", true, [](Receipt& r) { r.set(90, ""); }, true, false,
       "第1行的记录字段90（智能核算）：智能段“销售区域”不能为空"},
      {"no purchase class", false, [](Receipt& r) { r.set(90, ""); }, true, false,
       "第1行的记录字段90（智能核算）：智能段“采购类别”不能为空"},
      {"a quantity in a unit the line leaves empty", true, [](Receipt& r) { r.set(33, "0"); }, true, false,
       "第1行的记录字段33（计量单位）："},
      // A line is agreed no earlier than the bill's date, as the window's save holds it.
      {"an agreed date the day before the bill's", true, [](Receipt& r) { r.set(36, "2026-03-19"); }, true, false,
       "第1行的记录字段36（约定日期）：第1行的交货日期不能小于制单日期!"},
      {"a purchase line agreed in January", false, [](Receipt& r) { r.set(36, "2026-1-5"); }, true, false,
       "第1行的记录字段36（约定日期）：第1行的交货日期不能小于制单日期!"},
      {"a second line agreed before the bill's date", true, [](Receipt& r) { r.set(29, "2").set(36, "2025-12-31"); },
       true, false, "第2行的记录字段36（约定日期）：第2行的交货日期不能小于制单日期!", 90, nullptr, nullptr,
       [](Receipt&) {}},
      {"an agreed date on the bill's date", true, [](Receipt& r) { r.set(36, "2026-03-20").set(5, "XS0771"); }, true,
       true, ""},
      {"an agreed date on the bill's date, spelt short", false,
       [](Receipt& r) { r.set(36, "2026-3-20").set(5, "CG0771"); }, true, true, ""},
      {"no agreed date", true, [](Receipt& r) { r.set(36, "").set(5, "XS0772"); }, true, true, ""},
      // An entry stopped since the window offered it is refused as the window's save refuses it.
      {"a customer stopped", true, [](Receipt&) {}, true, false,
       "第1行的记录字段6（客户）：“C001 北京远航科技有限公司”已停用！", 90, nullptr,
       "UPDATE Customer SET blnIsInActive = 1 WHERE lngCustomerID = 1", nullptr,
       "UPDATE Customer SET blnIsInActive = 0 WHERE lngCustomerID = 1"},
      {"a supplier stopped", false, [](Receipt&) {}, true, false,
       "第1行的记录字段6（供应商）：“V002 广州家具制造厂”已停用！", 90, nullptr,
       "UPDATE Customer SET blnIsInActive = 1 WHERE lngCustomerID = 4", nullptr,
       "UPDATE Customer SET blnIsInActive = 0 WHERE lngCustomerID = 4"},
      {"a template stopped", true, [](Receipt&) {}, true, false, "第1行的记录字段7（模板）：“销售订单标准格式”已停用！",
       90, nullptr, "UPDATE Template SET blnIsInActive = 1 WHERE lngTemplateID = 1", nullptr,
       "UPDATE Template SET blnIsInActive = 0 WHERE lngTemplateID = 1"},
      {"an employee stopped", true, [](Receipt&) {}, true, false, "第1行的记录字段10（职员）：职员“001 张伟”已停用！", 90,
       nullptr, "UPDATE Employee SET blnIsInActive = 1 WHERE lngEmployeeID = 1", nullptr,
       "UPDATE Employee SET blnIsInActive = 0 WHERE lngEmployeeID = 1"},
      {"a department stopped", false, [](Receipt&) {}, true, false, "第1行的记录字段11（部门）：部门“02 采购部”已停用！",
       90, nullptr, "UPDATE Department SET blnIsInActive = 1 WHERE lngDepartmentID = 2", nullptr,
       "UPDATE Department SET blnIsInActive = 0 WHERE lngDepartmentID = 2"},
      {"a currency stopped", true, [](Receipt& r) { r.set(14, "2").set(13, "7.15"); }, true, false,
       "第1行的记录字段14（币种）：“USD 美元”已停用！", 90, nullptr,
       "UPDATE Currencys SET blnIsInActive = 1 WHERE lngCurrencyID = 2", nullptr,
       "UPDATE Currencys SET blnIsInActive = 0 WHERE lngCurrencyID = 2"},
      {"a payment term stopped", true, [](Receipt&) {}, true, false, "第1行的记录字段19（付款条件）：“02 月结30天”已停用！",
       90, nullptr, "UPDATE Term SET blnIsInActive = 1 WHERE lngTermID = 2", nullptr,
       "UPDATE Term SET blnIsInActive = 0 WHERE lngTermID = 2"},
      {"the customer's address stopped", true, [](Receipt&) {}, true, false,
       "第1行的记录字段23（客户地址）：“A01 北京市海淀区中关村大街1号”已停用！", 90, nullptr,
       "UPDATE CustomerAddress SET blnIsInActive = 1 WHERE lngCustomerAddressID = 1", nullptr,
       "UPDATE CustomerAddress SET blnIsInActive = 0 WHERE lngCustomerAddressID = 1"},
      {"the own address stopped", false, [](Receipt&) {}, true, false, "第1行的记录字段25（本单位地址）：", 90, nullptr,
       "UPDATE OrganizationAddress SET blnIsInActive = 1 WHERE lngOrganizationAddressID = 1", nullptr,
       "UPDATE OrganizationAddress SET blnIsInActive = 0 WHERE lngOrganizationAddressID = 1"},
      {"an item stopped", false, [](Receipt&) {}, true, false, "第1行的记录字段30（物资）：“A002 文件柜”已停用！", 90,
       nullptr, "UPDATE Item SET blnIsInActive = 1 WHERE lngItemID = 2", nullptr,
       "UPDATE Item SET blnIsInActive = 0 WHERE lngItemID = 2"},
      {"a unit stopped", true, [](Receipt&) {}, true, false, "第1行的记录字段33（计量单位）：“个”已停用！", 90, nullptr,
       "UPDATE ItemUnit SET blnIsInActive = 1 WHERE lngUnitID = 1", nullptr,
       "UPDATE ItemUnit SET blnIsInActive = 0 WHERE lngUnitID = 1"},
      {"a tax stopped", true, [](Receipt&) {}, true, false, "第1行的记录字段40（税率）：“增值税13%”已停用！", 90, nullptr,
       "UPDATE Tax SET blnIsInActive = 1 WHERE lngTaxID = 1", nullptr,
       "UPDATE Tax SET blnIsInActive = 0 WHERE lngTaxID = 1"},
      {"a colour stopped", true, [](Receipt& r) { Chairs(r, "12", "12", "0.0833333333"); }, true, false,
       "第1行的记录字段48（自定义项0）：“01 黑色”已停用！", 90, nullptr,
       "UPDATE CUSTOM0 SET BLNISINACTIVE = 1 WHERE lngCustomID = 1", nullptr,
       "UPDATE CUSTOM0 SET BLNISINACTIVE = 0 WHERE lngCustomID = 1"},
      // The refusals of the save name the field they are about too.
      {"a department outside the operator's data rights", true, [](Receipt&) {}, true, false,
       "第1行的记录字段11（部门）：科室权限错误!", 90, nullptr,
       "UPDATE OperatorRight SET lngRightID = 5001 WHERE lngOperatorID = 1 AND lngRightID = 0; INSERT INTO "
       "OperatorDataRight (lngOperatorID, lngListType, lngEntryID) VALUES (1, 2, 2), (1, 3, 0), (1, 4, 0), "
       "(1, 17, 0), (1, 55, 0)",
       nullptr,
       "UPDATE OperatorRight SET lngRightID = 0 WHERE lngOperatorID = 1 AND lngRightID = 5001; DELETE FROM "
       "OperatorDataRight WHERE lngOperatorID = 1"},
      {"an item the customer does not take", true, [](Receipt& r) { r.set(6, "101").set(23, "101"); }, true, false,
       "第1行的记录字段30（物资）：往来单位（C101 杭州文华办公用品店）没有使用物资（A002 文件柜）的权限"},
      {"a purchase line without the source sale line the options require", false, [](Receipt&) {}, true, false,
       "第1行的记录字段79（来源销售订单行）：第1行未指定销售订单，不能保存！", 90, nullptr,
       "UPDATE AccountOption SET strValue = 'True' WHERE strName = '必须根据销售订单生成'", nullptr,
       "UPDATE AccountOption SET strValue = 'False' WHERE strName = '必须根据销售订单生成'"},
      {"the number of a bill stored before", true, [](Receipt& r) { r.set(5, "XS0001"); }, true, false,
       "第1行的记录字段5（单据号）：单据号重复，不能存盘！"},
      // A bill in approval is stored as not yet approved, and nobody is asked whether it may leave the flow.
      {"a bill in approval", true, [](Receipt& r) { r.set(77, "1").set(5, "XS0773"); }, true, true, ""},
  };
  // A second organization with a department, an employee of it and an address of its own.
  connection->Execute("INSERT INTO Organization (lngOrganizationID, strOrganizationCode, strOrganizationName) "
                      "VALUES (2, '02', '天津分公司')");
  connection->Execute("INSERT INTO Department VALUES (21, '21', '天津销售部', 2, 0)");
  connection->Execute("INSERT INTO Employee VALUES (21, '021', '刘洋', 21, 1, 1, 0)");
  connection->Execute("INSERT INTO OrganizationAddress VALUES (21, 2, '21', '天津分公司仓库', 0)");
  int next = 0;   // the serial of the good bill after a refused one
  int plain = 0;  // the serial of a bill spelt plainly
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    responder->clearRecords();
    if (c.setUp) connection->ExecuteScript(c.setUp);
    const std::string before = Stored();
    Receipt r = c.sale ? SaleLine(1, 2, 1, 2, 904) : PurchaseLine(1, 2, 1, 5, 700);
    c.change(r);
    if (c.earlier) {
      Receipt first = c.sale ? SaleLine(1, 2, 1, 2, 904) : PurchaseLine(1, 2, 1, 5, 700);
      c.earlier(first);
      EXPECT_EQ(Write(first.text(), c.sale), 1) << MessageLog();
    }
    EXPECT_EQ(Write(r.text(c.fields), c.sale), c.filled ? 1 : 0) << MessageLog();
    EXPECT_LE((c.sale ? Sale().GrdCol : Purchase().GrdCol).Rows(), 4) << "the grid grows no further than the record's line";
    EXPECT_EQ(Save(c.sale), c.saved ? -1 : 0) << MessageLog();
    EXPECT_TRUE(responder->boxes().empty()) << "a bill saved unseen shows nobody a box: " << responder->boxes().front().text;
    if (c.afterwards) connection->ExecuteScript(c.afterwards);
    if (c.saved) {
      EXPECT_NE(Stored(), before);
      if (c.storedLine) {
        EXPECT_EQ(connection
                      ->Scalar("SELECT dblDiscountRate || '/' || dblPriceTax || '/' || dblCurrAmount FROM "
                               "SaleOrderDetail ORDER BY lngSaleOrderDetailID DESC LIMIT 1")
                      .toText(),
                  c.storedLine);
      }
      if (c.earlier) {
        // Two records that say one head, however spelt: the bill stores the head of the bill spelt plainly.
        const std::string head = LastHead(c.sale);
        const std::string number = (c.sale ? "XS06" : "CG06") + std::to_string(10 + plain++);
        for (int line : {1, 2}) ASSERT_EQ(Write(Good(c.sale, line, number).text(), c.sale), 1) << MessageLog();
        ASSERT_EQ(Save(c.sale), -1) << MessageLog();
        EXPECT_EQ(head, LastHead(c.sale));
      }
      continue;
    }
    EXPECT_NE(MessageLog().find(c.reason), std::string::npos) << MessageLog();
    EXPECT_EQ(MessageLog().find("？"), std::string::npos) << "no question stands as a reason: " << MessageLog();
    EXPECT_EQ(Stored(), before) << "nothing of a refused bill is stored";
    // The next bill of the file is its own.
    const std::string number = (c.sale ? "XS09" : "CG09") + std::to_string(10 + next++);
    ASSERT_EQ(Write((c.sale ? SaleLine(1, 2, 1, 2, 904, number) : PurchaseLine(1, 2, 1, 5, 700, number)).text(),
                    c.sale),
              1)
        << MessageLog();
    EXPECT_EQ(Save(c.sale), -1) << MessageLog();
  }
}

// Two records of one bill agree on a head field exactly when the bill would store the same head from
// either, whatever order they come in: every head field both kinds compare, spelt alike in the ways a
// batch writes it (the bill's number, "{n}", runs on with each bill), and given truly different values,
// which are refused naming two values that read apart, and store nothing.
TEST_F(HostileRecordsTest, RecordsAgreeOnAHeadExactlyWhenTheBillWouldStoreOneHeadFromEither) {
  struct Spellings {
    bool sale;
    int field;
    std::string plain;
    std::vector<std::string> alike, different;
  };
  const std::string note80(80, 'N'), han15 = [] {
    std::string s;
    for (int i = 0; i < 15; ++i) s += "汉";
    return s;
  }();
  const Spellings table[] = {
      {true, 5, "XS0{n}", {"XS{n}", " XS0{n}"}, {"YS0{n}", "XS0{n} "}},
      {true, 6, "1", {"01", " 1", "1.0"}, {"101"}},
      {true, 7, "1", {"", "0", "-1", " 1", "1.0"}, {"2"}},
      {true, 8, "2026-03-20", {"2026-3-20", " 2026-03-20"}, {"2026-03-21"}},
      {true, 9, "1", {"", "0", "01", "1.0"}, {"2"}},
      {true, 10, "1", {"01", "1.0"}, {"3", "0"}},
      {true, 11, "1", {"1.00"}, {"3"}},
      {true, 13, "1", {"1.0", "1.00", " 1"}, {"2", "1.0001"}},
      {true, 14, "1", {"01"}, {"2"}},
      {true, 15, "0", {"", "0.0"}, {"1"}},
      {true, 16, "0", {"", "0.0"}, {"1"}},
      {true, 17, "2026-04-20", {"2026-4-20"}, {"2026-04-21", ""}},
      {true, 18, "", {" "}, {"2026-03-25"}},
      {true, 19, "2", {"2.0", "02"}, {"1", ""}},
      {true, 23, "1", {"1.0"}, {"2", "0"}},
      {true, 25, "0", {""}, {"1"}},
      {true, 27, "接口导入", {"接口导入 ", " 接口导入"}, {"接口导入2"}},
      // Cut to the column's 80 units: a blank where the cut falls goes with what follows it.
      {true, 27, note80.substr(0, 79), {note80.substr(0, 79) + " X"}, {note80}},
      {true, 27, han15 + han15 + "汉汉汉汉汉汉汉汉汉汉", {han15 + han15 + "汉汉汉汉汉汉汉汉汉汉再多"}, {han15}},
      {true, 58, "0", {"", "2", "0.0"}, {"1"}},
      {true, 65, "HT-9", {"HT-9 ", " HT-9"}, {"HT-10"}},
      {true, 65, std::string(30, 'C'), {std::string(30, 'C') + "D"}, {std::string(29, 'C')}},
      {true, 74, "1", {"1.0"}, {"2"}},
      {true, 75, "", {" "}, {"甲"}},
      {true, 75, han15, {han15 + "汉"}, {"汉"}},
      {true, 76, "0123456789", {"0123456789X", " 0123456789 "}, {"012345678"}},
      // A status in approval is stored as not yet approved.
      {true, 77, "0", {"", "-1", "0.0", "1"}, {"2", "3"}},
      {true, 78, "", {" "}, {"审批未通过"}},
      {true, 90, "1", {"1.0", " 1", "01", "1,", " 1 ,"}, {"2", "", "1,3"}},
      {false, 6, "4", {"04"}, {"5"}},
      {false, 7, "2", {"", "0", "2.0"}, {"3"}},
      {false, 9, "1", {"", "1.0"}, {"2"}},
      {false, 25, "1", {"1.0"}, {"0"}},
      {false, 81, "0", {"", "0.0", " 0"}, {"1"}},
      {false, 90, "3", {"3.0", " 3"}, {"4", ""}},
  };
  int serial = 100;
  // A bill of two lines whose records give the field the two values.
  const auto bill = [&](const Spellings& s, const std::string& first, const std::string& second) {
    const std::string n = std::to_string(serial++);
    const auto spelt = [&](std::string value) {
      if (const auto at = value.find("{n}"); at != std::string::npos) value.replace(at, 3, n);
      return value;
    };
    ClearLog();
    Write(Good(s.sale, 1, spelt(s.sale ? "XS0{n}" : "CG0{n}")).set(s.field, spelt(first)).text(), s.sale);
    Write(Good(s.sale, 2, spelt(s.sale ? "XS0{n}" : "CG0{n}")).set(s.field, spelt(second)).text(), s.sale);
    return Save(s.sale);
  };
  for (const Spellings& s : table) {
    SCOPED_TRACE(std::string(s.sale ? "sale" : "purchase") + " field " + std::to_string(s.field) + " “" + s.plain + "”");
    ASSERT_EQ(bill(s, s.plain, s.plain), -1) << MessageLog();
    const std::string plain = LastHead(s.sale);
    for (const std::string& alike : s.alike) {
      SCOPED_TRACE("alike: “" + alike + "”");
      EXPECT_EQ(bill(s, s.plain, alike), -1) << MessageLog();
      EXPECT_EQ(LastHead(s.sale), plain);
      EXPECT_EQ(bill(s, alike, s.plain), -1) << MessageLog();
      EXPECT_EQ(LastHead(s.sale), plain);
    }
    for (const std::string& different : s.different) {
      SCOPED_TRACE("different: “" + different + "”");
      const std::string before = Stored();
      EXPECT_EQ(bill(s, s.plain, different), 0);
      EXPECT_EQ(Stored(), before);
      const auto [later, first] = NamedApart(s.field);
      EXPECT_FALSE(later.empty() && first.empty()) << MessageLog();
      EXPECT_NE(later, first) << MessageLog();
    }
  }
}

TEST_F(HostileRecordsTest, AFailedRecordSpoilsItsBillWhateverOrderItsLinesComeIn) {
  Receipt bad = SaleLine(2, 2, 1, 1, 904);
  bad.set(8, "2026-02-30");
  struct Case {
    const char* what;
    std::string first, second;
  };
  const Case cases[] = {
      {"the refused line first", bad.text(), SaleLine(1, 2, 1, 1, 904).text()},
      {"the refused line last", SaleLine(1, 2, 1, 1, 904).text(), bad.text()},
      {"a refused first record of line 1", [] {
         Receipt r = SaleLine(1, 2, 1, 1, 904);
         r.set(33, "77");
         return r.text();
       }(), SaleLine(2, 2, 1, 1, 904).text()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLog();
    const std::string before = Stored();
    Write(c.first);
    Write(c.second);
    EXPECT_EQ(Save(), 0);
    EXPECT_EQ(Stored(), before);
    EXPECT_NE(MessageLog().find("单据数据不完整，没有保存：第"), std::string::npos) << MessageLog();
  }
  // SaveAddBill ended the refused bill: the next one is its own.
  ClearLog();
  ASSERT_EQ(Write(SaleLine(1, 2, 1, 1, 904, "XS0401").text()), 1);
  EXPECT_EQ(Save(), -1) << MessageLog();

  // So does GetANewBill: what the refused bill filled goes with it.
  ASSERT_EQ(Write(SaleLine(1, 2, 1, 1, 904, "XS0402").text()), 1);
  Write(bad.text());
  ASSERT_EQ(object->FrmSaleOrder_GetANewBill(), com::S_OK);
  ASSERT_EQ(Write(SaleLine(1, 2, 1, 3, 904, "XS0403").text()), 1);
  EXPECT_EQ(Save(), -1) << MessageLog();
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder WHERE lngReceiptNo = 402"), 0);
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrderDetail d JOIN SaleOrder h ON h.lngSaleOrderID = d.lngSaleOrderID "
                  "WHERE h.lngReceiptNo = 403 AND d.dblQuantity = 3"),
            1);

  // A refused bill that the host leaves for a bill shown to the user is dropped, not saved unasked.
  ASSERT_EQ(Write(SaleLine(1, 2, 1, 1, 904, "XS0404").text()), 1);
  Write(bad.text());
  NewSale();
  EXPECT_TRUE(Sale().Visible());
  EXPECT_EQ(Count("SELECT COUNT(*) FROM SaleOrder WHERE lngReceiptNo = 404"), 0);
}

// With the credit alarm on, the window asks a clerk who may exceed the credit whether to save a bill to a
// customer over it, and refuses one who may not. A bill saved unseen has nobody to ask: it is not stored,
// nobody is shown a box, and the log says why, naming the customer's field; the next bill goes on.
TEST_F(HostileRecordsTest, ABillToACustomerOverTheCreditIsRefusedUnseenNamingTheCustomer) {
  connection->Execute(
      "INSERT INTO Setting (lngModuleID, strSection, strKey, strSetting, strTypeName) VALUES (0, '单据开关设置', "
      "'12-1-CA', 'True', 'Boolean')");
  const char* const refusal =
      "第1行的记录字段6（客户）：'C001 北京远航科技有限公司'客户超信用额度-22000,超付款期限额度30000,预收款-5000,不能保存！";
  struct Case {
    const char* what;
    const char* setUp;
  };
  const Case cases[] = {
      {"an operator who may exceed the credit", ""},
      // Who may enter sale orders and every entry of the head's lists, but not exceed the credit.
      {"an operator who may not", "UPDATE OperatorRight SET lngRightID = 5001 WHERE lngOperatorID = 1 AND lngRightID = 0; "
                                  "INSERT INTO OperatorDataRight (lngOperatorID, lngListType, lngEntryID) VALUES (1, 2, 0), "
                                  "(1, 3, 0), (1, 4, 0), (1, 17, 0), (1, 55, 0)"},
  };
  int next = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (*c.setUp) connection->ExecuteScript(c.setUp);
    ClearLog();
    responder->clearRecords();
    const std::string before = Stored();
    ASSERT_EQ(Write(SaleLine(1, 2, 1, 2, 904).text()), 1) << MessageLog();
    EXPECT_EQ(Save(), 0);
    EXPECT_NE(MessageLog().find(refusal), std::string::npos) << MessageLog();
    EXPECT_EQ(MessageLog().find("？"), std::string::npos) << "no question stands as a reason: " << MessageLog();
    EXPECT_TRUE(responder->boxes().empty()) << responder->boxes().front().text;
    EXPECT_EQ(Stored(), before) << "nothing of a refused bill is stored";
    // A customer within the credit.
    Receipt good = SaleLine(1, 2, 1, 2, 904, "XS040" + std::to_string(5 + next++));
    good.set(6, "101").set(23, "101").set(30, "101");
    ASSERT_EQ(Write(good.text()), 1) << MessageLog();
    EXPECT_EQ(Save(), -1) << MessageLog();
  }
}

// With the operator's alarm on, the window asks whether to save a bill to a customer with receivables past
// their due date. A bill saved unseen has nobody to ask: it is not stored, and the log says why in words.
TEST_F(HostileRecordsTest, ABillToACustomerWithOverdueReceivablesIsRefusedUnseenWhileTheAlarmIsOn) {
  connection->Execute("INSERT INTO AutoAlarmSwitch (lngBillTypeID, lngOperatorID, blnOn) SELECT lngBillTypeID, 1, 1 "
                      "FROM BillType WHERE lngReceiptTypeID = 12");
  const std::string before = Stored();
  ASSERT_EQ(Write(SaleLine(1, 2, 1, 2, 904).text()), 1) << MessageLog();
  EXPECT_EQ(Save(), 0);
  EXPECT_NE(MessageLog().find("第1行的记录字段6（客户）：客户“C001 北京远航科技有限公司”有超过付款期限的应收款30000，不能保存！"),
            std::string::npos)
      << MessageLog();
  EXPECT_EQ(MessageLog().find("？"), std::string::npos) << "no question stands as a reason: " << MessageLog();
  EXPECT_TRUE(responder->boxes().empty()) << responder->boxes().front().text;
  EXPECT_EQ(Stored(), before) << "nothing of a refused bill is stored";
  // A customer with nothing overdue.
  ClearLog();
  Receipt good = SaleLine(1, 2, 1, 2, 904, "XS0407");
  good.set(6, "101").set(23, "101").set(30, "101");
  ASSERT_EQ(Write(good.text()), 1) << MessageLog();
  EXPECT_EQ(Save(), -1) << MessageLog();
}

// The answers a filled bill keeps from one record to the next (a unit's factor and name, say) stand only
// while the database does: a change between two records of one bill is what the next record is filled with.
TEST_F(HostileRecordsTest, AChangeBetweenTwoRecordsOfABillIsWhatTheNextRecordFindsInIt) {
  ASSERT_EQ(Write(SaleLine(1, 2, 2, 24, 904, "XS0901").text()), 1) << MessageLog();
  EXPECT_EQ(Sale().GrdCol.TextMatrix(1, brennick::BillGrid::colUnit), "箱");
  connection->Execute("UPDATE ItemUnit SET dblFactor = 10, strUnitName = '十个装' WHERE lngUnitID = 2");
  // 20 pieces are no whole number of boxes of 12: a kept factor would refuse the record.
  ASSERT_EQ(Write(SaleLine(2, 2, 2, 20, 904, "XS0901").text()), 1) << MessageLog();
  EXPECT_EQ(Sale().GrdCol.TextMatrix(2, brennick::BillGrid::colUnit), "十个装");
  EXPECT_EQ(Sale().GrdCol.TextMatrix(2, brennick::BillGrid::colQuantity), "2");
}

TEST_F(HostileRecordsTest, ARecordThatIsNoTextRefusesItsBillAndTheNextBillGoesOn) {
  const std::string before = Stored();
  ASSERT_EQ(Write(SaleLine(1, 2, 1, 1, 904, "XS0501").text()), 1);
  // A lone surrogate in the note: the host's string is not text.
  std::u16string broken = com::utf8ToUtf16(SaleLine(2, 2, 1, 1, 904, "XS0501").set(27, "备注").text());
  broken.insert(broken.find(u"备注"), 1, char16_t{0xD800});
  com::Bstr record{std::u16string_view(broken)};
  com::SHORT answer = 99;
  EXPECT_EQ(object->FrmSaleOrder_WriteForm(record.get(), &answer), com::S_OK);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(Save(), 0);
  EXPECT_NE(MessageLog().find("单据数据不完整，没有保存：记录不是有效的文本"), std::string::npos) << MessageLog();
  EXPECT_EQ(Stored(), before);
  ASSERT_EQ(Write(SaleLine(1, 2, 1, 1, 904, "XS0502").text()), 1);
  EXPECT_EQ(Save(), -1) << MessageLog();
}

TEST_F(HostileRecordsTest, EveryHeadlessSaveKeepsTheNumbersOfTheBillsSavedBeforeIt) {
  for (const char* number : {"XS0301", "XS0302", "XS0303"}) {
    ASSERT_EQ(Write(SaleLine(1, 2, 1, 1, 904, number).text()), 1);
    ASSERT_EQ(Save(), -1) << MessageLog();
  }
  for (const char* number : {"CG0301", "CG0302", "CG0303"}) {
    ASSERT_EQ(Write(PurchaseLine(1, 2, 1, 1, 700, number).text(), false), 1);
    ASSERT_EQ(Save(false), -1) << MessageLog();
  }
  const std::string booked = Numbering();
  for (const char* number : {"/12/XS/301/", "/12/XS/302/", "/12/XS/303/", "/1/CG/301/", "/1/CG/302/", "/1/CG/303/"})
    EXPECT_NE(booked.find(number), std::string::npos) << number << " in " << booked;
}

TEST_F(HostileRecordsTest, TextsLongerThanTheirColumnsAreStoredCutWithoutSplittingACharacter) {
  const std::string han = [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s += "汉";
    return s;
  }();
  Receipt r = SaleLine(1, 2, 1, 1, 904, "XS0601");
  r.set(27, han).set(65, "a" + han).set(75, han).set(76, han).set(66, std::string(10240, 'R')).set(67, "b" + han);
  r.set(82, std::string(10240, 'P'));
  ASSERT_EQ(Write(r.text()), 1);
  ASSERT_EQ(Save(), -1) << MessageLog();
  const auto id = connection->Scalar("SELECT lngSaleOrderID FROM SaleOrder WHERE lngReceiptNo = 601").toLong();
  auto head = connection->OpenResultset("SELECT strNote, strContractNo, strPrepare1, strPrepare2 FROM SaleOrder WHERE "
                                        "lngSaleOrderID = ?1",
                                        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {id});
  ASSERT_FALSE(head->IsEOF());
  // Widths in double-byte units: a double-byte character counts two and is never cut in half.
  EXPECT_EQ((*head)[0].toText(), han.substr(0, 40 * 3)) << "the note: 80 units";
  EXPECT_EQ((*head)[1].toText(), "a" + han.substr(0, 14 * 3)) << "the contract number: 30 units, the 15th character straddles";
  EXPECT_EQ((*head)[2].toText(), han.substr(0, 15 * 3)) << "free text 1: 30 units";
  EXPECT_EQ((*head)[3].toText(), han.substr(0, 5 * 3)) << "free text 2: 10 units";
  auto line = connection->OpenResultset("SELECT strReserve1, strReserve2, strCustomerPurchaseOrderNum FROM "
                                        "SaleOrderDetail WHERE lngSaleOrderID = ?1",
                                        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {id});
  ASSERT_FALSE(line->IsEOF());
  EXPECT_EQ((*line)[0].toText(), std::string(60, 'R'));
  EXPECT_EQ((*line)[1].toText(), "b" + han.substr(0, 29 * 3));
  EXPECT_EQ((*line)[2].toText(), std::string(30, 'P'));
  // The schema holds what no writer cut.
  EXPECT_THROW(connection->Execute("UPDATE SaleOrder SET strNote = ?1 WHERE lngSaleOrderID = ?2",
                                   {std::string(81, 'N'), static_cast<long long>(id)}),
               db::Error);
}

}  // namespace
}  // namespace save_test
