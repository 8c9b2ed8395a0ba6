// The connect-the-dots screens.
#include "exercises/ConnectDotsScreen.h"

#include "exercises/ExerciseNames.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/IdleHintController.h"
#include "exercises/SoundManager.h"
#include "platform/log/Debug.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/GraphicTweens.h"

namespace lh {

namespace {
// Takes the learner through the child pictures in order. Setup shows the front picture and gives
// its dots to chain_, the DraggableItem events start, close or cancel lines, and the last
// connection starts ConnectedRoutine. FinishPicture then drops the picture, and either Setup runs
// again or completion is raised. ConnectAndPaintScreen puts painting in between: its
// ConnectedRoutine leads to PaintIntroRoutine, and only PaintedRoutine, started by a tap on the
// picture, finishes the picture.
constexpr std::string_view NoPictureLog = "ConnectDotsScreen: no picture left to set up.";
}

void ConnectDotsScreen::Awake() {
    Pictures.clear();
    // Passing true includes inactive children, so pictures hidden in the scene are found as well.
    for (DotPicture* picture : GetComponentsInChildren<DotPicture>(true)) Pictures.emplace_back(picture);
    // Awake runs before OnEnable, so the chain has its prefabs and parent before Setup calls
    // Begin.
    chain_.MarkerPrefab = MarkerPrefab;
    chain_.LineTemplate = LinePrefab;
    chain_.LineParent = LineParent ? LineParent->transform() : nullptr;
    ApplyMarkerFitter();
}

void ConnectDotsScreen::Start() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(0.4f, 2.f);
    ApplyMarkerFitter();
}

// Registers the marker's setup step at most once per screen: Awake and Start both call this, and
// fitterRegistered_ turns the later call into a no-op. A missing manager counts as a screen that
// is not wide.
void ConnectDotsScreen::ApplyMarkerFitter() {
    FeedbackFxManager* fx = FeedbackFxManager::Instance.get();
    if ((fx && fx->IsWideScreen) || !MarkerPrefab || fitterRegistered_) return;
    fitterRegistered_ = true;
    // The callback captures nothing, so the shared prefab keeps no pointer to this screen.
    MarkerPrefab->AddSetup([](engine::GameObject& root) {
        // Other screens may have registered the same fitter on this prefab.
        if (root.GetComponent<engine::AspectRatioFitter>()) return;
        auto* fitter = root.AddComponent<engine::AspectRatioFitter>();
        fitter->aspectMode = engine::AspectRatioFitter::AspectMode::EnvelopeParent;
        fitter->aspectRatio = MarkerAspectRatio;
    });
}

void ConnectDotsScreen::OnEnable() {
    // Hides all the pictures first, so that only the one Setup activates is visible.
    for (auto& picture : Pictures)
        if (DotPicture* p = picture.get()) p->gameObject()->SetActive(false);
    Setup();
    DraggableItem::Pressed += engine::Action<DraggableItem*>(this, &ConnectDotsScreen::OnDotPressed);
    DraggableItem::DraggedOver += engine::Action<DraggableItem*>(this, &ConnectDotsScreen::OnDotDraggedOver);
    DraggableItem::Released += engine::Action<DraggableItem*>(this, &ConnectDotsScreen::OnDotReleased);
}

// The events belong to the DraggableItem class and not to one dot, so a disabled screen would go
// on reacting to drags if it stayed subscribed. Each handler must name the same object and method
// as in OnEnable to be found and removed.
void ConnectDotsScreen::OnDisable() {
    DraggableItem::Pressed -= engine::Action<DraggableItem*>(this, &ConnectDotsScreen::OnDotPressed);
    DraggableItem::DraggedOver -= engine::Action<DraggableItem*>(this, &ConnectDotsScreen::OnDotDraggedOver);
    DraggableItem::Released -= engine::Action<DraggableItem*>(this, &ConnectDotsScreen::OnDotReleased);
}

