// A texture scroller: moves the main texture's offset along x on the object's renderer or, without
// one, on its raw image's material.
#pragma once

#include "platform/math/Vector2.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/RawImage.h"

namespace lh {

class MaterialPropertyAnimator : public engine::MonoBehaviour {
public:
    static inline engine::Ref<MaterialPropertyAnimator> Instance; // the last one to wake
    static inline engine::ResetWithRuntime instanceReset_{[] { Instance = nullptr; }};

    float scrollSpeed = 0.f; // 300 moves the offset by one whole texture per second
    engine::Ref<engine::RawImage> graphic;
    engine::Ref<engine::Renderer> targetRenderer;
    engine::Vector2 textureOffset{0.f, 0.f}; // the last offset applied
    float offsetX = 0.f;
    float offsetY = 0.f;

    void Awake() override;
    void Update() override;
};

} // namespace lh
