// Watches the running game and writes the trace's milestones: sign-in, catalog, account data,
// hub ready, lesson steps, content scenes, answers, the exercise's completion and points, saves.
// It only observes: nothing it does changes what the game does.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/object/GameObject.h"

namespace lh {
class LessonController;
class LessonNode;
class LessonSection;
class LessonGraph;
class FeedbackFxManager;
} // namespace lh

namespace lh::app {

class TraceObserver : public engine::MonoBehaviour {
public:
    static constexpr const char* ObjectName = "PlayerTrace";

    // Reads the service's stored record (none when it cannot be read); polled after every frame.
    std::function<std::optional<std::string>()> StoredRecord;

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

    bool signedIn_ = false, catalog_ = false, accountData_ = false, nameAsked_ = false, courseChoice_ = false;
    engine::Ref<LessonController> lessons_;
    const LessonNode* currentNode_ = nullptr;
    bool readyPending_ = false;
    engine::Ref<FeedbackFxManager> feedback_;
    size_t playLogSeen_ = 0;
    int points_ = 0;
    std::string lastStored_;
};

} // namespace lh::app
