/*
 * Keeps one variant object visible and its name in the learner's saved choices. Start makes sure
 * an entry exists, shows the variant whose name it holds and leaves the chooser hidden. Later
 * choices go through SelectVariant, which changes scene, record and signals together. The
 * edit-mode event is listened to only between OnEnable and OnDisable.
 */
#include "hub/interactables/VariantSelector.h"

#include "core/GameSignals.h"
#include "lessons/ObjectInfoPanel.h"
#include "lessons/UserDataStore.h"
#include "platform/log/Debug.h"

namespace lh {

void VariantSelector::OnEnable() { EditModeChanged.Add(engine::Action<bool>(this, &VariantSelector::SetEditable)); }

void VariantSelector::OnDisable() { EditModeChanged.Remove(engine::Action<bool>(this, &VariantSelector::SetEditable)); }

std::string VariantSelector::EntryKey() const { return Target ? Target->name() : std::string(); }

ProfileItem* VariantSelector::GetEntry() const {
    if (!UserDataStore::Data) return nullptr;
    const std::string key = EntryKey();
    // The result points into this vector, so it must not be kept across an insertion, which may
    // move the items.
    for (ProfileItem& item : UserDataStore::Data->Profile.Choices.Variants)
        if (item.Key == key) return &item;
    return nullptr;
}

void VariantSelector::Start() {
    if (!GetEntry() && UserDataStore::Data) {
        ProfileItem item;
        item.Key = EntryKey();
        UserDataStore::Data->Profile.Choices.Variants.push_back(std::move(item));
    }
    engine::GameObject* saved = nullptr;
    for (const engine::Ref<engine::GameObject>& variant : Variants) {
        const ProfileItem* entry = GetEntry();
        if (variant && entry && variant->name() == entry->Value) {
            saved = variant.get();
            break;
        }
    }
    // When no name matches, saved is null; with no current variant either, the stored value stays
    // as it was. Both signals are raised all the same.
    SelectVariant(saved);
    OnFocusExit();
    SetEditable(false);
}

void VariantSelector::SetEditable(bool on) {
    if (Chooser) Chooser->SetActive(on);
    if (Collider) Collider->setEnabled(on);
}

void VariantSelector::SelectVariant(engine::GameObject* variant) {
    ProfileItem* entry = GetEntry();
    // Clearing the value first matters when variant is null: the record then holds BlankValue
    // instead of the hidden variant's name.
    if (engine::GameObject* current = Current.get()) {
        current->SetActive(false);
        if (entry) entry->Value = std::string(BlankValue);
    }
    Current = variant;
    if (variant) {
        variant->SetActive(true);
        if (entry) entry->Value = variant->name();
    }
    GameSignals::DataChanged->Raise();
    // For a saved variant named Oak the message reads VariantChanged:Oak.
    GameSignals::Message->Raise(std::string(ChangedPrefix) + (entry ? entry->Value : std::string(BlankValue)));
}

void VariantSelector::SetParticleCount(int n) {
    if (engine::ParticleSystem* particles = HighlightParticles.get()) particles->main.maxParticles = n;
}

void VariantSelector::Interact() {
    if (ObjectInfoPanel* panel = ObjectInfoPanel::Instance.get()) panel->Show(this);
    else engine::Debug::LogWarning(ObjectInfoPanel::NoPanelLog);
}

} // namespace lh
