// One item of the curriculum browser: its label and icon, passed, current or locked every frame,
// and opening it: a content scene, or the video screen for the video kinds.
#pragma once

#include "lessons/CurriculumElement.h"
#include "lessons/CurriculumLevels.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <string>
#include <string_view>

namespace lh {

class CurriculumItemView : public engine::MonoBehaviour {
public:
    static constexpr std::string_view VideoKind = "video";
    static constexpr std::string_view ClipKind = "clip";
    static constexpr std::string_view MissingContentFormat = "The curriculum item of kind '{0}' at {1} has no content.";

    engine::Ref<engine::TextLabel> Label;
    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Button> Button;
    engine::Ref<engine::GameObject> LockMarker;
    engine::Ref<engine::GameObject> DoneMarker;
    engine::Ref<engine::GameObject> FeaturedMarker;
    bool Passed = false;
    bool IsCurrent = false;
    CurriculumLevels Position;
    std::string Kind;
    std::string Key;

    // The item must be a record of a unit in the curriculum index.
    void Setup(const CurriculumItem& item);
    void Update() override;
    void Open();

private:
    void OpenNow();
};

} // namespace lh
