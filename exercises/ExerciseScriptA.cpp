// The floating items screens.
#include "exercises/ExerciseScriptA.h"

#include "exercises/AnswerShuffler.h"
#include "exercises/CollectionExtensions.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/ProgressIndicator.h"
#include "exercises/SceneUIHelper.h"
#include "exercises/SoundManager.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Time.h"
#include "platform/ui/GraphicTweens.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace lh {

namespace {
// Runs rounds of rising items, one round per target card. Setup fills Pending and starts the
// intro, which sets the state to running; Update then moves items from Pending to Active, lifts
// them, and ends the round once both lists are empty. EndRoutine either completes the exercise or
// drops the card and calls Setup again. Taps judge an item through the virtual IsMatch, and a
// right one stays in Active until it has faded or left the top. The word and picture screens
// replace the setup, the judging or the spawning and keep this loop.
constexpr float FadeInSeconds = 0.1f;

// A null graphic is skipped, so callers can pass an item's optional parts unchecked.
void Fade(engine::Graphic* graphic, float alpha, float seconds) {
    if (graphic) engine::DOFade(graphic, alpha, seconds);
}
// The label's own image where the items show pictures.
engine::Image* LabelImage(const FloatItem& item) { return dynamic_cast<engine::Image*>(item.Label.get()); }
engine::Transform* LabelTransform(const FloatItem& item) {
    engine::Graphic* label = item.Label.get();
    return label ? label->transform() : item.transform();
}
// Dead references go out along with the item, so the result is also true when only those were
// removed.
bool Erase(std::vector<engine::Ref<FloatItem>>& list, const FloatItem* item) {
    const auto before = list.size();
    std::erase_if(list, [item](const engine::Ref<FloatItem>& i) { return !i || i.get() == item; });
    return list.size() != before;
}
} // namespace

void ExerciseScriptA::Awake() {
    CurrentTarget = Targets.empty() ? engine::Ref<AnswerButton>() : Targets.front();
    for (auto& target : Targets)
        if (AnswerButton* t = target.get()) {
            // The button's object is hidden when the card has one, otherwise the card's own
            // object.
            engine::Button* button = t->Button.get();
            (button ? button->gameObject() : t->gameObject())->SetActive(false);
        }
    for (auto& entry : Items) {
        FloatItem* item = entry.get();
        if (!item || !item->Button) continue;
        // The listener holds a Ref and resolves it at the tap; OnItemTapped returns on null. The
        // call is virtual, so a derived screen's judge runs.
        engine::Ref<FloatItem> bound(item);
        item->Button->onClick.AddListener(engine::Action<>::Bound(this, [this, bound] { OnItemTapped(bound.get()); }));
    }
    if (SceneUIHelper* helper = SceneUIHelper::Instance.get()) helper->BringToFront();
}

// Replaces the base Start without calling it, so the music, hint and BeforeOpening steps there do
// not run; the level comes from this class's MusicLevel, and Setup starts the intro.
void ExerciseScriptA::Start() {
    if (SoundManager* sound = SoundManager::Instance.get()) sound->FadeMusic(MusicLevel, 2.f);
    BlockInput(3.f);
    Setup();
}

void ExerciseScriptA::Update() {
    if (State == StateRunning) {
        SpawnStep(MinInterval, MaxInterval);
        MoveItems();
        // Items still fading out count as active, so a round does not end in the middle of a right
        // answer's fade.
        if (Active.empty() && Pending.empty()) State = StateTargetFinished;
    } else if (State == StateTargetFinished) {
        StartCoroutine(EndRoutine());
        // Leaving the finished state at once keeps the next frame from starting a second
        // EndRoutine. The state becomes running again only at the end of the next intro.
        State = StateIdle;
    }
}

void ExerciseScriptA::FadeIn(FloatItem& item) {
    item.SetInteractable(true);
    Fade(item.Picture.get(), 1.f, FadeInSeconds);
    Fade(item.Label.get(), 1.f, FadeInSeconds);
}

void ExerciseScriptA::MarkProgress() {
    if (ProgressIndicator* indicator = ProgressIndicator::Instance.get()) indicator->Advance();
}

// Prepares one round: run at start and again by EndRoutine after the finished card has left
// Targets, so the front of the list is the next card.
void ExerciseScriptA::Setup() {
    CurrentTarget = Targets.empty() ? engine::Ref<AnswerButton>() : Targets.front();
    ForgetAnswers();
    for (auto& entry : Items) {
        FloatItem* item = entry.get();
        if (!item) continue;
        const std::string& name = item->gameObject()->name();
        const std::string letter = name.empty() ? std::string() : name.substr(0, 1);
        if (auto* text = dynamic_cast<engine::Text*>(item->Label.get())) {
            text->setText(letter);
            // IsMatch compares the name of the label's object, not its text, so both take the
            // letter: an item named "Moon" shows and is judged as "M".
            text->gameObject()->setName(letter);
        }
        FadeIn(*item);
    }
    // Pending is a copy that spawning empties; Items stays whole for the next round.
    Pending = Items;
    StartCoroutine(IntroRoutine());
}

