// A traceable figure of the tracing puzzle: a level object or board piece made of shapes.
#pragma once

#include "platform/object/MonoBehaviour.h"

namespace lh {

class TraceGroup : public engine::MonoBehaviour {
public:
    // The position of the group's entry in its level set, written when the set wakes.
    int LevelIndex = 0;
};

} // namespace lh
