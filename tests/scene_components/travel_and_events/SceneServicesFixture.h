// Shared pieces of the scene service tests: a stateful box, a recording action, the screen
// fader's prefab and game-time stepping to a given second.
#pragma once

#include <any>
#include <memory>
#include <string>

#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/runtime/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "scene_components/travel_and_events/CallbackHub.h"
#include "scene_components/travel_and_events/EventIdAction.h"
#include "scene_components/travel_and_events/ISceneStateful.h"
#include "scene_components/travel_and_events/SceneStateId.h"
#include "scene_components/travel_and_events/ScreenFader.h"
#include "tests/support/EngineTest.h"

namespace lh::test {

// Registers itself while it lives; its state is one number.
class StatefulBox : public engine::MonoBehaviour, public ISceneStateful {
public:
    SceneStateId stateId;
    int value = 0;
    bool registerOnAwake = true;

    const SceneStateId* StateId() const override { return &stateId; }
    std::any CaptureState() override { return value; }
    void RestoreState(const std::any& state) override {
        value = std::any_cast<int>(state);
        EventLog::Add(gameObject()->name() + ":restored " + std::to_string(value));
    }
    void Awake() override {
        if (registerOnAwake) CallbackHub::Register(this);
    }
    void OnDestroy() override { CallbackHub::Unregister(this); }
};

inline StatefulBox* MakeBox(const std::string& name, const std::string& id, SceneStateMode mode, int value,
                            bool registers = true) {
    auto* go = engine::GameObject::Create(name);
    go->SetActive(false);
    auto* box = go->AddComponent<StatefulBox>();
    box->stateId.id = id;
    box->stateId.mode = mode;
    box->value = value;
    box->registerOnAwake = registers;
    go->SetActive(true);
    return box;
}

// Notes the game time of every Execute.
class RecordingAction : public EventIdAction {
public:
    void Execute() override { EventLog::Add(gameObject()->name() + "@" + std::to_string(engine::Time::time())); }
};

// The fader prefab as the built-in resources hold it: three groups under one root, all clear.
inline void RegisterFaderPrefab() {
    auto prefab = std::make_shared<engine::Prefab>("ScreenFader", [](engine::GameObject& root) {
        auto* fader = root.AddComponent<ScreenFader>();
        auto group = [&](const char* name) {
            auto* go = engine::GameObject::Create(name, root.transform());
            auto* g = go->AddComponent<engine::CanvasGroup>();
            g->setAlpha(0.f);
            g->blocksRaycasts = false;
            go->SetActive(false);
            return g;
        };
        fader->primaryGroup = group("Primary");
        fader->loadingGroup = group("Loading");
        fader->alternateGroup = group("Alternate");
    });
    engine::Resources::Register(std::string(ScreenFader::PrefabPath), prefab);
}

} // namespace lh::test