engine::Coroutine ExerciseScriptA::IntroRoutine() {
    co_await engine::WaitForSeconds{0.5f};
    if (AnswerButton* target = CurrentTarget.get()) target->PlayState(ExerciseNames::ItemIntroState);
    co_await engine::WaitForSeconds{0.5f};
    if (SoundManager* sound = SoundManager::Instance.get())
        if (AnswerButton* target = CurrentTarget.get()) sound->PlayVoice(target->VoiceClip);
    // With a zero interval the first item spawns in the first running frame, whatever the timer
    // still holds.
    Interval = 0.f;
    State = StateRunning;
}

// The reference is copied out before the erase, which would otherwise destroy it. A dead item
// leaves Pending without entering Active, and a null point lets the item rise from where it
// stands.
void ExerciseScriptA::Spawn(size_t pendingIndex, engine::Transform* point) {
    engine::Ref<FloatItem> item = Pending[pendingIndex];
    Pending.erase(Pending.begin() + static_cast<std::ptrdiff_t>(pendingIndex));
    if (FloatItem* i = item.get()) {
        if (point) i->transform()->setPosition(point->position());
        Active.push_back(item);
    }
}

void ExerciseScriptA::SpawnStep(float min, float max) {
    if (Pending.empty()) return;
    Timer += engine::Time::deltaTime();
    if (Timer < Interval) return;
    const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(Pending.size())));
    // Clearing Pending lets the round end by itself; otherwise it would stay running and log this
    // error every frame.
    if (SpawnPoints.empty()) {
        engine::Debug::LogError("ExerciseScriptA: no spawn points; the items cannot rise");
        Pending.clear();
        return;
    }
    const auto point = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(SpawnPoints.size())));
    Spawn(index, SpawnPoints[point].get());
    Interval = engine::Random::Range(min, max);
    // The timer restarts from zero, so time past the interval is not carried over: a wait of 1.4
    // seconds reached at 1.41 drops the 0.01.
    Timer = 0.f;
}

