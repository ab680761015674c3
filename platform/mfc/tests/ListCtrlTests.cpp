// The list-view and image-list wrappers and the hook before window creation,
// on real windows under Wine.
#include <gtest/gtest.h>

#include <string>

#include "platform/mfc/Afx.h"
#include "platform/win32/testing/WineTest.h"

namespace {

// A list whose hook changes the view and can refuse the window.
class CHookedList : public CListView {
 public:
  bool refuse = false;
  int hooked = 0;
  // Counts the call before it can refuse, so `hooked` includes refused attempts. FALSE makes the
  // creation fail without a window.
  BOOL PreCreateWindow(CREATESTRUCTA& cs) override {
    ++hooked;
    if (refuse) return FALSE;
    // The view is a value within the mask, not a set of independent flags, so the old one is
    // cleared before LVS_REPORT goes in.
    cs.style = (cs.style & ~LVS_TYPEMASK) | LVS_REPORT;
    return CListView::PreCreateWindow(cs);
  }
};

// A popup to hold the lists. Declared first in the test, it is destroyed last, after the list
// objects.
class Host : public CWnd {
 public:
  Host() {
    CreateEx(0, AfxRegisterWndClass(0), "host", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0);
  }
  ~Host() override { DestroyWindow(); }
};

}  // namespace

TEST(ListCtrl, TheHookShapesTheWindowAndCellsKeepLongTextsAndItemData) {
  Host host;
  CHookedList refused;
  refused.refuse = true;
  EXPECT_FALSE(refused.Create(LVS_ICON, RECT{0, 0, 200, 100}, &host, 5));
  EXPECT_EQ(refused.m_hWnd, nullptr);

  CHookedList list;
  ASSERT_TRUE(list.Create(LVS_ICON | WS_VISIBLE, RECT{0, 0, 280, 180}, &host, 6));
  EXPECT_EQ(list.hooked, 1);
  EXPECT_EQ(list.GetStyle() & LVS_TYPEMASK, static_cast<DWORD>(LVS_REPORT));
  char cls[32] = {};
  GetClassNameA(list.m_hWnd, cls, sizeof cls);
  EXPECT_STREQ(cls, "SysListView32");
  EXPECT_EQ(CWnd::FromHandlePermanent(list.m_hWnd), &list);

  EXPECT_EQ(list.InsertColumn(0, "Name", LVCFMT_LEFT, 120), 0);
  EXPECT_EQ(list.InsertColumn(1, "Size", LVCFMT_RIGHT, 60), 1);
  EXPECT_EQ(list.GetColumnCount(), 2);
  LVCOLUMNA c = {};
  c.mask = LVCF_FMT | LVCF_WIDTH;
  ASSERT_TRUE(list.GetColumn(1, &c));
  EXPECT_EQ(c.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_RIGHT);
  EXPECT_EQ(c.cx, 60);
  // Two columns have the indexes 0 and 1, so 2 is the first that must fail.
  EXPECT_FALSE(list.GetColumn(2, &c));

  const std::string longText(1500, 'x');
  // The item data has bit 31 set, so a sign extension on the way to a 64-bit LPARAM would show
  // when it is read back. The state 0x2000 lies within the mask 0xF000 passed beside it.
  ASSERT_EQ(list.InsertItem(LVIF_TEXT | LVIF_PARAM | LVIF_STATE, 0, longText.c_str(), 0x2000, 0xF000, 0,
                            static_cast<LPARAM>(0xC0000005u)),
            0);
  list.SetItemText(0, 1, "\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(list.GetItemText(0, 0).str(), longText);  // whole, beyond any first buffer
  EXPECT_EQ(list.GetItemText(0, 1).str(), "\xC3\xA9t\xC3\xA9");
  char small[8];
  // Eight bytes hold seven characters and the terminator; the result counts the characters only.
  EXPECT_EQ(list.GetItemText(0, 0, small, sizeof small), 7);
  EXPECT_STREQ(small, "xxxxxxx");
  EXPECT_EQ(list.GetItemData(0), 0xC0000005u);
  EXPECT_EQ(list.GetItemState(0, 0xF000), 0x2000u);
  LVFINDINFOA find = {};
  find.flags = LVFI_PARAM;
  find.lParam = static_cast<LPARAM>(0xC0000005u);
  EXPECT_EQ(list.FindItem(&find), 0);
  EXPECT_TRUE(list.DeleteItem(0));
  EXPECT_EQ(list.GetItemCount(), 0);
  // The row is gone by now, and reading it must give an empty text, not an old one.
  EXPECT_EQ(list.GetItemText(0, 0).str(), "");

  CImageList images;
  EXPECT_FALSE(images.Create(4242, 16, 1, RGB(255, 0, 0)));  // no such bitmap
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1));
  list.SetImageList(images, LVSIL_STATE);
  EXPECT_EQ(list.GetImageList(LVSIL_STATE), images.GetSafeHandle());
  // Taken out of the list before it is deleted, so the list does not keep a dead handle.
  list.SetImageList(nullptr, LVSIL_STATE);
  EXPECT_TRUE(images.DeleteImageList());
  // The first call gave up the handle, so a second has nothing to delete and reports FALSE.
  EXPECT_FALSE(images.DeleteImageList());
}
