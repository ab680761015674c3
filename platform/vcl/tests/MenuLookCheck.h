#pragma once
// What an open menu of the layer must look like, checked on the screen's
// pixels: shared by the layer's tests and the programs' window tests.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/win32/testing/ScreenLook.h"

// The entries of `parent`'s menu, open in `menuWindow`, as the user sees
// them: each enabled entry's caption drawn whole in the menu font; an entry
// with an image shows it whole, and its caption clear of it on its right; a
// checked entry has a mark in front of them, an unchecked one nothing.
// Returns how many entries with an image were looked at.
inline int ExpectMenuEntriesLookRight(HWND menuWindow, vcl::TMenuItem* parent, vcl::TImageList* images) {
  RECT area;
  GetWindowRect(menuWindow, &area);
  const wintest::ScreenPixels screen(area);
  int pos = 0, withImage = 0;
  for (int i = 0; i < parent->Count(); ++i) {
    vcl::TMenuItem* item = parent->Items(i);
    if (!item->Visible()) continue;
    const int at = pos++;
    if (item->IsLine()) continue;
    SCOPED_TRACE(item->Caption());
    // A greyed entry is drawn otherwise: its caption is not looked for.
    const bool enabled = !(GetMenuState(parent->Handle(), static_cast<UINT>(at), MF_BYPOSITION) & MF_GRAYED);
    const wintest::MenuEntryLook look =
        wintest::LookAtMenuEntry(screen, parent->Handle(), at, item->Caption(), item->Default(),
                                 images ? images->Handle() : nullptr, enabled ? item->ImageIndex() : -1);
    if (enabled) {
      EXPECT_TRUE(look.captionWhole) << "the caption is drawn whole";
      if (item->ImageIndex() >= 0) {
        ++withImage;
        EXPECT_TRUE(look.imageShown) << "the image is drawn whole";
        if (look.imageShown && look.captionWhole) {
          EXPECT_LE(look.image.right, look.caption.left) << "the image stands left of the caption";
        }
      }
    }
    if (item->Checked()) {
      EXPECT_GE(look.markPixels, 10) << "a checked entry is marked";
    } else if (enabled) {
      EXPECT_EQ(look.markPixels, 0) << "an unchecked entry has no mark";
    }
  }
  return withImage;
}
