// The parts of a variant button in the object info panel: the icon and the selected marker.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Image.h"

namespace lh {

class VariantButtonView : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> IconImage;
    // Its game object is shown on the selected button.
    engine::Ref<engine::Component> SelectedMarker;
};

} // namespace lh
