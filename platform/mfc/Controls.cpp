// Control wrappers: the members that need more than one message.
#include "platform/mfc/Controls.h"

void CComboBox::GetLBText(int index, CString& text) const {
  int len = GetLBTextLen(index);
  if (len == CB_ERR || len < 0) {
    text.Empty();
    return;
  }
  // The length may count UTF-16 units; leave room for UTF-8 bytes.
  char* buf = text.GetBuffer(len * 3 + 1);
  int got = static_cast<int>(
      SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf)));
  text.ReleaseBuffer(got == CB_ERR ? 0 : got);
}

void CListBox::GetText(int index, CString& text) const {
  int len = static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
  if (len == LB_ERR || len < 0) {
    text.Empty();
    return;
  }
  // The length may count UTF-16 units; leave room for UTF-8 bytes.
  char* buf = text.GetBuffer(len * 3 + 1);
  int got = static_cast<int>(
      SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buf)));
  text.ReleaseBuffer(got == LB_ERR ? 0 : got);
}
