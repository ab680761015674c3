#pragma once
// Message maps: a static table per class of {message, notification code,
// control id range, handler}, chained to the base class's table, searched
// derived class first. Handlers take typed arguments; each entry's thunk
// unpacks WPARAM/LPARAM and calls the member of the class that declared it.
//
//   class CMyDialog : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDialog, CDialog)
//     ON_BN_CLICKED(IDC_GO, OnGo)
//     ON_WM_SIZE()
//   END_MESSAGE_MAP()
//
// Messages a parent receives from a child (WM_COMMAND, WM_NOTIFY,
// WM_DRAWITEM, WM_MEASUREITEM, WM_CTLCOLOR*) are first offered to the
// child's own object as "reflected" messages (ON_CONTROL_REFLECT, ...).
#include <windows.h>

#define afx_msg

class CCmdTarget;

namespace mfc {

using MsgThunk = LRESULT (*)(CCmdTarget* self, WPARAM wp, LPARAM lp);

// A reflected message is stored as kReflectBase + the parent's message.
constexpr UINT kReflectBase = 0xBC00;
// Matches any control id (reflected entries, ranges).
constexpr UINT kAnyId = 0xFFFFFFFFu;

struct MsgMapEntry {
  UINT message;
  UINT code;     // notification code for WM_COMMAND / WM_NOTIFY entries
  UINT idFirst;  // control or command id range for WM_COMMAND / WM_NOTIFY
  UINT idLast;
  MsgThunk thunk;  // nullptr ends the table
};

struct MsgMap {
  const MsgMap* (*base)();
  const MsgMapEntry* entries;
};

// The first entry for `message` (and, for commands and notifications,
// `code` and `id`) along the chain of `map`, or nullptr.
const MsgMapEntry* FindEntry(const MsgMap* map, UINT message, UINT code, UINT id);

}  // namespace mfc

// Root of everything that has a message map: windows and the application.
class CCmdTarget {
 public:
  virtual ~CCmdTarget() = default;
  // Runs this object's handler for a command (WM_COMMAND's code and id);
  // false when its map has none.
  virtual BOOL OnCmdMsg(UINT id, int code);

 protected:
  static const mfc::MsgMap* GetThisMessageMap();
  virtual const mfc::MsgMap* GetMessageMap() const { return GetThisMessageMap(); }
  friend class CWnd;
};

#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const ::mfc::MsgMap* GetThisMessageMap();     \
  const ::mfc::MsgMap* GetMessageMap() const override; \
                                                       \
 private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                       \
  const ::mfc::MsgMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const ::mfc::MsgMap* theClass::GetThisMessageMap() {                                 \
    using ThisClass = theClass;                                                        \
    using TheBaseClass = baseClass;                                                    \
    static_assert(sizeof(ThisClass) > 0);                                              \
    static const ::mfc::MsgMapEntry entries[] = {
#define END_MESSAGE_MAP()                                               \
  { 0, 0, 0, 0, nullptr }                                               \
  }                                                                     \
  ;                                                                     \
  static const ::mfc::MsgMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                          \
  }

#define MFC_THUNK(body) \
  [](CCmdTarget* self_, WPARAM wParam_, LPARAM lParam_) -> LRESULT { \
    ThisClass* t_ = static_cast<ThisClass*>(self_);                  \
    (void)t_; (void)wParam_; (void)lParam_;                          \
    body                                                             \
  }

// Commands and control notifications sent to the parent.
#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), MFC_THUNK(t_->memberFxn(); return 0;)},
#define ON_COMMAND_RANGE(idFirst, idLast, memberFxn)                                   \
  {WM_COMMAND, 0, static_cast<UINT>(idFirst), static_cast<UINT>(idLast),               \
   MFC_THUNK(t_->memberFxn(static_cast<UINT>(LOWORD(wParam_))); return 0;)},
#define ON_CONTROL(code, id, memberFxn)                                         \
  {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
   MFC_THUNK(t_->memberFxn(); return 0;)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
// void memberFxn(NMHDR*, LRESULT*)
#define ON_NOTIFY(code, id, memberFxn)                                                  \
  {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id),    \
   MFC_THUNK(LRESULT r_ = 0; t_->memberFxn(reinterpret_cast<NMHDR*>(lParam_), &r_); return r_;)},

// Any message: LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) \
  {static_cast<UINT>(message), 0, 0, 0, MFC_THUNK(return t_->memberFxn(wParam_, lParam_);)},

// Window messages with typed handlers.
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, MFC_THUNK(t_->OnPaint(); return 0;)},
#define ON_WM_SIZE() \
  {WM_SIZE, 0, 0, 0, MFC_THUNK(t_->OnSize(static_cast<UINT>(wParam_), LOWORD(lParam_), HIWORD(lParam_)); return 0;)},
#define ON_WM_SYSCOMMAND() \
  {WM_SYSCOMMAND, 0, 0, 0, MFC_THUNK(t_->OnSysCommand(static_cast<UINT>(wParam_), lParam_); return 0;)},
#define ON_WM_QUERYDRAGICON() \
  {WM_QUERYDRAGICON, 0, 0, 0, MFC_THUNK(return reinterpret_cast<LRESULT>(t_->OnQueryDragIcon());)},
#define ON_WM_TIMER() \
  {WM_TIMER, 0, 0, 0, MFC_THUNK(t_->OnTimer(static_cast<UINT_PTR>(wParam_)); return 0;)},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, MFC_THUNK(t_->OnClose(); return 0;)},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, MFC_THUNK(t_->OnDestroy(); return 0;)},
#define ON_WM_ERASEBKGND() \
  {WM_ERASEBKGND, 0, 0, 0, MFC_THUNK(return t_->OnEraseBkgnd(reinterpret_cast<HDC>(wParam_));)},

// Reflected to the child's own object.
#define ON_CONTROL_REFLECT(code, memberFxn)                                       \
  {::mfc::kReflectBase + WM_COMMAND, static_cast<UINT>(code), ::mfc::kAnyId, ::mfc::kAnyId, \
   MFC_THUNK(t_->memberFxn(); return 0;)},
#define ON_NOTIFY_REFLECT(code, memberFxn)                                        \
  {::mfc::kReflectBase + WM_NOTIFY, static_cast<UINT>(code), ::mfc::kAnyId, ::mfc::kAnyId, \
   MFC_THUNK(LRESULT r_ = 0; t_->memberFxn(reinterpret_cast<NMHDR*>(lParam_), &r_); return r_;)},
// void DrawItem(LPDRAWITEMSTRUCT)
#define ON_WM_DRAWITEM_REFLECT()                                             \
  {::mfc::kReflectBase + WM_DRAWITEM, 0, 0, 0,                               \
   MFC_THUNK(t_->DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam_)); return TRUE;)},
// void MeasureItem(LPMEASUREITEMSTRUCT)
#define ON_WM_MEASUREITEM_REFLECT()                                          \
  {::mfc::kReflectBase + WM_MEASUREITEM, 0, 0, 0,                            \
   MFC_THUNK(t_->MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam_)); return TRUE;)},
// HBRUSH CtlColor(HDC, UINT ctlColorMessage); a null brush lets the parent decide.
#define ON_WM_CTLCOLOR_REFLECT()                                                           \
  {::mfc::kReflectBase + WM_CTLCOLORSTATIC, 0, 0, 0,                                       \
   MFC_THUNK(return reinterpret_cast<LRESULT>(t_->CtlColor(reinterpret_cast<HDC>(wParam_), \
                                                           static_cast<UINT>(lParam_)));)},
