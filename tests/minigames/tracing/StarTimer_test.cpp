// The star timer: stars, fill and colour by elapsed time against the par, each star dropped once,
// and the dropping copy.
#include "minigames/tracing/StarTimer.h"

#include "minigames/GameHelpers.h"
#include "minigames/tracing/PathGameController.h"
#include "minigames/tracing/Spinner.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/render/MeshRenderer.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using lh::StarTimer;

// Drives the timer by handing it elapsed times directly, so no test waits for a clock. SetUp
// builds what a call depends on: a set with one level of par 15, a controller with a current
// group, a drop layer with the title holder, and three stars beside the timer in one panel. The
// tests then look at two results: what the timer and its stars show, and which falling copies lie
// in the scene. Dropped flags and copies carry over from call to call within a test, so the order
// of the times matters.
class Stars : public lh::test::TracingTest {
protected:
    void SetUp() override {
        TracingTest::SetUp();
        MakeSet(std::string(lh::LevelSet::TracingSetName), [](lh::LevelSet& set) {
            set.Levels = {Entry(LevelPrefab("level"))};
            set.Levels[0].ParSeconds = 15;
        });
        auto* controllerObject = GameObject::Create("Controller");
        controller = controllerObject->AddComponent<lh::PathGameController>();
        controller->currentGroup = GameObject::Create("Figure")->AddComponent<lh::TraceGroup>();
        dropLayer = GameObject::CreateUI(std::string(StarTimer::DropLayerName));
        // This sibling gives the title index 1, so that one less is still a valid place.
        GameObject::CreateUI("Above", dropLayer->transform());
        title = GameObject::CreateUI("Title", dropLayer->transform());
        controller->titleHolder = title->transform();

        canvas = GameObject::CreateUI("Canvas");
        auto* panel = GameObject::CreateUI("Panel", canvas->transform());
        auto* timerObject = GameObject::CreateUI("Timer", panel->transform());
        // The timer stays inactive until its image, sprites and stars are in place. Nothing here
        // assigns timerBar; the timer finds the image itself.
        timerObject->SetActive(false);
        timer = timerObject->AddComponent<StarTimer>();
        timerObject->AddComponent<engine::Image>();
        full = std::make_shared<engine::Sprite>();
        empty = std::make_shared<engine::Sprite>();
        timer->fullStar = full;
        timer->emptyStar = empty;
        for (int i = 0; i < 3; ++i) {
            auto* star = GameObject::CreateUI("Star" + std::to_string(i), panel->transform());
            // The stars stand at x 0, 1 and 2, so a copy's position tells which star it fell from.
            star->transform()->setPosition({float(i), 5, 0});
            auto* image = star->AddComponent<engine::Image>();
            image->sprite = full;
            star->AddComponent<lh::Spinner>();
            // At rest a star has a static body and a hidden glow; its copy has to change both.
            star->AddComponent<engine::Rigidbody2D>()->setBodyType(engine::RigidbodyType2D::Static);
            auto* glow = GameObject::Create("Glow", star->transform());
            glow->AddComponent<engine::MeshRenderer>()->setEnabled(false);
            timer->stars[static_cast<size_t>(i)] = image;
        }
        timerObject->SetActive(true);
    }

    // Counts copies by the name an instantiated object gets. They are destroyed only after a
    // delay, so in a test that steps no frames the count adds up all drops so far.
    static int Copies(int star) {
        int count = 0;
        for (GameObject* go : GameObject::AllInHierarchyOrder(false))
            count += go->name() == "Star" + std::to_string(star) + "(Clone)";
        return count;
    }
    engine::Sprite* SpriteOf(int star) const { return timer->stars[static_cast<size_t>(star)]->sprite.get(); }

    lh::PathGameController* controller = nullptr;
    StarTimer* timer = nullptr;
    GameObject* dropLayer = nullptr;
    GameObject* title = nullptr;
    GameObject* canvas = nullptr;
    std::shared_ptr<engine::Sprite> full, empty;
};

TEST_F(Stars, TheBandsOfParFifteen) {
    struct Case {
        float t;
        int stars;
        float fill;
        engine::Color colour;
        // Totals since the test began, not drops per row: the rows share one timer.
        int copiesOfStar1, copiesOfStar2;
    };
    // The bar spans three pars, 45 seconds, so the fill is 1 - t / 45: 15 gives 2/3, 30 gives 1/3,
    // and 60 would give -1/3 but is held at 0. A time exactly on a limit keeps the better band;
    // 15.01 is already in the next.
    const Case cases[] = {
        {15.f, 3, 2.f / 3.f, lh::GameHelpers::Green, 0, 0},
        {15.01f, 2, 1.f - 15.01f / 45.f, lh::GameHelpers::Yellow, 0, 1},
        {30.f, 2, 1.f / 3.f, lh::GameHelpers::Yellow, 0, 1},
        {30.01f, 1, 1.f - 30.01f / 45.f, lh::GameHelpers::Red, 1, 1},
        {45.f, 1, 0.f, lh::GameHelpers::Red, 1, 1},
        {60.f, 1, 0.f, lh::GameHelpers::Red, 1, 1},
    };
    auto* bar = timer->timerBar.get();
    ASSERT_NE(bar, nullptr);
    for (const Case& c : cases) {
        timer->UpdateStarsByTime(c.t);
        EXPECT_EQ(timer->StarCount, c.stars) << c.t;
        EXPECT_NEAR(bar->fillAmount(), c.fill, 1e-5f) << c.t;
        EXPECT_EQ(bar->color, c.colour) << c.t;
        EXPECT_EQ(Copies(1), c.copiesOfStar1) << c.t;
        // Star 2 falls at 15.01 and its total stays 1 through the later rows, because its flag
        // stops a second drop.
        EXPECT_EQ(Copies(2), c.copiesOfStar2) << c.t;
    }
    EXPECT_EQ(SpriteOf(0), full.get());
    EXPECT_EQ(SpriteOf(1), empty.get());
    // The count never goes below one star in these rows, so the first star neither empties nor
    // falls.
    EXPECT_EQ(Copies(0), 0);
    // The stars follow the time passed in, in both directions: after 60 seconds, a call with 3
    // fills them all again.
    timer->UpdateStarsByTime(3.f);
    EXPECT_EQ(SpriteOf(2), full.get());
    EXPECT_EQ(timer->StarCount, 3);
}

