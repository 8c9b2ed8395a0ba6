// The hub's catalogue of the learner's course: one tab per curriculum tab (open up to the learner's
// tab), under the open tab one row per unit with a view per item; opening scrolls to the learner's
// unit. The rows are rebuilt only when the tab changes.
#pragma once

#include "core/RootPanel.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/ui/Toggle.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class CurriculumBrowser : public RootPanel<CurriculumBrowser> {
public:
    static constexpr std::string_view UnknownTabLog = "The curriculum browser has no such tab: ";

    // Its root holds a UnitEntry.
    std::shared_ptr<engine::Prefab> UnitPrefab;
    engine::Ref<engine::Transform> Container;
    engine::Ref<engine::Component> TabContainer;
    int32_t Course = 0;
    int32_t CurrentTab = -1;
    std::vector<engine::Ref<engine::Toggle>> Tabs;

    void Start() override;
    void OnEnable() override { RefreshTabs(); }

    // Blocks the avatar, plays the browser's sound and builds the learner's tab; Close frees the avatar.
    void Open() override;
    void Close() override;
    // Tab i may be chosen when i is not beyond the learner's tab; nothing while closed.
    void RefreshTabs();
    // Rebuilds the rows when the tab changes; scrolls to the learner's unit on the next frame always.
    void BuildTab(int32_t tab);

private:
    void ScrollTo(float value);
};

} // namespace lh
