// Names a course picker entry's button after the course it opens, so a script (or a person reading
// the hierarchy) finds "course-a" rather than the third "Button" clone.
#pragma once

#include "core/CourseEntryView.h"
#include "core/CoursePicker.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"

namespace lh::app {

class CourseEntryNamer : public engine::MonoBehaviour {
public:
    // The picker fills the texts after the entry wakes, so the name is looked up at Start.
    void Start() override {
        auto* view = GetComponent<CourseEntryView>();
        auto* picker = GetComponentInParent<CoursePicker>();
        if (!view || !picker || !view->Button || !view->NameText) return;
        for (const CourseEntry& entry : picker->Entries)
            if (entry.DisplayName == view->NameText->text()) view->Button->gameObject()->setName(entry.Key);
    }
};

} // namespace lh::app
