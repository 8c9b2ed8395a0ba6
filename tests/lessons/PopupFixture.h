// Popups as their prefabs build them, and a small hub audio setup whose plays the tests read.
#pragma once

#include "core/AudioManager.h"
#include "lessons/LessonPicturePopup.h"
#include "lessons/PopupPanel.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/Prefab.h"
#include "tests/support/EngineTest.h"

#include <memory>
#include <string>

namespace lh::test {

// Gives popup tests ready-made popups, a working audio manager and a way to count plays.
// BuildPopup wires the parts onto a root, PopupPrefab wraps that in a prefab and MakePopup makes
// an instance of it. MakeAudio builds a library, a pool and a manager around two clips, and Plays
// then reads the static play log that SetUp clears. Tests advance with StepQ, in steps of Dt.
class PopupTest : public EngineTest {
public:
    // The caller adds the popup component, so a derived popup can be wired in the same way and
    // then given its extra parts. T needs just the fields set here.
    template <class T = PopupPanel>
    static void BuildPopup(engine::GameObject& root, T* popup, float fade, float display, bool hold, SoundId sound) {
        auto* title = engine::GameObject::Create("Title", root.transform())->AddComponent<engine::TextLabel>();
        auto* body = engine::GameObject::Create("Body", root.transform())->AddComponent<engine::TextLabel>();
        auto* background = root.AddComponent<engine::Image>();
        auto* icon = engine::GameObject::Create("Icon", root.transform())->AddComponent<engine::Image>();
        popup->TitleText = title;
        popup->BodyText = body;
        popup->Background = background;
        popup->Icon = icon;
        popup->FadeDuration = fade;
        popup->DisplayDuration = display;
        popup->Hold = hold;
        popup->Sound = sound;
    }

    // The default popup fades for 0.5 s, shows for 2 s, doesn't hold and has no sound.
    template <class T = PopupPanel>
    static std::shared_ptr<engine::Prefab> PopupPrefab(std::string name, float fade = 0.5f, float display = 2.f,
                                                       bool hold = false, SoundId sound = SoundId::None) {
        // The settings are copied into the builder, which runs at instantiation, after the
        // arguments are gone.
        return std::make_shared<engine::Prefab>(name, [=](engine::GameObject& root) {
            BuildPopup<T>(root, root.AddComponent<T>(), fade, display, hold, sound);
        });
    }

protected:
    // A coarse step keeps the counts small: the default fade of 0.5 s takes about five steps, a
    // display of 2 s about twenty.
    static constexpr float Dt = 0.1f;

    void SetUp() override {
        EngineTest::SetUp();
        // The log is shared by all sources and outlives a test, so without this Plays would count
        // earlier tests too.
        engine::AudioSource::ClearPlayLog();
    }

    template <class T = PopupPanel>
    T* MakePopup(float fade = 0.5f, float display = 2.f, bool hold = false, SoundId sound = SoundId::None) {
        engine::GameObject* go = engine::Instantiate(PopupPrefab<T>("Popup", fade, display, hold, sound));
        return go->GetComponent<T>();
    }

    // The boot object's audio: music 0 and click 19, with a pool of one-shot players.
    AudioManager* MakeAudio() {
        auto library = std::make_shared<AudioClipLibrary>();
        // Three ids share the click clip, so Plays("click") adds them up and can't tell which one
        // was asked for.
        library->Entries = {{SoundId::HubMusic, music},
                            {SoundId::InteractableUsed, click},
                            {SoundId::EditModeOn, click},
                            {SoundId::PanelOpenedOrEditOff, click}};
        auto oneShot = std::make_shared<engine::Prefab>("OneShot", [](engine::GameObject& root) {
            auto* source = root.AddComponent<engine::AudioSource>();
            root.AddComponent<PooledAudioSource>()->Source = source;
        });
        // The lambda holds its own shared pointers to the library and the one-shot prefab, so they
        // live as long as the builder.
        auto boot = std::make_shared<engine::Prefab>("Boot", [library, oneShot](engine::GameObject& root) {
            root.AddComponent<engine::AudioSource>();
            auto* pool = engine::GameObject::Create("Pool", root.transform())->AddComponent<AudioSourcePool>();
            pool->Prefab = oneShot;
            auto* manager = root.AddComponent<AudioManager>();
            manager->Library = library;
            // The pool is made before the manager so that it can be assigned here, still inside
            // the builder.
            manager->Pool = pool;
        });
        return engine::Instantiate(boot)->GetComponent<AudioManager>();
    }
    // How often a clip was started (by any source) since the test began.
    static int Plays(const std::string& clip) {
        int n = 0;
        // Compares clip names, so the text passed in must be the one given to AudioClip::Create,
        // "hub-music" or "click".
        for (const auto& record : engine::AudioSource::PlayLog())
            if (record.clip == clip) ++n;
        return n;
    }

    void StepQ(int frames = 1) { Step(frames, Dt); }

    // The music is far longer than a default popup's life, while the click lasts two steps of Dt.
    std::shared_ptr<engine::AudioClip> music = engine::AudioClip::Create("hub-music", 60.f);
    std::shared_ptr<engine::AudioClip> click = engine::AudioClip::Create("click", 0.2f);
};

} // namespace lh::test
