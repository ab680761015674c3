// CDialog: template creation, the modal loop with its end flag, default
// OK/Cancel handling and data exchange.
#include "platform/mfc/CDialog.h"

#include "platform/mfc/CWinApp.h"

namespace {
// The dialog being created on this thread, for DlgProc to fall back on. CreateFromTemplate sets it
// only around the create call and then puts the previous value back, so an OnInitDialog may create
// another dialog.
thread_local CDialog* g_initDialog = nullptr;
}

// IsDialogMessage turns Enter and Esc into these commands; the handlers forward to the virtual
// OnOK and OnCancel, so an override needs no map entry of its own.
BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOKCommand)
  ON_COMMAND(IDCANCEL, OnCancelCommand)
  ON_MESSAGE(WM_HELP, OnHelpMessage)
END_MESSAGE_MAP()

CDialog::~CDialog() {
  if (m_hWnd && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  // Every UpdateData call runs the same exchange, so a control bound by an earlier pass must be
  // left alone.
  if (control.m_hWnd) return;
  if (!control.SubclassDlgItem(static_cast<UINT>(id), dx->m_pDlgWnd)) {
    char msg[96];
    wsprintfA(msg, "DDX_Control: no control %d in the dialog\n", id);
    ::OutputDebugStringA(msg);
  }
}

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  if (dx->m_bSaveAndValidate) dx->m_pDlgWnd->GetDlgItemText(id, value);
  else dx->m_pDlgWnd->SetDlgItemText(id, value);
}

void DDX_Check(CDataExchange* dx, int id, int& value) {
  HWND box = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
  if (!box) return;
  if (dx->m_bSaveAndValidate) value = static_cast<int>(::SendMessageA(box, BM_GETCHECK, 0, 0));
  else ::SendMessageA(box, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

namespace {
bool IsRadioButton(HWND w) {
  if (!(::SendMessageA(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) return false;
  // Button types are numbers, not flags: a group box (7) contains the bit of BS_RADIOBUTTON (4),
  // so the masked value is compared whole.
  const LONG_PTR type = ::GetWindowLongPtrA(w, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}
}  // namespace

void DDX_Radio(CDataExchange* dx, int id, int& value) {
  HWND first = ::GetDlgItem(dx->m_pDlgWnd->m_hWnd, id);
  if (!first) return;
  if (dx->m_bSaveAndValidate) value = -1;
  int index = 0;
  for (HWND w = first; w && IsRadioButton(w); w = ::GetWindow(w, GW_HWNDNEXT), ++index) {
    // The first button normally carries WS_GROUP itself; on a later one it starts the next group.
    // When loading three buttons, value 1 checks only the second and -1 clears them all.
    if (w != first && (::GetWindowLongPtrA(w, GWL_STYLE) & WS_GROUP)) break;
    if (dx->m_bSaveAndValidate) {
      if (value < 0 && ::SendMessageA(w, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessageA(w, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
}

INT_PTR CALLBACK CDialog::DlgProc(HWND wnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Some messages, such as WM_SETFONT, arrive before WM_INITDIALOG, while no object is attached
  // yet.
  if (msg != WM_INITDIALOG) return FALSE;
  // Attach the object and take over the dialog's window procedure, so all
  // later messages go through the message map and Default() reaches the
  // dialog manager's own processing.
  auto* self = reinterpret_cast<CDialog*>(lp);
  if (!self) self = g_initDialog;
  if (!self || !self->SubclassWindow(wnd)) return TRUE;
  return self->OnInitDialog();
}

HWND CDialog::CreateFromTemplate(HWND owner) {
  // Reset before creation, not after, so that an EndDialog called from OnInitDialog keeps its flag
  // and result.
  m_bEndModal = false;
  m_nModalResult = -1;
  CDialog* previous = g_initDialog;
  g_initDialog = this;
  HWND wnd = ::CreateDialogParamA(AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate), owner,
                                  &CDialog::DlgProc, reinterpret_cast<LPARAM>(this));
  g_initDialog = previous;
  return wnd;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  return CreateFromTemplate(parent ? parent->m_hWnd : nullptr) != nullptr;
}

INT_PTR CDialog::DoModal() {
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  if (!owner) {
    CWnd* main = AfxGetMainWnd();
    if (main && main != this && main->m_hWnd && ::IsWindow(main->m_hWnd)) owner = main->m_hWnd;
  }
  // Disabling a child window would leave the rest of its frame taking input, so the top-level
  // window is used.
  if (owner) owner = ::GetAncestor(owner, GA_ROOT);
  // The owner takes no input from before the dialog exists: its
  // initialisation may run long work or open modal boxes of its own.
  if (owner && ::IsWindowEnabled(owner)) {
    ::EnableWindow(owner, FALSE);
    // Remembered only when this call disabled it: an owner that was already disabled, say by an
    // outer dialog, stays so afterwards.
    m_hDisabledOwner = owner;
  }
  m_bModal = true;
  HWND wnd = CreateFromTemplate(owner);
  if (!wnd) {
    ReenableOwner();
    m_bModal = false;
    return -1;
  }
  if (!m_bEndModal) {
    ::ShowWindow(wnd, SW_SHOWNORMAL);

    mfc::LoopDepth depth;
    MSG msg;
    // m_hWnd turns null when the window is destroyed by other means, which ends the loop too; the
    // result is then still -1 unless EndDialog set one.
    while (!m_bEndModal && m_hWnd) {
      // Handlers further up the stack may still hold temporary wrappers, so a nested loop must not
      // purge them.
      if (mfc::LoopDepth::Current() == 1 && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE))
        AfxPurgeTemporaries();
      if (!::GetMessageA(&msg, nullptr, 0, 0)) {
        ::PostQuitMessage(static_cast<int>(msg.wParam));
        if (m_nModalResult == -1) m_nModalResult = IDCANCEL;
        break;
      }
      AfxTranslateAndDispatch(&msg);
    }
  }
  // Give the owner back its input before this window goes, so activation
  // returns to it.
  ReenableOwner();
  if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(owner);
  if (m_hWnd) ::DestroyWindow(m_hWnd);
  m_bModal = false;
  return m_nModalResult;
}

void CDialog::EndDialog(int result) {
  m_nModalResult = result;
  m_bEndModal = true;
  if (m_hWnd) {
    // The owner must be enabled before the dialog hides, or Windows may activate another program's
    // window. DoModal's later call then finds the handle cleared and does nothing.
    ReenableOwner();
    ::ShowWindow(m_hWnd, SW_HIDE);
  }
}

void CDialog::ReenableOwner() {
  if (m_hDisabledOwner) ::EnableWindow(m_hDisabledOwner, TRUE);
  m_hDisabledOwner = nullptr;
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return TRUE;
}

void CDialog::GotoDlgCtrl(CWnd* control) {
  if (control) SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (!m_hWnd || (GetStyle() & WS_CHILD)) return FALSE;
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  // IsDialogMessage dispatches what it handles, so a TRUE result must keep the caller from
  // dispatching the message again.
  return ::IsDialogMessageA(m_hWnd, msg);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

LRESULT CDialog::OnHelpMessage(WPARAM, LPARAM) {
  // F1: the help command goes through the command route (the application).
  SendMessage(WM_COMMAND, ID_HELP);
  return TRUE;
}
