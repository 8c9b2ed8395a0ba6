// Watches the running game and writes the trace's milestones: sign-in, catalog, account data,
// hub ready, lesson steps, content scenes, answers, traced levels, the exercise's completion and
// points, saves, the tracing puzzle's won levels and their stored progress, the content browser.
// It only observes: nothing it does changes what the game does.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lessons/UserData.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/scene/SceneManager.h"

namespace lh {
class LessonController;
class LessonNode;
class LessonSection;
class LessonGraph;
class FeedbackFxManager;
class LoginFlow;
class WorldIndicator;
class ProfilePhotoPanel;
class ActivityScreen;
class UnlockedObjectToggle;
class PersistentOverlay;
} // namespace lh

namespace lh::app {

class TraceObserver : public engine::MonoBehaviour {
public:
    static constexpr const char* ObjectName = "PlayerTrace";
    // Every milestone a run can show (with the workshop's, WorkshopScenes::Milestones); a script
    // may wait for no other.
    static constexpr std::array<std::string_view, 34> Milestones{"local-service-started",
                                                                 "signed-in",
                                                                 "sign-in-failed",
                                                                 "catalog-loaded",
                                                                 "name-asked",
                                                                 "course-choice",
                                                                 "account-data-loaded",
                                                                 "profile-opened",
                                                                 "profile-closed",
                                                                 "hub-ready",
                                                                 "scene-arrived",
                                                                 "step-started",
                                                                 "step-ready",
                                                                 "step-completed",
                                                                 "lesson-completed",
                                                                 "content-scene-entered",
                                                                 "content-scene-left",
                                                                 "answer-right",
                                                                 "answer-wrong",
                                                                 "line-joined",
                                                                 "level-traced",
                                                                 "exercise-completed",
                                                                 "points",
                                                                 "saved",
                                                                 "indicator",
                                                                 "activity-answer",
                                                                 "activity-logged",
                                                                 "item-bought",
                                                                 "info-content-loaded",
                                                                 "info-content-unloaded",
                                                                 "paddle-score",
                                                                 "paddle-match-over",
                                                                 "puzzle-level-won",
                                                                 "puzzle-progress-saved"};
    static bool IsMilestone(std::string_view name);
    // The text before the scene name in the placement's loaded message.
    static std::string_view SceneLoadedPrefix();

    // The record the service stored since the last call (none when no save came); asked after
    // every frame.
    std::function<std::optional<std::string>()> SavedRecord;
    // The errors the game logged so far, in order: a connection error's own words are among them.
    std::function<const std::vector<std::string>&()> LoggedErrors;

    // The user record the sign-in's answer carried (none for an account without one); known once
    // `SignInAnswered`.
    bool SignInAnswered() const { return signInAnswered_; }
    const std::optional<UserData>& SignInRecord() const { return signInRecord_; }

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    static std::string Describe(const LessonNode* node);

private:
    void OnHubReady();
    void OnMessage(const std::string& message);
    void OnNodeCompleted(LessonSection* section, LessonGraph* lesson, LessonNode* node);
    void OnLessonCompleted(LessonSection* section, LessonGraph* lesson);
    void OnExerciseCompleted();
    void WatchLessons();
    void WatchExercise();
    void WatchAnswers();
    void WatchSaves();
    void WatchSignIn();
    void WatchIndicator();
    void WatchInfoPage();
    void WatchProfilePhoto();
    void OnProfileClosed();
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);
    void OnActivityAnswered(bool right);
    // The paddle game's score (player-opponent) after each goal and its end panel, read each frame.
    void WatchPaddleGame();
    // The tracing puzzle's win, heard as the controller logs it (the stars of that frame), and what
    // it stored for the level, read after the frame.
    void OnPuzzleLog(const engine::LogEntry& entry);
    void WatchPuzzleProgress();
    // The hub's unlocked-object toggle (found per loaded scene): its object coming into view.
    void WatchUnlockedObject();
    // The content browser overlay (found per loaded scene): its lists coming into view, a group
    // opened, and the scene picked from it loaded and unloaded again.
    void WatchBrowser();

    bool signedIn_ = false, catalog_ = false, accountData_ = false, nameAsked_ = false, courseChoice_ = false;
    engine::Ref<LessonController> lessons_;
    const LessonNode* currentNode_ = nullptr;
    bool readyPending_ = false;
    engine::Ref<FeedbackFxManager> feedback_;
    size_t playLogSeen_ = 0;
    int points_ = 0;
    std::string lastStored_;
    std::optional<int> savedPoints_;
    engine::Ref<LoginFlow> flow_;
    engine::Ref<ProfilePhotoPanel> photoPanel_;
    bool photoOpen_ = false;
    bool messageShown_ = false;
    size_t errorsBeforeMessage_ = 0;
    bool signInAnswered_ = false;
    std::optional<UserData> signInRecord_;
    // The hub's world indicator and whether its box was last in view (none before its first frame).
    engine::Ref<WorldIndicator> indicator_;
    std::optional<bool> indicatorInView_;
    // Whether the info page's slot held a content scene at the last look.
    bool infoSceneHeld_ = false;
    // The stand-alone activity of the scene loaded last, and the sink that reads its logged runs.
    engine::Ref<ActivityScreen> activity_;
    int activityLogSink_ = -1;
    // The paddle court's board and match last seen, the score last written and whether the end was.
    engine::Ref<engine::MonoBehaviour> paddleBoard_, paddleMatch_;
    int paddleScores_[2] = {0, 0};
    bool paddleOverShown_ = false;
    int puzzleLogSink_ = -1;
    // The level whose stored progress is still to be written; none when there is none.
    std::optional<int> puzzleSavedLevel_;
    engine::Ref<UnlockedObjectToggle> unlockToggle_;
    std::optional<bool> unlockShown_;
    engine::Ref<PersistentOverlay> browser_;
    // How the overlay looked at the last look (none before the first): headers, lists, open groups.
    std::optional<bool> browserHeadersUp_, browserListsUp_;
    std::vector<std::string> browserOpenGroups_;
    // A pick hides the lists: the next content scene that is not the one open then is the picked
    // one (none while no pick waits).
    std::optional<int> browserPickedOver_;
    std::optional<engine::Scene> browserScene_;
    std::string browserKey_;
};

} // namespace lh::app
