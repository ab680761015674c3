#pragma once
// Helpers of the shell registration: the macros of command and icon values
// and the check of key names.
#include <string>

// `value` trimmed (an empty one becomes `def`), with a leading macro, after
// an optional double quote, replaced: %a the program file's full path, %h
// its folder, %s the system folder, %w the Windows folder (the folders end
// with a backslash; a \ or / right after the macro is dropped). Any letter
// in either case; anything else is returned as it stands.
std::string ExpandMacro(const std::string& value, const std::string& def);

// Raises vcl::Exception when `value` is no valid key name: empty ("%s: no
// %s"), holding * ? \ or a blank, or beginning with a dot. `owner` and
// `field` name the component and the property in the message.
void CheckName(const std::string& value, const std::string& field, const std::string& owner);

// The running program file's full path.
std::string ProgramFileName();
