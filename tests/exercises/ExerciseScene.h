// A match exercise scene built in code for the exercise tests: an overlay canvas with its event
// system, the scene's singletons (sound, feedback, hints, marks, result), and a match screen with
// items on the left and their pieces on the right, played by the virtual pointer.
#pragma once

#include "core/AudioManager.h"
#include "exercises/ExerciseNames.h"
#include "exercises/ExerciseSessionController.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/IdleHintController.h"
#include "exercises/MatchScreen.h"
#include "exercises/ProgressIndicator.h"
#include "exercises/SoundManager.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerDriver.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace lh::test {

// Every state and trigger the exercise pieces use, so no animator warns.
inline std::shared_ptr<engine::AnimatorController> ItemController() {
    // Built on the first call and shared by every element of every scene in the test run, so a
    // change made to it in one test would reach the later ones.
    static auto controller = [] {
        auto c = std::make_shared<engine::AnimatorController>("Item");
        c->AddState("Idle", 1.f, true);
        // Press and release are also played as states by demonstrations.
        for (auto name :
             {ExerciseNames::ItemIntroState, ExerciseSessionController::ResultAnimState,
              ExerciseSessionController::ButtonRevealState, AnswerButton::PressTrigger, AnswerButton::ReleaseTrigger})
            c->AddState(std::string(name), 0.5f);
        // Press and release exist both as states and as triggers under the same names; correct and
        // wrong are triggers only.
        for (auto name : {AnswerButton::PressTrigger, AnswerButton::ReleaseTrigger, AnswerButton::CorrectTrigger,
                          AnswerButton::WrongTrigger})
            c->AddParameter(std::string(name), engine::AnimatorControllerParameterType::Trigger);
        return c;
    }();
    return controller;
}

// Holds plain pointers into the scene it builds and owns none of the scene objects, so they dangle
// once those are destroyed. Set the switches and volumes first, then build once: items and pieces
// are appended to, so a second build needs a fresh ExerciseScene.
struct ExerciseScene {
    // Added to an element's canvas offset to get its pointer position: offset (-400, 200) is
    // screen point (560, 740).
    static constexpr engine::Vector2 Centre{960, 540};

    // Both volumes are read once during the build, and only when the hub audio is built; later
    // changes here do nothing.
    float sfxVolume = 1.f;
    float musicVolume = 1.f;
    // Off when the scene opens over a hub that brings its own audio manager.
    bool withHubAudio = true;
    // Each piece gets a highlight holding a particle system.
    bool withHighlights = false;
    // Slots at the items' and the pieces' places, handed to the screen for its shuffle.
    bool withSlots = false;
    // Stays null when withHubAudio is off.
    AudioManager* audio = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::EventSystem* eventSystem = nullptr;
    SoundManager* sound = nullptr;
    FeedbackFxManager* fx = nullptr;
    IdleHintController* hints = nullptr;
    HintCue* startCue = nullptr;
    HintCue* endCue = nullptr;
    ProgressIndicator* marks = nullptr;
    ExerciseSessionController* result = nullptr;
    AnswerButton* exitButton = nullptr;
    AnswerButton* replayButton = nullptr;
    // Set by Build alone. After a direct BuildScreen call it is still null; use anyScreen or the
    // returned pointer.
    MatchScreen* screen = nullptr;
    // The screen whatever its type.
    ExerciseScreen* anyScreen = nullptr;
    std::vector<WorldDragItem*> items;
    std::vector<MatchPiece*> pieces;
    std::shared_ptr<engine::Prefab> effect;
    std::shared_ptr<engine::AudioClip> correct = engine::AudioClip::Create("correct", 0.5f);
    std::shared_ptr<engine::AudioClip> wrong = engine::AudioClip::Create("wrong", 0.5f);