void ConnectDotsScreen::Setup() {
    // The front entry is the next picture because FinishPicture has removed the completed one.
    // With no picture there, the fields keep their values.
    DotPicture* picture = Pictures.empty() ? nullptr : Pictures.front().get();
    if (!picture) {
        engine::Debug::LogWarning(NoPictureLog);
        return;
    }
    CurrentPicture = picture;
    picture->gameObject()->SetActive(true);
    Dots = picture->Dots;
    for (size_t i = 0; i < Dots.size(); ++i) {
        DraggableItem* dot = Dots[i].get();
        if (!dot) continue;
        // Numbers follow the list position from 1: index 2 becomes number 3 and shows "3" or
        // LetterFor(2). A null entry is skipped but still uses up its number.
        dot->Number = static_cast<int32_t>(i) + 1;
        if (engine::Text* label = dot->Label.get())
            label->setText(UseLetters ? LetterFor(static_cast<int>(i)) : std::to_string(i + 1));
    }
    chain_.Begin(Dots);
}

void ConnectDotsScreen::Update() {
    // Without a line being dragged there is nothing to follow, and the component search below is
    // skipped each frame.
    if (!chain_.CurrentLine) return;
    chain_.Follow(GetComponentInChildren<engine::RectTransform>(), EventCamera.get());
}

engine::Vector2 ConnectDotsScreen::PointerLocalPosition() const {
    return UiLines::PointerLocalPosition(GetComponentInChildren<engine::RectTransform>(), EventCamera.get());
}

void ConnectDotsScreen::SetDotsAnimated(bool value) {
    for (auto& dot : Dots)
        if (DraggableItem* d = dot.get()) d->Animated = value;
}

void ConnectDotsScreen::OnDotPressed(DraggableItem* dot) {
    if (!dot || !chain_.CanStartOn(*dot)) return;
    // The start marker stops when the line is begun at the first dot; starting again from a later
    // dot leaves it alone.
    if (dot->Number == 1)
        if (engine::ParticleSystem* marker = chain_.StartMarker.get()) marker->Stop();
    chain_.StartLine(*dot);
    SetDotsAnimated(true);
}

void ConnectDotsScreen::OnDotDraggedOver(DraggableItem* dot) {
    // Only a line being dragged connects: a drag that began on any other dot has none.
    if (dot && chain_.CanCloseOn(*dot)) ConnectTo(*dot);
}

void ConnectDotsScreen::ConnectTo(DraggableItem& dot) {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayLoopSource();
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(EffectPrefab, dot.transform()->position());
    // True means dots remain, so the next line starts at the dot just reached and one drag can run
    // through the whole picture. With dots 1, 2 and 3, reaching 2 starts a line there, and
    // reaching 3 starts the routine.
    if (chain_.CloseOn(dot, Dots)) chain_.StartLine(dot);
    else StartCoroutine(ConnectedRoutine(1.f));
}

// The dot is ignored, since a release ends the drag in the same way wherever it happens. Clearing
// Animated undoes what OnDotPressed set.
void ConnectDotsScreen::OnDotReleased(DraggableItem*) {
    chain_.CancelLine();
    SetDotsAnimated(false);
}

// Skips null graphics, so callers can pass optional images unchecked. The fades only start here
// and run side by side; a caller that depends on their end has to wait for itself.
void ConnectDotsScreen::FadeAll(std::initializer_list<engine::Graphic*> graphics, float alpha, float duration) {
    for (engine::Graphic* graphic : graphics)
        if (graphic) engine::DOFade(graphic, alpha, duration);
}

void ConnectDotsScreen::FadeOutDots(float duration) {
    DotPicture* picture = CurrentPicture.get();
    if (!picture) return;
    FadeAll({picture->OutlineImage.get()}, 0.f, duration);
    for (auto& dot : Dots)
        if (DraggableItem* d = dot.get()) FadeAll({d->Picture.get(), d->Label.get()}, 0.f, duration);
}

// Removes the picture by identity, not by position. It has to run before the test for an empty
// list and before Setup, which would otherwise bring up the same picture again.
void ConnectDotsScreen::FinishPicture() {
    DotPicture* picture = CurrentPicture.get();
    std::erase_if(Pictures, [picture](const engine::Ref<DotPicture>& p) { return p.get() == picture; });
    chain_.Lines.clear();
}

