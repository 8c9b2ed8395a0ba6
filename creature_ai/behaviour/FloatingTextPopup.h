// A 3D text that pops up, grows, shrinks and fades, then hides its parent; it restarts on every enable.
#pragma once

#include <cstdint>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {
class TextMesh;
}

namespace lh::creatures {

class FloatingTextPopup : public engine::MonoBehaviour {
public:
    bool animating = false;
    float elapsed = 0.f;
    engine::Vector3 startLocalPosition;
    engine::Vector3 baseScale{0.075f, 0.075f, 0.075f};
    engine::Vector3 popScale{0.1f, 0.1f, 0.1f};
    engine::Ref<engine::TextMesh> textMesh;
    float alpha = 1.f;
    float growProgress = 0.f;
    float shrinkProgress = 0.f;
    engine::Color startColor;
    int32_t placement = 0; // 0 stays, 1 rises, 2 a random spot, never below the start height

    void Awake() override;
    void OnEnable() override;
    // 0.4 s of growing, then shrinking and fading; after 1.5 s the parent object is hidden.
    void Update() override;
    // Ready for the next enable; a popup without a TextMesh keeps its state.
    void OnDisable() override;
};

} // namespace lh::creatures
