// The text kit's label: a text with font size, colour, alignment, line spacing and a count of
// visible characters (typewriter effects). The text is kept and shown exactly as given: markup in
// it is never interpreted, so a text from outside cannot restyle or hide parts of a screen.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLinks.h"

namespace engine {

// The text kit's alignment numbers (horizontal flags | vertical flags).
enum class TextAlignmentOptions : int32_t {
    TopLeft = 257,
    Top = 258,
    TopRight = 260,
    Left = 513,
    Center = 514,
    Right = 516,
    BottomLeft = 1025,
    Bottom = 1026,
    BottomRight = 1028,
};

class TextLabel : public Graphic {
public:
    const std::string& text() const { return text_; }
    void setText(std::string value) { text_ = std::move(value); }
    void SetText(std::string value) { setText(std::move(value)); }

    float fontSize = 36.f;
    std::string font; // the font asset's name
    TextAlignmentOptions alignment = TextAlignmentOptions::TopLeft;
    float lineSpacing = 0.f;
    bool richText = true; // kept for the code that sets it; markup is never interpreted
    int maxVisibleCharacters = 99999;
    // Set by the content, in index order; see TextLinks for the hit test.
    std::vector<TextLinkInfo> linkInfo;

    Component* AddCloneTo(GameObject& copy) const override;
    void CopyFieldsTo(Component& copy, const CloneMap& map) const override;

    // What is displayed: the text itself.
    const std::string& GetParsedText() const { return text_; }

private:
    std::string text_;
};

} // namespace engine
