#pragma once
#include <atomic>
#include <cstddef>

// Links replacements of the global allocation functions into a test binary (library
// steady_alloc_counter) that count allocations while `counting` is set. Steady-state frame
// tests use it to show the per-frame path allocates nothing.
namespace allocation_test {
extern std::atomic<bool> counting;
extern std::atomic<long> allocations;

// Counts like operator new; for libraries with their own allocator hooks.
void* countedMalloc(std::size_t size);
void countedFree(void* p);
}  // namespace allocation_test
