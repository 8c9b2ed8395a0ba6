#include "platform/runtime/FramePool.h"

#include <algorithm>
#include <cstdlib>

namespace engine::detail {
namespace {

// Chunks live as long as the process; kept in a plain array so they stay reachable to leak checks.
void** chunks = nullptr;                       // outlives resets: the pool's memory serves the whole process
std::size_t chunkCount = 0, chunkCapacity = 0; // outlives resets: the pool's memory serves the whole process

void KeepChunk(void* chunk) {
    if (chunkCount == chunkCapacity) {
        chunkCapacity = chunkCapacity ? chunkCapacity * 2 : 16;
        auto* grown = static_cast<void**>(std::realloc(chunks, chunkCapacity * sizeof(void*)));
        if (!grown) throw std::bad_alloc();
        chunks = grown;
    }
    chunks[chunkCount++] = chunk;
}

} // namespace

void FramePool::Refill(FreeList& f, std::size_t lines) {
    // Chunks double with use, from 64 blocks up to 16,384 of a size.
    std::size_t blocks = std::clamp<std::size_t>(f.capacity, 64, 16384);
    std::size_t blockBytes = lines * LineSize;
    auto* grown = static_cast<void**>(std::realloc(f.items, (f.capacity + blocks) * sizeof(void*)));
    if (!grown) throw std::bad_alloc();
    f.items = grown;
    auto* chunk = static_cast<std::byte*>(::operator new (blocks* blockBytes, std::align_val_t{LineSize}));
    KeepChunk(chunk);
    f.capacity += static_cast<uint32_t>(blocks);
    LH_FRAME_POOL_POISON(chunk, blocks * blockBytes);
    // Last block first, so allocation hands them out in address order.
    for (std::size_t i = blocks; i-- > 0;) f.items[f.size++] = chunk + i * blockBytes;
}

} // namespace engine::detail
