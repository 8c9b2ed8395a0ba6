// The stars still to be earned in the current level: three star images and a timer bar driven by
// the elapsed time against the level's par time. A lost star's copy drops off the screen.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/math/Vector2.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace lh {

class StarTimer : public engine::MonoBehaviour {
public:
    static constexpr std::string_view DropLayerName = "StarDropLayer";
    static constexpr engine::Vector2 DropForce{150.f, 60.f};
    static constexpr float DropTorque = 360.f;
    static constexpr float DropLifetime = 3.f;

    static inline engine::Ref<StarTimer> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    std::shared_ptr<engine::Sprite> emptyStar;
    std::shared_ptr<engine::Sprite> fullStar;
    std::array<bool, 3> droppedFlags{};
    std::array<engine::Ref<engine::Image>, 3> stars;
    engine::Ref<engine::Image> timerBar; // own Image when empty
    int StarCount = 3;
    engine::Ref<engine::Transform> dropLayer; // found by DropLayerName when empty

    void Awake() override;

    // Bar, count, sprites and colours for `elapsed` seconds; drops a star the first time its band is
    // left. Ignored without a puzzle controller, its current group or a current level.
    void UpdateStarsByTime(float elapsed);
    void DropStar1() { DropStarOnce(0); }
    void DropStar2() { DropStarOnce(1); }
    void DropStar3() { DropStarOnce(2); }
    // A copy of the star falls from where it stands, under the drop layer, and goes after 3 s.
    void DropStar(engine::Transform* star);
    void ResetDroppedStars() { droppedFlags.fill(false); }

private:
    void DropStarOnce(int index);
    void SetSprite(int index, const std::shared_ptr<engine::Sprite>& sprite);
};

} // namespace lh
