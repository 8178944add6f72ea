// The picture's self test: a small sample form drawn, read back and checked pixel by pixel.
#include <cstdio>
#include <optional>
#include <string>

#include "platform/gdi/gdi.h"
#include "platform/gdi/record.h"
#include "platform/picture/detail.h"
#include "platform/picture/picture.h"
#include "platform/ui/controls.h"
#include "platform/ui/flexgrid.h"
#include "platform/ui/form.h"

namespace picture {

using namespace detail;

namespace {

// Members are built in declaration order, so picBox exists before lblInside is given it as parent,
// and that label lies inside the picture box rather than on the form.
class SampleForm : public ui::Form {
 public:
  SampleForm()
      : ui::Form("frmPictureSample"),
        lblCaption(this, "lblCaption"),
        lblPartner(this, "lblPartner"),
        lblPartnerValue(this, "lblPartnerValue"),
        lblMemo(this, "lblMemo"),
        cmdSave(this, "cmdSave"),
        chkPrint(this, "chkPrint"),
        chkVoid(this, "chkVoid"),
        cmbType(this, "cmbType"),
        txtNote(this, "txtNote"),
        picBox(this, "picBox"),
        lblInside(&picBox, "lblInside"),
        grid(this, "GrdCol") {}
  ui::Label lblCaption, lblPartner, lblPartnerValue;
  ui::FormsLabel lblMemo;
  ui::CommandButton cmdSave;
  ui::CheckBox chkPrint, chkVoid;
  ui::ComboBox cmbType;
  ui::TextBox txtNote;
  ui::PictureBox picBox;
  ui::Label lblInside;
  ui::FlexGrid grid;
};

}  // namespace

int PictureSelfTest(const std::string& pngPath) {
  using gdi::RGB;
  SampleForm f;
  f.Caption("物资销售订单 - 图片自检");
  f.Move(0, 0, 7200, 5400);
  f.BackColor(RGB(236, 233, 216));

  f.lblCaption.Move(1800, 120, 3600, 420);
  f.lblCaption.Caption("销售订单");
  f.lblCaption.Alignment(ui::vbCenter);
  f.lblCaption.FontSize(16);
  f.lblCaption.FontBold(true);
  f.lblCaption.ForeColor(RGB(0, 0, 160));
  f.lblCaption.BackStyle(0);

  f.lblPartner.Move(240, 660, 900, 255);
  f.lblPartner.Caption("单位(&C)");
  f.lblPartner.BackStyle(0);
  f.lblPartnerValue.Move(1140, 660, 2700, 255);
  f.lblPartnerValue.Caption("北京华联商厦 (Beijing)");
  f.lblPartnerValue.BackColor(RGB(255, 255, 255));

  f.lblMemo.Move(4080, 660, 2700, 300);
  f.lblMemo.Caption("金额 1,234.50");
  f.lblMemo.TextAlign(3);
  f.lblMemo.SpecialEffect(2);
  f.lblMemo.ForeColor(RGB(200, 0, 0));

  f.grid.Move(240, 1080, 6600, 1560);
  f.grid.Rows(5);
  f.grid.Cols(4);
  f.grid.ColWidth(0, 600);
  f.grid.ColWidth(1, 2400);
  f.grid.ColWidth(2, 1500);
  f.grid.ColWidth(3, 1800);
  const char* cells[5][4] = {{"行", "物资名称", "数量", "金额"},
                             {"1", "螺纹钢 Φ12", "10", "3,500.00"},
                             {"2", "水泥 P.O42.5", "200", "68,000.00"},
                             {"3", "钢管", "-5", "1.5"},
                             {"4", "", "", ""}};
  for (long r = 0; r < 5; ++r)
    for (long c = 0; c < 4; ++c) f.grid.TextMatrix(r, c, cells[r][c]);
  f.grid.GridColor(RGB(0, 128, 0));
  // Cell colours apply to the cell that Row and Col select, so each pair comes before its colour.
  // Row 2, column 3 gets the yellow back that the "yellow cell" check reads, and row 3, column 2
  // gets red text.
  f.grid.Row(2);
  f.grid.Col(3);
  f.grid.CellBackColor(RGB(255, 255, 0));
  f.grid.Row(3);
  f.grid.Col(2);
  f.grid.CellForeColor(RGB(255, 0, 0));
  f.grid.Row(1);
  f.grid.Col(1);

  f.cmdSave.Move(240, 2880, 1215, 375);
  f.cmdSave.Caption("保存(&S)");
  f.cmdSave.Default(true);
  f.chkPrint.Move(1680, 2940, 1200, 255);
  f.chkPrint.Caption("打印(&P)");
  f.chkPrint.Value(1);
  f.chkVoid.Move(2940, 2940, 1200, 255);
  f.chkVoid.Caption("作废");
  // The disabled caption is drawn embossed: a highlight copy one pixel down and right, with grey
  // text on top.
  f.chkVoid.Enabled(false);

  f.cmbType.Move(4200, 2880, 2640, 300);
  f.cmbType.Style(2);
  f.cmbType.AddItem("普通销售");
  f.cmbType.AddItem("委托代销");
  f.cmbType.ListIndex(0);

  f.txtNote.Move(240, 3480, 3600, 285);
  f.txtNote.Text("备注: 月底前发货");

  f.picBox.Move(4080, 3480, 2760, 1080);
  f.picBox.BackColor(RGB(255, 255, 225));
  f.lblInside.Move(60, 60, 2400, 255);
  f.lblInside.Caption("图片框里的标签");
  f.lblInside.BackStyle(0);

  f.Show();

  // What the checks below look at, in picture pixels.
  const int ox = (PxX(f.Width()) - PxX(f.ScaleWidth())) / 2;
  // ox is one side border, half the difference between the outer and client widths. oy is the
  // caption bar plus the top border: the height difference less a bottom border taken as ox. For
  // example, 480 x 360 outer and 472 x 333 client give ox = 4 and oy = 360 - 333 - 4 = 23.
  const int oy = PxY(f.Height()) - PxY(f.ScaleHeight()) - ox;
  // gx and gy turn a grid column's or row's position, in twips from the grid's corner, into
  // picture pixels. They add the grid's place on the form, convert to pixels, then add the client
  // origin.
  auto gx = [&](long col) { return ox + PxX(f.grid.Left() + static_cast<double>(f.grid.ColPos(col))); };
  auto gy = [&](long row) { return oy + PxY(f.grid.Top() + static_cast<double>(f.grid.RowPos(row))); };

  // Drawing on the form: a line that a repaint covers, an XOR box drawn twice (gone), an XOR bar drawn
  // once (inverted), a red underline, and a blue rule on the grid.
  gdi::HWND hForm = f.hWnd();
  gdi::HDC dc = gdi::GetDC(hForm);
  gdi::HPEN green = gdi::CreatePen(gdi::PS_SOLID, 1, RGB(0, 160, 0));
  gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, green);
  gdi::MoveToEx(dc, 16, 315, nullptr);
  gdi::LineTo(dc, 400, 315);
  gdi::SelectObject(dc, oldPen);
  gdi::ReleaseDC(hForm, dc);
  gdi::DeleteObject(green);
  // The green line at client y = 315 is not part of what the form paints, so the check at oy + 315
  // expects the background colour.
  f.Refresh();  // the window paints itself again over that line

