// Painting of the Disk Analysis window: the legend's colour keys and the
// tilted pie with its side wall, straight onto the client area. Every pen
// and brush made here is deleted before the paint ends.
#include "disk-reporter/analysis/AnalysisDialog.h"
#include "disk-reporter/settings/SettingsGlobals.h"

namespace {

struct KeyPens {
  win32::Pen grey{::CreatePen(PS_SOLID, 1, RGB(127, 127, 127))};
  win32::Pen black{::CreatePen(PS_SOLID, 1, RGB(0, 0, 0))};
  win32::Pen white{::CreatePen(PS_SOLID, 1, RGB(255, 255, 255))};
  win32::Pen light{::CreatePen(PS_SOLID, 1, RGB(223, 223, 223))};
};

void Line(HDC dc, HPEN pen, int x0, int y0, std::initializer_list<POINT> to) {
  win32::SelectGuard keep(dc, pen);
  ::MoveToEx(dc, x0, y0, nullptr);
  for (const POINT& p : to) ::LineTo(dc, p.x, p.y);
}

// A polygon as a path, outlined with the black pen and filled with `colour`.
void FillOutlined(HDC dc, const std::vector<PiePoint>& points, COLORREF colour, HPEN pen) {
  if (points.size() < 2) return;
  win32::Brush brush(::CreateSolidBrush(colour));
  win32::SelectGuard keepBrush(dc, brush);
  win32::SelectGuard keepPen(dc, pen);
  ::BeginPath(dc);
  ::MoveToEx(dc, points[0].x, points[0].y, nullptr);
  for (std::size_t i = 1; i < points.size(); ++i) ::LineTo(dc, points[i].x, points[i].y);
  ::CloseFigure(dc);
  ::EndPath(dc);
  ::StrokeAndFillPath(dc);
}

// A sunken 15 x 15 box filled with `colour`.
void KeyBox(HDC dc, const KeyPens& pens, int x, int y, COLORREF colour) {
  Line(dc, pens.grey, x, y, {{x + 14, y}});
  Line(dc, pens.white, x + 14, y, {{x + 14, y + 14}, {x, y + 14}});
  Line(dc, pens.grey, x, y + 14, {{x, y}});
  Line(dc, pens.black, x + 1, y + 1, {{x + 13, y + 1}});
  Line(dc, pens.light, x + 13, y + 1, {{x + 13, y + 13}, {x + 1, y + 13}});
  Line(dc, pens.black, x + 1, y + 13, {{x + 1, y + 1}});
  const RECT fill = {x + 2, y + 2, x + 13, y + 13};
  win32::Brush brush(::CreateSolidBrush(colour));
  ::FillRect(dc, &fill, brush);
}

}  // namespace

void CAnalysisDialog::OnPaint() {
  CPaintDC dc(this);
  const KeyPens pens;
  const bool large = m_bLargeFonts != 0;
  if (m_bPieDirty) {
    // The dialog's own background colour, so the cleared parts match it.
    const HBRUSH face = ::GetSysColorBrush(COLOR_BTNFACE);
    const RECT keys = {21, 33, 21 + 17, 33 + (large ? 398 : 337)};
    const RECT pie =
        large ? RECT{430, 295, 430 + 330, 295 + 215} : RECT{325, 200, 325 + 220, 200 + 145};
    ::FillRect(dc, &keys, face);
    ::FillRect(dc, &pie, face);
    m_bPieDirty = 0;
  }
  const int top = large ? 44 : 34, step = large ? 22 : 18;
  for (int i = 0; i < m_nSlices && i < kLines; ++i)
    KeyBox(dc, pens, 22, top + i * step, m_acrSlice[i]);
  if (m_bPieValid) {
    DrawUsagePie(dc);
    if ((g_dwCfgVal1 & CFG_PIE_FREE_SLICE) && m_nSlices != 0)
      KeyBox(dc, pens, large ? 432 : 325, large ? 297 : 240, m_acrSlice[kPieColours - 1]);
  }
}

void CAnalysisDialog::DrawUsagePie(HDC dc) {
  m_pie = UsagePieGeometry(m_bLargeFonts != 0);
  const bool freeSlice = (g_dwCfgVal1 & CFG_PIE_FREE_SLICE) != 0;
  for (const PieSlice& s : BuildUsagePie(m_pie, m_adFractions, m_nSlices, freeSlice)) {
    const COLORREF colour = m_acrSlice[s.colour];
    const HPEN black = static_cast<HPEN>(::GetStockObject(BLACK_PEN));
    FillOutlined(dc, s.top, colour, black);
    FillOutlined(dc, s.wall, PieWallColour(colour), black);
  }
}
