/*
 * Sizes a block of bytes once and guards the copies in and out of it. SetData and GetData call
 * Check before their memcpy, so a refused copy touches no memory.
 */
#include "platform/render/ComputeBuffer.h"

#include <string>

#include "platform/log/Debug.h"

namespace engine {

ComputeBuffer::ComputeBuffer(int count, int stride) {
    if (count < 1 || stride < 1) {
        Debug::LogError(std::string(BadSizeLog));
        return;
    }
    count_ = count;
    stride_ = stride;
    // Both factors are widened before multiplying: 70000 records of 40000 bytes would overflow an
    // int product.
    bytes_.assign(static_cast<std::size_t>(count) * static_cast<std::size_t>(stride), std::byte{0});
    valid_ = true;
}

void ComputeBuffer::Release() {
    // clear alone keeps the capacity; the shrink asks for the memory back.
    bytes_.clear();
    bytes_.shrink_to_fit();
    valid_ = false;
}

bool ComputeBuffer::Check(std::size_t recordSize, std::size_t records) const {
    // Tested first, since a buffer the constructor refused has stride 0 and ends here too.
    if (!valid_) {
        Debug::LogError(std::string(ReleasedLog));
        return false;
    }
    if (recordSize != static_cast<std::size_t>(stride_)) {
        Debug::LogError(std::string(StrideMismatchLog) + " (" + std::to_string(recordSize) + " against " +
                        std::to_string(stride_) + ")");
        return false;
    }
    if (records > static_cast<std::size_t>(count_)) {
        Debug::LogError(std::string(TooManyLog) + " (" + std::to_string(records) + " into " + std::to_string(count_) +
                        ")");
        return false;
    }
    return true;
}

} // namespace engine
