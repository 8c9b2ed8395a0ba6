/*
 * Runs the screen where companions are bought with points. OpenEntry stores the catalog, builds
 * its rows and blocks hub input until Close. A row click passes the points check and opens the
 * confirm dialog; a yes reports the entry to the catalog, marks the row and takes the cost. Rows
 * ignore clicks while the question is open, so both answers must turn them on again.
 */
#include "lessons/SelectionListScreen.h"

#include "core/AudioManager.h"
#include "core/CompanionRoster.h"
#include "core/GameManager.h"
#include "core/GameSignals.h"
#include "core/HubMenuController.h"
#include "core/TapInteractionInput.h"
#include "hub/player/PlayerController.h"
#include "lessons/PointsCounter.h"
#include "lessons/UserDataStore.h"
#include "platform/log/Debug.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <stdexcept>

namespace lh {

namespace {

void PlayHubSound(SoundId id) {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(id);
}

void SetActive(engine::Component* component, bool active) {
    if (component) component->gameObject()->SetActive(active);
}

// The two inputs have opposite senses: blocking sets the player's lock but clears the tap input's
// enabled flag.
void SetHubInputBlocked(bool blocked) {
    if (PlayerController* player = PlayerController::Instance.get()) player->InputLocked = blocked;
    if (TapInteractionInput* tap = TapInteractionInput::Instance.get()) tap->setInputEnabled(!blocked);
}

bool Contains(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

void SelectionRow::Setup(const CompanionCatalogItem& entry, bool locked) {
    gameObject()->setName(entry.DisplayName);
    if (Icon) Icon->sprite = entry.Icon;
    if (CostLabel) CostLabel->setText(std::to_string(entry.Cost));
    // Set before the roster lookup below, which asks by this Id; MarkBought also uses it in its
    // message.
    Id = entry.Id;
    GameManager* hub = GameManager::Instance.get();
    // A missing hub or roster counts as not owned, so the row stays buyable.
    const bool owned = hub && hub->Roster && hub->Roster->IsUnlocked(Id);
    SetActive(OwnedMarker.get(), owned);
    if (owned && Button) Button->setInteractable(false);
    SetActive(LockMarker.get(), locked);
}

// Changes only the row's look and announces the purchase; the catalog and the points are handled
// by OnPurchaseConfirmed.
void SelectionRow::MarkBought() {
    PlayHubSound(SoundId::PurchaseConfirmed);
    SetActive(OwnedMarker.get(), true);
    if (Button) Button->setInteractable(false);
    GameSignals::Message->Raise(std::string(ItemBoughtPrefix) + Id);
}

// Switches the graphic's raycast target instead of the button's interactable flag. Owned and
// bought rows are held back by that flag, so they stay disabled when clicks are turned on again
// for the whole list.
void SelectionRow::SetClickable(bool clickable) {
    engine::Button* button = Button.get();
    if (!button) return;
    engine::Graphic* image = button->targetGraphic.get();
    if (!image) image = button->GetComponent<engine::Graphic>();
    if (image) image->raycastTarget = clickable;
}

// One dialog serves all rows, so the old listeners go first. Otherwise a yes for the second item
// would also confirm the first one asked about.
void ConfirmDialog::Show(const std::string& text, engine::Action<> onYes, engine::Action<> onNo) {
    if (YesButton) {
        YesButton->onClick.RemoveAllListeners();
        YesButton->onClick.AddListener(std::move(onYes));
    }
    if (NoButton) {
        NoButton->onClick.RemoveAllListeners();
        NoButton->onClick.AddListener(std::move(onNo));
    }
    if (Text) Text->setText(text);
    if (Root) Root->SetActive(true);
}

void ConfirmDialog::Hide() {
    if (Root) Root->SetActive(false);
}

void SelectionListScreen::Start() { ShowPoints(); }

// Null while no user data is loaded; callers then treat the player as having no recorded choices
// and record none.
ChoiceRecord* SelectionListScreen::Choices() {
    return UserDataStore::Data ? &UserDataStore::Data->Profile.Choices : nullptr;
}

void SelectionListScreen::OpenEntry(CompanionCatalog* catalog) {
    PlayHubSound(SoundId::SelectionEntryOpened);
    GameManager* hub = GameManager::Instance.get();
    if (HubMenuController* menu = hub ? hub->Menu.get() : nullptr) menu->HideAllPanels();
    if (!catalog) engine::Debug::LogWarning(NoCatalogLog);
    // Must be set before Refresh, which builds the rows from it. A null catalog still opens the
    // screen, with an empty title and no rows.
    Current = catalog;
    if (Title) Title->setText(catalog ? catalog->DisplayName : std::string());
    if (Icon) Icon->sprite = catalog ? catalog->Picture : nullptr;
    if (Root) Root->SetActive(true);
    Refresh();
    ShowPoints();
    SetHubInputBlocked(true);
}

// Opening needs a catalog, so this form throws and OpenEntry is the way in.
void SelectionListScreen::Open() { throw std::logic_error(std::string(OpenNotSupportedMessage)); }

void SelectionListScreen::Close() {
    Current = nullptr;
    if (Root) Root->SetActive(false);
    if (ConfirmDialog* dialog = Confirm.get(); dialog && dialog->Root) dialog->Root->SetActive(false);
    // Drops the handles only; the row objects stay in the container until the next Refresh
    // destroys them.
    Rows.clear();
    // Handlers run while hub input is still blocked, with Current already null and the rows
    // dropped.
    Closed.Raise();
    SetHubInputBlocked(false);
}

void SelectionListScreen::ShowPoints() {
    if (PointsLabel) PointsLabel->setText(std::to_string(PointsCounter::Points()));
}

void SelectionListScreen::Refresh() {
    if (engine::Transform* container = Container.get())
        for (int i = 0; i < container->childCount(); ++i) engine::Object::Destroy(container->GetChild(i)->gameObject());
    // The rows just destroyed belong to no list.
    Rows.clear();
    CompanionCatalog* catalog = Current.get();
    if (!catalog) return;
    for (const CompanionEntryPtr& entry : catalog->Entries) AddRow(entry, false);
    // An entry from GetUnlockedEntries carries the lock marker until its id is in SelectedIds;
    // without a choice record they all carry it. The marker does not stop clicks.
    const ChoiceRecord* choices = Choices();
    for (const CompanionEntryPtr& entry : catalog->GetUnlockedEntries())
        AddRow(entry, entry && !(choices && Contains(choices->SelectedIds, entry->Id)));
}

void SelectionListScreen::AddRow(const CompanionEntryPtr& entry, bool locked) {
    if (!entry) return;
    engine::GameObject* made = engine::Instantiate(RowPrefab, Container.get());
    auto* row = made ? made->GetComponent<SelectionRow>() : nullptr;
    if (!row) return;
    row->Setup(*entry, locked);
    if (engine::Button* button = row->Button.get()) {
        // The click may come after the screen or row is gone, so the callback holds handles and
        // resolves them when it runs. A row that no longer resolves arrives as null and
        // OnItemClicked ignores it.
        engine::Ref<SelectionListScreen> self(this);
        engine::Ref<SelectionRow> rowRef(row);
        button->onClick.AddListener(engine::Action<>([self, entry, rowRef] {
            if (SelectionListScreen* screen = self.get()) screen->OnItemClicked(entry, rowRef.get());
        }));
    }
    Rows.emplace_back(row);
}

void SelectionListScreen::OnItemClicked(const CompanionEntryPtr& entry, SelectionRow* row) {
    if (!entry || !row) return;
    // Recorded on every click, before the points are looked at: the lock is gone at the next refresh.
    if (ChoiceRecord* choices = Choices(); choices && !Contains(choices->SelectedIds, entry->Id))
        choices->SelectedIds.push_back(entry->Id);
    // Having exactly the cost is enough: 50 points for a cost of 50 goes on to the dialog, while
    // 49 brings the popup.
    if (PointsCounter::Points() < entry->Cost) {
        GameManager* hub = GameManager::Instance.get();
        if (HubMenuController* menu = hub ? hub->Menu.get() : nullptr)
            menu->EnqueuePopupOfKind("", std::string(NotEnoughPointsText), PopupKind::Selection, {});
        // Leaves before the rows are made unclickable, since no dialog answer would follow to
        // restore them.
        return;
    }
    if (ConfirmDialog* dialog = Confirm.get()) {
        engine::Ref<SelectionListScreen> self(this);
        engine::Ref<SelectionRow> rowRef(row);
        // The object's name is the entry's display name, given to it in Setup, so renaming row
        // objects would change this question.
        dialog->Show(std::string(ConfirmPrefix) + row->gameObject()->name() + std::string(ConfirmSuffix),
                     engine::Action<>([self, entry, rowRef] {
                         if (SelectionListScreen* screen = self.get()) screen->OnPurchaseConfirmed(entry, rowRef.get());
                     }),
                     engine::Action<>([self] {
                         if (SelectionListScreen* screen = self.get()) screen->OnPurchaseCancelled();
                     }));
    }
    SetRowsClickable(false);
}

void SelectionListScreen::OnPurchaseConfirmed(const CompanionEntryPtr& entry, SelectionRow* row) {
    if (ConfirmDialog* dialog = Confirm.get()) dialog->Hide();
    // Current is read at the time of the answer, so nothing is reported once the screen has
    // closed.
    if (CompanionCatalog* catalog = Current.get()) catalog->OnEntryChosen(entry);
    if (row) row->MarkBought();
    // The cost comes off the total as it stands now: 120 points and a cost of 50 leave 70.
    // ShowPoints follows so that the label shows the new total.
    if (entry) PointsCounter::SetPoints(PointsCounter::Points() - entry->Cost);
    ShowPoints();
    SetRowsClickable(true);
}

// No points are taken, but the id recorded by the click stays in SelectedIds, so the lock marker
// is still gone at the next refresh.
void SelectionListScreen::OnPurchaseCancelled() {
    SetRowsClickable(true);
    if (ConfirmDialog* dialog = Confirm.get()) dialog->Hide();
}

void SelectionListScreen::SetRowsClickable(bool clickable) {
    for (const engine::Ref<SelectionRow>& row : Rows)
        if (SelectionRow* r = row.get()) r->SetClickable(clickable);
}

} // namespace lh
