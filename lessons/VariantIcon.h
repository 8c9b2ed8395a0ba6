// The icon of a variant object, shown on its button in the object info panel.
#pragma once

#include "platform/object/MonoBehaviour.h"
#include "platform/ui/Sprite.h"

#include <memory>

namespace lh {

class VariantIcon : public engine::MonoBehaviour {
public:
    std::shared_ptr<engine::Sprite> Icon;
};

} // namespace lh
