// Lesson targets made at run time: a whole hub scene (a scene step's target) and a place given by
// a scene object, usually a door (a spawn point) on the way to another scene.
#pragma once

#include "lessons/ILessonTarget.h"
#include "platform/object/Object.h"

#include <cstdint>

namespace lh {

class SceneIndexTarget : public ILessonTarget {
public:
    SceneIndexTarget(int32_t scene = 0, int32_t id = 0) : Scene(scene), AreaIdValue(id) {}

    int32_t Scene = 0;
    int32_t AreaIdValue = 0;

    int32_t SceneIndex() const override { return Scene; }
    int32_t Id() const override { return AreaIdValue; }
};

class LocationTarget : public SceneIndexTarget {
public:
    LocationTarget(int32_t scene, int32_t id, engine::Object* source) : SceneIndexTarget(scene, id), Source(source) {}

    engine::Ref<engine::Object> Source;
};

} // namespace lh
