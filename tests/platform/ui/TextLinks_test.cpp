// The link hit test of a label: links are data on the label (never read from its text), found
// over a fixed-advance layout that wraps at the rectangle's width and at line breaks.
#include "platform/ui/TextLinks.h"

#include "platform/ui/TextLabel.h"
#include "tests/platform/ui/PointerFixture.h"

namespace lh::test {
namespace {

using engine::TextLinks;
using engine::Vector2;

class TextLinkTest : public PointerTest {
protected:
    void SetUp() override {
        PointerTest::SetUp();
        engine::Canvas* canvas = MakeCanvas("Canvas");
        // 200 x 100 about the screen's centre: top left at (860, 590); 10 px per character, 20 per line.
        auto* go = MakeImage("Text", canvas, {200, 100});
        go->GetComponent<engine::Image>()->setEnabled(false);
        label = go->AddComponent<engine::TextLabel>();
        label->fontSize = 20.f;
    }
    // The screen point in the middle of character `column` of line `line`.
    static Vector2 At(int column, int line) { return {860.f + 10.f * column + 5.f, 590.f - 20.f * line - 10.f}; }

    engine::TextLabel* label = nullptr;
};

TEST_F(TextLinkTest, CharactersAreFoundAcrossWrapsAndLineBreaks) {
    // 25 characters wrap after 20; the line break starts line 2.
    label->setText("abcdefghijklmnopqrstuvwxy\nz");
    struct Case {
        int column, line, index;
    } cases[] = {{0, 0, 0}, {19, 0, 19}, {0, 1, 20}, {4, 1, 24}, {5, 1, -1}, {0, 2, 26}, {1, 2, -1}, {0, 3, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(TextLinks::FindIntersectingCharacter(*label, At(c.column, c.line), nullptr), c.index)
            << c.column << "," << c.line;
    EXPECT_EQ(TextLinks::FindIntersectingCharacter(*label, {850.f, 580.f}, nullptr), -1); // left of the box
}

TEST_F(TextLinkTest, LinksAreTheRangesSetOnTheLabelCountedInCharactersNotBytes) {
    // "é" is two bytes but one character; markup-looking text is just text.
    label->setText("é <link>docs</link> home");
    label->linkInfo = {{"docs", 2, 17}, {"home", 20, 4}};
    EXPECT_EQ(TextLinks::FindIntersectingLink(*label, At(0, 0), nullptr), -1);
    EXPECT_EQ(TextLinks::FindIntersectingLink(*label, At(2, 0), nullptr), 0);
    EXPECT_EQ(TextLinks::FindIntersectingLink(*label, At(18, 0), nullptr), 0);
    EXPECT_EQ(TextLinks::FindIntersectingLink(*label, At(19, 0), nullptr), -1);
    EXPECT_EQ(TextLinks::FindIntersectingLink(*label, At(0, 1), nullptr), 1); // wrapped onto line 1
    label->linkInfo.clear();
    EXPECT_EQ(TextLinks::FindIntersectingLink(*label, At(2, 0), nullptr), -1);
}

} // namespace
} // namespace lh::test
