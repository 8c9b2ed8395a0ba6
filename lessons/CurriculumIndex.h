// The curriculum tree's index and the learner's place in it. Here so far: the learner's stored
// position, which the status reports read.
#pragma once

#include "lessons/UserData.h"
#include "lessons/UserDataStore.h"
#include "platform/object/MonoBehaviour.h"

namespace lh {

class CurriculumIndex : public engine::MonoBehaviour {
public:
    // The current course's curriculum position (writes change the record); none before a course is chosen.
    static CurriculumPosition* PositionRecord() {
        if (!UserDataStore::Data) return nullptr;
        CourseProgress* current = UserDataStore::Data->Current();
        return current ? &current->Curriculum : nullptr;
    }
};

} // namespace lh
