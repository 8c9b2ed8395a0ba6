// Combat texts: the number, colour and prefix by kind, each style's life before its text is back in
// the pool, the font pop, the switches that suppress texts, and the faults that must still end with
// the text returned: no camera, an unknown style, missing resources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "platform/object/Resources.h"
#include "tests/creature_ai/CombatTextStage.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lh::creatures;
using lh::test::CombatTextStage;

// Builds a fresh stage for each test, asks the manager for combat texts through its two entry
// points and reads back whatever texts are live on the stage. Settings are changed on the stage
// before a text is created, and frames are then stepped until the screen is empty. Cases in one
// test share the stage, so a text has to run out before the next is made, or Only() finds two and
// returns null. Faults are read from the engine log as well as from the absence of live texts.
class CombatTextManagerTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        stage.Build();
    }
    // Null stands for no text as well as for more than one, so a null result also catches a text
    // left over from the case before.
    engine::Text* Only() {
        auto live = CombatTextStage::Live();
        return live.size() == 1 ? live[0] : nullptr;
    }
    // Frames until no text is left on screen.
    int FramesAlive() {
        // The cap of 1000 frames is far above the longest life of 2 s, or 120 frames. A text that
        // never goes back ends the loop there and fails a later check instead of hanging the run.
        int frames = 0;
        while (!CombatTextStage::Live().empty() && frames < 1000) {
            Step();
            ++frames;
        }
        return frames;
    }

    CombatTextStage stage;
    CombatTextManager* manager() { return stage.manager; }
};

TEST_F(CombatTextManagerTest, TheNumberColourAndPrefixFollowTheKindOfText) {
    stage.settings->critColor = engine::Color(1.f, 0.2f, 0.f, 1.f); // apart from the player-hit red
    // The table below copies its colours out of these settings, so the critical colour has to be
    // changed before the cases are built.
    const CombatTextSettings& s = *stage.settings;
    struct Case {
        const char* what;
        bool creature;
        int amount;
        bool critical, healing, playerHit;
        std::string text;
        engine::Color color;
    };
    const std::string heal(CombatTextManager::HealPrefix), hit(CombatTextManager::PlayerHitPrefix);
    // The rows fix which rule wins when several apply. Healing beats the creature colour, and a
    // critical beats the player-hit colour but leaves the player-hit prefix in place.
    const std::vector<Case> cases{
        {"zero", false, 0, false, false, false, "0", s.textColor},
        {"negative", false, -5, false, false, false, "-5", s.textColor},
        {"critical", false, 9, true, false, false, "9", s.critColor},
        {"creature", true, 4, false, false, false, "4", s.creatureTextColor},
        {"creature critical", true, 4, true, false, false, "4", s.creatureCritColor},
        {"creature heal", true, 5, false, true, false, heal + "5", s.healColor},
        {"player hit", false, 7, false, false, true, hit + "7", s.playerHitColor},
        {"critical player hit", false, 7, true, false, true, hit + "7", s.critColor},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The creature entry point takes no player-hit flag, so the creature rows leave that field
        // false.
        if (c.creature) manager()->CreateCombatText(c.amount, {1.f, 2.f, 3.f}, c.critical, c.healing);
        else manager()->CreateCombatTextAtPosition(c.amount, {1.f, 2.f, 3.f}, c.critical, c.healing, c.playerHit);
        engine::Text* text = Only();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), c.text);
        EXPECT_EQ(text->color, c.color);
        EXPECT_EQ(text->fontSize, 20);
        EXPECT_EQ(text->transform()->parent(), stage.manager->textContainer.get());
        FramesAlive();
    }
}

TEST_F(CombatTextManagerTest, EachStyleLivesItsTimeThenItsTextIsBackInThePool) {
    struct Case {
        int style;
        float seconds;
    };
    for (const Case& c : {Case{0, 1.5f}, Case{1, 2.f}, Case{2, 2.f}, Case{3, 2.f}, Case{4, 1.5f}}) {
        SCOPED_TRACE(c.style);
        stage.settings->animationStyle = c.style;
        manager()->CreateCombatTextAtPosition(3, {0.f, 0.f, 0.f}, false, false, false);
        // The reference is held past the text's life, so the object can still be looked at after
        // it has left the screen.
        engine::Ref<engine::GameObject> text = Only()->gameObject();
        // The text was asked for at the world origin, so a position other than zero shows that it
        // was moved to a screen place. Twenty frames is well inside the shortest life of 1.5 s.
        Step(20);
        EXPECT_NE(text->transform()->position(), engine::Vector3::zero()) << "placed on the screen";
        // The 20 frames already stepped belong to the life. For a style of 1.5 s the sum should be
        // near 90 frames, so about 70 are left to count here.
        EXPECT_NEAR(static_cast<float>(20 + FramesAlive()) / 60.f, c.seconds,
                    2.5f / 60.f); // the end is seen a frame on
        // Back in the pool means switched off and not destroyed: the object must still exist and
        // be inactive.
        ASSERT_TRUE(text);
        EXPECT_FALSE(text->activeSelf());
    }
    EXPECT_EQ(log.Count(engine::LogType::Error) + log.Count(engine::LogType::Warning), 0);
}

