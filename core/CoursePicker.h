// The start scene's course choice: one button per configured course, offered or not.
#pragma once

#include "platform/events/Action.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/object/Transform.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

struct CourseEntry {
    std::string DisplayName;
    std::shared_ptr<engine::Sprite> LockedImage;
    std::shared_ptr<engine::Sprite> OfferedImage;
    std::string Key;
};

class CoursePicker : public engine::MonoBehaviour {
public:
    static constexpr std::string_view OpenActionText = "Start";
    static constexpr std::string_view CourseLockedText = "Locked";

    // A prefab whose root carries a CourseEntryView.
    std::shared_ptr<engine::Prefab> EntryPrefab;
    engine::Ref<engine::Transform> EntryParent;
    std::vector<CourseEntry> Entries;

    void Show(const std::vector<std::string>& offeredKeys, engine::Action<const std::string&> onChosen,
              engine::Action<> onOther);
};

} // namespace lh
