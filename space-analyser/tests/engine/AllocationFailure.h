#pragma once
// Makes the test program's operator new fail: after `n` more allocations
// every allocation throws std::bad_alloc, until Reset. For the paths that
// must end one operation, not the process, when memory runs out.
namespace enginetest {
void FailAllocationsAfter(long n);
void ResetAllocationFailure();
}  // namespace enginetest
