// A furnishing of the hub the learner may change: it shows one of its variant objects, remembers
// the choice in the user record (an entry keyed by its target's name) and opens the object info
// panel when used. The hub menu's edit mode shows its chooser and enables its collider.
#pragma once

#include "hub/interactables/HubInteractable.h"
#include "lessons/UserData.h"
#include "platform/events/Event.h"
#include "platform/object/GameObject.h"
#include "platform/object/Object.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <string>
#include <string_view>
#include <vector>

namespace lh {

class VariantSelector : public HubInteractable {
public:
    static constexpr std::string_view PromptText = "Change";
    static constexpr std::string_view BlankValue = "";
    static constexpr std::string_view ChangedPrefix = "VariantChanged:";
    static constexpr int FocusParticles = 40;
    static constexpr int RestParticles = 3;

    // Raised by the hub menu's edit-mode switch; reaches only enabled selectors.
    static inline engine::Event<bool> EditModeChanged;
    static inline engine::ResetWithRuntime editModeChangedReset_{[] { EditModeChanged.Clear(); }};

    engine::Ref<engine::ParticleSystem> HighlightParticles;
    engine::Ref<engine::GameObject> Chooser;
    engine::Ref<engine::Collider> Collider;
    std::vector<engine::Ref<engine::GameObject>> Variants;
    // The variant shown now; none at first.
    engine::Ref<engine::GameObject> Current;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void SetEditable(bool on);
    // Looked up anew on every call; none without a user record or an entry for this object.
    ProfileItem* GetEntry() const;
    // Hides the current variant, shows `variant` (may be none), saves its name, then raises
    // DataChanged and the change message.
    void SelectVariant(engine::GameObject* variant);
    void SetParticleCount(int n);

    bool CanInteract() const override { return Available && enabled(); }
    std::string GetPromptText() const override { return std::string(PromptText); }
    void OnFocusEnter() override { SetParticleCount(FocusParticles); }
    void OnFocusExit() override { SetParticleCount(RestParticles); }
    // Opens the object info panel for this selector.
    void Interact() override;

private:
    // The saved entry's key: the name of the target's object.
    std::string EntryKey() const;
};

} // namespace lh
