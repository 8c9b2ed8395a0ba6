// A UI text showing a label and the number of creatures a spawner keeps alive, refreshed twice a second.
#pragma once

#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {
class Text;
}

namespace lh::creatures {

class KeySpawnCreature;

class ValueLabel : public engine::MonoBehaviour {
public:
    static constexpr std::string_view RefreshCall = "Refresh";

    engine::Ref<engine::Text> valueText;
    engine::Ref<KeySpawnCreature> valueSource; // shows its aliveCount

    void Awake() override;
    void Start() override;
    void Refresh();
};

} // namespace lh::creatures