    // The Image makes the element a target for the pointer. Callers that want a purely visual
    // element must turn raycastTarget off afterwards, as the marks row does.
    static engine::GameObject* Ui(const std::string& name, engine::Transform* parent, engine::Vector2 offset,
                                  engine::Vector2 size = {120, 120}) {
        auto* go = engine::GameObject::CreateUI(name, parent);
        go->AddComponent<engine::Image>();
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(offset);
        return go;
    }

    // T goes on last, so the Animator and the Button are already on the object when T wakes.
    template <class T> static T* Element(const std::string& name, engine::Transform* parent, engine::Vector2 offset) {
        engine::GameObject* go = Ui(name, parent, offset);
        go->AddComponent<engine::Animator>()->setRuntimeAnimatorController(ItemController());
        go->AddComponent<engine::Button>();
        return go->AddComponent<T>();
    }

    // Items named by `itemNames` on the left (row y = 200 - 150 i), pieces by `pieceNames` on the right.
    // `configure` sets the screen's variation points before it wakes.
    template <class Configure>
    void Build(const std::vector<std::string>& itemNames, const std::vector<std::string>& pieceNames,
               Configure configure) {
        // Assigned only when BuildScreen returns, so screen is still null while configure runs and
        // while the objects wake; configure has to use the reference it is given.
        screen = BuildScreen<MatchScreen>(itemNames, pieceNames, configure);
    }

