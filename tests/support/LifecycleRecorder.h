// A behaviour that writes each engine message it gets, as "<object name>.<message>", to the EventLog.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "tests/support/EngineTest.h"

namespace lh::test {

struct LifecycleRecorder : engine::MonoBehaviour {
    void Awake() override { EventLog::Add(name() + ".Awake"); }
    void OnEnable() override { EventLog::Add(name() + ".OnEnable"); }
    void Start() override { EventLog::Add(name() + ".Start"); }
    void Update() override { EventLog::Add(name() + ".Update"); }
    void LateUpdate() override { EventLog::Add(name() + ".LateUpdate"); }
    void OnDisable() override { EventLog::Add(name() + ".OnDisable"); }
    void OnDestroy() override { EventLog::Add(name() + ".OnDestroy"); }
};

} // namespace lh::test
