// The UI's own text component (the text kit's label is TextLabel). Shown exactly as given; markup
// is never interpreted.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAnchor : int32_t {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

class Text : public Graphic {
public:
    const std::string& text() const { return text_; }
    void setText(std::string value) { text_ = std::move(value); }

    int fontSize = 14;
    std::string font;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.f;
    bool supportRichText = true; // kept for the code that sets it; markup is never interpreted

    // Copied by the clone of a live object.
    Component* AddCloneTo(GameObject& copy) const override;
    void CopyFieldsTo(Component& copy, const CloneMap& map) const override;

private:
    std::string text_;
};

} // namespace engine