  dc = gdi::GetDC(hForm);
  // The pen is two pixels wide, so the checks expect red on both client rows 38 and 39.
  gdi::HPEN red = gdi::CreatePen(gdi::PS_SOLID, 2, RGB(255, 0, 0));
  gdi::HBRUSH white = gdi::CreateSolidBrush(RGB(255, 255, 255));
  oldPen = gdi::SelectObject(dc, red);
  gdi::MoveToEx(dc, 120, 38, nullptr);
  gdi::LineTo(dc, 360, 38);
  gdi::SelectObject(dc, oldPen);
  // Under the XOR mix, the box drawn twice at x 20..60 returns to the background. The bar drawn
  // once at 200..220 is checked for white XOR background, (255^236, 255^233, 255^216) = (19, 22,
  // 39).
  gdi::SetROP2(dc, gdi::R2_XORPEN);
  gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, white);
  gdi::Rectangle(dc, 20, 262, 60, 282);
  gdi::Rectangle(dc, 20, 262, 60, 282);
  gdi::Rectangle(dc, 200, 262, 220, 282);
  gdi::SelectObject(dc, oldBrush);
  gdi::ReleaseDC(hForm, dc);
  gdi::DeleteObject(red);
  gdi::DeleteObject(white);

  gdi::HWND hGrid = f.grid.hWnd();
  dc = gdi::GetDC(hGrid);
  gdi::HPEN blue = gdi::CreatePen(gdi::PS_SOLID, 1, RGB(0, 0, 255));
  oldPen = gdi::SelectObject(dc, blue);
  // This is one pixel above row 2's top, in the grid window's own pixels. The check at gy(2) - 1
  // expects this blue, showing that recorded drawing lies over the laid-out grid and its green
  // rules.
  int ruleY = PxY(static_cast<double>(f.grid.RowPos(2))) - 1;
  gdi::MoveToEx(dc, 0, ruleY, nullptr);
  gdi::LineTo(dc, PxX(f.grid.Width()), ruleY);
  gdi::SelectObject(dc, oldPen);
  gdi::ReleaseDC(hGrid, dc);
  gdi::DeleteObject(blue);

  // Each failure path unloads the form before returning 1, as the normal end does.
  try {
    WritePicture(f, pngPath);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picture self-test: %s\n", e.what());
    ui::Unload(f);
    return 1;
  }

  // Readback is built from the written file inside the try; the optional lets it outlive that
  // block for the checks.
  std::optional<Readback> pic;
  try {
    pic.emplace(pngPath);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "picture self-test: %s\n", e.what());
    ui::Unload(f);
    return 1;
  }
  const COLORREF back = RGB(236, 233, 216);
  struct Check {
    const char* what;
    int x, y;
    COLORREF expected;
  };
  // Drawn marks and controls are offset by the client origin (ox, oy), while the caption bar point
  // (300, 6) lies in the frame. The tick point sits in a 13-pixel box centred in the check box's
  // pixel height; for a 17-pixel control that is top + (17 - 13) / 2 + 7 = top + 9.
  const Check checks[] = {
      {"form background", ox + 10, oy + 10, back},
      {"caption bar", 300, 6, Sys(gdi::COLOR_ACTIVECAPTION)},
      {"label back colour", ox + PxX(f.lblPartnerValue.Left() + f.lblPartnerValue.Width()) - 2,
       oy + PxY(f.lblPartnerValue.Top()) + 1, RGB(255, 255, 255)},
      {"fixed cell", gx(3) + 80, gy(0) + 8, Sys(gdi::COLOR_BTNFACE)},
      {"yellow cell", gx(3) + 4, gy(2) + 2, RGB(255, 255, 0)},
      {"green grid rule", gx(2) + 3, gy(4) - 1, RGB(0, 128, 0)},
      {"blue rule drawn on the grid", gx(2) + 3, gy(2) - 1, RGB(0, 0, 255)},
      {"line covered by a repaint", ox + 200, oy + 315, back},
      {"XOR box drawn twice", ox + 40, oy + 272, back},
      {"XOR bar drawn once", ox + 210, oy + 272, RGB(255 ^ 236, 255 ^ 233, 255 ^ 216)},
      {"red two-pixel line", ox + 200, oy + 38, RGB(255, 0, 0)},
      {"red two-pixel line, second row", ox + 200, oy + 39, RGB(255, 0, 0)},
      {"picture box inside", ox + PxX(f.picBox.Left()) + 20, oy + PxY(f.picBox.Top()) + 50, RGB(255, 255, 225)},
      {"check box tick", ox + PxX(f.chkPrint.Left()) + 3 + 3,
       oy + PxY(f.chkPrint.Top()) + (PxY(f.chkPrint.Top() + f.chkPrint.Height()) - PxY(f.chkPrint.Top()) - 13) / 2 + 3 + 4,
       Sys(gdi::COLOR_WINDOWTEXT)},
  };
  int failures = 0;
  for (const Check& c : checks) {
    COLORREF got = pic->At(c.x, c.y);
    if (got != c.expected) {
      std::fprintf(stderr, "picture self-test: %s at (%d, %d) is %s, expected %s\n", c.what, c.x, c.y,
                   gdi::ColorText(got).c_str(), gdi::ColorText(c.expected).c_str());
      ++failures;
    }
  }
  // A missing Chinese face is reported but does not count as a failure.
  if (!IsChineseFamily())
    std::fprintf(stderr, "picture self-test: no font with Chinese characters is installed; texts show as boxes\n");
  ui::Unload(f);
  return failures == 0 ? 0 : 1;
}

}  // namespace picture
