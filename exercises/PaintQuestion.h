// A picture of the question paint screens: its spoken question and the parts still to paint.
#pragma once

#include "exercises/PaintTarget.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

#include <memory>
#include <vector>

namespace lh {

class PaintQuestion : public engine::MonoBehaviour {
public:
    std::shared_ptr<engine::AudioClip> Voice;
    // A colour is used once per question: painting a part takes its name off every part.
    bool ConsumeNames = false;
    // The parts still to paint, in painting order.
    std::vector<engine::Ref<PaintTarget>> Targets;
    engine::Ref<engine::Animator> Animator;
};

} // namespace lh
