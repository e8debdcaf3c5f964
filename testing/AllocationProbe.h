#pragma once
// Replaces the global allocation functions so that a probe can see what is
// allocated while it is alive, the program's libraries included. The
// replacements are whole-program definitions: include this header in exactly
// one source file of a test program.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace vesk::sim {

namespace allocation_detail {
inline std::atomic<bool> probing{false};
inline std::atomic<std::size_t> largest{0};
inline std::atomic<std::size_t> largeFrom{SIZE_MAX};
inline std::atomic<int> large{0};
inline std::atomic<std::size_t> failFrom{SIZE_MAX};

// Notes an allocation; true when it is to fail.
inline bool note(std::size_t n)
{
    if (!probing.load(std::memory_order_relaxed))
        return false;
    std::size_t seen = largest.load(std::memory_order_relaxed);
    while (n > seen && !largest.compare_exchange_weak(seen, n))
        ;
    if (n >= largeFrom.load(std::memory_order_relaxed))
        ++large;
    return n >= failFrom.load(std::memory_order_relaxed);
}
}  // namespace allocation_detail

// While alive (or until stop): the largest single allocation, and how many
// allocations were of at least largeFrom bytes; once failFrom is called,
// allocations of that many bytes or more fail as when memory runs out. One probe
// at a time.
class AllocationProbe {
public:
    explicit AllocationProbe(std::size_t largeFrom = SIZE_MAX)
    {
        allocation_detail::largest = 0;
        allocation_detail::large = 0;
        allocation_detail::largeFrom = largeFrom;
        allocation_detail::failFrom = SIZE_MAX;
        allocation_detail::probing = true;
    }
    ~AllocationProbe() { stop(); }
    AllocationProbe(const AllocationProbe&) = delete;
    AllocationProbe& operator=(const AllocationProbe&) = delete;

    void stop() { allocation_detail::probing = false; }
    void failFrom(std::size_t bytes) { allocation_detail::failFrom = bytes; }
    std::size_t largest() const { return allocation_detail::largest.load(); }
    int large() const { return allocation_detail::large.load(); }
};

}  // namespace vesk::sim

void* operator new(std::size_t n)
{
    if (vesk::sim::allocation_detail::note(n))
        throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// The no-throw forms too (temporary buffers of the library's sorts use them),
// so that everything the deletes below free came from malloc.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    if (vesk::sim::allocation_detail::note(n))
        return nullptr;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
