/*
 * Replaces the global allocation operators with versions built on `malloc` and `free`, so
 * allocations by C++ code in the binary pass through one counter. The allocating forms go through
 * `countedMalloc`; the throwing ones turn its null result into `std::bad_alloc`, while the nothrow
 * ones return it.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace allocation_test {
// Both atomics are constant-initialized, so allocations made by other static constructors find
// them ready.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void* countedMalloc(std::size_t size) {
    if (counting) ++allocations;
    // `malloc(0)` may return null, which `operator new` would take for a failure, so an empty
    // request gets one byte.
    return std::malloc(size ? size : 1);
}

void countedFree(void* p) { std::free(p); }
}  // namespace allocation_test

// Every form is replaced, so no block made by one allocator is freed by another.
void* operator new(std::size_t size) {
    if (void* p = allocation_test::countedMalloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocation_test::countedMalloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocation_test::countedMalloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocation_test::countedMalloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
