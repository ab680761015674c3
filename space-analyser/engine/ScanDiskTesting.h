#pragma once
// Switches for the tests of the folder walk, for cases Wine cannot show:
// a link that does not carry the reparse-point attribute (as on a share
// whose server follows links). Off in the program.
struct ScanTesting {
  // Walk into reparse points as if they were plain folders.
  static bool IgnoreReparsePoints;
  // Check the identity of every folder, as on a network share.
  static bool CheckEveryFolderIdentity;
};
