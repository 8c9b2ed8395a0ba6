// The lesson list's rows as a three-level browser (sections, their lessons, a lesson's steps):
// built from the catalogue, refreshed from the learner's position, with one selected row per level.
#pragma once

#include "lessons/LessonListRow.h"
#include "platform/events/Event.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"

#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class LessonController;
class LessonListMenu;

class LessonTree {
public:
    static constexpr int SectionSlots = 8;
    static constexpr std::string_view StepRowOrderError =
        "A sub-step comes before any main step and is left out of the lesson list: {0} / {1}, step {2} ({3})";
    // How far Refresh moves the lesson and main-step containers up; their scroll views clamp them.
    static constexpr float ContainerNudge = 10000.f;

    std::vector<std::shared_ptr<LessonListRow>> Sections;
    engine::Event<LessonSection*> SectionSelected;
    engine::Event<LessonGraph*> LessonSelected;
    engine::Event<LessonNode*> StepSelected;
    std::shared_ptr<LessonListRow> SelectedSection;
    std::shared_ptr<LessonListRow> SelectedLesson;
    std::shared_ptr<LessonListRow> SelectedStep;

    explicit LessonTree(LessonListMenu* menu) : menu_(menu) {}

    // Rows for the controller's catalogue in eight section slots; the slots beyond it are spares
    // that cannot be chosen. Rows of an earlier build are removed first.
    void Build(const LessonController& controller);
    void BindRowEvents(const LessonController& controller);
    // Only while the menu is shown.
    void Refresh();

    void OnSectionRowSelected(LessonSection* section);
    void OnLessonRowSelected(LessonGraph* lesson);
    void OnStepRowSelected(LessonNode* node);
    void ShowSelection(bool lessons, bool steps, bool subSteps);

private:
    template <class Row>
    std::shared_ptr<Row> MakeRow(std::shared_ptr<Row> row, const std::shared_ptr<engine::Prefab>& prefab,
                                 engine::Transform* container, const std::string& label);
    void Clear();
    void ForEachRow(const std::function<void(LessonListRow&, int level)>& visit) const;

    engine::Ref<LessonListMenu> menu_;
    std::vector<engine::Ref<engine::GameObject>> spares_;
    bool bound_ = false;
};

} // namespace lh
