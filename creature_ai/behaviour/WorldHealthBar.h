// A creature's camera-facing world health bar: its fill, its turn and scale, and its death fade.
#pragma once

#include <string>
#include <string_view>

#include "creature_ai/CreatureTexts.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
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
    static constexpr std::string_view RefreshFillCall = "RefreshFill";
    // The bar's parts below its object, as the health-bar prefab names them.
    static constexpr std::string_view FillPath = "Frame/Fill";
    static constexpr std::string_view LabelPath = "Name";
    static constexpr std::string_view SubLabelPath = "Title";
    static constexpr std::string_view NoCameraLog = "Health bar: no camera with the tag ";
    static constexpr std::string_view MissingPartLog = "Health bar: no part at ";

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

    void Awake() override;
    // Finds the camera once for all bars and refreshes the fill now and every 0.1 s; without a
    // camera the bar stays as it is (logged) and a later bar tries again.
    void Start() override;
    // The fill from the owner's health; until the fill image is known, looks the parts up instead.
    void RefreshFill();
    // Faces the camera and grows with its distance up to the owner's scale limit; nothing until
    // the camera and the fill image are known. The engine calls it every frame; the creature calls
    // it when it shows or hides the bar.
    void Update() override;
    // The death fade: 1.5 s to transparent, the bar switching itself off on the way. Nothing while
    // the bar's object is inactive.
    void FadeOut();
    engine::Coroutine FadeTo(float targetAlpha, float duration);
    // Bar and labels fully visible again, for scene events.
    void ShowOpaque();

private:
    void SetAlpha(float alpha);
};

} // namespace lh::creatures