    // The same scene around a screen of any member of the family.
    template <class Screen, class Configure>
    Screen* BuildScreen(const std::vector<std::string>& itemNames, const std::vector<std::string>& pieceNames,
                        Configure configure) {
        if (withHubAudio) {
            // The hub's audio manager, kept from starting its own music.
            auto* hubAudio = engine::GameObject::Create("HubAudio");
            // Inactive while the manager is added, because adding a component to an active object
            // wakes it at once. This way it is already disabled and has its volumes when it wakes,
            // and a disabled component does not get its start call.
            hubAudio->SetActive(false);
            audio = hubAudio->AddComponent<AudioManager>();
            audio->setEnabled(false);
            audio->SetSfxVolume(sfxVolume);
            audio->SetMusicVolume(musicVolume);
            hubAudio->SetActive(true);
        }

        auto* es = engine::GameObject::Create("EventSystem");
        eventSystem = es->AddComponent<engine::EventSystem>();
        es->AddComponent<engine::StandaloneInputModule>();

        auto* canvasGo = engine::GameObject::CreateUI("Canvas");
        canvas = canvasGo->AddComponent<engine::Canvas>();
        canvasGo->AddComponent<engine::GraphicRaycaster>();
        engine::Canvas::ForceUpdateCanvases();
        engine::GameObject::Create(std::string(ExerciseNames::FxRootName));

        auto* soundGo = engine::GameObject::Create("Sound");
        // The sources must come before the manager: this object is active, so the manager wakes
        // inside its own AddComponent call and would not find sources added later. The two clips
        // are set after that wake.
        for (int i = 0; i < SoundManager::SourceCount; ++i)
            soundGo->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
        sound = soundGo->AddComponent<SoundManager>();
        sound->CorrectClip = correct;
        sound->WrongClip = wrong;

        // The body runs for each copy made of the prefab. A copy does not play by itself; once
        // started it runs for 0.5 s without looping, and its stop action then destroys the object,
        // so effects do not pile up.
        effect = std::make_shared<engine::Prefab>("Sparkle", [](engine::GameObject& root) {
            auto* ps = root.AddComponent<engine::ParticleSystem>();
            ps->main.loop = false;
            ps->main.duration = 0.5f;
            ps->main.playOnAwake = false;
            ps->main.stopAction = engine::ParticleSystemStopAction::Destroy;
        });

        // Only the camera and the scaler go on here. The feedback manager is added to this object
        // near the end, after configure has run.
        auto* fxGo = engine::GameObject::Create("FxCamera");
        fxGo->AddComponent<engine::Camera>()->setAspect(16.f / 9.f);
        fxGo->AddComponent<engine::CanvasScaler>();

        auto* hintGo = engine::GameObject::Create("Hints");
        auto* target = engine::GameObject::Create("HintTarget", hintGo->transform());
        startCue = engine::GameObject::Create("Start", target->transform())->AddComponent<HintCue>();
        endCue = engine::GameObject::Create("End", target->transform())->AddComponent<HintCue>();
        hintGo->SetActive(false); // the targets are set before it wakes
        hints = hintGo->AddComponent<IdleHintController>();
        hints->Targets = {target};

        auto* row = Ui("Marks", canvasGo->transform(), {0, 450}, {600, 80});
        // The row and its icons are display only, so they must not catch pointer presses meant for
        // other elements.
        row->GetComponent<engine::Image>()->raycastTarget = false;
        row->SetActive(false);
        marks = row->AddComponent<ProgressIndicator>();
        // Five icons, 100 apart and centred on the row: x runs from -200 to 200, and icon 3 sits
        // at 100. That is more than the three marks that complete it, so a test can see icons left
        // unmarked.
        for (int i = 0; i < 5; ++i) {
            auto* icon = Ui("Mark" + std::to_string(i), row->transform(), {-200.f + 100.f * i, 0}, {60, 60})
                             ->AddComponent<StepIcon>();
            icon->IconImage = icon->GetComponent<engine::Image>();
            icon->IconImage->raycastTarget = false;
            icon->MarkedSprite = std::make_shared<engine::Sprite>("marked");
            marks->Icons.emplace_back(icon);
        }

        auto* resultGo = engine::GameObject::CreateUI("Result", canvasGo->transform());
        // Kept inactive until the end, so the controller wakes with its text, audio, buttons and
        // stars already set.
        resultGo->SetActive(false);
        result = resultGo->AddComponent<ExerciseSessionController>();
        auto* text = engine::GameObject::CreateUI("ResultText", resultGo->transform())->AddComponent<engine::Text>();
        text->raycastTarget = false;
        result->ResultText = text;
        result->Audio = resultGo->AddComponent<engine::AudioSource>();
        result->Audio->setPlayOnAwake(false);
        result->CompletionClip = engine::AudioClip::Create("done", 1.f);
        // The result object sits at the canvas centre, so the two end buttons are at screen points
        // (860, 240) and (1060, 240). Tests click these points, so moving a button here means
        // changing them as well.
        exitButton = Element<AnswerButton>("Exit", resultGo->transform(), {-100, -300});
        replayButton = Element<AnswerButton>("Replay", resultGo->transform(), {100, -300});
        result->FirstButton = exitButton;
        result->SecondButton = replayButton;
        for (int i = 0; i < 2; ++i) {
            auto* star = engine::GameObject::CreateUI("Star" + std::to_string(i), resultGo->transform());
            result->Stars.emplace_back(star);
        }

        auto* screenGo = engine::GameObject::Create("Screen");
        // Inactive until configure has run, so the screen wakes with its final settings and lists.
        screenGo->SetActive(false);
        auto* built = screenGo->AddComponent<Screen>();
        anyScreen = built;
        built->EffectPrefab = effect;
        for (size_t i = 0; i < itemNames.size(); ++i) {
            // Parented to the active canvas and not to the screen object, so an item wakes here,
            // before its drag plane and voice are set and before configure runs.
            auto* item = Element<WorldDragItem>(itemNames[i], canvasGo->transform(), ItemOffset(i));
            item->DragPlane = static_cast<engine::RectTransform*>(canvasGo->transform());
            item->VoiceClip = engine::AudioClip::Create(itemNames[i] + "-voice", 0.8f);
            items.push_back(item);
            built->Targets.emplace_back(item);
            // The slot has the same offset as its item, so slot i marks where item i started even
            // after a shuffle has moved the item.
            if (withSlots) built->TargetSlots.emplace_back(Slot("ItemSlot" + std::to_string(i), ItemOffset(i)));
        }
        for (size_t i = 0; i < pieceNames.size(); ++i) {
            auto* piece = Element<MatchPiece>(pieceNames[i], canvasGo->transform(), PieceOffset(i));
            auto* done = engine::GameObject::CreateUI(pieceNames[i] + "Done", piece->transform());
            // Hidden at first, so a test can tell a solved piece by this object becoming active.
            done->SetActive(false);
            piece->DoneObject = done;
            piece->VoiceClip = engine::AudioClip::Create(pieceNames[i] + "-voice", 0.6f);
            if (withHighlights) {
                auto* highlight = engine::GameObject::CreateUI(pieceNames[i] + "Highlight", piece->transform());
                auto* glow = highlight->AddComponent<engine::ParticleSystem>();
                // The glow loops once started but does not start by itself.
                glow->main.playOnAwake = false;
                glow->main.loop = true;
                piece->Highlight = highlight;
            }
            pieces.push_back(piece);
            built->Pieces.emplace_back(piece);
            if (withSlots) built->PieceSlots.emplace_back(Slot("PieceSlot" + std::to_string(i), PieceOffset(i)));
        }
        // Runs once targets, pieces and slots are filled, so it can read or change them. The
        // hints, marks, result and screen have not woken yet, and fx is still null.
        configure(*built);

        // Woken in scene order: the singletons before the screen.
        fx = fxGo->AddComponent<FeedbackFxManager>();
        hintGo->SetActive(true);
        row->SetActive(true);
        resultGo->SetActive(true);
        screenGo->SetActive(true);
        return built;
    }
    void Build(const std::vector<std::string>& itemNames, const std::vector<std::string>& pieceNames) {
        Build(itemNames, pieceNames, [](MatchScreen&) {});
    }

