/*
 * Stands in for a real drawing surface so that tests can inspect what a chart drew. Each drawing
 * call is stored in order with a copy of the pen, brush and font settings of that moment, so later
 * changes to them do not alter earlier entries. Measuring text returns fixed sizes and is not
 * recorded.
 */
#pragma once
// A chart canvas that records every call with the state it was made in;
// text is 8 pixels a character and 13 high.
#include <string>
#include <vector>

#include "space-analyser/engine/ChartCanvas.h"

namespace enginetest {

struct Call {
  std::string op;  // "rect", "ellipse", "pie", "line", "text"
  int a, b, c, d;  // box or line ends
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string text;
  TColour pen, brush, font;
  TBrushStyle style;
  int penWidth;
};

class RecordingCanvas : public TChartCanvas {
 public:
  std::vector<Call> calls;
  int charWidth = 8, charHeight = 13;

  void Rectangle(int l, int t, int r, int b) override { Add("rect", l, t, r, b); }
  void Ellipse(int l, int t, int r, int b) override { Add("ellipse", l, t, r, b); }
  void Pie(int l, int t, int r, int b, int x1, int y1, int x2, int y2) override {
    // The reference points into the vector and holds only until the next call is added, so the
    // extra values are filled in at once.
    Call& c = Add("pie", l, t, r, b);
    c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
  }
  void Line(int x1, int y1, int x2, int y2) override { Add("line", x1, y1, x2, y2); }
  void TextRect(int l, int t, int r, int b, const std::string& text) override {
    Add("text", l, t, r, b).text = text;
  }
  void TextExtent(const std::string& text, int& w, int& h) override {
    // size() counts bytes, so a three-byte character measures 24 pixels at the default width.
    w = charWidth * static_cast<int>(text.size());
    h = charHeight;
  }
  std::vector<Call> Of(const std::string& op) const {
    std::vector<Call> out;
    for (const Call& c : calls)
      if (c.op == op) out.push_back(c);
    return out;
  }

 private:
  Call& Add(const char* op, int a, int b, int c, int d) {
    Call call;
    call.op = op;
    call.a = a, call.b = b, call.c = c, call.d = d;
    call.pen = PenColour;
    call.brush = BrushColour;
    call.font = FontColour;
    call.style = BrushStyle;
    call.penWidth = PenWidth;
    calls.push_back(call);
    return calls.back();
  }
};

}  // namespace enginetest
