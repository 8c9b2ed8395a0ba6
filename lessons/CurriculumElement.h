// The four levels of the curriculum tree: courses, tabs and units are authored assets; items are
// plain records in their unit's list, each opened by the content key of its scene or video.
#pragma once

#include "platform/json/JsonUtility.h"
#include "platform/object/Resources.h"

#include <memory>
#include <string>
#include <vector>

namespace lh {

// One activity of a unit.
struct CurriculumItem {
    std::string Content;
    std::string Kind;
    std::string Key;
    LH_JSON_FIELDS(CurriculumItem, Content, Kind, Key)
};

class CurriculumUnit : public engine::ScriptableObject {
public:
    using engine::ScriptableObject::ScriptableObject;
    std::vector<CurriculumItem> Items;
};

class CurriculumTab : public engine::ScriptableObject {
public:
    using engine::ScriptableObject::ScriptableObject;
    std::vector<std::shared_ptr<CurriculumUnit>> Units;
};

class CurriculumCourse : public engine::ScriptableObject {
public:
    using engine::ScriptableObject::ScriptableObject;
    std::vector<std::shared_ptr<CurriculumTab>> Tabs;
};

} // namespace lh
