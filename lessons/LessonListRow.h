// The rows of the lesson list: one kind each for sections, lessons, main steps and sub-steps, each
// with its view, its children and its place (section, lesson, step), and whether the learner has
// completed it or stands at it.
#pragma once

#include "lessons/LessonGraph.h"
#include "lessons/LessonNode.h"
#include "lessons/LessonSection.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lh {

class LessonTree;
struct CourseProgress;

// The look of one row, on the root of each row prefab.
class LessonRowView : public engine::MonoBehaviour {
public:
    engine::Ref<engine::TextLabel> Text;
    engine::Ref<engine::Button> Button;
    // Optional: shown exactly when the row is completed.
    engine::Ref<engine::GameObject> CompletionMarker;
    engine::Ref<engine::Graphic> SecondGraphic;

    // The text's alpha: 1.0 selected or current, 0.7 dimmed, 0.5 a sub-step that is not current.
    void SetAlpha(float alpha) {
        if (Text) Text->color.a = alpha;
    }
};

class LessonListRow {
public:
    virtual ~LessonListRow() = default;

    engine::Ref<engine::Object> Data;
    engine::Ref<LessonRowView> View;
    std::vector<std::shared_ptr<LessonListRow>> Children;
    int32_t Section = 0;
    std::optional<int32_t> Lesson;
    std::optional<int32_t> Step;

    virtual bool IsCompletedOrCurrent() const { return IsCompleted() || IsCurrent(); }
    virtual bool IsCompleted() const;
    virtual bool IsCurrent() const;
    virtual void Refresh(bool withChildren);

    void SetAlpha(float alpha) {
        if (View) View->SetAlpha(alpha);
    }
    void SetShown(bool shown) {
        if (View) View->gameObject()->SetActive(shown);
    }

protected:
    // The learner's record whose CourseIndex is this row's section; none without one.
    const CourseProgress* Record() const;
};

class SectionListRow : public LessonListRow {
public:
    void Refresh(bool withChildren) override;
};

class LessonGraphListRow : public LessonListRow {};

class MainStepListRow : public LessonListRow {
public:
    // Current through a current sub-step only; completed when every sub-step is.
    bool IsCompleted() const override;
    bool IsCurrent() const override;
};

class SubStepListRow : public LessonListRow {
public:
    explicit SubStepListRow(engine::Ref<engine::TextLabel> stepText) : stepText_(std::move(stepText)) {}
    void Refresh(bool withChildren) override;

private:
    engine::Ref<engine::TextLabel> stepText_;
};

} // namespace lh
