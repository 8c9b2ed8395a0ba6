// A compute shader asset. No GPU headless: its kernels are C++ functions registered under the
// asset's name, run on the CPU over every thread of the dispatched groups with the buffers and
// values set on the asset. Dispatches are recorded with their group counts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Object.h"
#include "platform/render/ComputeBuffer.h"

namespace engine {

struct ComputeThreadId {
    uint32_t x, y, z;
};

// What a running kernel sees: the dispatch's groups, its thread group size and the bindings.
class ComputeDispatch {
public:
    std::array<uint32_t, 3> groups{1, 1, 1};
    std::array<uint32_t, 3> threads{1, 1, 1};

    // Null when nothing is bound under `name` for this kernel.
    ComputeBuffer* Buffer(std::string_view name) const;
    // 0 for a value never set, as on the GPU.
    int32_t GetInt(std::string_view name) const;
    float GetFloat(std::string_view name) const;

    // Every thread of every group, x fastest; a kernel skips the ids past its work itself.
    template <class F> void ForEachThread(F&& body) const {
        for (uint32_t gz = 0; gz < groups[2]; ++gz)
            for (uint32_t gy = 0; gy < groups[1]; ++gy)
                for (uint32_t gx = 0; gx < groups[0]; ++gx)
                    for (uint32_t tz = 0; tz < threads[2]; ++tz)
                        for (uint32_t ty = 0; ty < threads[1]; ++ty)
                            for (uint32_t tx = 0; tx < threads[0]; ++tx)
                                body(ComputeThreadId{gx * threads[0] + tx, gy * threads[1] + ty, gz * threads[2] + tz});
    }

private:
    friend class ComputeShader;
    const std::map<std::string, ComputeBuffer*, std::less<>>* buffers_ = nullptr;
    const std::map<std::string, int32_t, std::less<>>* ints_ = nullptr;
    const std::map<std::string, float, std::less<>>* floats_ = nullptr;
};

class ComputeShader : public Object {
public:
    struct Kernel {
        std::string name;
        std::array<uint32_t, 3> threads{1024, 1, 1}; // the kernel's thread group size
        // Runs once per dispatch: it may prepare shared data, then walks the threads.
        std::function<void(const ComputeDispatch&)> run;
    };
    struct DispatchRecord {
        int kernel;
        int x, y, z;
    };
    static constexpr std::string_view UnknownKernelLog = "ComputeShader: no kernel named ";
    static constexpr std::string_view KernelIndexLog = "ComputeShader: kernel index out of range: ";
    static constexpr std::string_view NoGroupsLog = "ComputeShader: a dispatch needs at least one group in x, y and z";
    static constexpr std::string_view UnusableBufferLog = "ComputeShader: a bound buffer was released or destroyed: ";

    // Kernels are code: registered once per process under the shader's name, indexed in the order
    // registered. Registering a name again for that shader replaces its function.
    static void RegisterKernel(std::string_view shaderName, Kernel kernel);

    explicit ComputeShader(std::string name) : Object(std::move(name)) {}

    // The index of the kernel, or -1 with a logged error.
    int FindKernel(std::string_view kernelName) const;
    bool HasKernel(std::string_view kernelName) const;
    // The buffer stays the caller's; a released or destroyed one makes the dispatch fail.
    void SetBuffer(int kernel, std::string_view name, const std::shared_ptr<ComputeBuffer>& buffer);
    void SetInt(std::string_view name, int32_t value) { Set(ints_, name, value); }
    void SetFloat(std::string_view name, float value) { Set(floats_, name, value); }
    // Runs the kernel over x * y * z groups at once. A bad index, a count below 1 or an unusable
    // buffer logs an error and runs nothing.
    void Dispatch(int kernel, int threadGroupsX, int threadGroupsY, int threadGroupsZ);

    int dispatchCount() const { return dispatchCount_; }
    std::optional<DispatchRecord> lastDispatch() const { return lastDispatch_; }

private:
    const Kernel* KernelAt(int index) const;
    // Set every frame by name: no new key string once the name is known.
    template <class Map, class T> static void Set(Map& map, std::string_view name, T value) {
        if (auto it = map.find(name); it != map.end()) it->second = value;
        else map.emplace(std::string(name), value);
    }

    std::map<int, std::map<std::string, std::weak_ptr<ComputeBuffer>, std::less<>>> buffers_;
    std::map<std::string, int32_t, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    int dispatchCount_ = 0;
    std::optional<DispatchRecord> lastDispatch_;
};

} // namespace engine
