// The stored bills of the company file as the demo host lists them for a person (--list, the plain
// run, after a command): enough of each to know what to show with --show KIND:ID.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

namespace db {
class Connection;
}

namespace refhost {
class ReferenceHost;
}

namespace brennick::demo {

enum class BillKinds { Both, Sale, Purchase };

// A stored bill as the lists show it, with everything stored of it to tell a change by.
struct StoredBill {
  bool sale = true;
  long id = 0;
  std::string number, date, partner;
  std::string status;  // the approval status in words, and 作废 for a void bill, 已打印 for a printed one
  long lines = 0;
  std::string amount;  // with tax, in the bill's currency
  std::string stored;  // every column of its head and of its lines
};

// The stored bills, sale orders first, each in ID order.
std::vector<StoredBill> StoredBills(refhost::ReferenceHost& host, BillKinds kinds = BillKinds::Both);

// One line a bill, sale orders first, each in ID order: kind, ID, number, date, partner, the approval
// status in words, the number of lines and the amount with tax in the bill's currency.
void PrintStoredBills(refhost::ReferenceHost& host, std::FILE* out, BillKinds kinds = BillKinds::Both);

// Rows of texts in columns padded to the widest text (a double-byte character takes two places, as on
// a terminal), each line indented by two blanks; `right` tells the columns aligned to the right.
void PrintTable(const std::vector<std::vector<std::string>>& rows, const std::vector<bool>& right, std::FILE* out);

// What the file gained, lost and changed between two looks at its bills, one line a bill ("Saved to the
// file: sale order XS0003 (ID 3): 2 lines, amount 1,582.00, 上海明达商贸有限公司, 未审批"); a single line
// saying that nothing was saved when nothing was.
void PrintChanges(const std::vector<StoredBill>& before, const std::vector<StoredBill>& after, std::FILE* out);

// The purchase-order alarm conditions the file keeps for the operator the host logged in as, in words:
// "The alarm conditions of 管理员 (operator 1) in organization 1: 超过到货日期 3 天, 提前到货日期 2 天,
// 订单金额超过 off".
void PrintAlarmConditions(refhost::ReferenceHost& host, std::FILE* out);

// The name of the operator the host logged in as.
std::string LoggedInOperator(refhost::ReferenceHost& host);

// Whether the company file holds the bill of the kind with this ID.
bool BillStored(db::Connection& connection, bool sale, long id);

// The lowest ID of the kind's stored bills; 0 when there is none.
long FirstStoredBill(db::Connection& connection, bool sale);

}  // namespace brennick::demo
