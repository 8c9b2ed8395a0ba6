/*
 * Builds the lesson list as a tree of rows, from sections through lessons and main steps to
 * sub-steps, and keeps track of which row is selected at the first three levels. Build creates the
 * rows and their click handlers, and BindRowEvents connects the selection events to this tree; it
 * needs the rows in place, since selections are looked up among them. A selection runs downwards:
 * choosing a section picks a lesson and raises its event, which picks a step and raises the next.
 * Each handler hides the levels below, then lets Refresh show the rows the learner has reached.
 */
#include "lessons/LessonTree.h"

#include "lessons/LessonController.h"
#include "lessons/LessonListMenu.h"
#include "platform/log/Debug.h"
#include "platform/text/StringUtil.h"

#include <functional>

namespace lh {
namespace {

// Gives null for no row or for data of another type, and the selection handlers ignore null, so an
// empty selection can be raised without a check.
template <class T> T* DataOf(const std::shared_ptr<LessonListRow>& row) {
    return row ? dynamic_cast<T*>(row->Data.get()) : nullptr;
}

std::shared_ptr<LessonListRow> FindByData(const std::vector<std::shared_ptr<LessonListRow>>& rows,
                                          const engine::Object* data) {
    // Matches by identity, not by name or number, so the data must be the same object the row was
    // built from.
    for (const auto& row : rows)
        if (row->Data.get() == data) return row;
    return nullptr;
}

} // namespace

template <class Row>
std::shared_ptr<Row> LessonTree::MakeRow(std::shared_ptr<Row> row, const std::shared_ptr<engine::Prefab>& prefab,
                                         engine::Transform* container, const std::string& label) {
    // Without a prefab the row still exists and can be selected, only with no View, which is why
    // uses of View are guarded.
    if (!prefab) return row;
    engine::GameObject* go = engine::Instantiate(prefab, container);
    LessonRowView* view = go->GetComponent<LessonRowView>();
    row->View = view;
    if (view && view->Text) view->Text->setText(label);
    // New rows start hidden. Build shows the section rows itself, and the others appear when a
    // selection refreshes them.
    go->SetActive(false);
    return row;
}

void LessonTree::Clear() {
    // Has to run before Sections is cleared, because the walk starts there and the views are
    // reachable only through the rows.
    ForEachRow([](LessonListRow& row, int) {
        if (row.View) engine::Object::Destroy(row.View->gameObject());
    });
    for (const auto& spare : spares_)
        if (spare) engine::Object::Destroy(spare.get());
    spares_.clear();
    Sections.clear();
    SelectedSection = SelectedLesson = SelectedStep = nullptr;
}

void LessonTree::Build(const LessonController& controller) {
    Clear();
    LessonListMenu* menu = menu_.get();
    if (!menu) return;
    for (int i = 0; i < SectionSlots; ++i) {
        // A slot without a section gets a numbered button that cannot be pressed. It is kept in
        // spares_ and not in Sections, as it has no data to select.
        if (static_cast<size_t>(i) >= controller.Sections.size() || !controller.Sections[i]) {
            if (!menu->SectionRowPrefab) continue;
            engine::GameObject* spare = engine::Instantiate(menu->SectionRowPrefab, menu->SectionContainer.get());
            if (auto* view = spare->GetComponent<LessonRowView>()) {
                if (view->Text) view->Text->setText(std::to_string(i));
                if (view->Button) view->Button->setInteractable(false);
            }
            spares_.emplace_back(spare);
            continue;
        }
        LessonSection* section = controller.Sections[i].get();
        auto sectionRow = MakeRow(std::make_shared<SectionListRow>(), menu->SectionRowPrefab,
                                  menu->SectionContainer.get(), std::to_string(i));
        sectionRow->Data = section;
        // The slot number is stored because empty slots add no row: with slot 1 empty, the second
        // entry of Sections is section 2.
        sectionRow->Section = i;
        sectionRow->SetShown(true);
        for (size_t j = 0; j < section->Lessons.size(); ++j) {
            LessonGraph* lesson = section->Lessons[j].get();
            if (!lesson) continue;
            auto lessonRow = MakeRow(std::make_shared<LessonGraphListRow>(), menu->LessonRowPrefab,
                                     menu->LessonContainer.get(), lesson->Intro.Title);
            lessonRow->Data = lesson;
            lessonRow->Section = i;
            // The index in the section's own list, counting null lessons that get no row, so it
            // stays comparable with the learner's saved position.
            lessonRow->Lesson = static_cast<int32_t>(j);
            // Starts empty for each lesson, so a sub-step cannot end up under the last main step
            // of the lesson before.
            std::shared_ptr<LessonListRow> mainStep;
            const std::vector<LessonNode*> chain = lesson->EnumerateNodes();
            for (size_t k = 0; k < chain.size(); ++k) {
                LessonNode* node = chain[k];
                std::shared_ptr<LessonListRow> row;
                if (node->ListKind == 1) {
                    row = MakeRow(std::make_shared<MainStepListRow>(), menu->MainStepRowPrefab,
                                  menu->MainStepContainer.get(), node->Popup.Body);
                } else if (node->ListKind == 2) {
                    // A sub-step ahead of the first main step has no parent row; it is logged and
                    // left out, and the rest of the lesson is still built.
                    if (!mainStep) {
                        engine::Debug::LogError(engine::StringUtil::Format(StepRowOrderError, section->name(),
                                                                           lesson->name(), static_cast<int>(k),
                                                                           node->Popup.Title));
                        continue;
                    }
                    row = MakeRow(std::make_shared<SubStepListRow>(menu->StepText), menu->SubStepRowPrefab,
                                  menu->SubStepContainer.get(), node->Popup.Title);
                } else {
                    continue;
                }
                row->Data = node;
                row->Section = i;
                row->Lesson = static_cast<int32_t>(j);
                // Counts every node in the chain, listed or not: kinds 1, 2, 0, 2 give rows with
                // steps 0, 1 and 3.
                row->Step = static_cast<int32_t>(k);
                if (node->ListKind == 1) {
                    lessonRow->Children.push_back(row);
                    mainStep = row;
                } else {
                    mainStep->Children.push_back(row);
                }
            }
            // Attached only after its steps are in place; the row is shared, so the order matters
            // to no reader during the build.
            sectionRow->Children.push_back(lessonRow);
        }
        Sections.push_back(sectionRow);
    }
    // A click raises the tree's selection event with the row's data; sub-steps take no clicks.
    // Bound to the menu, which owns this tree: a view that outlives the menu calls nothing.
    ForEachRow([this, menu](LessonListRow& row, int level) {
        if (level > 2 || !row.View || !row.View->Button) return;
        engine::Ref<engine::Object> data = row.Data;
        row.View->Button->onClick.AddListener(engine::Action<>::Bound(menu, [this, data, level] {
            if (level == 0) SectionSelected.Raise(dynamic_cast<LessonSection*>(data.get()));
            if (level == 1) LessonSelected.Raise(dynamic_cast<LessonGraph*>(data.get()));
            if (level == 2) StepSelected.Raise(dynamic_cast<LessonNode*>(data.get()));
        }));
    });
}

void LessonTree::BindRowEvents(const LessonController& controller) {
    // Each hub-ready rebuild binds again: the handlers are added once.
    if (!bound_) {
        SectionSelected.Add([this](LessonSection* s) { OnSectionRowSelected(s); });
        LessonSelected.Add([this](LessonGraph* l) { OnLessonRowSelected(l); });
        StepSelected.Add([this](LessonNode* n) { OnStepRowSelected(n); });
        bound_ = true;
    }
    // Selects the first section to begin with. With no sections this raises null, which
    // OnSectionRowSelected ignores.
    SectionSelected.Raise(controller.Sections.empty() ? nullptr : controller.Sections.front().get());
}

void LessonTree::Refresh() {
    LessonListMenu* menu = menu_.get();
    // A closed menu is left alone, so progress made meanwhile shows only at a refresh with the
    // menu open.
    if (!menu || !menu->IsOpen()) return;
    for (const auto& row : Sections) row->Refresh(false);
    LessonController* controller = LessonController::Instance.get();
    LessonSection* section = controller ? controller->GetCurrentSection() : nullptr;
    // With no current section, the last one in the catalogue is selected instead.
    if (!section && controller && !controller->Sections.empty()) section = controller->Sections.back().get();
    SectionSelected.Raise(section);
    // Read after the section event, whose handler has just replaced SelectedLesson and
    // SelectedStep; values taken earlier would be the old selection.
    LessonSelected.Raise(DataOf<LessonGraph>(SelectedLesson));
    StepSelected.Raise(DataOf<LessonNode>(SelectedStep));
    for (engine::Transform* container : {menu->LessonContainer.get(), menu->MainStepContainer.get()}) {
        if (container)
            container->setLocalPosition(container->localPosition() + engine::Vector3(0.f, ContainerNudge, 0.f));
    }
}

void LessonTree::OnSectionRowSelected(LessonSection* section) {
    if (!section) return;
    // ShowSelection does not reset the section level, so the row being left is dimmed here.
    if (SelectedSection) SelectedSection->SetAlpha(0.7f);
    SelectedSection = FindByData(Sections, section);
    SelectedLesson = nullptr;
    SelectedStep = nullptr;
    if (SelectedSection) {
        for (const auto& lesson : SelectedSection->Children) {
            // Only the lesson the learner stands in is preselected. In a section already completed
            // none is current, so its lessons are listed with none chosen.
            if (!lesson->IsCurrent()) continue;
            SelectedLesson = lesson;
            for (const auto& step : lesson->Children) {
                if (!step->IsCurrent()) continue;
                SelectedStep = step;
                break;
            }
            break;
        }
    }
    // Comes before Refresh, which only shows rows: the other way round, the rows just shown would
    // be hidden again. It also needs SelectedStep settled, as that decides whether the step text
    // is visible.
    ShowSelection(true, true, true);
    if (!SelectedSection) return;
    SelectedSection->Refresh(true);
    SelectedSection->SetAlpha(1.f);
    LessonSelected.Raise(DataOf<LessonGraph>(SelectedLesson));
    // The lesson handler may have chosen another step by now, so SelectedStep is read afresh here.
    StepSelected.Raise(DataOf<LessonNode>(SelectedStep));
}

void LessonTree::OnLessonRowSelected(LessonGraph* lesson) {
    if (!lesson) return;
    if (SelectedLesson) SelectedLesson->SetAlpha(0.7f);
    SelectedLesson = SelectedSection ? FindByData(SelectedSection->Children, lesson) : nullptr;
    SelectedStep = nullptr;
    if (SelectedLesson) {
        for (const auto& step : SelectedLesson->Children) {
            // Takes the first step not completed yet: with the first two of four done, that is the
            // third. A fully completed lesson selects none, and its sub-steps stay hidden.
            if (step->IsCompleted()) continue;
            SelectedStep = step;
            break;
        }
    }
    ShowSelection(false, true, true);
    if (!SelectedLesson) return;
    SelectedLesson->Refresh(true);
    SelectedLesson->SetAlpha(1.f);
    StepSelected.Raise(DataOf<LessonNode>(SelectedStep));
}

void LessonTree::OnStepRowSelected(LessonNode* node) {
    if (!node) return;
    if (SelectedStep) SelectedStep->SetAlpha(0.7f);
    SelectedStep = SelectedLesson ? FindByData(SelectedLesson->Children, node) : nullptr;
    // Hides the sub-steps of all main steps; the Refresh below brings back just those of the
    // selected one that are completed or current.
    ShowSelection(false, false, true);
    if (!SelectedStep) return;
    SelectedStep->Refresh(true);
    // Set last, because ShowSelection and the earlier dimming leave rows at 0.7.
    SelectedStep->SetAlpha(1.f);
}

void LessonTree::ShowSelection(bool lessons, bool steps, bool subSteps) {
    // Indexed by the row's level, from 0 for sections to 3 for sub-steps. Sections are never
    // hidden here, and a deeper level of rows would need its own entry.
    const bool flagged[] = {false, lessons, steps, subSteps};
    ForEachRow([&flagged](LessonListRow& row, int level) {
        if (!flagged[level]) return;
        row.SetShown(false);
        row.SetAlpha(0.7f);
    });
    LessonListMenu* menu = menu_.get();
    // The text belongs to the learner's current step, so it is hidden while another step, or none,
    // is selected.
    if (menu && menu->StepText) menu->StepText->gameObject()->SetActive(SelectedStep && SelectedStep->IsCurrent());
}

void LessonTree::ForEachRow(const std::function<void(LessonListRow&, int level)>& visit) const {
    // A std::function because the lambda has to call itself. Parents are visited before their
    // children, and visit must not add or remove rows, since the loops hold iterators into those
    // lists.
    std::function<void(const std::shared_ptr<LessonListRow>&, int)> walk = [&](const auto& row, int level) {
        visit(*row, level);
        for (const auto& child : row->Children) walk(child, level + 1);
    };
    for (const auto& section : Sections) walk(section, 0);
}

} // namespace lh
