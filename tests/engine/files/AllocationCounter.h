#pragma once
// Counts the bytes held through operator new in this test program, so tests can bound the memory
// a parse takes: Peak() since the last Reset(), above what was held at that moment.
#include <cstddef>

namespace filestest {

class AllocationCounter {
public:
    static void Reset();
    static size_t Peak();
};

}  // namespace filestest