// Lifts by speed times frame time: at 200 and a frame of 0.02 seconds, 4 units. The walk goes
// backwards, so erasing entry i does not shift the entries still to be visited.
void ExerciseScriptA::MoveItems() {
    const float step = Speed * engine::Time::deltaTime();
    for (size_t i = Active.size(); i-- > 0;) {
        FloatItem* item = Active[i].get();
        if (!item) {
            // A dead entry left here would keep Active from ever emptying, and the round from
            // ending.
            Active.erase(Active.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        engine::Transform* t = item->transform();
        t->setPosition(t->position() + engine::Vector3::up() * step);
        // The lift is in world space, but the limit is compared with the local height, the same
        // space RemoveItem parks in.
        if (t->localPosition().y < TopY()) continue;
        RemoveItem(item);
        // A right answer still fading out is parked without a mark: it never counts as a miss.
        if (IsMatch(item) && !WasAnsweredRight(item)) MarkProgress();
    }
}

// Can run twice for one item, once at the top and once when its fade ends; the second call only
// parks it again. Just the height changes, as Spawn sets the whole position later.
void ExerciseScriptA::RemoveItem(FloatItem* item) {
    if (!item) return;
    Erase(Active, item);
    engine::Transform* t = item->transform();
    engine::Vector3 local = t->localPosition();
    local.y = ParkedY;
    t->setLocalPosition(local);
}

bool ExerciseScriptA::WasAnsweredRight(const FloatItem* item) const {
    return std::any_of(answeredRight_.begin(), answeredRight_.end(),
                       [item](const engine::Ref<FloatItem>& i) { return i.get() == item; });
}

bool ExerciseScriptA::IsMatch(FloatItem* item) const {
    AnswerButton* target = CurrentTarget.get();
    engine::Graphic* label = item ? item->Label.get() : nullptr;
    if (!target || !label) return false;
    // The target goes in as the piece, so its name must contain the label's name: a target "Moon"
    // fits a label "M", but not "m".
    return NameMatches(*target->gameObject(), *label->gameObject());
}

void ExerciseScriptA::FadeOut(FloatItem* item, bool withExtra) {
    Fade(item->Picture.get(), 0.f, FadeSeconds);
    engine::Ref<FloatItem> bound(item);
    // The label's fade decides when the item leaves Active. Until then it keeps rising, up to 400
    // units in 2 seconds at the default speed. Without a label it is parked at once.
    if (engine::Graphic* label = item->Label.get())
        engine::DOFade(label, 0.f, FadeSeconds).OnComplete(engine::Action<>::Bound(this, [this, bound] {
            RemoveItem(bound.get());
        }));
    else RemoveItem(item);
    if (withExtra) Fade(item->Extra.get(), 0.f, FadeSeconds);
}

void ExerciseScriptA::OnItemTapped(FloatItem* item) {
    if (!item) return;
    SoundManager* sound = SoundManager::Instance.get();
    if (!IsMatch(item)) {
        // The item stays in Active and keeps rising. As it does not match, leaving the top later
        // adds no second mark.
        MarkProgress();
        item->MarkWrong();
        if (sound) sound->PlayWrong();
        return;
    }
    if (sound) sound->PlayCorrect();
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(EffectPrefab, LabelTransform(*item)->position());
    item->MarkCorrect();
    // Recorded before the fade, so MoveItems can tell this item from a missed one if it reaches
    // the top first.
    MarkAnsweredRight(item);
    FadeOut(item, true);
}

engine::Coroutine ExerciseScriptA::EndRoutine() {
    // The block outlasts the 4.5 seconds waited here and the 1 second of the next intro.
    BlockInput(7.5f);
    co_await engine::WaitForSeconds{0.5f};
    if (FeedbackEffects* feedback = Feedback.get()) feedback->PlayAfter(4.f);
    co_await engine::WaitForSeconds{4.f};
    AnswerButton* target = CurrentTarget.get();
    // The last card stays in Targets, so IsDone is still false here; completion is raised directly
    // instead of through CheckCompletion.
    if (Targets.size() <= 1) {
        if (target) target->SetInteractable(false);
        RaiseCompleted();
        co_return;
    }
    if (target) target->PlayState(ExerciseNames::AfterAnswerState);
    // The finished card has to go before Setup, which takes the front of the list as the next one.
    std::erase_if(Targets, [target](const engine::Ref<AnswerButton>& t) { return !t || t.get() == target; });
    Setup();
}

// --- words ---

bool ExerciseScriptAWords::IsMatch(FloatItem* item) const {
    // Membership in CorrectItems decides here, not names, so a distractor's word has no effect on
    // the judgement.
    return std::any_of(CorrectItems.begin(), CorrectItems.end(),
                       [item](const engine::Ref<FloatItem>& i) { return i.get() == item; });
}

void ExerciseScriptAWords::Setup() {
    Pending = Items;
    CurrentTarget = Targets.empty() ? engine::Ref<AnswerButton>() : Targets.front();
    ForgetAnswers();
    if (WordIndex >= 0 && static_cast<size_t>(WordIndex) < WordEntries.size())
        CurrentEntry = WordEntries[static_cast<size_t>(WordIndex)];
    else engine::Debug::LogError("ExerciseScriptAWords: no word entry for target " + std::to_string(WordIndex));
    for (auto& entry : Items)
        if (FloatItem* item = entry.get()) FadeIn(*item);
    AssignWords();
    StartCoroutine(IntroRoutine());
    // Advanced last, because the entry chosen above and the pool in AssignWords both rely on the
    // current index.
    ++WordIndex;
}

void ExerciseScriptAWords::AssignWords() {
    std::vector<const WordEntry*> pool;
    // Leaves the current target's entry out: with three entries and WordIndex 1, the pool holds
    // entries 0 and 2.
    for (size_t i = 0; i < WordEntries.size(); ++i)
        if (static_cast<int32_t>(i) != WordIndex) pool.push_back(&WordEntries[i]);
    auto name = [](FloatItem& item, const std::string& word) {
        item.gameObject()->setName(word);
        if (auto* text = dynamic_cast<engine::Text*>(item.Label.get())) text->setText(word);
    };
    if (pool.empty()) engine::Debug::LogError("ExerciseScriptAWords: no other word entries for the distractors");
    else
        for (auto& entry : Items) {
            FloatItem* item = entry.get();
            if (!item) continue;
            // Drawn with repetition, so two items may show the same word.
            const WordEntry* e = pool[static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(pool.size())))];
            name(*item, e->Word);
            item->VoiceClip = e->Clip;
        }
    AnswerButton* target = CurrentTarget.get();
    if (!target) return;
    // Runs after the distractors, because the loop above has given these items a random word too.
    for (auto& entry : CorrectItems)
        if (FloatItem* item = entry.get()) name(*item, target->gameObject()->name());
}

// Differs from the base judge: a wrong tap plays no sound here, the effect sits on the item rather
// than its label, and Extra is not faded.
void ExerciseScriptAWords::OnItemTapped(FloatItem* item) {
    if (!item) return;
    if (!IsMatch(item)) {
        MarkProgress();
        item->MarkWrong();
        return;
    }
    if (SoundManager* sound = SoundManager::Instance.get()) sound->PlayCorrect();
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get())
        fx->PlayFxAt(EffectPrefab, item->transform()->position());
    item->MarkCorrect();
    MarkAnsweredRight(item);
    FadeOut(item, false);
}

