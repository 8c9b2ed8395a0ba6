// The lesson catalogue's controller. Here so far: the live instance and the learner's lesson
// position, which the popups read; the catalogue walk comes with the rest of the controller.
#pragma once

#include "lessons/UserData.h"
#include "lessons/UserDataStore.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace lh {

class LessonController : public engine::MonoBehaviour {
public:
    static inline engine::Ref<LessonController> Instance;

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }

    // The position in the current course of the user record; null without a record or a course.
    LessonPosition* Position() const {
        CourseProgress* current = UserDataStore::Data ? UserDataStore::Data->Current() : nullptr;
        return current ? &current->Position : nullptr;
    }
};

} // namespace lh
