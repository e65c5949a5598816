/*
 * Replaces the program's global operator new and delete with versions that count. Each block has
 * its size stored in front, so a delete can subtract the right amount from `current` without being
 * told. `peak` follows the highest value of `current`, and Reset sets both `base` and `peak` to
 * the present level.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<size_t> current{0};
std::atomic<size_t> peak{0};
std::atomic<size_t> base{0};
constexpr size_t kHeader = 16;  // keeps the caller's block 16-byte aligned

void* Allocate(size_t n) {
    auto* p = static_cast<unsigned char*>(std::malloc(n + kHeader));
    if (!p) return nullptr;
    *reinterpret_cast<size_t*>(p) = n;
    // Counts the bytes asked for, without the header.
    size_t now = current.fetch_add(n) + n;
    size_t seen = peak.load();
    // A failed exchange reloads `seen`, so the loop ends once this thread's value is stored or
    // another thread has stored a higher one.
    while (now > seen && !peak.compare_exchange_weak(seen, now)) {
    }
    return p + kHeader;
}

void Free(void* q) {
    // Deleting null is legal, and there is no header in front of it to read.
    if (!q) return;
    auto* p = static_cast<unsigned char*>(q) - kHeader;
    current.fetch_sub(*reinterpret_cast<size_t*>(p));
    std::free(p);
}
}  // namespace

void* operator new(size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
// The size passed in is ignored; the header has it.
void operator delete(void* p, size_t) noexcept { Free(p); }
void operator delete[](void* p, size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

namespace filestest {
void AllocationCounter::Reset() {
    base = current.load();
    peak = current.load();
}
size_t AllocationCounter::Peak() { return peak.load() - base.load(); }
}  // namespace filestest
