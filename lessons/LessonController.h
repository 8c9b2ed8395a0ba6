// The lesson catalogue and the walk through it: resumes the saved position with the section and
// lesson popups, starts each step through a LessonRun, advances node, lesson and section on
// completion, and publishes the pending target (with its completion callback) the hub acts on.
#pragma once

#include "lessons/ILessonTarget.h"
#include "lessons/LessonGraph.h"
#include "lessons/LessonNode.h"
#include "lessons/LessonSection.h"
#include "lessons/PopupSpec.h"
#include "lessons/UserData.h"
#include "lessons/UserDataStore.h"
#include "platform/events/Action.h"
#include "platform/events/Event.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class LessonRun;

// The step waiting on a hub object: its target and the callback to run when the object is used.
// Both empty when no step waits.
struct LessonPending {
    LessonTargetPtr Target;
    engine::Action<> Callback;

    bool Empty() const { return !Target && !Callback; }
};

class LessonController : public engine::MonoBehaviour {
public:
    static constexpr std::string_view LockedSectionTitle = "Not yet";
    static constexpr std::string_view LockedSectionBody = "This part of the course opens later.";
    static constexpr std::string_view NoPositionLog = "No course is chosen; the lesson cannot continue.";
    static constexpr std::string_view PositionOutsideCatalogueLog =
        "The saved lesson position lies outside the catalogue; it starts again at ";

    std::vector<std::shared_ptr<LessonSection>> Sections;
    engine::Event<LessonSection*> SectionCompleted;
    engine::Event<LessonSection*, LessonGraph*> LessonCompleted;
    engine::Event<LessonSection*, LessonGraph*, LessonNode*> NodeCompleted;

    static inline LessonPending Pending;
    static inline engine::ResetWithRuntime pendingReset_{Pending};
    static inline engine::Ref<LessonController> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void OnSceneReady();
    void ContinueLesson();
    void StartNode(LessonSection* section, LessonGraph* graph, LessonNode* node);

    LessonSection* GetCurrentSection() const;
    LessonGraph* GetCurrentLesson() const;
    LessonNode* GetCurrentNode() const;
    // The record's own position object (writes go to the record); none without a current course.
    static LessonPosition* Position();

    void OnSectionCompleted(LessonSection* section);
    void OnLessonCompleted(LessonSection* section, LessonGraph* graph);
    void OnNodeCompleted(LessonSection* section, LessonGraph* graph, LessonNode* node);

    // Queues a popup through the hub root's menu; without a menu the popup cannot show, so
    // `onClosed` runs at once and the lesson goes on.
    void QueuePopup(const PopupSpec& popup, engine::Action<> onClosed);
    void QueueLockedPopup();

    // The runs that still hold subscriptions (finished ones are dropped each frame).
    std::size_t LiveRunCount() const { return runs_.size(); }

private:
    friend class LessonRun;

    LessonSection* SectionAt(int32_t index) const;
    // Starts the node, or completes the lesson at once when its chain is empty.
    void StartOrComplete(LessonSection* section, LessonGraph* graph, LessonNode* node);
    // After the intros (queued popups), the lesson's current node.
    engine::Action<> StartCurrentNodeLater(LessonSection* section, LessonGraph* graph);
    void DropFinishedRuns();

    std::vector<std::shared_ptr<LessonRun>> runs_;
    engine::Action<> onSceneReady_;
    // The node whose completion is being carried out: a second completion of it is not accepted.
    engine::Ref<LessonNode> completing_;
};

} // namespace lh
