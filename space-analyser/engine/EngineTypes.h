#pragma once
// Small types and routines shared by the analyser's scanner, views, charts
// and saved-scan file: item kinds, size rules, view kinds, the KB rounding,
// the stop flag with its message pump hook, the status-text sink and the
// engine's error type. Platform-free.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

// Kind byte of disk nodes and view nodes.
enum TItemKind : std::uint8_t {
  ikCollection = 0,  // multi-drive root; in views also the view root or a group
  ikFile = 1,
  ikFolder = 2,  // a folder, or a drive of a multi-drive scan
};

// Size rule of a scan (and of the clean-up rules).
enum TSizeMode : std::uint8_t {
  smAll = 0,            // every file
  smSmaller = 1,        // size < limit
  smLargerOrEqual = 2,  // size >= limit
};

// The five views; the value is the index of every view selector.
enum TViewKind : std::uint8_t {
  vkFoldersByTotal = 0,  // "Folders by total size"
  vkFoldersBySize = 1,   // "Folders by individual size"
  vkFilesBySize = 2,     // "Files by size"
  vkFilesByType = 3,     // "Files by type"
  vkFilesByAge = 4,      // "Files by age"
};
constexpr int ViewKindCount = 5;
// Selector text of a view ("Folders by total size", ...); empty outside 0..4.
const char* ViewKindText(int kind);

// Whole KB, any part of a KB counted as a full KB: (Bytes + 1023) / 1024
// truncated, as a double. Every KB figure shown by the analyser uses it.
double BytesToKB(std::int64_t bytes);

// Receives progress and result texts ("Scanning C:\x", "Sorting folders: ...").
// The window decides how to show them (the main window: its status bar).
using TStatusSink = std::function<void(const std::string&)>;

// The stop flag: set by the Stop command, cleared by the main window when a
// scan, a view change or the opening of a saved scan starts.
extern bool StopRequested;

// Lets pending window messages run. The main window installs its "process
// messages" call here; with none installed, CheckStop only reads the flag.
using TMessagePump = std::function<void()>;
void SetMessagePump(TMessagePump pump);

// Runs the installed message pump, then returns StopRequested. Called by the
// scanner once per folder and by the view builds once per child list.
bool CheckStop();

// A failure of an engine operation (loading or saving a scan, running out of
// memory); what() is the English text to show in the error box.
class EEngineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
