// The answer buttons with an extra: a locking press with a sound, a press with a flipping
// picture elsewhere, a flipping own picture, and a text label.
#pragma once

#include "exercises/AnswerButton.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string_view>

namespace lh {

// Shared by the locking presses of AnimatedButton and SpriteToggleButton.
struct PressTriggerName {
    static constexpr std::string_view PressedTrigger = "Pressed";
};

class AnimatedButton : public AnswerButton {
public:
    // Compared by the pair-memory screen.
    engine::Ref<engine::Object> PairKey;
    std::shared_ptr<engine::AudioClip> PressSound;

    static int PressedTriggerHash() {
        static const int hash = engine::Animator::StringToHash(PressTriggerName::PressedTrigger);
        return hash;
    }
    // Locks the button, fires the press trigger and plays the press sound.
    void Press();
};

class SpriteToggleButton : public AnswerButton {
public:
    engine::Ref<engine::Image> TargetImage;
    std::shared_ptr<engine::Sprite> SpriteA;
    std::shared_ptr<engine::Sprite> SpriteB;

    static int PressedTriggerHash() {
        static const int hash = engine::Animator::StringToHash(PressTriggerName::PressedTrigger);
        return hash;
    }
    void Press();
    // A shows B; anything else (B, another sprite, none) shows A.
    void ToggleSprite();
};

class PictureToggleButton : public AnswerButton {
public:
    std::shared_ptr<engine::Sprite> SpriteA;
    std::shared_ptr<engine::Sprite> SpriteB;

    void Awake() override;
    void ToggleSprite();
};

class LabelAnswerButton : public AnswerButton {
public:
    engine::Ref<engine::Text> Label;

    // Names the label's object after its text, so answers can be judged by name.
    void Awake() override;
};

} // namespace lh
