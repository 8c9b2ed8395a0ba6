// The exercise scene of ExerciseScene with a tap screen built into it: the screen and its
// elements are made in one build batch, so the screen wakes with its fields set; answer buttons
// carry a picture as their first child (the screen is made after its elements, which set up
// their parts when they wake) and an animator knowing every state the tap screens use.
#pragma once

#include "exercises/AnswerButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Prefab.h"
#include "platform/runtime/Time.h"
#include "tests/exercises/ExerciseScene.h"
#include "tests/support/EngineTest.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lh::test {

inline std::shared_ptr<engine::AnimatorController> TapController() {
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Tap");
        c->AddState("Idle", 1.f, true);
        for (const char* state : {"ItemIntro", "ItemAppear", "AfterAnswer", "PaintIntro", "PickIntro", "TagHidden",
                                  "Decoration", "CharacterA", "CharacterB", "Celebrate", "ScreenDone", "CardIntro",
                                  "CardShow", "CardDone", "CharacterTalk"})
            c->AddState(state, 0.5f);
        for (const char* trigger : {"Press", "Release", "Correct", "Wrong", "Pressed", "ItemSolved", "TokensReturn"})
            c->AddParameter(trigger, engine::AnimatorControllerParameterType::Trigger);
        for (const char* flag : {"Highlight", "TokensDone"})
            c->AddParameter(flag, engine::AnimatorControllerParameterType::Bool);
        return c;
    }();
    return controller;
}

class TapTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene.Build({}, {});
        scene.fx->ExerciseCompleted.AddListener(engine::Action<>([this] { completedAt = engine::Time::time(); }));
    }

    // Runs `build` inside one build batch: whatever it makes wakes after it returns.
    void Batch(const std::function<void()>& build) {
        auto prefab = std::make_shared<engine::Prefab>("Build", [&](engine::GameObject&) { build(); });
        engine::Instantiate(prefab);
    }

    // An answer element with a picture child named `picture`.
    template <class T>
    T* Button(const std::string& name, engine::Vector2 offset, const std::string& picture = "Picture") {
        engine::GameObject* go = ExerciseScene::Ui(name, canvas(), offset);
        go->AddComponent<engine::Animator>()->setRuntimeAnimatorController(TapController());
        go->AddComponent<engine::Button>()->targetGraphic = go->GetComponent<engine::Image>();
        ExerciseScene::Ui(picture, go->transform(), {0, 0}, {100, 100})->GetComponent<engine::Image>()->raycastTarget =
            false;
        return go->AddComponent<T>();
    }
    engine::Transform* canvas() const { return scene.canvas->transform(); }

    // Frames at which a clip was played, from the engine's play log.
    static std::vector<int> PlaysOf(const std::string& clip) {
        std::vector<int> frames;
        for (const auto& record : engine::AudioSource::PlayLog())
            if (record.clip == clip) frames.push_back(record.frame);
        return frames;
    }
    static float Now() { return engine::Time::time(); }
    int Marks() const { return scene.marks->Marks; }

    ExerciseScene scene;
    std::optional<float> completedAt;
};

} // namespace lh::test
