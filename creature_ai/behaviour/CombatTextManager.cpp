// The combat-text service's start: the manager registers itself and loads its prefab and settings.
#include "creature_ai/behaviour/CombatTextManager.h"

#include <string>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CombatTextSettings.h"
#include "platform/log/Debug.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/object/Transform.h"

namespace lh::creatures {

void CombatTextManager::Awake() { Instance = this; }

void CombatTextManager::Start() {
    textPrefab = engine::Resources::Load<engine::Prefab>(CreatureTexts::CombatTextPrefabResource);
    if (!textPrefab && engine::Resources::Load<engine::Object>(CreatureTexts::CombatTextPrefabResource)) {
        engine::Debug::LogError(std::string(CreatureTexts::MissingCombatTextLog) +
                                std::string(CreatureTexts::CombatTextPrefabResource));
        return;
    }
    if (!textCanvas) {
        engine::Debug::LogError(std::string(CreatureTexts::NoTextCanvasLog));
        return;
    }
    engine::Transform* canvas = textCanvas->transform();
    textContainer = canvas->childCount() > 0 ? canvas->GetChild(0) : nullptr;
    settings = engine::Resources::Load<CombatTextSettings>(CreatureTexts::CombatTextSettingsResource);
    if (!settings && engine::Resources::Load<engine::Object>(CreatureTexts::CombatTextSettingsResource))
        engine::Debug::LogError(std::string(CreatureTexts::MissingCombatTextLog) +
                                std::string(CreatureTexts::CombatTextSettingsResource));
}

} // namespace lh::creatures
