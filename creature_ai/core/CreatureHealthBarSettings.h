// How the creature's world health bar, name and title are built and shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "creature_ai/CreatureTexts.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Sprite;
}

namespace lh::creatures {

// The bar, the name and the title each have their own switch, and all three start at 0, so a
// creature with default settings asks for none of them.
struct CreatureHealthBarSettings {
    int32_t showHealthBar = 0;
    int32_t showNameText = 0;
    int32_t showTitleText = 0;
    int32_t healthBarScaleLimit = 16;
    int32_t useHealthBarSprites = 0;
    int32_t appendTitleToName = 0;
    int32_t nameShadow = 1;
    int32_t useNameFont = 0;
    int32_t useTitleFont = 0;
    std::string creatureName{CreatureTexts::DefaultCreatureName};
    std::string creatureTitle{CreatureTexts::DefaultCreatureTitle};
    int32_t titleNumber = 1;
    engine::Vector3 healthBarVector1{0.f, 1.75f, 0.f};
    engine::Vector3 healthBarVector2{0.f, 1.75f, 0.f};
    engine::Vector3 healthBarVector3{0.75f, 1.f, 1.f};
    engine::Vector3 healthBarVector4{0.f, 3.f, 0.f};
    engine::Vector3 healthBarVector5{1.5f, 0.f, 0.f};
    // With y pointing up, the positive x and negative y put the shadow to the right of the text
    // and below it.
    engine::Vector2 nameShadowDistance{0.35f, -0.35f};
    engine::Color nameShadowColor{0.f, 0.f, 0.f, 1.f};
    std::string nameFont; // fonts by name, as the engine's texts take them
    int32_t nameFontSize = 7;
    float nameLineSpacing = 0.75f;
    std::string titleFont;
    // Both sprites start null, which fits useHealthBarSprites starting at 0; turning that switch
    // on does not fill them.
    std::shared_ptr<engine::Sprite> healthBarFillSprite;
    std::shared_ptr<engine::Sprite> healthBarBackgroundSprite;
    float hitPointHeight = 0.5f;
    // Colour channels run from 0 to 1, so byte values are divided by 255: 197 becomes about 0.77
    // and 41 about 0.16, a strong red. The f suffix matters, because 197 / 255 in integers would
    // be 0.
    engine::Color healthBarColor1{197.f / 255.f, 41.f / 255.f, 41.f / 255.f, 1.f};
    engine::Color healthBarColor2{36.f / 255.f, 36.f / 255.f, 36.f / 255.f, 1.f};
    engine::Color healthBarColor3{1.f, 1.f, 1.f, 1.f};
    engine::Color healthBarColor4{1.f, 1.f, 1.f, 1.f};
};

} // namespace lh::creatures
