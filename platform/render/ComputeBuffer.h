// A structured buffer for compute kernels: `count` records of `stride` bytes, filled and read back
// with trivially copyable records of exactly that size. Headless it is plain memory.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class ComputeBuffer {
public:
    static constexpr std::string_view BadSizeLog = "ComputeBuffer: count and stride must be greater than 0";
    static constexpr std::string_view StrideMismatchLog = "ComputeBuffer: the record size differs from the stride";
    static constexpr std::string_view TooManyLog = "ComputeBuffer: more records than the buffer holds";
    static constexpr std::string_view ReleasedLog = "ComputeBuffer: the buffer was released";

    // A count or stride below 1 logs an error and gives a buffer that is not valid.
    ComputeBuffer(int count, int stride);

    int count() const { return count_; }
    int stride() const { return stride_; }
    bool IsValid() const { return valid_; }
    // Frees the memory; every later use logs an error and does nothing.
    void Release();

    // From the first record on; false (logged, nothing copied) when T is not `stride` bytes, the
    // records do not fit, or the buffer is released.
    template <class T> bool SetData(std::span<const T> records) {
        static_assert(std::is_trivially_copyable_v<T>, "buffer records are copied as bytes");
        if (!Check(sizeof(T), records.size())) return false;
        if (!records.empty()) std::memcpy(bytes_.data(), records.data(), records.size() * sizeof(T));
        return true;
    }
    template <class T> bool SetData(const std::vector<T>& records) { return SetData(std::span<const T>(records)); }
    template <class T> bool GetData(std::span<T> records) const {
        static_assert(std::is_trivially_copyable_v<T>, "buffer records are copied as bytes");
        if (!Check(sizeof(T), records.size())) return false;
        if (!records.empty()) std::memcpy(records.data(), bytes_.data(), records.size() * sizeof(T));
        return true;
    }
    template <class T> bool GetData(std::vector<T>& records) const { return GetData(std::span<T>(records)); }

private:
    bool Check(std::size_t recordSize, std::size_t records) const;

    std::vector<std::byte> bytes_;
    int count_ = 0;
    int stride_ = 0;
    bool valid_ = false;
};

} // namespace engine
