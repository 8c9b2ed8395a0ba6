// What a lesson step points the hub at: a hub scene and an area within it. Hub objects hold their
// own target and compare it with the pending one by identity, never by value.
#pragma once

#include <cstdint>
#include <memory>

namespace lh {

class ILessonTarget {
public:
    virtual ~ILessonTarget() = default;
    // The SceneId value of the hub scene the target is in.
    virtual int32_t SceneIndex() const = 0;
    // The AreaId value of the area of that scene; 0 is the default area.
    virtual int32_t Id() const = 0;
};

using LessonTargetPtr = std::shared_ptr<ILessonTarget>;

// Identity, as the hub compares targets: two empty targets are the same.
inline bool SameTarget(const ILessonTarget* a, const ILessonTarget* b) { return a == b; }

} // namespace lh
