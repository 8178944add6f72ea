// A dialog-like form with a flex grid, a text box, an amount editor and totals labels, on a demo
// database with the reference host handed to the library.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boundary/demo_company.h"
#include "grid/grid.h"
#include "host/list_settings.h"
#include "host/main_window.h"
#include "host/objects.h"
#include "platform/db/db.h"
#include "platform/ui/control_array.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"
#include "platform/ui/input.h"
#include "platform/ui/responder.h"
#include "platform/ui/screen.h"
#include "refhost/hand_over.h"
#include "refhost/reference_host.h"
#include "refhost/schema_loader.h"

namespace grid_test {

class DialogForm : public ui::Form {
 public:
  DialogForm() : ui::Form("frmGridTest") {
    BorderStyle(0);
    Move(0, 0, 12000, 8000);
    grid.Move(300, 300, 6000, 2000);
    text.Visible(false);
    hlb.Add(0);
  }
  ui::FlexGrid grid{this, "GrdCol"};
  ui::TextBox text{this, "txtInput"};
  ui::ControlArray<ui::Label> hlb{this, "hlb"};
};

using refhost::HandOver;

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::Screen::Reset();
    responder = &ui::TestResponder::install();
    connection = test_support::DemoCompany();
    host = std::make_unique<refhost::ReferenceHost>(connection);
    HandOver(host.get());
    form = std::make_unique<DialogForm>();
    form->Show();
  }
  void TearDown() override {
    grid.reset();
    form.reset();
    HandOver(nullptr);
    host.reset();
  }

  // Rows of "r:c" texts under the given headers (column 0 hidden).
  void Fill(const std::vector<std::string>& headers, const std::vector<std::vector<std::string>>& rows) {
    auto& g = form->grid;
    g.Cols(static_cast<long>(headers.size()));
    g.Rows(static_cast<long>(rows.size()) + 1);
    g.RowHeight(-1, 250);
    g.ColWidth(-1, 1000);
    for (long c = 0; c < g.Cols(); ++c) g.TextMatrix(0, c, headers[static_cast<std::size_t>(c)]);
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (std::size_t c = 0; c < rows[r].size(); ++c)
        g.TextMatrix(static_cast<long>(r + 1), static_cast<long>(c), rows[r][c]);
  }

  // A column set stored for the logged-in operator: (type name, decimals, number kind, sortable,
  // sort state, width) per field.
  struct FieldRow {
    std::string type;
    int decimals = 0, kind = 0, sortable = 1, sortState = 0, width = 1000;
  };
  void StoreList(long listID, const std::vector<FieldRow>& fields, int fixedCount = 0) {
    const auto op = Operator();
    connection->Execute("INSERT INTO ListSetting (lngListID, lngOperatorID, intFixedCount) VALUES (?1, ?2, ?3)",
                        {listID, op, fixedCount});
    const auto id = connection->LastInsertRowId();
    int i = 1;
    for (const auto& f : fields)
      connection->Execute(
          "INSERT INTO ListSettingField (lngStoredID, intField, strFieldTypeName, bytDecimals, bytNumberKind, "
          "blnSortable, intSortState, lngColWidth) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
          {static_cast<long long>(id), i++, f.type, f.decimals, f.kind, f.sortable, f.sortState, f.width});
  }
  long long Operator() {
    return connection->Scalar("SELECT lngDefaultOperatorID FROM AccountSet").toLong();
  }

  brennick::Grid& Make() {
    grid = std::make_unique<brennick::Grid>();
    grid->BindGrid(&form->grid);
    return *grid;
  }

  // Header cell middle and the point of a column's right border, twips in the grid.
  double MidX(long c) { return form->grid.ColPos(c) + form->grid.ColWidth(c) / 2.0; }
  double HeaderY() { return form->grid.RowHeight(0) / 2.0; }

  ui::TestResponder* responder = nullptr;
  std::shared_ptr<db::Connection> connection;
  std::unique_ptr<refhost::ReferenceHost> host;
  std::unique_ptr<DialogForm> form;
  std::unique_ptr<brennick::Grid> grid;
};

inline std::vector<std::string> Column(ui::FlexGrid& g, long c) {
  std::vector<std::string> out;
  for (long r = g.FixedRows(); r < g.Rows(); ++r) out.push_back(g.TextMatrix(r, c));
  return out;
}

}  // namespace grid_test