// --- pictures ---

void ExerciseScriptC::Setup() {
    Pending = Items;
    FreeSpawnPoints = SpawnPoints;
    CurrentTarget = Targets.empty() ? engine::Ref<AnswerButton>() : Targets.front();
    ForgetAnswers();
    Chosen.clear();
    // Chosen begins with the target's own entries, so without this shuffle the right picture would
    // always fall to the first items.
    CollectionExtensions::Shuffle(Items);
    SetupItems();
    StartCoroutine(IntroRoutine());
}

void ExerciseScriptC::SetupItems() {
    std::vector<PictureEntry> pool = PictureEntries;
    const std::string targetName = CurrentTarget ? CurrentTarget->gameObject()->name() : std::string();
    // Moves the entries named like the target from the pool to Chosen, which also keeps them from
    // being drawn as distractors. The index stands still after an erase, since the next entry has
    // slid into its place.
    for (size_t i = 0; i < pool.size();) {
        if (pool[i].Name == targetName) {
            Chosen.push_back(pool[i]);
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // Adds up to ChoiceCount - 1 distractors without repetition: with 3, two more entries join the
    // target's own, or fewer if the pool runs dry.
    for (int32_t n = 0; n < ChoiceCount - 1 && !pool.empty(); ++n) {
        const auto pick = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(pool.size())));
        Chosen.push_back(pool[pick]);
        pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    if (Chosen.size() < Items.size())
        engine::Debug::LogError("ExerciseScriptC: fewer picture entries than items; the rest keep their pictures");
    for (size_t i = 0; i < Items.size() && i < Chosen.size(); ++i) {
        FloatItem* item = Items[i].get();
        if (!item) continue;
        const PictureEntry& entry = Chosen[i];
        AnswerShuffler::SetSprite(item->Extra.get(), entry.PictureA);
        AnswerShuffler::SetSprite(LabelImage(*item), entry.PictureB);
        item->VoiceClip = entry.Clip;
        // IsMatch reads this name, so it has to change together with the pictures.
        if (engine::Graphic* label = item->Label.get()) label->gameObject()->setName(entry.Name);
        item->SetInteractable(true);
        Fade(item->Picture.get(), 1.f, FadeInSeconds);
        Fade(item->Extra.get(), 1.f, FadeInSeconds);
        Fade(LabelImage(*item), 1.f, FadeInSeconds);
    }
}

void ExerciseScriptC::SpawnStep(float min, float max) {
    if (Pending.empty()) return;
    Timer += engine::Time::deltaTime();
    if (Timer < Interval) return;
    const auto index = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(Pending.size())));
    if (FreeSpawnPoints.empty()) {
        engine::Debug::LogError("ExerciseScriptC: more items than spawn points; the rest stay below the screen");
        Pending.clear();
        return;
    }
    const auto point = static_cast<size_t>(engine::Random::Range(0, static_cast<int32_t>(FreeSpawnPoints.size())));
    engine::Transform* at = FreeSpawnPoints[point].get();
    // A used point is taken out, so no two items of a round start from the same entry of the list.
    FreeSpawnPoints.erase(FreeSpawnPoints.begin() + static_cast<std::ptrdiff_t>(point));
    Spawn(index, at);
    Interval = engine::Random::Range(min, max);
    Timer = 0.f;
}

void ExerciseScriptC::OnItemTapped(FloatItem* item) {
    if (!item) return;
    if (!IsMatch(item)) {
        // The base judge calls the same IsMatch, so it takes its wrong branch: mark, wrong state
        // and sound.
        ExerciseScriptA::OnItemTapped(item);
        return;
    }
    if (SoundManager* sound = SoundManager::Instance.get()) {
        sound->PlayCorrect();
        sound->PlayOneShot(item->VoiceClip);
    }
    if (FeedbackFxManager* fx = FeedbackFxManager::Instance.get()) {
        engine::Image* extra = item->Extra.get();
        fx->PlayFxAt(EffectPrefab, (extra ? extra->transform() : item->transform())->position());
    }
    BlockInput(10.f);
    item->MarkCorrect();
    MarkAnsweredRight(item);
    // One right answer ends the round: nothing more spawns, and the fades below empty Active,
    // which Update takes as the finish.
    Pending.clear();
    // A copy: the fades' ends take the items out of the active list.
    const std::vector<engine::Ref<FloatItem>> rising = Active;
    for (const auto& entry : rising)
        if (FloatItem* i = entry.get()) FadeOut(i, true);
}

} // namespace lh
