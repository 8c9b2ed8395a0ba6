// A panel that drives one LOD group: one button generates or removes its levels, a status text and
// an Animator bool say whether levels exist. The button hides while the work runs.
#pragma once

#include <string_view>

#include "platform/anim/Animator.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Text.h"

namespace lh {

class RuntimeLodGroup;

class LodDemoPanel : public engine::MonoBehaviour {
public:
    static constexpr std::string_view HasLevelsText = "Levels of detail: generated";
    static constexpr std::string_view NoLevelsText = "Levels of detail: none";
    static constexpr std::string_view GeneratingText = "Generating...";
    static constexpr std::string_view RemovingText = "Removing...";
    static constexpr std::string_view GenerateLevelsText = "Generate levels";
    static constexpr std::string_view RemoveLevelsText = "Remove levels";
    static constexpr std::string_view generatedParameter = "LevelsGenerated";

    engine::Ref<RuntimeLodGroup> group;
    engine::Ref<engine::Text> statusText;
    engine::Ref<engine::GameObject> buttonObject;
    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::Animator> animator;

    void Start() override;
    void Update() override;
    void ToggleLevels();
    void OnGenerated();
    void OnRemoved();

private:
    void ShowButton(std::string_view label);
    // A generation that ends without levels raises nothing: the panel notices it by itself.
    bool awaitingGeneration_ = false;
};

} // namespace lh
