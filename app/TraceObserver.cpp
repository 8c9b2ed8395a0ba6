/*
 * Turns what happens in the game into Trace milestones, by two routes. Callbacks registered in
 * Awake and by the Watch methods report events as they occur; LateUpdate polls the rest, comparing
 * the present state with the last one seen and tracing just the change. Watched objects can be
 * replaced as scenes come and go, so a reference is kept to each and checked against the current
 * instance. The accountData_ flag divides the run: sign-in panels are watched before it is set,
 * points after it.
 */
#include "app/TraceObserver.h"

#include <algorithm>

#include "app/SampleScenes.h"

#include "app/WorkshopScenes.h"

#include "app/Trace.h"
#include "core/AddressablesService.h"
#include "core/AppSettings.h"
#include "core/CoursePicker.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/LoginFlow.h"
#include "core/MessagePanel.h"
#include "core/NamePanel.h"
#include "core/ProfileSync.h"
#include "core/SceneTransitionHub.h"
#include "core/SessionEventLog.h"
#include "core/SignalRelayChain.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/SoundManager.h"
#include "hub/AdditiveSceneSlot.h"
#include "hub/PersistentOverlay.h"
#include "hub/UnlockedObjectToggle.h"
#include "hub/avatar/ProfilePhotoPanel.h"
#include "hub/indicator/WorldIndicator.h"
#include "lessons/ActivityScreen.h"
#include "lessons/InfoLinksPage.h"
#include "lessons/LessonController.h"
#include "lessons/LessonGraph.h"
#include "lessons/LessonNode.h"
#include "lessons/PointsCounter.h"
#include "lessons/PopupPanel.h"
#include "lessons/SceneId.h"
#include "lessons/SelectionListScreen.h"
#include "lessons/UserData.h"
#include "lessons/UserDataStore.h"
#include "minigames/paddle_ball/PaddleMatch.h"
#include "minigames/paddle_ball/PaddleScoreBoard.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/PathGameController.h"
#include "minigames/tracing/PathGameSession.h"
#include "minigames/tracing/PathGameVariantController.h"
#include "minigames/tracing/ProgressStore.h"
#include "minigames/tracing/StarTimer.h"
#include "minigames/tracing/TraceGroup.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/json/JsonUtility.h"
#include "platform/log/Debug.h"

