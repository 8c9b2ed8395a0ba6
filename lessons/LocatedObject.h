// Scene objects that stand for a lesson target and report the place the guide line leads to. The
// scene content registry lists the two kinds apart: objects that carry their own target, and
// anchors that stand for an object target.
#pragma once

#include "lessons/ILessonTarget.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"

namespace lh {

class LocatedObject : public engine::MonoBehaviour {
public:
    // The target this object stands for, compared by identity.
    virtual const ILessonTarget* LessonTarget() const = 0;
    // The object's own position unless a kind says otherwise.
    virtual engine::Vector3 GetLocation() const;
};

// Listed in SceneContentRegistry::TargetObjects.
class TargetedSceneObject : public LocatedObject {
public:
    LessonTargetPtr Target;

    const ILessonTarget* LessonTarget() const override { return Target.get(); }
};

// Listed in SceneContentRegistry::ObjectAnchors.
class ObjectAnchor : public LocatedObject {
public:
    // Where the guide line points; the anchor's own place when empty.
    engine::Ref<engine::Transform> Point;
    LessonTargetPtr Target;

    const ILessonTarget* LessonTarget() const override { return Target.get(); }
    engine::Vector3 GetLocation() const override;
};

} // namespace lh
