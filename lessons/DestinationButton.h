// One destination toggle of the travel panel: a hub scene, shown as "home" (travelling to scene 0)
// when it is the scene the learner is in, clickable once unlocked.
#pragma once

#include "platform/events/Event.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>
#include <memory>

namespace lh {

class DestinationButton : public engine::MonoBehaviour {
public:
    // With Target, on every change of the toggle (on and off).
    engine::Event<int32_t> Selected;
    engine::Ref<engine::TextLabel> Label;
    engine::Ref<engine::Behaviour> Highlight;
    engine::Ref<engine::Image> Icon;
    int32_t Scene = 0; // a SceneId value
    engine::Ref<engine::Behaviour> Clickable;
    std::shared_ptr<engine::Sprite> AwaySprite;
    std::shared_ptr<engine::Sprite> HomeSprite;
    int32_t Target = 0;

    void Start() override;
    void OnToggled(bool on);
    void Refresh();
    void Unlock();
};

} // namespace lh
