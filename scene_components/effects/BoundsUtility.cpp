/*
 * Chooses one kind of component as the source of an object's bounds and asks that component anew
 * on each call. Only the kind is remembered, so GetBounds notices when the component has since
 * been removed, but a newly added kind counts only after DetectSource runs again.
 */
#include "scene_components/effects/BoundsUtility.h"

#include <stdexcept>
#include <string>

#include "platform/object/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/render/Renderer.h"

namespace lh {

void BoundsUtility::DetectSource() {
    // Reset first, so an object with none of the three ends as None.
    boundsSource = BoundsSource::None;
    if (GetComponent<engine::Renderer>()) boundsSource = BoundsSource::Renderer;
    if (GetComponent<engine::Collider>()) boundsSource = BoundsSource::Collider;
    if (GetComponent<engine::Collider2D>()) boundsSource = BoundsSource::Collider2D;
}

engine::Bounds BoundsUtility::GetBounds() const {
    auto missing = [this](std::string_view suffix) {
        return std::runtime_error(std::string(MissingSourcePrefix) + gameObject()->name() + std::string(suffix));
    };
    switch (boundsSource) {
    case BoundsSource::Renderer:
        if (auto* renderer = GetComponent<engine::Renderer>()) return renderer->bounds();
        throw missing(MissingRendererSuffix);
    case BoundsSource::Collider2D:
        if (auto* collider = GetComponent<engine::Collider2D>()) return collider->bounds();
        throw missing(MissingCollider2DSuffix);
    case BoundsSource::Collider:
        if (auto* collider = GetComponent<engine::Collider>()) return collider->bounds();
        throw missing(MissingColliderSuffix);
    // Without a source the result is a box of no size at the world origin, not at the object.
    default: return engine::Bounds(engine::Vector3::zero(), engine::Vector3::zero());
    }
}

} // namespace lh
