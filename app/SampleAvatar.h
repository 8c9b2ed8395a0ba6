// The sample hub's avatar: its customiser with two small body sets, and the photo panel that a new
// learner's profile step opens.
#pragma once

namespace engine {
class Transform;
}

namespace lh {
class PlayerController;
}

namespace lh::app {

class SampleAvatar {
public:
    static constexpr const char* PhotoDoneButton = "PhotoDoneButton";
    // Hand-placed tone swatches, "ToneOption0" onwards.
    static constexpr const char* ToneOptionPrefix = "ToneOption";

    // The customiser goes on the player's avatar, the panel on the hub canvas.
    static void Build(PlayerController& player, engine::Transform& canvas);
};

} // namespace lh::app
