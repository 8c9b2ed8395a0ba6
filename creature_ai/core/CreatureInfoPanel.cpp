/*
 * Builds a hidden UI panel from a prefab and keeps it filled with one creature's name and health.
 * Start makes the panel and finds its text and fill image; Update ages panelTimer, hides the panel
 * when its time is up, redraws shownCreature and finally calls Look, where a subclass can assign
 * another creature. Without a panel Update returns at once, so Look does not run either.
 */
#include "creature_ai/core/CreatureInfoPanel.h"

#include <string>

#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/log/Debug.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace lh::creatures {

namespace {

// Searches depth first and never tests root itself. A match deep under the first child wins over a
// direct second child of the same name.
engine::Transform* FindBelow(engine::Transform* root, std::string_view name) {
    for (int i = 0; i < root->childCount(); ++i) {
        engine::Transform* child = root->GetChild(i);
        if (child->gameObject()->name() == name) return child;
        if (engine::Transform* found = FindBelow(child, name)) return found;
    }
    return nullptr;
}

// Health as a fraction in float; a creature without a maximum reads empty.
float HealthFraction(const CreatureAiSystem& creature) {
    // The casts keep the division out of integers: 7 of 15 gives about 0.47 here, where integer
    // division would give 0.
    return creature.maxHealth > 0 ? static_cast<float>(creature.health) / static_cast<float>(creature.maxHealth) : 0.f;
}

} // namespace

void CreatureInfoPanel::Start() {
    auto prefab = engine::Resources::Load<engine::Prefab>(CreatureTexts::TargetPanelResource);
    if (!prefab) {
        engine::Debug::LogWarning(std::string(MissingPanelLog) + std::string(CreatureTexts::TargetPanelResource));
        return;
    }
    engine::GameObject* made = engine::Instantiate(prefab, engine::Vector3::zero(), engine::Quaternion::identity());
    if (!made) return;
    panel = made;
    if (engine::Transform* t = FindBelow(made->transform(), CreatureTexts::TargetNameObjectName))
        nameText = t->GetComponent<engine::Text>();
    // A missing child leaves its link empty, and ShowCreature then skips that part of the panel.
    if (engine::Transform* t = FindBelow(made->transform(), CreatureTexts::TargetHealthObjectName))
        healthFill = t->GetComponent<engine::Image>();
    made->SetActive(false);
}

bool CreatureInfoPanel::PanelVisible() const { return panel && panel->activeSelf(); }

void CreatureInfoPanel::ShowCreature(CreatureAiSystem& creature) {
    if (!panel) return;
    panel->SetActive(true);
    if (nameText) nameText->setText(creature.creatureName);
    if (healthFill) healthFill->setFillAmount(HealthFraction(creature));
}

void CreatureInfoPanel::Update() {
    if (!panel) return;
    if (PanelVisible()) {
        panelTimer += engine::Time::deltaTime();
        if (panelTimer >= static_cast<float>(hideSeconds)) {
            // Cleared before the block below runs, which would otherwise show the panel again in
            // the same frame.
            shownCreature = nullptr;
            panel->SetActive(false);
            panelTimer = 0.f;
        }
    }
    if (CreatureAiSystem* creature = shownCreature.get()) {
        ShowCreature(*creature);
        // The creature is dropped only after ShowCreature has drawn the empty bar, so the panel
        // stays up at zero until the timer hides it.
        if (HealthFraction(*creature) <= 0.f && PanelVisible()) shownCreature = nullptr;
    }
    Look();
}

} // namespace lh::creatures
