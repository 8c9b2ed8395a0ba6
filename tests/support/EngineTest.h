// The engine fixture: a fresh runtime per test, frame stepping and a captured log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Time.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"

namespace lh::test {

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60.f;

    void SetUp() override;
    void TearDown() override;

    void Step(int frames = 1, float dt = kFrame) { engine::Runtime::StepFrames(frames, dt); }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 600, float dt = kFrame) {
        return engine::Runtime::StepUntil(done, maxFrames, dt);
    }

    // For work that finishes in real time (web transfers): steps frames, a millisecond apart,
    // until `done` holds or the wall-time limit passes.
    bool StepRealtimeUntil(const std::function<bool()>& done, int limitMs = 5000, float dt = kFrame);

    engine::LogCapture log;
};

// An ordered record of what happened, shared by the recording components of a test.
struct EventLog {
    static std::vector<std::string>& Lines();
    static void Add(std::string line) { Lines().push_back(std::move(line)); }
    static void Clear() { Lines().clear(); }
    static std::string Joined(const char* sep = " ");
};

} // namespace lh::test
