// The hub's companion shop: a stand's catalog opened as a list of rows (icon, cost, owned and lock
// marks), a confirmation before each purchase, the cost taken from the learner's points and the
// entry handed to the stand. The avatar and the tap input are blocked while it is open.
#pragma once

#include "core/RootPanel.h"
#include "hub/interactables/CompanionCatalog.h"
#include "lessons/UserData.h"
#include "platform/events/Action.h"
#include "platform/events/Event.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class SelectionRow : public engine::MonoBehaviour {
public:
    static constexpr std::string_view ItemBoughtPrefix = "ItemBought:";

    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::TextLabel> CostLabel;
    engine::Ref<engine::Component> OwnedMarker;
    engine::Ref<engine::Component> LockMarker;
    engine::Ref<engine::Button> Button;
    std::string Id;

    // An entry the roster already has shows as owned and takes no click.
    void Setup(const CompanionCatalogItem& entry, bool locked);
    // Sound 30, the owned mark, no more clicks, and ItemBoughtPrefix + Id on GameSignals.Message.
    void MarkBought();
    // Whether the row's button image takes pointer hits.
    void SetClickable(bool clickable);
};

class ConfirmDialog : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> Root;
    engine::Ref<engine::TextLabel> Text;
    engine::Ref<engine::Button> YesButton;
    engine::Ref<engine::Button> NoButton;

    // The dialog never hides itself: the actions do.
    void Show(const std::string& text, engine::Action<> onYes, engine::Action<> onNo);
    void Hide();
};

class SelectionListScreen : public RootPanel<SelectionListScreen> {
public:
    static constexpr std::string_view ConfirmPrefix = "Get ";
    static constexpr std::string_view ConfirmSuffix = "?";
    static constexpr std::string_view NotEnoughPointsText = "You need more points for this one.";
    static constexpr std::string_view OpenNotSupportedMessage =
        "SelectionListScreen opens only for a catalog (OpenEntry).";
    static constexpr std::string_view NoCatalogLog = "SelectionListScreen: no catalog was given; the list is empty.";

    engine::Ref<ConfirmDialog> Confirm;
    engine::Ref<engine::Transform> Container;
    engine::Ref<engine::TextLabel> Title;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::TextLabel> PointsLabel;
    // Its root carries a SelectionRow.
    std::shared_ptr<engine::Prefab> RowPrefab;
    engine::Event<> Closed;
    std::vector<engine::Ref<SelectionRow>> Rows;
    // None while closed.
    engine::Ref<CompanionCatalog> Current;

    void Start() override;

    // A missing catalog opens an empty list (logged), so the usual close still hands everything back.
    void OpenEntry(CompanionCatalog* catalog);
    // Throws: the shop opens only for a catalog.
    void Open() override;
    void Close() override;
    void ShowPoints();
    void Refresh();
    // The learner's chosen ids; none before sign-in.
    static ChoiceRecord* Choices();

    void OnItemClicked(const CompanionEntryPtr& entry, SelectionRow* row);
    void OnPurchaseConfirmed(const CompanionEntryPtr& entry, SelectionRow* row);
    void OnPurchaseCancelled();

private:
    void AddRow(const CompanionEntryPtr& entry, bool locked);
    void SetRowsClickable(bool clickable);
};

} // namespace lh
