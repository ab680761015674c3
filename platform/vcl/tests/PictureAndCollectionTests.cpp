// The layer's collections, picture control, bevel line, borderless edit
// and caption bar without buttons, on real windows under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "platform/vcl/Bevel.h"
#include "platform/vcl/Collections.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Image.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/win32/testing/WineTest.h"

using namespace vcl;

namespace {

// An item with one field that Assign copies and one that it leaves out, so a test can tell Assign
// from a copy of the whole object.
struct Pair : TCollectionItem {
  using TCollectionItem::TCollectionItem;
  void Assign(const TCollectionItem& source) override {
    if (auto* p = dynamic_cast<const Pair*>(&source)) {
      key = p->key;
      return;
    }
    // A source of another class falls through to the base, which is expected to throw.
    TCollectionItem::Assign(source);
  }
  std::string key;
  int notCopied = 0;
};

struct Other : TCollectionItem {
  using TCollectionItem::TCollectionItem;
};

}  // namespace

TEST(Collection, OwnsItemsKnowsIndicesAndCopiesByAssign) {
  TCollection a([](TCollection* c) { return std::make_unique<Pair>(c); });
  auto* first = static_cast<Pair*>(a.AddItem());
  first->key = "one";
  first->notCopied = 7;
  static_cast<Pair*>(a.AddItem())->key = "two";
  EXPECT_EQ(a.Count(), 2);
  EXPECT_EQ(a.Items(1)->Index(), 1);
  EXPECT_EQ(first->Collection(), &a);
  TCollection b([](TCollection* c) { return std::make_unique<Pair>(c); });
  // The target starts with one item and the source has two: a count of 2 afterwards shows that
  // Assign replaces the old items instead of adding to them.
  b.AddItem();
  b.Assign(a);
  ASSERT_EQ(b.Count(), 2);
  EXPECT_EQ(static_cast<Pair*>(b.Items(0))->key, "one");
  EXPECT_EQ(static_cast<Pair*>(b.Items(0))->notCopied, 0);
  EXPECT_EQ(b.Items(0)->Collection(), &b);
  // Removing the first item moves "two" from index 1 to 0, and the item must report its new index.
  b.Delete(0);
  EXPECT_EQ(static_cast<Pair*>(b.Items(0))->key, "two");
  EXPECT_EQ(b.Items(0)->Index(), 0);
  try {
    b.Items(5);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (5)");
  }
  // Items of another class cannot be copied.
  TCollection c([](TCollection* col) { return std::make_unique<Other>(col); });
  // The source needs an item, because it is the copying of an item that throws.
  c.AddItem();
  EXPECT_THROW(b.Assign(c), Exception);
}

TEST(Picture, IconCentredOnTheControlsColourAndReleased) {
  TForm form(nullptr);
  form.SetBorderStyle(TBorderStyle::Dialog);
  form.SetClientSize(120, 80);
  auto* image = new TImage(&form, &form);
  image->SetBounds(10, 10, 49, 49);
  image->SetCenter(true);
  // LoadIconA with a null instance returns a shared system icon that must not be destroyed;
  // CopyIcon makes one that can be.
  image->SetIcon(CopyIcon(LoadIconA(nullptr, IDI_APPLICATION)));
  auto* line = new TBevel(&form, &form);
  line->SetBounds(10, 65, 100, 2);
  auto* edit = new TEdit(&form, &form);
  edit->SetBounds(70, 20, 40, 16);
  edit->SetReadOnly(true);
  edit->SetBorder(false);
  edit->SetText("abc");
  form.Show();
  // Gives the windows time to paint before their pixels are read.
  wintest::PumpFor(100);
  EXPECT_EQ(GetWindowLongA(line->Handle(), GWL_STYLE) & SS_TYPEMASK, SS_ETCHEDHORZ);
  EXPECT_FALSE(GetWindowLongA(edit->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_EQ(edit->Text(), "abc");
  // The 32 x 32 icon sits in the middle: the corners keep the face colour.
  HDC dc = GetDC(image->Handle());
  COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(GetPixel(dc, 1, 1), face);
  EXPECT_EQ(GetPixel(dc, 47, 47), face);
  bool drawn = false;
  // The centred icon starts at (49 - 32) / 2 = 8 and ends near 40 in both directions. One pixel
  // that differs from the face colour is enough, since parts of an icon may be transparent.
  for (int y = 8; y < 41 && !drawn; ++y)
    for (int x = 8; x < 41 && !drawn; ++x) drawn = GetPixel(dc, x, y) != face;
  EXPECT_TRUE(drawn);
  ReleaseDC(image->Handle(), dc);
  image->Clear();
  EXPECT_EQ(image->IconHandle(), nullptr);
  // A resource that does not exist gives false and leaves no bitmap name behind.
  EXPECT_FALSE(image->LoadBitmapResource("NoSuchBitmap"));
  EXPECT_EQ(image->BitmapName(), "");
}

TEST(Form, CaptionWithoutButtons) {
  TForm form(nullptr);
  form.SetBorderStyle(TBorderStyle::Dialog);
  EXPECT_TRUE(GetWindowLongA(form.Handle(), GWL_STYLE) & WS_SYSMENU);
  form.SetBorderIcons(false);
  LONG style = GetWindowLongA(form.Handle(), GWL_STYLE);
  EXPECT_FALSE(style & WS_SYSMENU);
  EXPECT_TRUE(style & WS_CAPTION);
  // Changing the border style afterwards must not bring the caption buttons back.
  form.SetBorderStyle(TBorderStyle::Single);
  EXPECT_FALSE(GetWindowLongA(form.Handle(), GWL_STYLE) & (WS_SYSMENU | WS_MINIMIZEBOX));
}
