// A section of the lesson catalogue: its lessons in playing order and the popup shown when the
// section is entered at the start of a lesson.
#pragma once

#include "lessons/LessonGraph.h"
#include "lessons/PopupSpec.h"
#include "platform/object/Resources.h"

#include <memory>
#include <vector>

namespace lh {

class LessonSection : public engine::ScriptableObject {
public:
    using engine::ScriptableObject::ScriptableObject;

    std::vector<std::shared_ptr<LessonGraph>> Lessons;
    PopupSpec Intro;
    // Shown by the section reward trip; the lesson flow does not read it.
    std::shared_ptr<engine::Object> RewardPrefab;
    // Runtime state: the lesson the controller selected.
    engine::Ref<LessonGraph> CurrentLesson;
};

} // namespace lh
