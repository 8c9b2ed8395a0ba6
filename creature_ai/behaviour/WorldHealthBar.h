// A creature's camera-facing world health bar.
#pragma once

#include <string>

#include "creature_ai/CreatureTexts.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
class Camera;
class CanvasGroup;
class Component;
class Image;
class Text;
} // namespace engine

namespace lh::creatures {

class CreatureAiSystem;

class WorldHealthBar : public engine::MonoBehaviour {
public:
    static inline std::string cameraTag{CreatureTexts::CameraTag};
    static inline engine::ResetWithRuntime cameraTagReset_{cameraTag};
    // Found once by the first bar that starts; shared by all bars.
    static inline engine::Ref<engine::Camera> sceneCamera;
    static inline engine::ResetWithRuntime sceneCameraReset_{sceneCamera};

    engine::Ref<engine::Image> fillImage;
    engine::Ref<CreatureAiSystem> owner;
    engine::Ref<engine::Component> barCanvas; // its transform is scaled, its parent turned
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Text> label;
    engine::Ref<engine::Text> subLabel;

    // Faces the camera and grows with its distance up to the owner's scale limit; nothing until
    // the camera and the fill image are known. The creature calls it when it shows or hides the bar.
    void Update() override;
};

} // namespace lh::creatures
