/*
 * Keeps a process-wide table from shader name to kernels and runs them on the CPU. FindKernel
 * turns a kernel name into an index, SetBuffer files a buffer under that index, and Dispatch looks
 * the kernel up again, resolves its buffers and hands its function a ComputeDispatch view of the
 * bindings. A shader finds its kernels by its own object name, so they must be registered under
 * that name before an index is asked for.
 */
#include "platform/render/ComputeShader.h"

#include <string>

#include "platform/log/Debug.h"

namespace engine {

namespace {
using KernelTable = std::map<std::string, std::vector<ComputeShader::Kernel>, std::less<>>;
KernelTable& Kernels() {
    static KernelTable table; // outlives resets: kernels are code, registered once per process
    return table;
}
} // namespace

ComputeBuffer* ComputeDispatch::Buffer(std::string_view name) const {
    // Null in a ComputeDispatch that Dispatch did not fill in.
    if (!buffers_) return nullptr;
    auto it = buffers_->find(name);
    return it == buffers_->end() ? nullptr : it->second;
}

int32_t ComputeDispatch::GetInt(std::string_view name) const {
    if (!ints_) return 0;
    auto it = ints_->find(name);
    return it == ints_->end() ? 0 : it->second;
}

float ComputeDispatch::GetFloat(std::string_view name) const {
    if (!floats_) return 0.f;
    auto it = floats_->find(name);
    return it == floats_->end() ? 0.f : it->second;
}

void ComputeShader::RegisterKernel(std::string_view shaderName, Kernel kernel) {
    auto& list = Kernels()[std::string(shaderName)];
    // Replacing in place keeps the indices already handed out; a new name goes to the end, so a
    // third kernel gets index 2.
    for (Kernel& existing : list)
        if (existing.name == kernel.name) {
            existing = std::move(kernel);
            return;
        }
    list.push_back(std::move(kernel));
}

// Points into the table's vector, so registering a new kernel for the same shader can leave the
// pointer dangling.
const ComputeShader::Kernel* ComputeShader::KernelAt(int index) const {
    auto it = Kernels().find(name());
    if (it == Kernels().end() || index < 0 || index >= static_cast<int>(it->second.size())) return nullptr;
    return &it->second[static_cast<size_t>(index)];
}

int ComputeShader::FindKernel(std::string_view kernelName) const {
    if (auto it = Kernels().find(name()); it != Kernels().end())
        for (size_t i = 0; i < it->second.size(); ++i)
            if (it->second[i].name == kernelName) return static_cast<int>(i);
    Debug::LogError(std::string(UnknownKernelLog) + std::string(kernelName) + " in " + name());
    return -1;
}

// The same search as FindKernel, but a missing name logs nothing.
bool ComputeShader::HasKernel(std::string_view kernelName) const {
    if (auto it = Kernels().find(name()); it != Kernels().end())
        for (const Kernel& k : it->second)
            if (k.name == kernelName) return true;
    return false;
}

void ComputeShader::SetBuffer(int kernel, std::string_view bufferName, const std::shared_ptr<ComputeBuffer>& buffer) {
    if (!KernelAt(kernel)) {
        Debug::LogError(std::string(KernelIndexLog) + std::to_string(kernel));
        return;
    }
    // Bound for this kernel index only, whereas ints and floats are shared by all kernels of the
    // asset. Only a weak reference is kept.
    buffers_[kernel][std::string(bufferName)] = buffer;
}

void ComputeShader::Dispatch(int kernel, int threadGroupsX, int threadGroupsY, int threadGroupsZ) {
    const Kernel* k = KernelAt(kernel);
    if (!k || !k->run) {
        Debug::LogError(std::string(KernelIndexLog) + std::to_string(kernel));
        return;
    }
    if (threadGroupsX < 1 || threadGroupsY < 1 || threadGroupsZ < 1) {
        Debug::LogError(std::string(NoGroupsLog));
        return;
    }
    std::map<std::string, ComputeBuffer*, std::less<>> bound;
    std::vector<std::shared_ptr<ComputeBuffer>> held; // alive for the run
    for (const auto& [bufferName, weak] : buffers_[kernel]) {
        std::shared_ptr<ComputeBuffer> buffer = weak.lock();
        if (!buffer || !buffer->IsValid()) {
            Debug::LogError(std::string(UnusableBufferLog) + bufferName);
            // Leaves before the count and the record change, so a failed dispatch shows in
            // neither.
            return;
        }
        bound.emplace(bufferName, buffer.get());
        held.push_back(std::move(buffer));
    }
    ComputeDispatch dispatch;
    dispatch.groups = {static_cast<uint32_t>(threadGroupsX), static_cast<uint32_t>(threadGroupsY),
                       static_cast<uint32_t>(threadGroupsZ)};
    dispatch.threads = k->threads;
    // These point at a local map and at the asset's own tables, so a kernel must not keep the
    // dispatch after it returns.
    dispatch.buffers_ = &bound;
    dispatch.ints_ = &ints_;
    dispatch.floats_ = &floats_;
    ++dispatchCount_;
    lastDispatch_ = DispatchRecord{kernel, threadGroupsX, threadGroupsY, threadGroupsZ};
    // The kernel runs before Dispatch returns. With 2 groups in x and 1024 threads each,
    // ForEachThread gives x ids 0 to 2047.
    k->run(dispatch);
}

} // namespace engine
