// CWnd: attaching objects to windows, the window procedure, message-map
// dispatch with reflection to child controls, and the temporary wrappers.
#include "platform/mfc/CWnd.h"

#include <memory>
#include <unordered_map>

#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"

namespace {

// AttachProp and DetachProp keep this property in step with g_attached; FromHandlePermanent reads
// only the map.
constexpr char kObjectProp[] = "DiskSuite.MfcWnd";

// The message being handled on this thread, for Default().
struct CurrentMsg {
  HWND wnd;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};
// StaticWndProc saves and restores this around each message, so a message sent from inside a
// handler does not disturb a later Default() in the outer one.
thread_local CurrentMsg g_current = {};
thread_local int g_loopDepth = 0;
// Owns the wrappers made by FromHandle, one per handle, until a purge or until a real object
// attaches to the same window.
thread_local std::unordered_map<HWND, std::unique_ptr<CWnd>> g_tempWnds;
// The attached objects of this thread's windows (the window property names
// the object too, for a look from outside): under Wine every property read
// is a call to the server, and the lookup runs for every message of every
// window and child notification.
thread_local std::unordered_map<HWND, CWnd*> g_attached;

// The child a parent message concerns, for reflection; nullptr if none.
HWND ReflectTarget(HWND parent, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      // Zero for menu and accelerator commands, which therefore have no child to ask.
      return reinterpret_cast<HWND>(lp);
    case WM_NOTIFY:
      return lp ? reinterpret_cast<NMHDR*>(lp)->hwndFrom : nullptr;
    case WM_DRAWITEM: {
      auto* d = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      // For a menu item, hwndItem holds a menu handle rather than a window.
      return d && d->CtlType != ODT_MENU ? d->hwndItem : nullptr;
    }
    case WM_MEASUREITEM: {
      auto* m = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      // This structure carries a control ID but no window handle, so the child is found through
      // its parent.
      return m && m->CtlType != ODT_MENU ? ::GetDlgItem(parent, static_cast<int>(m->CtlID))
                                         : nullptr;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<HWND>(lp);
    default:
      return nullptr;
  }
}

bool IsCtlColor(UINT msg) {
  return msg == WM_CTLCOLORBTN || msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX ||
         msg == WM_CTLCOLORSCROLLBAR || msg == WM_CTLCOLORSTATIC;
}

}  // namespace

namespace mfc {

// Searches the most derived map first and then each base, so a derived class's entry hides a base
// entry for the same message. Within one map the first match wins, which makes the order of
// entries matter.
const MsgMapEntry* FindEntry(const MsgMap* map, UINT message, UINT code, UINT id) {
  // Only commands and notifications, direct or reflected, are told apart by code and ID; other
  // messages match on the number alone.
  const bool keyed = message == WM_COMMAND || message == WM_NOTIFY ||
                     message == kReflectBase + WM_COMMAND || message == kReflectBase + WM_NOTIFY;
  for (; map; map = map->base ? map->base() : nullptr) {
    for (const MsgMapEntry* e = map->entries; e && e->thunk; ++e) {
      if (e->message != message) continue;
      if (!keyed) return e;
      if (e->code != code) continue;
      // Both ends of the range count: an entry for 100 to 105 accepts 105 but not 106.
      if (e->idFirst == kAnyId || (id >= e->idFirst && id <= e->idLast)) return e;
    }
  }
  return nullptr;
}

LoopDepth::LoopDepth() { ++g_loopDepth; }
LoopDepth::~LoopDepth() { --g_loopDepth; }
int LoopDepth::Current() { return g_loopDepth; }

}  // namespace mfc

const mfc::MsgMap* CCmdTarget::GetThisMessageMap() {
  // The null thunk ends the scan of entries, and the null base below ends the walk up the classes.
  static const mfc::MsgMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
  static const mfc::MsgMap map = {nullptr, entries};
  return &map;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code) {
  const mfc::MsgMapEntry* e = mfc::FindEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(code), id);
  if (!e) return FALSE;
  // The handler gets no control handle (lp is 0), and its result is dropped: finding an entry is
  // what counts as handled.
  e->thunk(this, MAKEWPARAM(id, code), 0);
  return TRUE;
}

CWnd::~CWnd() {
  if (m_hWnd && !m_bTemporary) {
    // The window outlives its object: give it back its own procedure.
    if (m_pfnSuper) UnsubclassWindow();
    else DetachProp();
  }
  m_hWnd = nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND wnd) {
  if (!wnd) return nullptr;
  auto it = g_attached.find(wnd);
  return it != g_attached.end() ? it->second : nullptr;
}

