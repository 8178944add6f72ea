/*
 * Prints the entries of the company file that a receipt record can name, one section for each kind
 * of entry, with their IDs. Read runs a fixed query and turns each row into trimmed texts. Section
 * prints a title and a table of those rows through PrintTable. Simple covers the lists that have
 * only an ID, a code and a name. Items joins each item with its base unit, its unit groups and its
 * tax, and marks its required custom fields. Only active entries are listed, and every section is
 * in ID order.
 */
#include "app/entries.h"

#include <map>
#include <string>
#include <vector>

#include "app/bill_list.h"
#include "platform/db/db.h"
#include "platform/text/convert.h"
#include "refhost/reference_host.h"

namespace brennick::demo {

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Only blanks are cut, not tabs; an empty or all-blank text gives an empty one, and "  千克 " gives
// "千克".
std::string Trim(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Every row the statement gives, each value as text. The statements are fixed texts of this file.
Rows Read(refhost::ReferenceHost& host, const std::string& sql) {
  Rows rows;
  auto rs = host.Connection().OpenResultset(sql);
  for (; !rs->IsEOF(); rs->MoveNext()) {
    std::vector<std::string> row;
    // ColumnCount is asked for each row, so every row is as wide as the result.
    for (int c = 0; c < rs->ColumnCount(); ++c) row.push_back(Trim((*rs)[c].toText()));
    rows.push_back(std::move(row));
  }
  return rows;
}

void Section(const std::string& title, std::vector<std::string> header, const Rows& rows, std::FILE* out) {
  std::fprintf(out, "\n%s\n", title.c_str());
  // The header is moved in as the first row.
  Rows table{std::move(header)};
  table.insert(table.end(), rows.begin(), rows.end());
  // An empty list gets a single "(none)" cell in the first column.
  if (rows.empty()) table.push_back({"(none)"});
  // Only the first column, the ID, is aligned to the right; "(none)" is too.
  PrintTable(table, {true}, out);
}

// A list of code and name of the entries in use, by ID.
void Simple(refhost::ReferenceHost& host, const std::string& title, const char* table, const char* id,
            const char* code, const char* name, std::FILE* out) {
  // The table and column names are spliced into the statement text, so callers pass names of the
  // schema.
  Section(title, {"ID", "code", "name"},
          Read(host, std::string("SELECT ") + id + ", " + code + ", " + name + " FROM " + table +
                         " WHERE blnIsInActive = 0 ORDER BY " + id),
          out);
}

// "3 千克, 4 吨 = 1000": the units of each group in use, with their factor where it is not 1.
std::map<long, std::string> UnitsByGroup(refhost::ReferenceHost& host) {
  std::map<long, std::string> groups;
  for (const auto& u : Read(host, "SELECT lngGroupID, lngUnitID, strUnitName, dblFactor FROM ItemUnit WHERE "
                                  "blnIsInActive = 0 ORDER BY lngGroupID, lngUnitID")) {
    // Units add to their group's text in unit ID order.
    std::string& text = groups[std::stol(u[0])];
    const double factor = std::stod(u[3]);
    // A unit with factor 1 appears bare; any other factor is written through NumberText.
    text += (text.empty() ? "" : ", ") + u[1] + " " + u[2] + (factor != 1 ? " = " + txt::NumberText(factor) : "");
  }
  return groups;
}

void Items(refhost::ReferenceHost& host, std::FILE* out) {
  const std::map<long, std::string> groups = UnitsByGroup(host);
  // Group 0 means no group and gives an empty text, as does a group with no active units.
  auto unitsOf = [&](const std::string& group) {
    const auto found = groups.find(std::stol(group));
    return group == "0" || found == groups.end() ? std::string() : found->second;
  };
  std::string required;
  // The six flags bytCustomRequired0 to 5 follow the eight fixed columns, at row indices 8 to 13.
  for (int k = 0; k < 6; ++k) required += ", i.bytCustomRequired" + std::to_string(k);
  Rows rows;
  for (const auto& i : Read(host,
                            "SELECT i.lngItemID, i.strItemCode, i.strItemName, i.lngUnitID || ' ' || "
                            "COALESCE(b.strUnitName, ''), COALESCE(b.lngGroupID, 0), i.lngItemUnitGroup1ID, CASE WHEN "
                            "i.lngTaxID <> 0 THEN i.lngTaxID ELSE COALESCE(n.lngTaxID, 0) END, COALESCE(c.strCategory, "
                            "'')" +
                                required +
                                " FROM Item i LEFT JOIN ItemUnit b ON b.lngUnitID = i.lngUnitID LEFT JOIN ItemNature n "
                                "ON n.lngItemNatureID = i.lngItemNatureID LEFT JOIN Customer c ON c.lngCustomerID = "
                                "i.lngCustomerID WHERE i.blnIsInActive = 0 ORDER BY i.lngItemID")) {
    std::string customs;
    for (int k = 0; k < 6; ++k)
      if (i[8 + static_cast<std::size_t>(k)] != "0") customs += (customs.empty() ? "" : ", ") + std::to_string(48 + k);
    // Column 4 lists the base unit's group; column 5 lists the auxiliary group, shown as "-" when
    // its ID is 0.
    rows.push_back({i[0], i[1], i[2], i[3], unitsOf(i[4]), i[5] == "0" ? "-" : "required: " + unitsOf(i[5]), i[6],
                    customs.empty() ? "-" : "required: field " + customs});
  }
  Section("Items (field 30). Field 33 is one of the item's units, fields 34 and 35 count its base unit; an item "
          "with an auxiliary unit group needs field 71 (one of those units) and 72; required custom fields refuse 0",
          {"ID", "code", "name", "base unit", "units (33)", "auxiliary unit (71)", "tax (40)", "custom fields"}, rows,
          out);
}

}  // namespace

void PrintEntries(refhost::ReferenceHost& host, std::FILE* out) {
  std::fprintf(out, "The entries of the company file in use, with the IDs receipt records name them by.\n");
  // strCategory '2' is a customer, '3' is both a customer and a supplier, and any other value is a
  // supplier. Active addresses are joined as "ID name; ID name", and GROUP_CONCAT gives no value
  // when there are none.
  Section("Partners (field 6: a customer for a sale order, a supplier for a purchase order) and their addresses "
          "(field 23)",
          {"ID", "code", "name", "is", "currency", "addresses (23)"},
          Read(host,
               "SELECT c.lngCustomerID, c.strCustomerCode, c.strCustomerName, CASE c.strCategory WHEN '2' THEN "
               "'customer' WHEN '3' THEN 'customer, supplier' ELSE 'supplier' END, c.lngCurrencyID, (SELECT "
               "GROUP_CONCAT(a.lngCustomerAddressID || ' ' || TRIM(a.strCustomerAddressName), '; ') FROM "
               "CustomerAddress a WHERE a.lngCustomerID = c.lngCustomerID AND a.blnIsInActive = 0) FROM Customer c "
               "WHERE c.blnIsInActive = 0 ORDER BY c.lngCustomerID"),
          out);
  Items(host, out);
  Section("Units (field 33, and 71 for an auxiliary unit): base units in one, decimals",
          {"ID", "code", "name", "group", "factor", "decimals"},
          Read(host, "SELECT lngUnitID, strUnitCode, strUnitName, lngGroupID, dblFactor, bytDigit FROM ItemUnit WHERE "
                     "blnIsInActive = 0 ORDER BY lngUnitID"),
          out);
  Section("Taxes (field 40; empty: no tax), rates in percent", {"ID", "code", "name", "sale", "purchase"},
          Read(host, "SELECT lngTaxID, strTaxCode, strTaxName, dblSaleTaxRate, dblPurchaseTaxRate FROM Tax WHERE "
                     "blnIsInActive = 0 ORDER BY lngTaxID"),
          out);
  Section("Currencies (field 14; field 13 its exchange rate, 1 for the local one)",
          {"ID", "code", "name", "decimals", "local"},
          Read(host, "SELECT lngCurrencyID, strCurrencyCode, strCurrencyName, bytCurrencyDec, CASE blnIsLocal WHEN 0 "
                     "THEN '' ELSE 'local' END FROM Currencys WHERE blnIsInActive = 0 ORDER BY lngCurrencyID"),
          out);
  Section("Templates (field 7): for the kind of field 1", {"ID", "code", "name", "kind (1)"},
          Read(host, "SELECT lngTemplateID, strTemplateCode, strTemplateName, lngReceiptTypeID FROM Template WHERE "
                     "blnIsInActive = 0 ORDER BY lngTemplateID"),
          out);
  Section("Organizations (field 74) and their own addresses (field 25)", {"ID", "code", "name", "addresses (25)"},
          Read(host, "SELECT o.lngOrganizationID, o.strOrganizationCode, o.strOrganizationName, (SELECT "
                     "GROUP_CONCAT(a.lngOrganizationAddressID || ' ' || TRIM(a.strOrganizationAddressName), '; ') "
                     "FROM OrganizationAddress a WHERE a.lngOrganizationID = o.lngOrganizationID AND a.blnIsInActive = "
                     "0) FROM Organization o WHERE o.blnIsInActive = 0 ORDER BY o.lngOrganizationID"),
          out);
  Section("Departments (field 11)", {"ID", "code", "name", "organization"},
          Read(host, "SELECT lngDepartmentID, strDepartmentCode, strDepartmentName, lngOrganizationID FROM Department "
                     "WHERE blnIsInActive = 0 ORDER BY lngDepartmentID"),
          out);
  Section("Employees (field 10)", {"ID", "code", "name", "department", "sale", "purchase"},
          Read(host, "SELECT lngEmployeeID, strEmployeeCode, strEmployeeName, lngDepartmentID, CASE blnSale WHEN 0 "
                     "THEN '' ELSE 'yes' END, CASE blnPurchase WHEN 0 THEN '' ELSE 'yes' END FROM Employee WHERE "
                     "blnIsInActive = 0 ORDER BY lngEmployeeID"),
          out);
  Section("Payment terms (field 19)", {"ID", "code", "name", "days"},
          Read(host, "SELECT lngTermID, strTermCode, strTermName, intDueDay FROM Term WHERE blnIsInActive = 0 ORDER BY "
                     "lngTermID"),
          out);
  // A value is listed only when it and its segment are both active, and the inner join drops
  // values whose segment is missing.
  Section("The flexible field (field 90): the value's ID, for the kind of field 1",
          {"ID", "code", "name", "segment", "kind (1)", "required"},
          Read(host, "SELECT v.lngFlexValueID, v.strFlexCode, v.strFlexName, s.strSegmentName, s.lngReceiptTypeID, "
                     "CASE s.blnIsRequired WHEN 0 THEN '' ELSE 'yes' END FROM FlexValue v JOIN FlexSegment s ON "
                     "s.lngFlexSegmentID = v.lngFlexSegmentID WHERE v.blnIsInActive = 0 AND s.blnIsInActive = 0 ORDER "
                     "BY v.lngFlexValueID"),
          out);
  Section("Positions (field 80; 0: none)", {"ID", "code", "name"},
          Read(host, "SELECT lngPositionID, strPositionCode, strPositionName FROM Position WHERE blnIsInActive = 0 AND "
                     "blnIsDetail = 1 ORDER BY lngPositionID"),
          out);
  Simple(host, "Projects (field 15; 0: none)", "Project", "lngProjectID", "strProjectCode", "strProjectName", out);
  Simple(host, "Statistic classes (field 16; 0: none)", "StatisticClass", "lngClassID", "strClassCode", "strClassName",
         out);
  Simple(host, "Jobs (field 47; 0: none)", "Job", "lngJobID", "strJobCode", "strJobName", out);
  // The custom lists are tables CUSTOM0 to CUSTOM5 for fields 48 to 53, so k = 2 is CUSTOM2 for
  // field 50. table outlives the call, which keeps its c_str valid.
  for (int k = 0; k < 6; ++k) {
    const std::string table = "CUSTOM" + std::to_string(k);
    Simple(host, "Custom list " + std::to_string(k) + " (field " + std::to_string(48 + k) + "; 0: none)",
           table.c_str(), "lngCustomID", "strCustomCode", "strCustomName", out);
  }
  // Operators are listed last, including any who are not makers of a bill.
  Simple(host, "Operators (field 9, the maker)", "Operator", "lngOperatorID", "strOperatorCode", "strOperatorName",
         out);
}

}  // namespace brennick::demo
