// The overlay shown while a content scene opens: its bars creep towards 0.9 until the scene has
// loaded, then fill to the end at one unit per second, and the overlay fades away.
#pragma once

#include "lessons/CanvasFader.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Image.h"

#include <vector>

namespace lh {

class ContentFader : public CanvasFader {
public:
    static constexpr float CreepLimit = 0.9f;
    static constexpr float CreepRate = 0.2f;

    std::vector<engine::Ref<engine::Image>> Fills;
    bool Loaded = false;

    void Start() override;

private:
    engine::Coroutine Progress();
    void SetFills(float value);
};

} // namespace lh
