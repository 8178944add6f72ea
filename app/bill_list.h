// The stored bills of the company file as the demo host lists them for a person (--list, the plain
// run, after a command): enough of each to know what to show with --show KIND:ID.
#pragma once
#include <cstdio>
#include <string>

namespace db {
class Connection;
}

namespace refhost {
class ReferenceHost;
}

namespace brennick::demo {

enum class BillKinds { Both, Sale, Purchase };

// One line a bill, sale orders first, each in ID order: kind, ID, number, date, partner, the approval
// status in words (and 作废 for a void bill, 已打印 for a printed one), the number of lines and the amount
// with tax in the bill's currency.
void PrintStoredBills(refhost::ReferenceHost& host, std::FILE* out, BillKinds kinds = BillKinds::Both);

// Whether the company file holds the bill of the kind with this ID.
bool BillStored(db::Connection& connection, bool sale, long id);

// The lowest ID of the kind's stored bills; 0 when there is none.
long FirstStoredBill(db::Connection& connection, bool sale);

}  // namespace brennick::demo