// A window with an attached object gives that object; otherwise one wrapper per handle is made and
// reused, so repeated calls return the same pointer until the next purge.
CWnd* CWnd::FromHandle(HWND wnd) {
  if (!wnd) return nullptr;
  if (CWnd* w = FromHandlePermanent(wnd)) return w;
  auto& slot = g_tempWnds[wnd];
  if (!slot) {
    slot = std::make_unique<CWnd>();
    slot->m_hWnd = wnd;
    slot->m_bTemporary = true;
  }
  return slot.get();
}

void AfxPurgeTemporaries() {
  // With the handle cleared, the destructor has no window to act on.
  for (auto& [wnd, obj] : g_tempWnds) obj->m_hWnd = nullptr;
  g_tempWnds.clear();
  CMenu::PurgeTemporaries();
}

void CWnd::AttachProp(HWND wnd) {
  m_hWnd = wnd;
  ::SetPropA(wnd, kObjectProp, this);
  g_attached[wnd] = this;
  // Any wrapper for this window is deleted here, so pointers to it obtained earlier from
  // FromHandle become invalid.
  g_tempWnds.erase(wnd);
}

void CWnd::DetachProp() {
  // The property and the map entry are removed only if they still name this object, so another
  // object's attachment survives.
  if (m_hWnd && ::GetPropA(m_hWnd, kObjectProp) == this) ::RemovePropA(m_hWnd, kObjectProp);
  if (m_hWnd) {
    auto it = g_attached.find(m_hWnd);
    if (it != g_attached.end() && it->second == this) g_attached.erase(it);
  }
  m_hWnd = nullptr;
}

BOOL CWnd::Attach(HWND wnd) {
  // One object per window and one window per object: a null handle, an object already holding a
  // window or a window already taken is refused.
  if (!wnd || m_hWnd || FromHandlePermanent(wnd)) return FALSE;
  AttachProp(wnd);
  return TRUE;
}

HWND CWnd::Detach() {
  HWND wnd = m_hWnd;
  DetachProp();
  return wnd;
}

BOOL CWnd::SubclassWindow(HWND wnd) {
  // Attaching comes before the procedure is swapped, so StaticWndProc can find the object from the
  // first message it gets.
  if (!Attach(wnd)) return FALSE;
  WNDPROC old = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StaticWndProc)));
  // If the layer's procedure was already in place, m_pfnSuper stays null; storing it would make
  // DefWindowProc call StaticWndProc again without end.
  if (old != &CWnd::StaticWndProc) m_pfnSuper = old;
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  HWND child = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
  return child ? SubclassWindow(child) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  // A window of the layer's own class has no saved procedure. It is only detached, and its later
  // messages go to the system default.
  if (m_hWnd && m_pfnSuper) {
    ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
  }
  return Detach();
}

namespace {
// Hands the object from CreateEx to StaticWndProc, because the window handle is not known until
// WM_NCCREATE arrives.
thread_local CWnd* g_creating = nullptr;
}

// PreCreateWindow may edit the filled structure, so the window is made from cs and not from the
// arguments. For a class using StaticWndProc the object is attached during creation; for others it
// is attached afterwards.
BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& r, CWnd* parent, UINT id, void* param) {
  CREATESTRUCTA cs = {};
  cs.dwExStyle = exStyle;
  cs.lpszClass = className;
  cs.lpszName = windowName;
  cs.style = static_cast<LONG>(style);
  cs.x = r.left;
  cs.y = r.top;
  // The structure wants a size, not an edge: left 10 and right 110 give a width of 100.
  cs.cx = r.right - r.left;
  cs.cy = r.bottom - r.top;
  cs.hwndParent = parent ? parent->m_hWnd : nullptr;
  // For a child window this field carries the control ID instead of a menu.
  cs.hMenu = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id));
  cs.hInstance = AfxGetInstanceHandle();
  cs.lpCreateParams = param;
  if (!PreCreateWindow(cs)) return FALSE;
  // Creation can nest when a handler makes another window, so the outer value is put back
  // afterwards, also when creation fails.
  CWnd* previous = g_creating;
  g_creating = this;
  HWND wnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                               static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                               cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
  g_creating = previous;
  if (!wnd) return FALSE;
  // A class with a procedure of its own (a system class): take it over.
  if (FromHandlePermanent(wnd) != this) return SubclassWindow(wnd);
  return TRUE;
}

