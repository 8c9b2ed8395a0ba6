// The four levels of the curriculum tree: courses, tabs and units are authored assets; items are
// plain records in their unit's list, each opened by the content key of its scene or video.
#pragma once

#include "platform/object/Resources.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <string>
#include <vector>

namespace lh {

// What an item shows in the hub's lists.
class CurriculumContent : public engine::ScriptableObject {
public:
    using engine::ScriptableObject::ScriptableObject;
    std::string Label;
    std::shared_ptr<engine::Sprite> Icon;
    bool Featured = false;
};

// One activity of a unit; an item may lack its content record (a malformed catalogue).
struct CurriculumItem {
    std::shared_ptr<CurriculumContent> Content;
    std::string Kind;
    std::string Key;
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
