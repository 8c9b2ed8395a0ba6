// Anchored-position tweens of UI rectangles, and a graphic's material through the clone.
#include "platform/object/Clone.h"
#include "platform/render/Material.h"
#include "platform/tween/DOTween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformTweens.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace engine;

// Checks that a position tween reads its start value late, ends exactly on its target and dies
// with its rectangle, and that cloning a graphic shares its material. Time moves only when a test
// calls Step, so each check sees a known point of the tween.
class AnchorTweens : public lh::test::EngineTest {
protected:
    RectTransform* Rect(const char* name) {
        return static_cast<RectTransform*>(GameObject::CreateUI(name)->transform());
    }
};

TEST_F(AnchorTweens, TheAnchoredPositionMovesFromWhereItIsAtTheStartToTheEnd) {
    RectTransform* rect = Rect("Guide");
    rect->setAnchoredPosition({-100, 0});
    bool done = false;
    Tween t = DOAnchorPos(rect, {100, 50}, 1.f).SetEase(Ease::Linear).OnComplete([&done] { done = true; });
    rect->setAnchoredPosition({-100, 50}); // before the start: the tween starts from here
    Step(1, 0.25f);
    Step(1, 0.25f);
    // Half of the one second has passed. The start and the end both have y = 50, so y must not
    // move; a start taken at creation, with y = 0, would read 25 here.
    EXPECT_GT(rect->anchoredPosition().x, -100.f);
    EXPECT_LT(rect->anchoredPosition().x, 100.f);
    EXPECT_NEAR(rect->anchoredPosition().y, 50.f, 1e-3f);
    // Brings the total to 1.5 s, past the duration, and the position must still land exactly on
    // the end value.
    Step(4, 0.25f);
    EXPECT_EQ(rect->anchoredPosition(), Vector2(100, 50));
    EXPECT_TRUE(done);
    EXPECT_EQ(t.target(), nullptr); // killed after its completion
}

TEST_F(AnchorTweens, ARectangleThatGoesKillsItsTweenAndAMissingOneMakesNone) {
    RectTransform* rect = Rect("Guide");
    Tween t = DOAnchorPos(rect, {100, 0}, 1.f);
    EXPECT_EQ(t.target(), rect);
    Object::DestroyImmediate(rect->gameObject());
    // The tween is checked after a frame has run since its target went.
    Step();
    EXPECT_FALSE(t.IsActive());

    // A null target gives back an inactive tween and logs a warning, so the caller still has an
    // object it can query.
    Tween none = DOAnchorPos(nullptr, {1, 1}, 1.f);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(log.Contains(LogType::Warning, "DOAnchorPos"));
}

TEST_F(AnchorTweens, AClonedGraphicSharesItsMaterial) {
    auto* image = GameObject::CreateUI("Card")->AddComponent<Image>();
    image->material = std::make_shared<Material>("UI/Reveal");
    EXPECT_EQ(image->materialForRendering(), image->material.get());
    GameObject* copy = Instantiate(image->gameObject());
    ASSERT_NE(copy, nullptr);
    // Compares the shared pointers, not the contents: both images must hold the same Material
    // object.
    EXPECT_EQ(copy->GetComponent<Image>()->material, image->material);
}

} // namespace
