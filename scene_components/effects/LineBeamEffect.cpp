/*
 * Stretches a line between two objects and recolours it each frame. Randomize stores one offset
 * and raises the dirty flag; the next Update lowers the flag and places the ends, while the
 * colours are written every frame whether or not the ends moved.
 */
#include "scene_components/effects/LineBeamEffect.h"

#include "platform/math/Random.h"

namespace lh {

using engine::Vector3;

void LineBeamEffect::Start() {
    lineRenderer = GetComponent<engine::LineRenderer>();
    beamAnimation = GetComponent<engine::Animation>();
    if (!beamAnimation) return;
    if (engine::AnimationState* state = (*beamAnimation)[beamAnimationState]) state->speed = animationSpeed;
}

void LineBeamEffect::Randomize() {
    // Three separate statements fix the order of the draws, which C++ leaves open for function
    // arguments.
    const float x = engine::Random::Range(-randomRange.x, randomRange.x);
    const float y = engine::Random::Range(-randomRange.y, randomRange.y);
    const float z = engine::Random::Range(-randomRange.z, randomRange.z);
    randomOffset = Vector3(x, y, z);
    dirty = true;
}

void LineBeamEffect::UpdatePositions() {
    if (!lineRenderer || !startObject || !endObject) return;
    // With an offset of (1, 0, 0), scales of 1 and 0.5 shift the ends by 1 and 0.5.
    lineRenderer->SetPosition(0, startObject->transform()->position() + randomOffset * startOffsetScale);
    lineRenderer->SetPosition(1, endObject->transform()->position() + randomOffset * endOffsetScale);
    lineRenderer->startWidth = startWidth;
    lineRenderer->endWidth = endWidth;
}

void LineBeamEffect::Update() {
    if (dirty) {
        dirty = false;
        UpdatePositions();
    }
    if (!lineRenderer) return;
    lineRenderer->startColor = engine::Color(startColor.r, startColor.g, startColor.b, alpha);
    lineRenderer->endColor = engine::Color(endColor.r, endColor.g, endColor.b, alpha);
}

} // namespace lh
