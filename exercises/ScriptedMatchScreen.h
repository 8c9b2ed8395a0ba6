// A match exercise that opens with a scripted demonstration: six characters lit in turn, twice,
// with input blocked for 31 s, then the intro of a presenter, the items and the pieces. Its own
// character celebrates each right answer, and the music comes up at the end.
#pragma once

#include "exercises/ExerciseScreen.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/runtime/Coroutine.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class ScriptedMatchScreen : public ExerciseScreen {
public:
    // Outlasts the demonstration (about 27.4 s) and the start of the intro.
    static constexpr float DemoLockSeconds = 31.f;
    static constexpr int DemoPasses = 2;
    static constexpr float EndMusicLevel = 0.7f;
    static constexpr float EndMusicFadeSeconds = 5.f;
    static constexpr std::string_view NoDemoCharacterLog =
        "ScriptedMatchScreen: the demonstration names a character the screen does not have; that step is skipped.";

    engine::Ref<engine::Animator> ScreenAnimator;
    std::shared_ptr<engine::Prefab> HighlightPrefab;
    engine::Ref<engine::GameObject> Presenter;
    std::shared_ptr<engine::AudioClip> IntroClip;
    std::vector<engine::Ref<engine::Animator>> DemoCharacters;

    ScriptedMatchScreen() {
        Config.MusicLevel = 0.f;
        Config.HintRestartDelay = -1.f;
        Config.IntroStepSeconds = 0.2f;
        Config.ShuffleTargets = true;
        Config.IntroUnlocksPieces = true;
    }

    void Awake() override;

    // Lights demo character i: an effect at it and its press state.
    void Highlight(int index);
    engine::Coroutine DemoRoutine();

protected:
    engine::Coroutine OpeningRoutine() override { return DemoRoutine(); }
    // The presenter's intro, a second before the items'.
    engine::Coroutine IntroPrelude() override;
    void Celebrate() override;
    void AnnounceCompletion() override;

private:
    engine::Animator* DemoCharacter(int index) const;
    void Release(int index);
};

} // namespace lh
