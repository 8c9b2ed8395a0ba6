// The lesson list menu: the catalogue as sections, lessons and steps, each marked completed or
// current for the learner; rebuilt when the hub becomes ready and refreshed on every completion.
#pragma once

#include "core/RootPanel.h"
#include "lessons/LessonTree.h"
#include "platform/events/Action.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/ui/TextLabel.h"

#include <memory>

namespace lh {

class LessonController;

class LessonListMenu : public RootPanel<LessonListMenu> {
public:
    // Each prefab's root holds a LessonRowView.
    std::shared_ptr<engine::Prefab> SectionRowPrefab, LessonRowPrefab, MainStepRowPrefab, SubStepRowPrefab;
    engine::Ref<engine::Transform> SectionContainer, LessonContainer, MainStepContainer, SubStepContainer;
    // The selected section's introduction.
    engine::Ref<engine::TextLabel> DetailText;
    // Shown only for a current main step; its current sub-step writes here.
    engine::Ref<engine::TextLabel> StepText;
    // Made with the menu, in Awake.
    std::shared_ptr<LessonTree> Tree;

    void Awake() override;
    // Blocks the avatar, plays the menu's sound and refreshes the rows.
    void Open() override;
    void Close() override;
    // Listens to the lesson controller's completions (the controller of the hub at that time).
    void OnEnable() override;
    void OnDisable() override;

private:
    void RefreshTree() { Tree->Refresh(); }

    engine::Ref<LessonController> listenedTo_;
    engine::Action<LessonSection*> onSection_;
    engine::Action<LessonSection*, LessonGraph*> onLesson_;
    engine::Action<LessonSection*, LessonGraph*, LessonNode*> onNode_;
    engine::Action<LessonSection*> onSectionSelected_;
};

} // namespace lh