BOOL CWnd::DestroyWindow() { return m_hWnd ? ::DestroyWindow(m_hWnd) : FALSE; }

void CWnd::GetWindowText(CString& text) const {
  int n = ::GetWindowTextLengthA(m_hWnd);
  // One extra character leaves room for the terminating zero.
  char* buf = text.GetBuffer(n + 1);
  int got = ::GetWindowTextA(m_hWnd, buf, n + 1);
  // The count actually copied sets the length, since the length reported beforehand may be larger
  // than the text.
  text.ReleaseBuffer(got);
}

CString CWnd::GetWindowText() const {
  CString s;
  GetWindowText(s);
  return s;
}

int CWnd::GetDlgItemText(int id, CString& text) const {
  HWND item = ::GetDlgItem(m_hWnd, id);
  if (!item) {
    text.Empty();
    return 0;
  }
  FromHandle(item)->GetWindowText(text);
  return text.GetLength();
}

// A RECT is passed as two points, its top-left and bottom-right corners, hence the count of 2.
void CWnd::ScreenToClient(LPRECT r) const {
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(r), 2);
}

void CWnd::ClientToScreen(LPRECT r) const {
  ::MapWindowPoints(m_hWnd, nullptr, reinterpret_cast<POINT*>(r), 2);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
  RECT area;
  // A hidden or minimised owner gives no useful position, so the work area of the primary screen
  // is used instead.
  if (owner && ::IsWindowVisible(owner) && !::IsIconic(owner)) {
    ::GetWindowRect(owner, &area);
  } else {
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
  }
  RECT me;
  ::GetWindowRect(m_hWnd, &me);
  int w = me.right - me.left, h = me.bottom - me.top;
  // For an area from 0 to 1000 and a width of 400, x is (1000 - 400) / 2 = 300.
  int x = area.left + ((area.right - area.left) - w) / 2;
  int y = area.top + ((area.bottom - area.top) - h) / 2;
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const {
  return CMenu::FromHandle(::GetSystemMenu(m_hWnd, revert));
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) const {
  if (!caption) caption = AfxGetApp() ? AfxGetApp()->m_pszAppName : "";
  return ::MessageBoxA(m_hWnd, text ? text : "", caption, type);
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, msg, wp, lp);
  return ::DefWindowProcA(m_hWnd, msg, wp, lp);
}

LRESULT CWnd::Default() {
  // The parameters are those the window received; changes a handler made to its own copies are not
  // passed on.
  return DefWindowProc(g_current.msg, g_current.wp, g_current.lp);
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT result = 0;
  if (OnWndMsg(msg, wp, lp, &result)) return result;
  return DefWindowProc(msg, wp, lp);
}

// Order matters: the child's reflected entries, then this window's map. FALSE means nobody handled
// the message, and WindowProc then runs the default processing.
BOOL CWnd::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  // A child's message goes to the child's own object first.
  if (HWND target = ReflectTarget(m_hWnd, msg, wp, lp)) {
    // Only attached objects are asked; a temporary wrapper never receives reflected messages.
    CWnd* child = FromHandlePermanent(target);
    if (child && child != this && child->OnChildNotify(msg, wp, lp, result)) return TRUE;
  }
  if (msg == WM_COMMAND) {
    if (OnCommand(wp, lp)) {
      *result = 0;
      return TRUE;
    }
    return FALSE;
  }
  if (msg == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    if (!hdr) return FALSE;
    const mfc::MsgMapEntry* e =
        mfc::FindEntry(GetMessageMap(), WM_NOTIFY, hdr->code, static_cast<UINT>(hdr->idFrom));
    if (!e) return FALSE;
    *result = e->thunk(this, wp, lp);
    return TRUE;
  }
  const mfc::MsgMapEntry* e = mfc::FindEntry(GetMessageMap(), msg, 0, 0);
  if (!e) return FALSE;
  *result = e->thunk(this, wp, lp);
  return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wp, LPARAM lp) {
  UINT id = LOWORD(wp);
  // Menus and accelerators (no control window) share code 0.
  int code = lp ? HIWORD(wp) : 0;
  // The application's map is tried only when no entry in this window's classes matches.
  if (OnCmdMsg(id, code)) return TRUE;
  CWinApp* app = AfxGetApp();
  return app && app->OnCmdMsg(id, code);
}

