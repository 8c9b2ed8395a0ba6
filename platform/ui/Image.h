// A UI picture: a sprite drawn simple, sliced, tiled or filled, with a clamped fill amount.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    bool preserveAspect = false;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v);

    // Sizes the rectangle to the sprite's pixels; nothing without a sprite.
    void SetNativeSize();

    // Copied by the clone of a live object.
    Component* AddCloneTo(GameObject& copy) const override;
    void CopyFieldsTo(Component& copy, const CloneMap& map) const override;

private:
    float fillAmount_ = 1.f;
};

} // namespace engine
