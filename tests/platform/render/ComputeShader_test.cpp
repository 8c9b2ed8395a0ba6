// The compute stand-in: byte buffers of fixed records, kernels registered by shader name and run
// over every thread of the dispatched groups.
#include "tests/support/EngineTest.h"

#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "platform/render/ComputeBuffer.h"
#include "platform/render/ComputeShader.h"

namespace {

using engine::ComputeBuffer;
using engine::ComputeShader;

// Tests byte buffers that accept records of one size, and kernels that are looked up by name and
// dispatched over groups of threads. Before each test the fixture registers two kernels: one does
// nothing, the other scales a bound float buffer and notes each thread id in a static list. A test
// binds buffers and numbers to a shader, dispatches, then reads the buffer, the thread list and
// the dispatch record. Refused calls are recognised by their log message and by the lack of any
// effect.
struct Pair {
    float a, b;
};

class ComputeShaderTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list is static and outlives a single test, so it has to start empty here.
        threads.clear();
        // Doubles the first `count` floats of "values"; records every thread it is run on.
        ComputeShader::RegisterKernel("TestShader", {"Noop", {1, 1, 1}, [](const engine::ComputeDispatch&) {}});
        // Registered after the no-op kernel, which gives it index 1; the tests below rely on that
        // number. One group is 4 by 2 by 1 threads.
        ComputeShader::RegisterKernel("TestShader",
                                      {"Double", {4, 2, 1}, [](const engine::ComputeDispatch& d) {
                                           ComputeBuffer* values = d.Buffer("values");
                                           // Without a bound buffer the vector is empty, so the
                                           // bound check below keeps every thread from writing.
                                           std::vector<float> v(values ? static_cast<size_t>(values->count()) : 0);
                                           if (values) values->GetData(v);
                                           const int count = d.GetInt("count");
                                           d.ForEachThread([&](engine::ComputeThreadId id) {
                                               threads.emplace_back(id.x, id.y, id.z);
                                               // Threads in other rows share the same x, so only
                                               // row 0 writes; otherwise an element would be scaled
                                               // once per row. The size check also covers a count
                                               // larger than the buffer.
                                               if (id.y == 0 && id.x < static_cast<uint32_t>(count) && id.x < v.size())
                                                   v[id.x] *= 2.f * d.GetFloat("scale");
                                           });
                                           // The threads work on a copy, so nothing reaches the
                                           // buffer until this write.
                                           if (values) values->SetData(v);
                                       }});
    }
    // Static so that the kernel, which captures nothing, can reach it.
    static inline std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> threads;
};

TEST_F(ComputeShaderTest, BuffersTakeOnlyRecordsOfTheirStride) {
    ComputeBuffer buffer(3, 8);
    EXPECT_TRUE(buffer.IsValid());
    // Fills two of the three records; the third stays untouched to show what a new buffer holds.
    const std::vector<Pair> pairs{{1.f, 2.f}, {3.f, 4.f}};
    EXPECT_TRUE(buffer.SetData(pairs));
    // Filled with nines, so a zero read back must have come from the buffer.
    std::vector<Pair> back(3, Pair{9.f, 9.f});
    EXPECT_TRUE(buffer.GetData(back));
    EXPECT_EQ(back[1].b, 4.f);
    EXPECT_EQ(back[2].a, 0.f) << "a new buffer is zeroed";

    // Two floats would fit in the 24 bytes, but a 4-byte record does not match the stride of 8, so
    // the write is refused.
    const std::vector<float> floats{1.f, 2.f};
    EXPECT_FALSE(buffer.SetData(floats));
    EXPECT_TRUE(log.Contains(ComputeBuffer::StrideMismatchLog));
    EXPECT_FALSE(buffer.SetData(std::vector<Pair>(4)));
    EXPECT_TRUE(log.Contains(ComputeBuffer::TooManyLog));
    EXPECT_TRUE(buffer.GetData(back));
    EXPECT_EQ(back[0].a, 1.f) << "a refused write changes nothing";

    buffer.Release();
    EXPECT_FALSE(buffer.IsValid());
    EXPECT_FALSE(buffer.GetData(back));
    EXPECT_TRUE(log.Contains(ComputeBuffer::ReleasedLog));
    EXPECT_FALSE(ComputeBuffer(0, 64).IsValid());
    EXPECT_TRUE(log.Contains(ComputeBuffer::BadSizeLog));
}

TEST_F(ComputeShaderTest, ADispatchRunsEveryThreadOfEveryGroupAndIsRecorded) {
    ComputeShader shader("TestShader");
    const int kernel = shader.FindKernel("Double");
    ASSERT_EQ(kernel, 1);
    auto values = std::make_shared<ComputeBuffer>(10, 4);
    values->SetData(std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    shader.SetBuffer(kernel, "values", values);
    // Thread x runs from 0 to 7, but the count stops the scaling after element 6, so the 8 stays
    // 8. The 9 and 10 lie beyond the threads altogether.
    shader.SetInt("count", 7);
    shader.SetFloat("scale", 1.f);
    shader.Dispatch(kernel, 2, 2, 1);
    // 2 * 2 groups of 4 * 2 threads make 32.
    EXPECT_EQ(threads.size(), 2u * 2u * 4u * 2u);
    EXPECT_EQ(std::set(threads.begin(), threads.end()).size(), threads.size()) << "each thread once";
    std::vector<float> v(10);
    values->GetData(v);
    // 8 threads wide: the ones past the count leave their value.
    EXPECT_EQ(v, (std::vector<float>{2, 4, 6, 8, 10, 12, 14, 8, 9, 10}));
    // Empty until a dispatch has really run, so it is checked before it is dereferenced.
    ASSERT_TRUE(shader.lastDispatch());
    EXPECT_EQ(shader.lastDispatch()->x, 2);
    EXPECT_EQ(shader.lastDispatch()->y, 2);
    EXPECT_EQ(shader.dispatchCount(), 1);
}

TEST_F(ComputeShaderTest, BadDispatchesRunNothingAndSaySo) {
    ComputeShader shader("TestShader");
    EXPECT_EQ(shader.FindKernel("Missing"), -1);
    EXPECT_TRUE(log.Contains(ComputeShader::UnknownKernelLog));
    EXPECT_EQ(ComputeShader("Elsewhere").FindKernel("Double"), -1) << "kernels belong to their shader";

    shader.Dispatch(1, 0, 1, 1);
    EXPECT_TRUE(log.Contains(ComputeShader::NoGroupsLog));
    shader.Dispatch(7, 1, 1, 1);
    EXPECT_TRUE(log.Contains(ComputeShader::KernelIndexLog));
    {
        // The shader does not keep a bound buffer alive: once this scope ends the buffer is gone
        // and the dispatch is refused. A caller must hold it until the dispatch.
        auto gone = std::make_shared<ComputeBuffer>(1, 4);
        shader.SetBuffer(1, "values", gone);
    }
    shader.Dispatch(1, 1, 1, 1);
    EXPECT_TRUE(log.Contains(ComputeShader::UnusableBufferLog));
    // The other unusable state: the object is still alive but its storage has been released.
    auto released = std::make_shared<ComputeBuffer>(1, 4);
    shader.SetBuffer(1, "values", released);
    released->Release();
    shader.Dispatch(1, 1, 1, 1);
    // None of the refused dispatches ran a thread, raised the count or left a record.
    EXPECT_TRUE(threads.empty());
    EXPECT_EQ(shader.dispatchCount(), 0);
    EXPECT_FALSE(shader.lastDispatch());
}

} // namespace