engine::Coroutine ConnectDotsScreen::ConnectedRoutine(float duration) {
    // A local reference, so every step after a wait still means this picture.
    engine::Ref<DotPicture> picture = CurrentPicture;
    if (!picture) co_return;
    SoundManager* sound = SoundManager::Instance.get();
    if (sound) sound->PlayCue();
    if (engine::ParticleSystem* celebration = Celebration.get()) celebration->Play();
    for (auto& line : chain_.Lines)
        if (engine::UILineRenderer* l = line.get()) l->gameObject()->SetActive(false);
    FadeOutDots(duration);
    FadeAll({picture->FilledImage.get()}, 1.f, duration);
    // Half of the 1 second fade: the colour image starts to appear while the filled image is still
    // fading in.
    co_await engine::WaitForSeconds{0.5f};
    FadeAll({picture->ColorImage.get()}, 1.f, duration);
    co_await engine::WaitForSeconds{0.5f};
    if (engine::Animator* animator = picture->Animator.get()) animator->Play(ExerciseNames::ItemIntroState);
    co_await engine::WaitForSeconds{0.5f};
    // Looked up again because the manager may have gone during the waits.
    if ((sound = SoundManager::Instance.get())) sound->PlayVoice(picture->NameClip);
    co_await engine::WaitForSeconds{1.5f};
    if (engine::ParticleSystem* celebration = Celebration.get()) celebration->Stop();
    if (FeedbackEffects* effects = Effects.get()) effects->PlayAfter(3.f);
    co_await engine::WaitForSeconds{3.f};
    FinishPicture();
    if (Pictures.empty()) {
        if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->RaiseExerciseCompleted();
        co_return;
    }
    if (DotPicture* done = picture.get())
        FadeAll({done->FilledImage.get(), done->Caption.get(), done->ColorImage.get()}, 0.f, duration);
    // Longer than the 1 second fade, so the old picture is gone before Setup shows the next.
    co_await engine::WaitForSeconds{2.f};
    Setup();
}

// ---- ConnectAndPaintScreen ---------------------------------------------------------------------

void ConnectAndPaintScreen::OnEnable() {
    // The base call sets up the first picture and subscribes to the dot events before the swatches
    // are wired.
    ConnectDotsScreen::OnEnable();
    for (auto& swatch : Swatches) {
        AnswerButton* s = swatch.get();
        engine::Button* button = s ? s->Button.get() : nullptr;
        if (!button) continue;
        engine::Ref<AnswerButton> bound(s);
        button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { SelectSwatch(bound.get()); }));
    }
    // Hints stay off while dots are being connected; PaintIntroRoutine restarts them for the
    // painting.
    if (IdleHintController* hints = IdleHintController::Instance.get()) hints->Suspend();
}

void ConnectAndPaintScreen::Setup() {
    // Flipped before the base Setup writes the labels, so letters and numbers alternate from
    // picture to picture.
    UseLetters = !UseLetters;
    ConnectDotsScreen::Setup();
    DotPicture* picture = CurrentPicture.get();
    if (!picture) return;
    PictureAnimator = picture->GetComponentInChildren<engine::Animator>(true);
    engine::Image* paint = picture->PaintImage.get();
    // The button sits on the same object as the paint image. It stays null without one, and each
    // later use checks for that.
    PaintButton = paint ? paint->GetComponent<engine::Button>() : nullptr;
    if (engine::Button* button = PaintButton.get()) {
        engine::Ref<engine::Button> bound(button);
        button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { PaintPicture(bound.get()); }));
        // Locked until PaintIntroRoutine ends, so the picture cannot be painted while its dots are
        // still being connected.
        button->setInteractable(false);
    }
}

engine::Coroutine ConnectAndPaintScreen::ConnectedRoutine(float duration) {
    engine::Ref<DotPicture> picture = CurrentPicture;
    if (!picture) co_return;
    // Outlasts the waits below, 0.5 + 0.5 + 0.5 + 1.5 + 1 = 4 seconds, and ends half a second into
    // PaintIntroRoutine, where the paint button is still locked.
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->BlockInputFor(4.5f);
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayOneShot(ConnectedClip);
    if (engine::ParticleSystem* celebration = Celebration.get()) celebration->Play();
    for (auto& line : Lines())
        if (engine::UILineRenderer* l = line.get()) l->gameObject()->SetActive(false);
    FadeOutDots(duration);
    FadeAll({picture->FilledImage.get(), picture->PaintImage.get()}, 1.f, duration);
    co_await engine::WaitForSeconds{0.5f};
    FadeAll({picture->ColorImage.get()}, 1.f, duration);
    co_await engine::WaitForSeconds{0.5f};
    if (engine::Animator* animator = picture->Animator.get()) animator->Play(ExerciseNames::ItemIntroState);
    co_await engine::WaitForSeconds{0.5f};
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayVoice(picture->NameClip);
    co_await engine::WaitForSeconds{1.5f};
    if (engine::ParticleSystem* celebration = Celebration.get()) celebration->Stop();
    if (engine::Animator* animator = picture->Animator.get()) animator->Play(ExerciseNames::AfterAnswerState);
    co_await engine::WaitForSeconds{1.f};
    // FinishPicture is not called here: the picture stays in the list, and stays current, until it
    // has been painted.
    StartCoroutine(PaintIntroRoutine());
}