TEST_F(Stars, AJumpPastTwoParsDropsStarOneOnly) {
    timer->UpdateStarsByTime(10.f);
    // 31 is past both 15 and 30, so this one call goes from three stars to one. Only the star of
    // the band it lands in falls; star 2 just turns empty and its flag stays clear.
    timer->UpdateStarsByTime(31.f);
    EXPECT_EQ(Copies(1), 1);
    EXPECT_EQ(Copies(2), 0);
    EXPECT_EQ(SpriteOf(2), empty.get());
    EXPECT_FALSE(timer->droppedFlags[2]);
    // The method's number counts from 1, so this drops index 0. The second call finds the flag set
    // and makes no copy.
    timer->DropStar1();
    timer->DropStar1();
    EXPECT_EQ(Copies(0), 1);
    // Clearing the flags allows another drop. The first copy is still in the scene, hence two.
    timer->ResetDroppedStars();
    timer->DropStar1();
    EXPECT_EQ(Copies(0), 2);
}

TEST_F(Stars, WithoutTheControllersGroupOrACurrentLevelTheCallIsIgnored) {
    controller->currentGroup = nullptr;
    timer->UpdateStarsByTime(40.f);
    EXPECT_EQ(timer->StarCount, 3);
    controller->currentGroup = GameObject::Create("Figure")->AddComponent<lh::TraceGroup>();
    // The set has one level, so index 4 names none. The group is back, which leaves the index as
    // the only reason to ignore the call; 40 seconds would otherwise give one star.
    lh::LevelEntry::CurrentIndex = 4;
    timer->UpdateStarsByTime(40.f);
    EXPECT_EQ(timer->StarCount, 3);
    EXPECT_EQ(Copies(1), 0);
}

TEST_F(Stars, AnInactiveGrandparentMakesNoCopy) {
    // The timer and the stars share the panel, so the panel's new parent is the grandparent of
    // them all.
    timer->transform()->parent()->SetParent(nullptr, true);
    auto* hidden = GameObject::CreateUI("Hidden");
    timer->transform()->parent()->SetParent(hidden->transform(), true);
    hidden->SetActive(false);
    // Calling DropStar with the star itself goes past the time bands, so only the inactive parent
    // can stop the copy.
    timer->DropStar(timer->stars[2]->transform());
    EXPECT_EQ(Copies(2), 0);
}

TEST_F(Stars, TheCopyFallsFromTheStarUnderTheDropLayerAndGoesAfterThreeSeconds) {
    engine::Transform* star = timer->stars[2]->transform();
    // The star is emptied first, so a full sprite on the copy must come from the drop and not from
    // the star.
    timer->stars[2]->sprite = empty;
    timer->DropStar(star);
    GameObject* copy = GameObject::Find("Star2(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), dropLayer->transform());
    EXPECT_EQ(copy->transform()->GetSiblingIndex(), 0); // the title holder's index - 1
    EXPECT_EQ(copy->transform()->position(), star->position());
    EXPECT_EQ(copy->GetComponent<engine::Image>()->sprite.get(), full.get());
    EXPECT_FALSE(copy->GetComponent<lh::Spinner>()->spinning);
    EXPECT_TRUE(copy->GetComponentInChildren<engine::MeshRenderer>()->enabled());
    EXPECT_EQ(copy->GetComponent<engine::Rigidbody2D>()->bodyType(), engine::RigidbodyType2D::Dynamic);
    // 50 steps of 0.02 make one second, well within the copy's life.
    Step(50, 0.02f);
    EXPECT_LT(copy->transform()->position().y, star->position().y - 1.f);
    EXPECT_GT(copy->transform()->position().x, star->position().x);
    EXPECT_EQ(star->position(), Vector3(2, 5, 0)); // the star itself stays
    // This reference turns false once the object is destroyed, where the plain pointer would
    // dangle.
    engine::Ref<GameObject> held = copy;
    // 2.2 seconds more make 3.2 in all, just past the three after which the copy goes.
    Step(110, 0.02f);
    EXPECT_FALSE(held);
}

TEST_F(Stars, TheCopysSiblingIndexIsAtLeastZero) {
    // The title is now at index 0, so one less would be -1; the index is held at 0.
    title->transform()->SetAsFirstSibling();
    timer->DropStar(timer->stars[0]->transform());
    GameObject* copy = GameObject::Find("Star0(Clone)");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->GetSiblingIndex(), 0);
}

} // namespace
