/*
 * Shows one tab of the curriculum tree as rows of units. Start pairs each toggle with its index;
 * Open and the toggles both end in BuildTab, which finds the tab in CurriculumIndex, replaces the
 * rows if the tab changed and queues the scroll. The learner's position record decides which tabs
 * can be chosen and where the list is scrolled.
 */
#include "lessons/CurriculumBrowser.h"

#include "core/AudioManager.h"
#include "core/CoroutineRunner.h"
#include "core/GameManager.h"
#include "lessons/CurriculumIndex.h"
#include "lessons/UnitEntry.h"
#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Scrollbar.h"

#include <string>

namespace lh {

void CurriculumBrowser::Start() {
    const CourseProgress* current = UserDataStore::Data ? UserDataStore::Data->Current() : nullptr;
    Course = current ? current->CourseIndex : 0;
    Tabs.clear();
    if (!TabContainer) return;
    // Toggles are numbered in the order they are found, and that number is the index into the
    // course's Tabs, so both orders must match.
    for (engine::Toggle* toggle : TabContainer->GetComponentsInChildren<engine::Toggle>(true)) {
        const int32_t tab = static_cast<int32_t>(Tabs.size());
        Tabs.emplace_back(toggle);
        toggle->onValueChanged.AddListener(engine::Action<bool>::Bound(this, [this, tab](bool on) {
            if (on) BuildTab(tab);
        }));
    }
}

void CurriculumBrowser::RefreshTabs() {
    if (!IsOpen()) return;
    const CurriculumPosition* position = CurriculumIndex::PositionRecord();
    // With no current course the limit is -1, below every index, so all tabs lock; a Level2 of 2
    // opens tabs 0, 1 and 2.
    const int32_t reached = position ? position->Level2 : -1;
    for (size_t i = 0; i < Tabs.size(); ++i)
        if (engine::Toggle* tab = Tabs[i].get()) tab->setInteractable(static_cast<int32_t>(i) <= reached);
}

void CurriculumBrowser::Open() {
    if (Root) Root->SetActive(true);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = true;
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::CurriculumBrowserOpened);
    RefreshTabs();
    // BuildTab records its tab as current even when no index supplies rows; calling it without one
    // would keep a later opening from building them.
    if (CurriculumIndex::Instance) {
        const CurriculumPosition* position = CurriculumIndex::PositionRecord();
        BuildTab(position ? position->Level2 : 0);
    }
}

void CurriculumBrowser::Close() {
    if (Root) Root->SetActive(false);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = false;
}

void CurriculumBrowser::BuildTab(int32_t tab) {
    CurriculumIndex* index = CurriculumIndex::Instance.get();
    const CurriculumTab* tabElement = nullptr;
    if (index && Course >= 0 && static_cast<size_t>(Course) < index->Roots.size() && index->Roots[Course]) {
        const auto& tabs = index->Roots[Course]->Tabs;
        if (tab >= 0 && static_cast<size_t>(tab) < tabs.size()) tabElement = tabs[tab].get();
    }
    if (!tabElement) engine::Debug::LogWarning(std::string(UnknownTabLog) + std::to_string(tab));

    // An unknown tab still becomes the current one and empties the container, so no rows of the
    // former tab stay under the new choice.
    if (tab != CurrentTab) {
        CurrentTab = tab;
        if (Container) {
            for (int i = Container->childCount() - 1; i >= 0; --i)
                engine::Object::Destroy(Container->GetChild(i)->gameObject());
        }
        if (tabElement && UnitPrefab) {
            for (const auto& unit : tabElement->Units) {
                if (!unit) continue;
                engine::GameObject* row = engine::Instantiate(UnitPrefab, Container.get());
                if (UnitEntry* entry = row->GetComponent<UnitEntry>()) entry->Setup(*unit);
            }
        }
    }

    if (!index) return;
    // A tab without units has nowhere to scroll to: the top.
    const size_t units = tabElement ? tabElement->Units.size() : 0;
    const CurriculumPosition* position = CurriculumIndex::PositionRecord();
    // A Level3 of 3 in a tab of 12 units gives 0.25 and a scroll value of 0.75, as 1 is the top;
    // the clamp holds positions past the last unit at the bottom.
    const float fraction =
        units == 0 || !position
            ? 0.f
            : engine::Mathf::Clamp01(static_cast<float>(position->Level3) / static_cast<float>(units));
    CoroutineRunner::RunNextFrame(engine::Action<>::Bound(this, [this, fraction] { ScrollTo(1.f - fraction); }));
}

void CurriculumBrowser::ScrollTo(float value) {
    if (auto* bar = GetComponentInChildren<engine::Scrollbar>(true)) bar->setValue(value);
}

} // namespace lh
