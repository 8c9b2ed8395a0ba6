// The fixture of the tracing puzzle tests: a fresh runtime with a temporary data folder, and level
// sets built inactive so their fields are in place when they wake.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/TraceGroup.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/runtime/Application.h"
#include "tests/support/EngineTest.h"
#include "tests/support/TempDir.h"

namespace lh::test {

class TracingTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::ResetForTests();
        engine::Application::SetPersistentDataPath(data.str());
        engine::PlayerPrefs::ReloadForTests();
    }

    // A traceable level piece.
    static std::shared_ptr<engine::Prefab> LevelPrefab(const std::string& name) {
        return std::make_shared<engine::Prefab>(name,
                                                [](engine::GameObject& root) { root.AddComponent<TraceGroup>(); });
    }

    // A set named `objectName`, woken after `configure` filled its fields.
    static LevelSet* MakeSet(const std::string& objectName, const std::function<void(LevelSet&)>& configure) {
        auto* go = engine::GameObject::Create(objectName);
        go->SetActive(false);
        auto* set = go->AddComponent<LevelSet>();
        configure(*set);
        go->SetActive(true);
        return set;
    }

    static LevelEntry Entry(std::shared_ptr<engine::Prefab> prefab) {
        LevelEntry entry;
        entry.LevelObject = std::move(prefab);
        return entry;
    }

    TempDir data;
};

} // namespace lh::test
