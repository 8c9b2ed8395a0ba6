// The connect-the-dots screens: the learner presses the dot the chain has reached and drags a line
// over the next one; when every dot of a picture is joined, the picture is revealed and spoken,
// then the next picture follows or the exercise ends. The paint screen adds a colour to choose and
// one tap to paint the revealed picture.
#pragma once

#include "exercises/AnswerButton.h"
#include "exercises/DotPicture.h"
#include "exercises/DraggableItem.h"
#include "exercises/FeedbackEffects.h"
#include "exercises/LineChain.h"
#include "exercises/SwatchSelection.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UILineRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class ConnectDotsScreen : public engine::MonoBehaviour {
public:
    // The marker prefab's fitter, unless the feedback layout is the wide one.
    static constexpr float MarkerAspectRatio = 1.775385f;

    // Pictures still to do, in order; filled on waking from the DotPicture components below.
    std::vector<engine::Ref<DotPicture>> Pictures;
    engine::Ref<engine::ParticleSystem> Celebration;
    std::shared_ptr<engine::Prefab> MarkerPrefab;
    std::shared_ptr<engine::Prefab> EffectPrefab;
    engine::Ref<FeedbackEffects> Effects;
    engine::Ref<engine::Camera> EventCamera;
    engine::Ref<engine::UILineRenderer> LinePrefab;
    engine::Ref<engine::GameObject> LineParent;
    bool UseLetters = false;
    engine::Ref<DotPicture> CurrentPicture;
    std::vector<engine::Ref<DraggableItem>> Dots;

    // The dot the current line starts from (or must start from), and the one to reach next.
    int32_t Reached() const { return chain_.From; }
    int32_t Next() const { return chain_.To; }
    engine::UILineRenderer* CurrentLine() const { return chain_.CurrentLine.get(); }
    const std::vector<engine::Ref<engine::UILineRenderer>>& Lines() const { return chain_.Lines; }
    engine::ParticleSystem* StartMarker() const { return chain_.StartMarker.get(); }
    engine::ParticleSystem* NextMarker() const { return chain_.NextMarker.get(); }

    void Awake() override;
    // The music fade, then the fitter step once more.
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Registers the fitter on the marker prefab, so every marker made from it carries one; a
    // repeated step adds no second one.
    void ApplyMarkerFitter();
    // Prepares the first picture of the list.
    virtual void Setup();
    virtual engine::Coroutine ConnectedRoutine(float duration);

    void OnDotPressed(DraggableItem* dot);
    void OnDotDraggedOver(DraggableItem* dot);
    void OnDotReleased(DraggableItem* dot);

    engine::Vector2 PointerLocalPosition() const;
    static std::string LetterFor(int i) { return std::string(1, static_cast<char>('a' + i)); }
    void CancelLine() { chain_.CancelLine(); }

protected:
    void ConnectTo(DraggableItem& dot);
    // Takes the finished picture out of the list and forgets its lines.
    void FinishPicture();
    void SetDotsAnimated(bool value);
    // Each graphic to alpha `alpha` over `duration`; missing ones are skipped.
    static void FadeAll(std::initializer_list<engine::Graphic*> graphics, float alpha, float duration);
    // The outline, every dot's picture and every dot's label, out over `duration`.
    void FadeOutDots(float duration);

private:
    LineChain chain_;
    bool fitterRegistered_ = false;
};

class ConnectAndPaintScreen : public ConnectDotsScreen {
public:
    static constexpr std::string_view PaintIntroState = "PaintIntro";
    static constexpr std::string_view CharacterPaintedState = "CharacterPainted";
    static constexpr std::string_view PaintSwatchesState = "PaintSwatches";
    static constexpr std::string_view PictureDoneState = "PictureDone";

    // A swatch's colour is the colour of its picture.
    std::vector<engine::Ref<AnswerButton>> Swatches;
    engine::Ref<engine::Animator> Character;
    std::shared_ptr<engine::AudioClip> ConnectedClip;
    std::shared_ptr<engine::Prefab> PaintEffectPrefab;
    engine::Ref<engine::Button> PaintButton;
    engine::Ref<engine::Animator> PictureAnimator;

    AnswerButton* SelectedSwatch() const { return swatches_.Selected(); }

    void OnEnable() override;
    void Setup() override;
    engine::Coroutine ConnectedRoutine(float duration) override;
    engine::Coroutine PaintIntroRoutine();
    void SelectSwatch(AnswerButton* swatch) { swatches_.Select(swatch); }
    // A tap while no swatch is chosen does nothing.
    void PaintPicture(engine::Button* button);
    engine::Coroutine PaintedRoutine(float duration);

private:
    void SetPaintControlsInteractable(bool value);
    SwatchSelection swatches_;
};

} // namespace lh
