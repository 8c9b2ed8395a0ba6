// Turns the renderers of an object and its active children back on, at once or when a reveal is pending.
#pragma once

#include "platform/object/MonoBehaviour.h"

#include <string_view>

namespace lh {

class RendererRevealer : public engine::MonoBehaviour {
public:
    // Message names for scene events and animation events.
    static constexpr std::string_view ShowAllMessage = "ShowAll";
    static constexpr std::string_view RevealIfPendingMessage = "RevealIfPending";

    bool revealPending = false;

    void Awake() override;
    // A reveal set up in the scene happens on the first frame.
    void Start() override { RevealIfPending(); }

    void ShowAll();
    void RevealIfPending();
};

} // namespace lh
