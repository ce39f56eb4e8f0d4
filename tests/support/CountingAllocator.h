#pragma once
// Heap allocations counted by the replaced operator new in CountingAllocator.cpp: link that
// file into a test binary whose tests prove that a loop allocates nothing.
long allocationCount();
