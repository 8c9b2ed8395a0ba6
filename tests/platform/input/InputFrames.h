// Frame stepping for the input tests: the clock advances, then the input phase of the frame runs.
#pragma once

#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/InputDevice.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/Time.h"

namespace lh::test {

inline void StepInputFrame(float dt = 0.1f) {
    static double now = 0.0;
    now += dt;
    engine::Time::BeginFrame(dt, now);
    engine::FrameHooks::Run(engine::FramePhase::Input);
}

// A fresh clock, device and input manager, so the tests also hold when run in one process.
class InputFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::InputDevice::Reset();
        engine::Input::setSimulateMouseWithTouches(true);
        for (const auto& axis : engine::Input::DefaultAxes()) engine::Input::DefineAxis(axis);
    }
};

} // namespace lh::test