engine::Coroutine ConnectAndPaintScreen::PaintIntroRoutine() {
    if (engine::Animator* character = Character.get()) character->Play(PaintIntroState);
    if (engine::Animator* animator = PictureAnimator.get()) animator->Play(PaintSwatchesState);
    co_await engine::WaitForSeconds{1.5f};
    for (size_t i = 0; i < Swatches.size(); ++i) {
        if (AnswerButton* swatch = Swatches[i].get()) swatch->PlayState(ExerciseNames::ItemIntroState);
        co_await engine::WaitForSeconds{0.1f};
    }
    if (IdleHintController* hints = IdleHintController::Instance.get()) hints->RestartAfter(10.f, true);
    // Comes last, so the controls unlock after all swatches have had their turn: with 5 swatches,
    // 1.5 + 5 * 0.1 = 2 seconds in.
    SetPaintControlsInteractable(true);
}

void ConnectAndPaintScreen::SetPaintControlsInteractable(bool value) {
    for (auto& swatch : Swatches)
        if (AnswerButton* s = swatch.get()) s->SetInteractable(value);
    if (engine::Button* button = PaintButton.get()) button->setInteractable(value);
}

void ConnectAndPaintScreen::PaintPicture(engine::Button* button) {
    AnswerButton* swatch = SelectedSwatch();
    // A tap with no swatch selected does nothing and leaves the button usable.
    if (!swatch || !button) return;
    if (engine::Image* image = button->GetComponent<engine::Image>())
        if (engine::Image* colour = swatch->Picture.get()) image->color = colour->color;
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(PaintEffectPrefab, button->transform()->position());
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayCorrect();
    // PaintedRoutine begins by locking the swatches and the paint button, which keeps further taps
    // from painting during the feedback.
    StartCoroutine(PaintedRoutine(1.f));
    if (IdleHintController* hints = IdleHintController::Instance.get()) hints->Suspend();
}

engine::Coroutine ConnectAndPaintScreen::PaintedRoutine(float duration) {
    engine::Ref<DotPicture> picture = CurrentPicture;
    SetPaintControlsInteractable(false);
    // Without effects both waits are skipped, and the picture is finished 5 seconds sooner.
    if (FeedbackEffects* effects = Effects.get()) {
        co_await engine::WaitForSeconds{2.f};
        // Fetched again, since the object may have gone during the wait.
        if ((effects = Effects.get())) effects->PlayAfter(3.f);
        co_await engine::WaitForSeconds{3.f};
    }
    FinishPicture();
    // After the last picture the swatches and the picture get no closing animation, only a short
    // pause before completion.
    if (Pictures.empty()) {
        co_await engine::WaitForSeconds{1.5f};
        if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) fx->RaiseExerciseCompleted();
        co_return;
    }
    if (engine::Animator* character = Character.get()) character->Play(CharacterPaintedState);
    if (engine::Animator* animator = PictureAnimator.get()) animator->Play(PictureDoneState);
    co_await engine::WaitForSeconds{1.5f};
    for (size_t i = 0; i < Swatches.size(); ++i) {
        if (AnswerButton* swatch = Swatches[i].get()) {
            // Takes the highlight off the used swatch, so none is still marked when the swatches
            // return for the next picture.
            if (SwatchSelection::IsHighlighted(*swatch)) SwatchSelection::SetHighlight(*swatch, false);
            swatch->PlayState(ExerciseNames::AfterAnswerState);
        }
        co_await engine::WaitForSeconds{0.1f};
    }
    if (DotPicture* done = picture.get())
        FadeAll({done->FilledImage.get(), done->PaintImage.get(), done->ColorImage.get()}, 0.f, duration);
    co_await engine::WaitForSeconds{2.f};
    // Runs 1 second after the fade has ended, and makes the next picture current.
    Setup();
}

} // namespace lh
