/*
 * Moves the learner's saved position through sections, lessons and steps. ContinueLesson checks
 * the position and queues the intros, whose closing starts the current node; StartNode hands the
 * node to a run. Completion comes back through the three events, and the controller's own handlers
 * advance the position and start what follows, so a finished node can lead on to the lesson and
 * section handlers within one call. Each handler accepts only the current item, so the position,
 * the graph's CurrentNode and the run must agree before an event is raised.
 */
#include "lessons/LessonController.h"

#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/PopupKind.h"
#include "core/SceneTransitionHub.h"
#include "lessons/LessonListMenu.h"
#include "lessons/LessonRun.h"
#include "lessons/UserDataStore.h"
#include "platform/log/Debug.h"
#include "platform/text/StringUtil.h"

#include <algorithm>

namespace lh {

namespace {

// An empty text counts as blank, since all_of holds for an empty range. The unsigned char
// parameter matters: isspace is undefined for negative values, which a plain char can have.
bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

void LessonController::Awake() {
    Instance = this;
    // The action is kept in a member because OnDestroy must remove this same one from the hub's
    // event, which does not belong to this controller.
    onSceneReady_ = engine::Action<>(this, &LessonController::OnSceneReady);
    SceneTransitionHub::HubReady.Add(onSceneReady_);
    SectionCompleted.Add(engine::Action<LessonSection*>(this, &LessonController::OnSectionCompleted));
    LessonCompleted.Add(engine::Action<LessonSection*, LessonGraph*>(this, &LessonController::OnLessonCompleted));
    NodeCompleted.Add(
        engine::Action<LessonSection*, LessonGraph*, LessonNode*>(this, &LessonController::OnNodeCompleted));
}

void LessonController::OnDestroy() {
    SceneTransitionHub::HubReady.Remove(onSceneReady_);
    for (auto& run : runs_) run->Detach();
    runs_.clear();
    // Pending is shared by all controllers, so it is emptied only by the one that is still the
    // instance; otherwise a replacement would lose its waiting step.
    if (Instance.get() == this) {
        Instance = nullptr;
        Pending = {};
    }
}

void LessonController::Update() { DropFinishedRuns(); }

// Apart from OnDestroy, this is the only place that takes runs out of the list, so a run that
// finishes during its own call stays listed until the next Update.
void LessonController::DropFinishedRuns() {
    std::erase_if(runs_, [](const std::shared_ptr<LessonRun>& run) { return run->Finished(); });
}

void LessonController::OnSceneReady() {
    // Goes first, so that a saved position outside the catalogue is corrected before the tree is
    // built.
    ContinueLesson();
    if (LessonListMenu* menu = LessonListMenu::Instance.get()) {
        menu->Tree->Build(*this);
        menu->Tree->BindRowEvents(*this);
    }
}

LessonPosition* LessonController::Position() {
    if (!UserDataStore::Data) return nullptr;
    CourseProgress* current = UserDataStore::Data->Current();
    return current ? &current->Position : nullptr;
}

LessonSection* LessonController::SectionAt(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= Sections.size()) return nullptr;
    return Sections[static_cast<size_t>(index)].get();
}

LessonSection* LessonController::GetCurrentSection() const {
    const LessonPosition* position = Position();
    return position ? SectionAt(position->Section) : nullptr;
}

LessonGraph* LessonController::GetCurrentLesson() const {
    const LessonPosition* position = Position();
    LessonSection* section = GetCurrentSection();
    // A section is found only through a position, so testing the section first also covers a
    // missing position.
    if (!section || position->Lesson < 0 || static_cast<size_t>(position->Lesson) >= section->Lessons.size())
        return nullptr;
    return section->Lessons[static_cast<size_t>(position->Lesson)].get();
}

LessonNode* LessonController::GetCurrentNode() const {
    LessonGraph* lesson = GetCurrentLesson();
    return lesson ? lesson->CurrentNode.get() : nullptr;
}

// Resumes from the saved record, correcting it in place. Step is an index into the chain from
// EnumerateNodes: in a chain of 3, step 2 resumes at the last node, while step 3 is outside and
// becomes 0.
void LessonController::ContinueLesson() {
    LessonPosition* position = Position();
    if (!position) {
        engine::Debug::LogWarning(NoPositionLog);
        return;
    }
    if (position->Section < 0) position->Section = 0;
    LessonSection* section = SectionAt(position->Section);
    if (!section) return; // the catalogue is finished

    // A position the catalogue no longer has starts its lesson (or the section) again.
    if (position->Lesson < 0 || static_cast<size_t>(position->Lesson) >= section->Lessons.size()) {
        // Lesson 0, step 0 is the normal start, also in a section without lessons, so it gives no
        // warning.
        if (position->Lesson != 0 || position->Step != 0)
            engine::Debug::LogWarning(std::string(PositionOutsideCatalogueLog) + "its section's first lesson.");
        position->Lesson = 0;
        position->Step = 0;
    }
    const CourseProgress* course = UserDataStore::Data->Current();
    // Section 0 is never locked. With CourseIndex 1, sections 0 and 1 are open and section 2 is
    // locked.
    const bool locked = position->Section > 0 && position->Section > course->CourseIndex;
    if (section->Lessons.empty() || !section->Lessons[0]) {
        // The lock first: an empty section above the course must not let the learner past it.
        if (locked) QueueLockedPopup();
        else SectionCompleted.Raise(section);
        return;
    }
    LessonGraph* lesson = section->Lessons[static_cast<size_t>(position->Lesson)].get();
    section->CurrentLesson = lesson;
    std::vector<LessonNode*> chain = lesson->EnumerateNodes();
    // Step 0 is accepted even for an empty chain; CurrentNode is then null and the lesson
    // completes once its intros are closed.
    if (position->Step < 0 || (position->Step > 0 && static_cast<size_t>(position->Step) >= chain.size())) {
        engine::Debug::LogWarning(std::string(PositionOutsideCatalogueLog) + "the first step of its lesson.");
        position->Step = 0;
    }
    lesson->CurrentNode = chain.empty() ? nullptr : chain[static_cast<size_t>(position->Step)];

    if (locked) {
        QueueLockedPopup();
        return;
    }
    // In the middle of a lesson the intros are left out and the step starts directly.
    if (position->Step != 0) {
        StartNode(section, lesson, lesson->CurrentNode.get());
        return;
    }
    engine::Ref<LessonSection> sectionRef(section);
    engine::Ref<LessonGraph> lessonRef(lesson);
    // The lesson's intro is queued only when the section's is closed. The references are tested
    // then, because either object may be gone by that time.
    QueuePopup(section->Intro, engine::Action<>::Bound(this, [this, sectionRef, lessonRef] {
                   if (!sectionRef || !lessonRef) return;
                   QueuePopup(lessonRef->Intro, StartCurrentNodeLater(sectionRef.get(), lessonRef.get()));
               }));
}

engine::Action<> LessonController::StartCurrentNodeLater(LessonSection* section, LessonGraph* graph) {
    engine::Ref<LessonSection> sectionRef(section);
    engine::Ref<LessonGraph> lessonRef(graph);
    return engine::Action<>::Bound(this, [this, sectionRef, lessonRef] {
        if (!sectionRef || !lessonRef) return;
        // CurrentNode is read when the popup closes, not when the action is made, so a node set in
        // between is the one started.
        StartOrComplete(sectionRef.get(), lessonRef.get(), lessonRef->CurrentNode.get());
    });
}

void LessonController::StartOrComplete(LessonSection* section, LessonGraph* graph, LessonNode* node) {
    if (node) StartNode(section, graph, node);
    else LessonCompleted.Raise(section, graph);
}

void LessonController::StartNode(LessonSection* section, LessonGraph* graph, LessonNode* node) {
    if (!section || !graph || !node) return;
    // Lets this node's completion be accepted, even if it is the one completed last.
    completing_ = nullptr;
    auto run = std::make_shared<LessonRun>(this, section, graph, node);
    runs_.push_back(run);
    // Must be set before Process: OnNodeCompleted refuses a node that is not current, so a
    // completion raised inside Process would be lost.
    graph->CurrentNode = node;
    QueuePopup(node->Popup, nullptr);
    run->Process();
}

void LessonController::OnNodeCompleted(LessonSection* section, LessonGraph* graph, LessonNode* node) {
    // A node that equals GetCurrentNode also proves that a position exists, which the increment
    // below relies on.
    if (!node || section != GetCurrentSection() || graph != GetCurrentLesson() || node != GetCurrentNode()) return;
    // CurrentNode stays on this node until the next one starts, so a message handler that
    // completes it again would pass the check above and count the step twice.
    if (completing_.get() == node) return;
    completing_ = node;
    Position()->Step += 1;
    Pending = {};
    if (!IsBlank(node->CompletionMessage)) GameSignals::Message->Raise(node->CompletionMessage);
    // The message may have moved the walk on (a handler completing the lesson by other means).
    if (graph != GetCurrentLesson() || graph->CurrentNode.get() != node) return;
    LessonNode* next = graph->GetNextNode(graph->CurrentNode.get());
    if (next) StartNode(section, graph, next);
    else LessonCompleted.Raise(section, graph);
}

void LessonController::OnLessonCompleted(LessonSection* section, LessonGraph* graph) {
    if (!section || section != GetCurrentSection() || graph != GetCurrentLesson()) return;
    LessonPosition* position = Position();
    position->Lesson += 1;
    position->Step = 0;
    // In a section of 2 lessons, finishing lesson 1 makes the index 2, so the section is complete;
    // OnSectionCompleted then sets the index back to 0.
    if (static_cast<size_t>(position->Lesson) >= section->Lessons.size()) {
        SectionCompleted.Raise(section);
        return;
    }
    LessonGraph* lesson = section->Lessons[static_cast<size_t>(position->Lesson)].get();
    if (!lesson) return;
    section->CurrentLesson = lesson;
    lesson->CurrentNode = lesson->GetStartNode();
    QueuePopup(lesson->Intro, StartCurrentNodeLater(section, lesson));
}

void LessonController::OnSectionCompleted(LessonSection* section) {
    if (!section || section != GetCurrentSection()) return;
    LessonPosition* position = Position();
    position->Section += 1;
    position->Lesson = 0;
    position->Step = 0;
    // Going through ContinueLesson applies the lock and shows the next section's intro. After the
    // last of 3 sections the index is 3, SectionAt finds nothing and the walk ends.
    ContinueLesson();
}

void LessonController::QueuePopup(const PopupSpec& popup, engine::Action<> onClosed) {
    GameManager* root = GameManager::Instance.get();
    HubMenuController* menu = root ? root->Menu.get() : nullptr;
    if (!menu) {
        if (onClosed) onClosed();
        return;
    }
    menu->EnqueuePopupRequest(popup, std::move(onClosed));
}

// Nothing follows the closing of this popup, so the walk stays where it is until ContinueLesson
// runs again.
void LessonController::QueueLockedPopup() {
    GameManager* root = GameManager::Instance.get();
    HubMenuController* menu = root ? root->Menu.get() : nullptr;
    if (!menu) return;
    menu->EnqueuePopupOfKind(std::string(LockedSectionTitle), std::string(LockedSectionBody), PopupKind::Section,
                             engine::Action<>([] {}));
}

} // namespace lh
