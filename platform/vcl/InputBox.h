#pragma once
// The one-line input box: a modal dialog with a title, a prompt, an edit
// field holding a default text, and OK and Cancel.
#include <string>

namespace vcl {

// Returns the text in the field on OK, `defaultText` on Cancel or close.
std::string InputBox(const std::string& caption, const std::string& prompt,
                     const std::string& defaultText);
// As InputBox; true on OK, with the answer in `value`.
bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value);

}  // namespace vcl
