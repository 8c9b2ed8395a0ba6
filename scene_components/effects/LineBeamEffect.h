// A beam drawn by the line renderer between two objects, each end shifted by a random offset; the
// common alpha of both ends comes from an animation clip on the same object.
#pragma once

#include <string_view>

#include "platform/anim/Animation.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/render/LineRenderer.h"

namespace lh {

class LineBeamEffect : public engine::MonoBehaviour {
public:
    static constexpr std::string_view beamAnimationState = "BeamPulse";

    engine::Ref<engine::GameObject> startObject;
    engine::Ref<engine::GameObject> endObject;
    engine::Color startColor = engine::Color::white();
    engine::Color endColor = engine::Color::white();
    engine::Vector3 randomRange{0.f, 0.f, 0.f}; // per-axis half-range of the offset
    float startWidth = 1.f;
    float endWidth = 1.f;
    float startOffsetScale = 1.f;
    float endOffsetScale = 1.f;
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::Animation> beamAnimation;
    // The end points are computed once per setting of this flag; moving ends are not followed.
    bool dirty = true;
    engine::Vector3 randomOffset{0.f, 0.f, 0.f};
    float alpha = 0.f; // written by the beam clip
    float animationSpeed = 1.f;

    void Start() override;
    void Update() override;
    void Randomize();
    // Stops without both end objects or the line.
    void UpdatePositions();
};

} // namespace lh