    // Needs the canvas, so it can be called only once BuildScreen has made it. A slot has no Image
    // and so never blocks the pointer.
    engine::Transform* Slot(const std::string& name, engine::Vector2 offset) const {
        auto* slot = engine::GameObject::CreateUI(name, canvas->transform());
        static_cast<engine::RectTransform*>(slot->transform())->setAnchoredPosition(offset);
        return slot->transform();
    }
    // Where an element is on the screen now (an overlay canvas: world position is the screen point).
    static engine::Vector2 ScreenOf(const engine::Component* element) {
        engine::Vector3 p = element->transform()->position();
        return {p.x, p.y};
    }
    // Drags an item from wherever it is to a piece, or to empty space.
    static void DragItemTo(const WorldDragItem* item, const MatchPiece* piece) {
        // Starts from the item's present position, so it also works after a shuffle or an earlier
        // drop. A null piece means a drop on empty space.
        engine::PointerDriver::Drag(ScreenOf(item), piece ? ScreenOf(piece) : Empty(), 5);
    }

    // Rows go down by 150: y is 200, 50 and -100 for the first three. Pieces use the same rows on
    // the other side, so before any shuffle item i faces piece i.
    static engine::Vector2 ItemOffset(size_t i) { return {-400.f, 200.f - 150.f * static_cast<float>(i)}; }
    static engine::Vector2 PieceOffset(size_t i) { return {400.f, 200.f - 150.f * static_cast<float>(i)}; }
    // The place the item was built at, not where it is now: item 1 gives (560, 590). Use ScreenOf
    // for an item that may have moved.
    static engine::Vector2 ItemScreen(size_t i) { return Centre + ItemOffset(i); }
    static engine::Vector2 PieceScreen(size_t i) { return Centre + PieceOffset(i); }
    // Screen point (960, 290), between the two columns and in the gap between the end buttons,
    // which span x 800 to 920 and 1000 to 1120. A drop here hits no piece unless one has been
    // moved.
    static engine::Vector2 Empty() { return Centre + engine::Vector2(0, -250); }

    // Drags item i to a screen point with the virtual pointer.
    static void DragTo(size_t item, engine::Vector2 to) { engine::PointerDriver::Drag(ItemScreen(item), to, 5); }
};

} // namespace lh::test
