// The database error that running f raised; a test failure when it raised none.
#pragma once
#include <gtest/gtest.h>

#include "platform/db/db.h"

namespace db_test {

template <typename F>
db::Error errorOf(F&& f) {
  try {
    f();
  } catch (const db::Error& e) {
    return e;
  }
  ADD_FAILURE() << "no error";
  return db::Error(db::ErrorKind::Other, "none");
}

}  // namespace db_test
