#pragma once
// Makes the test program's operator new fail: after `n` more allocations
// every allocation throws std::bad_alloc, until Reset. LiveAllocations counts
// what is still allocated, so a test can show a leak. For the paths that
// must end one operation, not the process, when memory runs out.
namespace enginetest {
void FailAllocationsAfter(long n);
// Only the allocation after `n` more fails; later ones succeed again (one
// large block that cannot be had), so the error message itself fits.
void FailOneAllocationAfter(long n);
void ResetAllocationFailure();
// Blocks from operator new not yet deleted (to show a leak).
long LiveAllocations();
}  // namespace enginetest