TEST_F(CombatTextManagerTest, TheFontPopsToItsBoostWithinAnEighthOfASecondAndShrinksBack) {
    // The pop is on at 0, just as texts are shown when showCombatText is 0.
    stage.settings->fontPop = 0;
    Step(); // created inside a frame, the text takes that frame's step at once
    for (int style : {0, 2}) {
        SCOPED_TRACE(style);
        stage.settings->animationStyle = style;
        manager()->CreateCombatText(3, {0.f, 0.f, 0.f}, false, false);
        engine::Text* text = Only();
        ASSERT_NE(text, nullptr);
        // The first size is taken after the creation frame's own step, so sizes[n] belongs to (n +
        // 1) / 60 s. For example sizes[7] is 8 / 60 = 0.133 s, the first sample past an eighth of
        // a second.
        std::vector<int> sizes{text->fontSize};
        for (int i = 0; i < 30; ++i) {
            Step();
            sizes.push_back(text->fontSize);
        }
        EXPECT_EQ(sizes[0], 20);
        EXPECT_LT(sizes[6], 26) << "0.117 s";
        EXPECT_EQ(sizes[7], 26) << "0.133 s";
        // Only style 0 is checked on the way back. Its samples 13 and 19 lie at 0.233 s and 0.333
        // s, one inside the shrinking and one after its end.
        if (style == 0) {
            EXPECT_LT(sizes[13], 26) << "shrinking after t = 0.15";
            EXPECT_LT(sizes[19], sizes[13]);
            EXPECT_GE(sizes[19], 20);
            EXPECT_EQ(sizes[30], sizes[19]) << "settled after t = 0.3";
        }
        FramesAlive();
    }
}

TEST_F(CombatTextManagerTest, TheSwitchesSuppressTexts) {
    stage.settings->showCombatText = 1;
    manager()->CreateCombatText(3, {}, false, false);
    manager()->CreateCombatTextAtPosition(3, {}, false, false, false);
    EXPECT_TRUE(CombatTextStage::Live().empty());

    stage.settings->showCombatText = 0;
    // Target choice 2 leaves out player hits only; the plain text and the creature text that
    // follow must both appear.
    stage.settings->combatTextTargets = 2;
    manager()->CreateCombatTextAtPosition(3, {}, false, false, true);
    EXPECT_TRUE(CombatTextStage::Live().empty()) << "no player hits";
    manager()->CreateCombatTextAtPosition(3, {}, false, false, false);
    manager()->CreateCombatText(3, {}, false, false);
    EXPECT_EQ(CombatTextStage::Live().size(), 2u);
}

TEST_F(CombatTextManagerTest, WithoutACameraOrWithAnUnknownStyleTheTextStillGoesBack) {
    stage.settings->animationStyle = 7;
    manager()->CreateCombatTextAtPosition(3, {}, false, false, false);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, CombatTextManager::UnknownStyleLog));
    // Counting the frames also empties the screen, which the check without a camera below depends
    // on.
    EXPECT_NEAR(static_cast<float>(FramesAlive()) / 60.f, 1.5f, 2.5f / 60.f) << "shown as Arc";

    // Switching the camera's object off is enough to leave the manager without a camera. The error
    // must be logged and the text returned within the call, as no frame is stepped before the
    // check.
    stage.camera->gameObject()->SetActive(false);
    manager()->CreateCombatTextAtPosition(3, {}, false, false, false);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, CombatTextManager::NoCameraLog));
    EXPECT_TRUE(CombatTextStage::Live().empty());
}

TEST_F(CombatTextManagerTest, MissingResourcesAbandonEveryText) {
    engine::Resources::Unregister(CreatureTexts::CombatTextSettingsResource);
    // Start is run again by hand so that the manager looks for its settings after they are gone.
    // From then on a request must log the error and show nothing.
    manager()->Start();
    EXPECT_FALSE(manager()->settings);
    manager()->CreateCombatText(3, {}, false, false);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, CombatTextManager::NotReadyLog));
    EXPECT_TRUE(CombatTextStage::Live().empty());
}

} // namespace
