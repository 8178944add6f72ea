// The marks of a stored bill's head that say what may still be done with it, as stored when they were
// read: a write reads them inside its own transaction, so that it acts on what it compared.
#pragma once
#include <string>

#include "host/types.h"

namespace brennick {

struct StoredHead {
  bool found = false;     // there is such a bill
  host::Byte status = 0;  // its approval state (NULL reads 0)
  bool voided = false;    // its void flag: any value but 0
  bool printed = false;
  std::string date;       // its bill date as stored (strDate)
};

}  // namespace brennick
