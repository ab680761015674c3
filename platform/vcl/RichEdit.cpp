/*
 * Wraps the system's rich edit window and translates a TFont into its character format.
 */
#include "platform/vcl/RichEdit.h"

#include <richedit.h>

namespace vcl {

TRichEdit::TRichEdit(TComponent* owner, TWinControl* parent) : TWinControl(owner, parent) {
  // The library registers the window class, so it must be loaded before CreateHandle; the static
  // loads it once for all controls.
  static HMODULE lib = LoadLibraryA("riched20.dll");
  (void)lib;
  width_ = 185;
  height_ = 89;
  CreateHandle(RICHEDIT_CLASSA, ES_MULTILINE | ES_AUTOVSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE);
}

void TRichEdit::SetTextAttributes(const TFont& font) {
  CHARFORMAT2A cf{};
  cf.cbSize = sizeof cf;
  cf.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT |
              CFM_COLOR | CFM_CHARSET;
  unsigned s = font.Style();
  cf.dwEffects = ((s & fsBold) ? CFE_BOLD : 0) | ((s & fsItalic) ? CFE_ITALIC : 0) |
                 ((s & fsUnderline) ? CFE_UNDERLINE : 0) | ((s & fsStrikeOut) ? CFE_STRIKEOUT : 0);
  int points = font.Size();
  // A twip is a twentieth of a point, so 10 points give 200; a negative size counts by its
  // magnitude.
  cf.yHeight = (points < 0 ? -points : points) * 20;  // twips
  cf.crTextColor = ColorToRGB(font.Color());
  cf.bCharSet = static_cast<BYTE>(font.Charset());
  lstrcpynA(cf.szFaceName, font.Name().c_str(), LF_FACESIZE);
  // SCF_DEFAULT covers later text, SCF_ALL the existing text.
  SendMessageA(Handle(), EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&cf));
  SendMessageA(Handle(), EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&cf));
}

}  // namespace vcl