BOOL CWnd::OnChildNotify(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
  UINT code = 0;
  UINT reflected = mfc::kReflectBase + msg;
  WPARAM passWp = wp;
  LPARAM passLp = lp;
  if (msg == WM_COMMAND) {
    code = HIWORD(wp);
  } else if (msg == WM_NOTIFY) {
    code = reinterpret_cast<NMHDR*>(lp)->code;
  } else if (IsCtlColor(msg)) {
    // All five colour messages are looked up as one reflected entry. The original message number
    // takes the place of the control handle in lp, so the handler can still tell them apart.
    reflected = mfc::kReflectBase + WM_CTLCOLORSTATIC;
    passLp = static_cast<LPARAM>(msg);
  }
  // The ID passed is 0, because the child already knows which control it is; a reflected entry has
  // to accept any ID or a range that includes 0.
  const mfc::MsgMapEntry* e = mfc::FindEntry(GetMessageMap(), reflected, code, 0);
  if (!e) return FALSE;
  LRESULT r = e->thunk(this, passWp, passLp);
  // A colour handler that returns no brush leaves the choice to the parent.
  if (IsCtlColor(msg) && r == 0) return FALSE;
  *result = r;
  return TRUE;
}

// Finds the object for the window and runs its WindowProc. A window without an object gets the
// system default, including messages that come before WM_NCCREATE.
LRESULT CALLBACK CWnd::StaticWndProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  CWnd* self = FromHandlePermanent(wnd);
  if (!self && msg == WM_NCCREATE && g_creating) {
    self = g_creating;
    // Cleared at once, so that windows created during this one's creation are not taken for the
    // same object.
    g_creating = nullptr;
    self->AttachProp(wnd);
  }
  if (!self) return ::DefWindowProcA(wnd, msg, wp, lp);

  CurrentMsg saved = g_current;
  g_current = {wnd, msg, wp, lp};
  LRESULT result;
  // The last message skips WindowProc and the message map. Default processing runs while the
  // object is still attached, then the old procedure is restored and the object detached.
  if (msg == WM_NCDESTROY) {
    result = self->DefWindowProc(msg, wp, lp);
    if (self->m_pfnSuper) {
      ::SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->m_pfnSuper));
      self->m_pfnSuper = nullptr;
    }
    self->DetachProp();
    g_current = saved;
    // An override may delete the object here, so g_current is restored first and self is not used
    // afterwards.
    self->PostNcDestroy();
    return result;
  }
  result = self->WindowProc(msg, wp, lp);
  g_current = saved;
  return result;
}

// The class name is built from the style and the three handles, so equal arguments on a thread
// give the same name and register only once.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
  static thread_local std::unordered_map<std::string, std::string> names;
  char key[128];
  wsprintfA(key, "DiskSuite:%x:%p:%p:%p", classStyle, static_cast<void*>(cursor),
            static_cast<void*>(background), static_cast<void*>(icon));
  auto it = names.find(key);
  if (it != names.end()) return it->second.c_str();
  WNDCLASSA wc = {};
  wc.style = classStyle;
  wc.lpfnWndProc = &CWnd::StaticWndProc;
  wc.hInstance = AfxGetInstanceHandle();
  wc.hCursor = cursor;
  wc.hbrBackground = background;
  wc.hIcon = icon;
  wc.lpszClassName = key;
  ::RegisterClassA(&wc);
  // The map does not move its strings when it grows, so names returned earlier keep their address.
  return names.emplace(key, key).first->second.c_str();
}

bool AfxPumpPendingMessages() {
  MSG msg;
  while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageA(&msg);
  }
  return true;
}

bool AfxPreTranslateMessage(MSG* msg) {
  // A thread message has no window, so the loop is skipped and the message is dispatched normally.
  for (HWND w = msg->hwnd; w;) {
    if (CWnd* obj = CWnd::FromHandlePermanent(w))
      if (obj->PreTranslateMessage(msg)) return true;
    // A handler may have destroyed the window.
    if (!::IsWindow(w) || !(::GetWindowLongPtrA(w, GWL_STYLE) & WS_CHILD)) break;
    w = ::GetParent(w);
  }
  return false;
}

void AfxTranslateAndDispatch(MSG* msg) {
  // A handled message is not translated either, so a key consumed here produces no WM_CHAR.
  if (AfxPreTranslateMessage(msg)) return;
  ::TranslateMessage(msg);
  ::DispatchMessageA(msg);
}
