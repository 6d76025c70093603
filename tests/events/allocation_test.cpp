// The event loop allocates nothing: once a run of events has given the work storage its size
// and grown the accumulator arrays to the indices it reaches (they grow when an index first
// falls outside them), the same run again (same seed) makes no call of the global operator
// new. No list-mode output. The operators below count the calls of this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "events/event_stages.h"
#include "events_fixture.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Allocation_Test = events_test::Events_Test;

TEST_F(Allocation_Test, Events_Allocate_Nothing) {
    Open_Bin();
    for (int i = 0; i < 3000; ++i) zov::events::One_Event();
    zov::support::Seed_Rnd(4711);
    zov::support::Clear_Gauss_Cache();
    const long before = allocations.load();
    for (int i = 0; i < 3000; ++i) zov::events::One_Event();
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(Console_Text(), "");
}

}  // namespace
