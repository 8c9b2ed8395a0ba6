// A UI panel with the name and health of one creature, hidden a few seconds after it was last
// refreshed; the creature is assigned from outside (LookedAtCreaturePanel finds it by sight).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "creature_ai/CreatureTexts.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"

namespace engine {
class Image;
class Text;
} // namespace engine

namespace lh::creatures {

class CreatureAiSystem;

class CreatureInfoPanel : public engine::MonoBehaviour {
public:
    static constexpr std::string_view MissingPanelLog =
        "Creature panel: the panel resource is missing or not a prefab: ";

    std::string creatureTagFilter{CreatureTexts::CreatureTagFilter};
    int32_t lookRange = 40;
    int32_t hideSeconds = 3;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> healthFill;
    engine::Ref<CreatureAiSystem> shownCreature;
    float panelTimer = 0.f; // seconds the panel has been visible since its last refresh

    // Makes the panel from the resources, hidden; a missing resource leaves the component idle (logged).
    void Start() override;
    void Update() override;

protected:
    // Looks for a creature to show; the plain panel only shows what it is given.
    virtual void Look() {}
    void ShowCreature(CreatureAiSystem& creature);
    bool PanelVisible() const;
};

} // namespace lh::creatures
