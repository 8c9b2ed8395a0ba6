// The hub panel in which the learner picks the variant of a furnishable object: the current
// variant's name as title, one button per unlocked variant with the active one marked, a choice
// applied at once through the selector. Player and tap input are blocked while it is open; Escape
// closes it. Root is the panel object.
#pragma once

#include "core/RootPanel.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextLabel.h"

#include <memory>
#include <string_view>

namespace lh {

class VariantSelector;

class ObjectInfoPanel : public RootPanel<ObjectInfoPanel> {
public:
    static constexpr std::string_view NoVariantTitle = "No variant";
    // Shared with the messages of other hub items that open something.
    static constexpr std::string_view OpenedItemPrefix = "ItemOpened:";
    static constexpr std::string_view SpacerObjectName = "Spacer";
    static constexpr std::string_view NoPanelLog = "No object info panel is in the hub; the variants cannot be shown.";

    engine::Ref<engine::Transform> ButtonContainer;
    engine::Ref<engine::TextLabel> TitleLabel;
    // A button with a VariantButtonView, cloned once per listed variant.
    std::shared_ptr<engine::Prefab> VariantButtonPrefab;
    // The object being edited; none while closed.
    engine::Ref<VariantSelector> Selector;

    void Update() override;

    // Closes the other hub panels, then opens this one for `selector`.
    void Show(VariantSelector* selector);
    // The panel alone, without a selector (no path of the hub opens it so).
    void Open() override;
    void Close() override;
    void AddSpacer();

private:
    // Shared by the buttons of one build: the one marked now.
    struct ButtonState {
        engine::Ref<engine::Button> SelectedButton;
    };

    void SetTitle(const engine::GameObject* variant);
    void BuildVariantButtons();
    void OnVariantButtonClicked(const std::shared_ptr<ButtonState>& state, engine::GameObject* variant,
                                engine::Button* clone);
    static void SetMarker(engine::Button* button, bool shown);
};

} // namespace lh
