// Storage for coroutine frames: blocks of whole cache lines, aligned to a line, recycled per size.
// A frame the scheduler resumes then sits on as few lines as its size allows, and frames made one
// after another lie side by side. Like the rest of the runtime it serves the frame loop's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define LH_FRAME_POOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LH_FRAME_POOL_ASAN 1
#endif
#endif

#if defined(LH_FRAME_POOL_ASAN)
#include <sanitizer/asan_interface.h>
#define LH_FRAME_POOL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define LH_FRAME_POOL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define LH_FRAME_POOL_POISON(p, n) ((void)(p), (void)(n))
#define LH_FRAME_POOL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::detail {

class FramePool {
public:
    static constexpr std::size_t LineSize = 64;
    static constexpr std::size_t SizeClasses = 16; // pooled up to 1 KiB; larger frames use the heap

    static void* Allocate(std::size_t bytes) {
        std::size_t lines = (bytes + LineSize - 1) / LineSize;
        if (lines == 0 || lines > SizeClasses) [[unlikely]]
            return ::operator new (lines* LineSize, std::align_val_t{LineSize});
        FreeList& f = lists_[lines - 1];
        if (f.size == 0) [[unlikely]]
            Refill(f, lines);
        void* p = f.items[--f.size];
        LH_FRAME_POOL_UNPOISON(p, bytes);
        return p;
    }

    static void Free(void* p, std::size_t bytes) noexcept {
        std::size_t lines = (bytes + LineSize - 1) / LineSize;
        if (lines == 0 || lines > SizeClasses) [[unlikely]] {
            ::operator delete (p, std::align_val_t{LineSize});
            return;
        }
        FreeList& f = lists_[lines - 1];           // room for every block of its size was made at refill
        LH_FRAME_POOL_POISON(p, lines * LineSize); // a resume of a freed frame is caught by the sanitizer
        f.items[f.size++] = p;
    }

private:
    // Trivially constructible, so the fast paths need no guard for static initialisation.
    struct FreeList {
        void** items;
        uint32_t size;
        uint32_t capacity; // blocks of this size in all chunks
    };
    static void Refill(FreeList& f, std::size_t lines);

    static inline FreeList lists_[SizeClasses]; // outlives resets: recycled blocks, no state
};

} // namespace engine::detail
