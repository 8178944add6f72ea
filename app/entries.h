// The company's entries as a person writing receipt records needs them (--entries): each list a record
// field names by ID, with the entries in use and the field they go into.
#pragma once
#include <cstdio>

namespace refhost {
class ReferenceHost;
}

namespace brennick::demo {

// Prints every list, one table each: partners and their addresses, items with their units, auxiliary
// units and required custom fields, units, taxes, currencies, templates, organizations and their
// addresses, departments, employees, payment terms, the flexible field's values, positions,
// projects, statistic classes, jobs, the custom lists and the operators.
void PrintEntries(refhost::ReferenceHost& host, std::FILE* out);

}  // namespace brennick::demo
