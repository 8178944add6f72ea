// The reference host's column sets: stored per list and operator, read back by a later object.
#include "fixture.h"

namespace grid_test {
namespace {

TEST_F(GridTest, AColumnSetIsStoredPerListAndReadBackWhole) {
  auto objects = host->MainWindow().as<host::HostObjects>();
  auto a = objects->CreateListSettings();
  a->ListID(42);
  EXPECT_EQ(a->StoredID(), 0);
  a->FieldCount(3);
  a->ColWidth(2, 1500);
  a->SortState(3, 2);
  a->MoveField(1, 2);
  a->Save();
  EXPECT_GT(a->StoredID(), 0);
  auto b = objects->CreateListSettings();
  b->ListID(42);
  EXPECT_EQ(b->StoredID(), a->StoredID());
  EXPECT_EQ(b->FieldCount(), 3);
  EXPECT_EQ(b->ColWidth(1), 1500);
  EXPECT_EQ(b->ColWidth(2), 1000);
  EXPECT_EQ(b->SortState(3), 2);
  // Saving again replaces the stored fields rather than adding to them.
  b->FieldCount(2);
  b->Save();
  auto c = objects->CreateListSettings();
  c->ListID(42);
  EXPECT_EQ(c->FieldCount(), 2);
}

TEST_F(GridTest, ABadFieldOrStateIsRefusedAndChangesNothing) {
  auto settings = host->MainWindow().as<host::HostObjects>()->CreateListSettings();
  settings->ListID(43);
  settings->FieldCount(2);
  EXPECT_THROW(settings->ColWidth(3), host::Error);
  EXPECT_THROW(settings->SortState(0, 1), host::Error);
  EXPECT_THROW(settings->SortState(1, 5), host::Error);
  EXPECT_EQ(settings->SortState(1), 0);
  auto none = host->MainWindow().as<host::HostObjects>()->CreateListSettings();
  EXPECT_THROW(none->Save(), host::Error);
}

}  // namespace
}  // namespace grid_test
