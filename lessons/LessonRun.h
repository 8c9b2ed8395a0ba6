// Runs one lesson step: publishes its pending target, waits for its condition (a hub object used,
// an info panel read, a message raised, a hub scene reached, a unit's activities played) and then
// raises the controller's NodeCompleted.
#pragma once

#include "core/GameSignal.h"
#include "core/SceneTransitionHub.h"
#include "lessons/LessonGraph.h"
#include "lessons/LessonNode.h"
#include "lessons/LessonSection.h"
#include "platform/events/Action.h"
#include "platform/object/Object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lh {

class LessonController;
class SectionedInfoPanel;

class LessonRun : public std::enable_shared_from_this<LessonRun> {
public:
    static constexpr std::string_view StepStartPrefix = "step-start:";
    // One text with scene travel's: the unit step counts what the return placement announces.
    static constexpr std::string_view ContentSceneLeftPrefix = SceneTransitionHub::ContentSceneLeftPrefix;
    static constexpr std::string_view LessonNodeNotRecognisedMessage =
        "The lesson step is of a kind the lesson run does not know.";
    static constexpr std::string_view UnitNotIndexedLog =
        "The unit step's curriculum unit is not in the curriculum index: ";
    static constexpr std::string_view NoInfoPanelLog = "There is no info panel to show the lesson step.";

    LessonRun(LessonController* controller, LessonSection* section, LessonGraph* graph, LessonNode* node);

    engine::Ref<LessonController> Controller;
    engine::Ref<LessonSection> Section;
    engine::Ref<LessonGraph> Graph;
    engine::Ref<LessonNode> Node;

    // Starts the step; an unknown node kind throws std::logic_error(LessonNodeNotRecognisedMessage).
    void Process();
    void Complete();
    void OnTargetDone();
    void ShowInfoPanel();
    void OnInfoPanelClosed();
    void OnMessageSignal(std::string message);
    void OnSceneEntered();
    void OnUnitItemSignal(std::string message);
    std::string LastIdSegment() const;

    // No handler of this run is registered any more.
    bool Finished() const;
    // Removes every handler the run still has registered (its controller is going).
    void Detach();

private:
    // A handler that reaches the run only while it exists, and nothing once its controller is gone.
    template <class... Args, class M> engine::Action<Args...> Handler(M method);

    void ListenToMessages(void (LessonRun::*method)(std::string));
    void StopListeningToMessages();
    void StopListeningToScenes();
    void StopListeningToPanel();
    void UpdateFinished();

    std::shared_ptr<GameSignal<std::string>> messageSignal_;
    engine::Action<std::string> messageHandler_;
    engine::Action<> sceneHandler_;
    engine::Ref<SectionedInfoPanel> panel_;
    engine::Action<> panelHandler_;
    engine::Action<> pendingCallback_;
    // A unit step's own count of played items, when the learner's record does not count them
    // (the learner is past the unit or through it).
    std::optional<int32_t> ownCount_;
    bool waitingOnTarget_ = false;
    bool finished_ = false;
};

} // namespace lh