namespace lh::app {

namespace {
std::string SceneIdsNameOrNumber(int index) {
    auto name = SceneIds::NameOf(index);
    return name ? std::string(*name) : std::to_string(index);
}

// A run of a stand-alone activity as its log line holds it: the name, each step's attempts, the time.
void TraceActivityLog(const engine::LogEntry& entry) {
    const std::string_view prefix = SessionEventLog::ActivityLogPrefix;
    // Other log lines are passed over, and so is a line whose remainder after the prefix does not
    // parse as a record. Three steps with 1, 2 and 1 attempts read "3 steps (attempts 1 2 1)".
    if (entry.type != engine::LogType::Log || !entry.message.starts_with(prefix)) return;
    auto record = engine::JsonUtility::FromJson<SessionRecord>(std::string_view(entry.message).substr(prefix.size()));
    if (!record) return;
    std::string detail = record->Name + ", " + std::to_string(record->Steps.size()) + " steps (attempts";
    for (const SessionStepRecord& step : record->Steps) detail += " " + std::to_string(step.Attempts);
    detail += "), " + std::to_string(record->DurationSeconds) + " s";
    Trace::Milestone("activity-logged", detail);
}

std::string StarsText(int stars) { return std::to_string(stars) + (stars == 1 ? " star" : " stars"); }

std::string TargetOf(const LessonTargetPtr& target) {
    if (!target) return "no target";
    // A target need not be an engine object; one that is goes by its asset name, any other by its
    // number.
    if (auto* asset = dynamic_cast<const engine::Object*>(target.get())) return asset->name();
    return "target " + std::to_string(target->Id());
}
} // namespace

// The first cast that fits decides, so a node type derived from one listed here would have to be
// tested before its base. A node without a name reads "step".
std::string TraceObserver::Describe(const LessonNode* node) {
    if (!node) return "none";
    std::string what = node->name().empty() ? std::string("step") : node->name();
    if (auto* n = dynamic_cast<const TargetNode*>(node)) return what + " (use " + TargetOf(n->Target) + ")";
    if (auto* n = dynamic_cast<const InfoPanelNode*>(node)) return what + " (info, " + TargetOf(n->Target) + ")";
    if (auto* n = dynamic_cast<const SignalNode*>(node)) return what + " (signal " + n->Id + ")";
    if (auto* n = dynamic_cast<const SceneNode*>(node)) return what + " (scene " + std::to_string(n->Scene) + ")";
    if (auto* n = dynamic_cast<const UnitNode*>(node)) return what + " (unit, " + TargetOf(n->Target) + ")";
    return what;
}

// A new milestone name is accepted here once it is in Milestones, in the chain below, or known to
// WorkshopScenes.
bool TraceObserver::IsMilestone(std::string_view name) {
    for (std::string_view m : Milestones)
        if (m == name) return true;
    return name == SampleScenes::CreatureNoticedMilestone || name == SampleScenes::CreatureAttackedMilestone ||
           name == SampleScenes::CreatureDiedMilestone || name == SampleScenes::RelayStepMilestone ||
           name == SampleScenes::ObjectUnlockedMilestone || name == SampleScenes::BrowserShownMilestone ||
           name == SampleScenes::BrowserGroupOpenedMilestone || name == SampleScenes::BrowserSceneLoadedMilestone ||
           name == SampleScenes::BrowserSceneUnloadedMilestone || WorkshopScenes::IsMilestone(name);
}

void TraceObserver::Awake() {
    // The observer must outlive scene changes, or its subscriptions and last-seen states would be
    // lost in the middle of a run.
    engine::Object::DontDestroyOnLoad(gameObject());
    SceneTransitionHub::HubReady.Add(engine::Action<>(this, &TraceObserver::OnHubReady));
    GameSignals::Message->AddListener(engine::Action<std::string>(this, &TraceObserver::OnMessage));
    engine::SceneManager::sceneLoaded().Add(
        engine::Action<engine::Scene, engine::LoadSceneMode>(this, &TraceObserver::OnSceneLoaded));
    activityLogSink_ = engine::Debug::AddSink(&TraceActivityLog);
    // The lambda captures this observer, so the sink's id is kept for OnDestroy; a sink left
    // behind would call into a destroyed object at the next log line.
    puzzleLogSink_ = engine::Debug::AddSink([this](const engine::LogEntry& entry) { OnPuzzleLog(entry); });
}

void TraceObserver::OnDestroy() {
    SceneTransitionHub::HubReady.Remove(engine::Action<>(this, &TraceObserver::OnHubReady));
    GameSignals::Message->RemoveListener(engine::Action<std::string>(this, &TraceObserver::OnMessage));
    engine::SceneManager::sceneLoaded().Remove(
        engine::Action<engine::Scene, engine::LoadSceneMode>(this, &TraceObserver::OnSceneLoaded));
    engine::Debug::RemoveSink(activityLogSink_);
    engine::Debug::RemoveSink(puzzleLogSink_);
    // These sources may be gone before the observer is, so each reference is checked before its
    // handler is taken off. The removal builds an equal Action, from the same object and method,
    // to name the handler.
    if (auto* activity = activity_.get())
        activity->Answered.Remove(engine::Action<bool>(this, &TraceObserver::OnActivityAnswered));
    if (auto* lessons = lessons_.get()) {
        lessons->NodeCompleted.Remove(
            engine::Action<LessonSection*, LessonGraph*, LessonNode*>(this, &TraceObserver::OnNodeCompleted));
        lessons->LessonCompleted.Remove(
            engine::Action<LessonSection*, LessonGraph*>(this, &TraceObserver::OnLessonCompleted));
    }
    if (auto* feedback = feedback_.get())
        feedback->ExerciseCompleted.RemoveListener(engine::Action<>(this, &TraceObserver::OnExerciseCompleted));
    if (auto* panel = photoPanel_.get()) panel->Closed.Remove(engine::Action<>(this, &TraceObserver::OnProfileClosed));
}

// The avatar and photo panel: opened, and closed (a new learner's profile step ends with the close).
void TraceObserver::WatchProfilePhoto() {
    ProfilePhotoPanel* panel = ProfilePhotoPanel::Instance.get();
    // When another panel takes over, the handler moves with it and the open flag starts afresh, so
    // the new panel's first opening is reported.
    if (panel != photoPanel_.get()) {
        if (auto* old = photoPanel_.get()) old->Closed.Remove(engine::Action<>(this, &TraceObserver::OnProfileClosed));
        photoPanel_ = panel;
        photoOpen_ = false;
        if (panel) panel->Closed.Add(engine::Action<>(this, &TraceObserver::OnProfileClosed));
    }
    // Opening is polled while closing arrives as an event. photoOpen_ keeps a panel that stays
    // open from being reported each frame, and OnProfileClosed clears it for the next opening.
    if (panel && !photoOpen_ && panel->IsOpen()) {
        photoOpen_ = true;
        Trace::Milestone("profile-opened");
    }
}

void TraceObserver::OnProfileClosed() {
    photoOpen_ = false;
    Trace::Milestone("profile-closed");
}

std::string_view TraceObserver::SceneLoadedPrefix() {
    const std::string_view format = SceneTransitionHub::SceneLoadedFormat;
    // The text before the placeholder is what a finished message starts with: a format like
    // "Loaded {0} now" would give "Loaded ". With no placeholder the whole format is the prefix.
    return format.substr(0, format.find("{0}"));
}

void TraceObserver::OnHubReady() {
    Trace::Milestone("hub-ready", SceneIdsNameOrNumber(SceneTransitionHub::CurrentSceneIndex));
    // Searched for once per arrival: the search walks every object.
    indicator_ = engine::FindObjectOfType<WorldIndicator>();
    // Emptied so that the first look at the new scene's indicator records its place without
    // tracing it.
    indicatorInView_.reset();
}

void TraceObserver::OnMessage(const std::string& message) {
    // Gives the rest of the message when it starts with the prefix, and nothing otherwise;
    // searching backwards from position 0 can match at the start alone. The chain below takes the
    // first prefix that fits, and a message fitting none leaves no line.
    auto after = [&](std::string_view prefix) -> std::optional<std::string> {
        if (message.rfind(prefix, 0) != 0) return std::nullopt;
        return message.substr(prefix.size());
    };
    if (auto key = after(SceneTransitionHub::ContentSceneEnteredPrefix))
        Trace::Milestone("content-scene-entered", *key);
    else if (auto key2 = after(SceneTransitionHub::ContentSceneLeftPrefix))
        Trace::Milestone("content-scene-left", *key2);
    // A hub scene load with a placement (a door, the travel panel); the sign-in's own arrival has
    // its hub-ready line.
    else if (auto scene = after(SceneLoadedPrefix())) Trace::Milestone("scene-arrived", *scene);
    // A purchase in the companion shop.
    else if (auto id = after(SelectionRow::ItemBoughtPrefix)) Trace::Milestone("item-bought", *id);
    // What the signal relay answers.
    else if (message == SignalRelayChain::ChainStep1Raised || message == SignalRelayChain::ChainStep2Raised ||
             message == SignalRelayChain::ChainStep3Raised)
        Trace::Milestone(std::string(SampleScenes::RelayStepMilestone), message);
}

void TraceObserver::WatchUnlockedObject() {
    UnlockedObjectToggle* toggle = unlockToggle_.get();
    engine::GameObject* target = toggle ? toggle->Target.get() : nullptr;
    if (!target) return;
    const bool shown = target->activeSelf();
    // An empty unlockShown_ does not equal false, so an object already visible at the first look
    // is not news. It has to be seen hidden before its appearance counts.
    if (shown && unlockShown_ == false)
        Trace::Milestone(std::string(SampleScenes::ObjectUnlockedMilestone), target->name());
    unlockShown_ = shown;
}

void TraceObserver::WatchBrowser() {
    PersistentOverlay* browser = browser_.get();
    engine::Transform* headers = browser ? browser->HeaderParent.get() : nullptr;
    engine::Transform* groups = browser ? browser->GroupParent.get() : nullptr;
    if (!headers || !groups) return;

    std::vector<std::string> open;
    for (engine::Transform* group : groups->children())
        if (group->gameObject()->activeSelf()) open.push_back(group->gameObject()->name());
    // A group is reported when it was not open at the previous look. browserHeadersUp_ is still
    // empty at the first look at a browser, which keeps groups open from the start out of the
    // trace; it must therefore be updated after this loop.
    for (const std::string& name : open)
        if (std::find(browserOpenGroups_.begin(), browserOpenGroups_.end(), name) == browserOpenGroups_.end() &&
            browserHeadersUp_.has_value())
            Trace::Milestone(std::string(SampleScenes::BrowserGroupOpenedMilestone), name);
    browserOpenGroups_ = open;

    const bool headersUp = headers->gameObject()->activeInHierarchy();
    // Reported on the change from hidden to shown. Four groups with none open read "4 groups, none
    // open"; otherwise the open ones are listed by name.
    if (headersUp && browserHeadersUp_ == false) {
        std::string detail = std::to_string(headers->childCount()) + " groups, ";
        if (open.empty()) detail += "none";
        for (size_t i = 0; i < open.size(); ++i) detail += (i ? ", " : "") + open[i];
        Trace::Milestone(std::string(SampleScenes::BrowserShownMilestone), detail + " open");
    }
    browserHeadersUp_ = headersUp;

    const std::optional<engine::SceneInstance>& current = AddressablesService::CurrentScene;
    const bool listsUp = groups->gameObject()->activeInHierarchy();
    // Lists going away may mean that a scene was picked, so the handle of the scene current at
    // that moment is kept, or 0 for none. If the lists close over handle 5, nothing is traced
    // while 5 stays current; once a loaded scene with handle 7 is current, that is the pick.
    if (!listsUp && browserListsUp_ == true) browserPickedOver_ = current ? current->scene().handle() : 0;
    if (listsUp) browserPickedOver_.reset(); // a pick whose load failed waits no longer
    browserListsUp_ = listsUp;

    if (browserPickedOver_ && current && current->scene().handle() != *browserPickedOver_ &&
        current->scene().isLoaded()) {
        browserPickedOver_.reset();
        browserScene_ = current->scene();
        // The key is kept for the unload line, because by then CurrentKey may have moved on to
        // something else.
        browserKey_ = AddressablesService::CurrentKey;
        std::string roots;
        for (engine::GameObject* root : browserScene_->GetRootGameObjects())
            roots += (roots.empty() ? "" : ", ") + root->name();
        Trace::Milestone(std::string(SampleScenes::BrowserSceneLoadedMilestone), browserKey_ + " (" + roots + ")");
    } else if (browserScene_ && !browserScene_->isLoaded()) {
        Trace::Milestone(std::string(SampleScenes::BrowserSceneUnloadedMilestone), browserKey_);
        browserScene_.reset();
    }
}

// Searched for once per loaded scene: an activity scene holds one activity.
void TraceObserver::OnSceneLoaded(engine::Scene, engine::LoadSceneMode) {
    if (UnlockedObjectToggle* toggle = engine::FindObjectOfType<UnlockedObjectToggle>(true);
        toggle && toggle != unlockToggle_.get()) {
        unlockToggle_ = toggle;
        unlockShown_.reset(); // the first look only notes how the scene left it
    }
    if (PersistentOverlay* browser = engine::FindObjectOfType<PersistentOverlay>(true);
        browser && browser != browser_.get()) {
        browser_ = browser;
        // As with the unlocked object, emptying these makes the first look at a new browser record
        // its state silently.
        browserHeadersUp_.reset();
        browserListsUp_.reset();
        browserOpenGroups_.clear();
    }
    ActivityScreen* activity = engine::FindObjectOfType<ActivityScreen>();
    // A further scene load can find the activity that is already watched; subscribing to it again
    // would trace each answer twice.
    if (!activity || activity == activity_.get()) return;
    if (auto* old = activity_.get())
        old->Answered.Remove(engine::Action<bool>(this, &TraceObserver::OnActivityAnswered));
    activity_ = activity;
    activity->Answered.Add(engine::Action<bool>(this, &TraceObserver::OnActivityAnswered));
}

void TraceObserver::OnActivityAnswered(bool right) { Trace::Milestone("activity-answer", right ? "right" : "wrong"); }

void TraceObserver::OnNodeCompleted(LessonSection*, LessonGraph*, LessonNode* node) {
    Trace::Milestone("step-completed", Describe(node));
}

void TraceObserver::OnLessonCompleted(LessonSection*, LessonGraph* lesson) {
    Trace::Milestone("lesson-completed", lesson ? lesson->name() : std::string());
}

// Reading the play log here does not repeat lines in the next LateUpdate, since playLogSeen_ has
// moved past the entries already handled.
void TraceObserver::OnExerciseCompleted() {
    WatchAnswers(); // the answer that completed it comes first
    Trace::Milestone("exercise-completed");
}

void TraceObserver::WatchPaddleGame() {
    auto* board = paddle_ball::PaddleScoreBoard::Instance.get();
    if (!board) return;
    // A new board means a new match, so the scores and the end flag restart. Both references are
    // held as the base type, and the cast further down relies on paddleMatch_ being filled from a
    // PaddleMatch here.
    if (paddleBoard_.get() != board) {
        paddleBoard_ = engine::Ref<engine::MonoBehaviour>(board);
        paddleMatch_ =
            engine::Ref<engine::MonoBehaviour>(engine::GameObject::FindObjectOfType<paddle_ball::PaddleMatch>());
        paddleScores_[0] = paddleScores_[1] = 0;
        paddleOverShown_ = false;
    }
    auto* match = static_cast<paddle_ball::PaddleMatch*>(paddleMatch_.get());
    if (!match) return;
    const std::string score = std::to_string(match->playerScore) + "-" + std::to_string(match->opponentScore);
    // The sum rises whichever side scores: from 3-2 to 3-3 it goes from 5 to 6. A match set back
    // to 0-0 lowers it, which is noted without a line.
    if (match->playerScore + match->opponentScore > paddleScores_[0] + paddleScores_[1])
        Trace::Milestone("paddle-score", score);
    paddleScores_[0] = match->playerScore;
    paddleScores_[1] = match->opponentScore;
    const bool over = board->endPanel && board->endPanel->activeSelf();
    // Traced when the end panel appears, not while it stays up. With 5 points to win, 5-3 reads
    // "won 5-3" and 3-5 reads "lost 3-5".
    if (over && !paddleOverShown_)
        Trace::Milestone("paddle-match-over", (match->playerScore >= match->pointsToWin ? "won " : "lost ") + score);
    paddleOverShown_ = over;
}

// This runs inside the log call that announces the win. The level is therefore just noted in
// puzzleSavedLevel_, and WatchPuzzleProgress reads the stored result at the next LateUpdate.
void TraceObserver::OnPuzzleLog(const engine::LogEntry& entry) {
    if (entry.type != engine::LogType::Log || entry.message != PathGameController::WonMessage) return;
    const LevelSet* set = LevelSet::get_Current();
    const StarTimer* stars = StarTimer::Instance.get();
    const int level = LevelEntry::CurrentIndex;
    Trace::Milestone("puzzle-level-won", (set ? set->Title : std::string("no set")) + " level " +
                                             std::to_string(level + 1) + ", " +
                                             StarsText(stars ? stars->StarCount : 0));
    // A typed text's board stores nothing.
    if (set && !PathGameSession::Instance) puzzleSavedLevel_ = level;
}

void TraceObserver::WatchPuzzleProgress() {
    if (!puzzleSavedLevel_) return;
    const int level = *puzzleSavedLevel_;
    // Cleared before anything can return, so a win is looked up once even if no level set is
    // current any more.
    puzzleSavedLevel_.reset();
    const LevelSet* set = LevelSet::get_Current();
    if (!set) return;
    std::string detail =
        "level " + std::to_string(level + 1) + " stored with " + StarsText(ProgressStore::GetStars(level, *set)) + ", ";
    // Levels count from 0 in the code and from 1 in the trace. In a set of ten, index 3 reports
    // level 4 as stored and says whether level 5 is unlocked; index 9 has no level after it.
    if (level + 1 >= static_cast<int>(set->Levels.size())) detail += "no level after it";
    else
        detail += "level " + std::to_string(level + 2) +
                  (ProgressStore::IsLocked(level + 1, *set) ? " still locked" : " unlocked");
    Trace::Milestone("puzzle-progress-saved", detail);
}

void TraceObserver::LateUpdate() {
    WatchPaddleGame();
    WatchPuzzleProgress();
    WatchUnlockedObject();
    WatchBrowser();
    WatchSignIn();
    // This milestone and the four after it are each traced once: a flag is set with the line and
    // is not cleared again here.
    if (!signedIn_ && AppSettings::AccountKey()) {
        signedIn_ = true;
        Trace::Milestone("signed-in");
    }
    if (!catalog_ && AddressablesService::Locator) {
        catalog_ = true;
        Trace::Milestone("catalog-loaded");
    }
    // The start scene's panels are searched for only until the account data is in: each search
    // walks every object.
    if (!nameAsked_ && !accountData_ && engine::FindObjectOfType<NamePanel>()) {
        nameAsked_ = true;
        Trace::Milestone("name-asked");
    }
    if (!courseChoice_ && !accountData_ && engine::FindObjectOfType<CoursePicker>()) {
        courseChoice_ = true;
        Trace::Milestone("course-choice");
    }
    // This has to come before WatchExercise below, which compares points as soon as accountData_
    // is set and needs the starting total in points_. Setting the flag also ends the panel
    // searches and WatchSignIn.
    if (!accountData_ && UserDataStore::Data) {
        accountData_ = true;
        points_ = PointsCounter::Points(); // what the learner brings is no gain
        Trace::Milestone("account-data-loaded",
                         UserDataStore::Token.empty() ? std::string("new learner") : UserDataStore::Token);
    }
    WatchProfilePhoto();
    WatchLessons();
    WatchExercise();
    WatchAnswers();
    WatchSaves();
    WatchIndicator();
    WatchInfoPage();
}

// The info page's slot taking a content scene in and letting it go again.
void TraceObserver::WatchInfoPage() {
    InfoLinksPage* page = InfoLinksPage::Instance.get();
    AdditiveSceneSlot* slot = page ? page->SceneSlot.get() : nullptr;
    // A held scene implies a page, because the slot was reached through it, so LoadedKey can be
    // read without another check. If the page itself disappears, held turns false and the unload
    // is traced.
    const bool held = slot && slot->HasScene();
    if (held && !infoSceneHeld_) Trace::Milestone("info-content-loaded", page->LoadedKey);
    else if (!held && infoSceneHeld_) Trace::Milestone("info-content-unloaded");
    infoSceneHeld_ = held;
}

// The indicator's box moving between the view and the screen edge as the learner walks and turns;
// where it starts is not news.
void TraceObserver::WatchIndicator() {
    WorldIndicator* indicator = indicator_.get();
    // Until the indicator has built its edge root, its state is not recorded, so the first
    // comparison starts from a usable value.
    if (!indicator || !indicator->edgeRootBuilt) return;
    const bool inView = indicator->onScreen;
    if (indicatorInView_ && *indicatorInView_ != inView)
        Trace::Milestone("indicator", indicator->gameObject()->name() + (inView ? " in view" : " at the screen edge"));
    indicatorInView_ = inView;
}

void TraceObserver::WatchLessons() {
    LessonController* lessons = LessonController::Instance.get();
    if (lessons != lessons_.get()) {
        lessons_ = lessons;
        // Forgetting the node makes the new controller's current step count as started, whatever
        // the previous controller was showing.
        currentNode_ = nullptr;
        if (lessons) {
            lessons->NodeCompleted.Add(
                engine::Action<LessonSection*, LessonGraph*, LessonNode*>(this, &TraceObserver::OnNodeCompleted));
            lessons->LessonCompleted.Add(
                engine::Action<LessonSection*, LessonGraph*>(this, &TraceObserver::OnLessonCompleted));
        }
    }
    if (!lessons) return;
    // A step starts when its node runs; it is ready for the learner once no popup stands in front.
    const LessonNode* node = lessons->GetCurrentNode();
    if (node != currentNode_) {
        currentNode_ = node;
        // A start and its readiness are two lines. The pending flag is set for a real node alone,
        // so Describe below never gets a null node, and it holds the second line back while a
        // popup is up or queued. With no popup both lines come in the same frame.
        readyPending_ = node != nullptr;
        if (node) Trace::Milestone("step-started", Describe(node));
    }
    if (!readyPending_) return;
    GameManager* hub = GameManager::Instance.get();
    HubMenuController* menu = hub ? hub->Menu.get() : nullptr;
    if (PopupPanel::Current || (menu && menu->QueuedPopups() > 0)) return;
    readyPending_ = false;
    Trace::Milestone("step-ready", Describe(node));
}

void TraceObserver::WatchExercise() {
    FeedbackFxManager* feedback = FeedbackFxManager::Instance.get();
    if (feedback != feedback_.get()) {
        feedback_ = feedback;
        if (feedback)
            feedback->ExerciseCompleted.AddListener(engine::Action<>(this, &TraceObserver::OnExerciseCompleted));
    }
    // Before the account data is in there is no starting total to compare with, and the learner's
    // existing points would look like a gain.
    if (!accountData_) return;
    int points = PointsCounter::Points();
    // Going from 40 to 55 reads "+15, total 55". A loss from 55 to 50 reads "-5, total 50", its
    // minus sign coming from the number itself.
    if (points != points_)
        Trace::Milestone("points", (points > points_ ? "+" : "") + std::to_string(points - points_) + ", total " +
                                       std::to_string(points));
    points_ = points;
}

// Right and wrong answers are heard: the exercise's sound manager plays its correct or wrong clip;
// so are joined lines, on its loop channel, and a tracing board's won level, its win clip.
void TraceObserver::WatchAnswers() {
    const auto& log = engine::AudioSource::PlayLog();
    // A log shorter than the part already read must have been emptied, so reading starts again
    // from its beginning.
    if (log.size() < playLogSeen_) playLogSeen_ = 0;
    SoundManager* sound = SoundManager::Instance.get();
    for (; playLogSeen_ < log.size(); ++playLogSeen_) {
        const std::string& clip = log[playLogSeen_].clip;
        if (PathGameAudio* board = PathGameAudio::Instance.get();
            board && board->Clip7 && clip == board->Clip7->name()) {
            // Heard as the level ends, while the board still holds the level's group. The
            // stand-alone puzzle's win has lines of its own.
            PathGameVariantController* controller = PathGameVariantController::Instance.get();
            if (!controller && PathGameController::Instance) continue;
            TraceGroup* group = controller ? controller->currentGroup.get() : nullptr;
            Trace::Milestone("level-traced", group ? group->gameObject()->name() : std::string("a level"));
            continue;
        }
        // Without a sound manager the entry is passed over for good, as the counter moves on
        // regardless. Clips are told apart by name, and the correct clip is tried first, then the
        // wrong one, then the loop channel's.
        if (!sound) continue;
        if (sound->CorrectClip && clip == sound->CorrectClip->name()) Trace::Milestone("answer-right");
        else if (sound->WrongClip && clip == sound->WrongClip->name()) Trace::Milestone("answer-wrong");
        // A line-drawing screen plays the loop channel's own clip for every line it joins.
        else if (engine::AudioSource* loop = sound->LoopSource(); loop && loop->clip() && clip == loop->clip()->name())
            Trace::Milestone("line-joined");
    }
}

// The sign-in's answer (its record is where the run starts from) and its error panel, whose texts
// end the run.
void TraceObserver::WatchSignIn() {
    if (accountData_) return; // the sign-in is over
    if (!flow_) flow_ = engine::FindObjectOfType<LoginFlow>();
    LoginFlow* flow = flow_.get();
    if (!flow) return;
    // The answer is taken once, when it first appears. An answer without an account or a user
    // leaves signInRecord_ unset.
    if (!signInAnswered_ && flow->Sync() && flow->Sync()->Answer()) {
        signInAnswered_ = true;
        const auto& answer = *flow->Sync()->Answer();
        if (answer.Account && answer.Account->User) signInRecord_ = *answer.Account->User;
    }
    MessagePanel* panel = flow->MessagePanel.get();
    bool shown = panel && panel->gameObject()->activeInHierarchy();
    // Each appearance of the panel before the sign-in succeeds gives one line, however long it
    // stays up. ScriptDriver counts these lines, and a new one ends the script unless it is
    // waiting for it.
    if (shown && !messageShown_ && !signedIn_) {
        std::string title = panel->TitleText ? panel->TitleText->text() : std::string();
        std::string body = panel->BodyText ? panel->BodyText->text() : std::string();
        std::string detail = title + ": " + body;
        // A message of the game's own (not the service's) gets the engine's words for what failed;
        // a line quoting the service's answer is left out.
        if (title == LoginFlow::ConnectionErrorHeading || title == LoginFlow::GeneralErrorHeading) {
            std::string why;
            const auto& errors = LoggedErrors ? LoggedErrors() : std::vector<std::string>{};
            // errorsBeforeMessage_ is the log's size at the last look without a panel. If that was
            // 4 and there are 6 errors now, entries 4 and 5 belong to this message, and older
            // errors stay out of it.
            for (size_t i = errorsBeforeMessage_; i < errors.size(); ++i)
                if (!errors[i].starts_with(LoginFlow::UnreadableErrorLog) && !errors[i].starts_with("{"))
                    why += (why.empty() ? "" : "; ") + errors[i];
            if (!why.empty()) detail += " (" + why + ")";
        }
        Trace::Milestone("sign-in-failed", detail);
    }
    messageShown_ = shown;
    if (!shown && LoggedErrors) errorsBeforeMessage_ = LoggedErrors().size();
}

void TraceObserver::WatchSaves() {
    if (!SavedRecord) return;
    auto stored = SavedRecord();
    if (!stored || *stored == lastStored_) return;
    // Remembered before it is parsed, so an unreadable record is reported once and not on each
    // frame until the next save.
    lastStored_ = *stored;
    auto record = engine::JsonUtility::FromJson<UserData>(*stored);
    if (!record.ok()) {
        Trace::Milestone("saved", "a record the game cannot read: " + record.error());
        return;
    }
    // Points only when they changed since the last save shown; positions always.
    const int points = record.value().Profile.Points;
    std::string detail;
    // The first save shown always names its points, since savedPoints_ is still empty. If the
    // points then stay the same, the line begins with the first course, and with no courses either
    // the milestone is traced without detail.
    if (!savedPoints_ || *savedPoints_ != points) detail = "points " + std::to_string(points);
    savedPoints_ = points;
    for (const auto& course : record.value().Courses)
        detail += (detail.empty() ? "" : ", ") + course.CourseKey + " at section " +
                  std::to_string(course.Position.Section) + " lesson " + std::to_string(course.Position.Lesson) +
                  " step " + std::to_string(course.Position.Step);
    Trace::Milestone("saved", detail);
}

} // namespace lh::app
