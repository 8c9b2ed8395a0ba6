// The UI kit's popups by name: registration, a new hidden popup per request, animated and instant
// shows on the unscaled clock, hiding, and unknown names.
#include "platform/popup/UIKitPopupManager.h"
#include "platform/runtime/Time.h"
#include "tests/support/EngineTest.h"

#include <memory>

namespace {

using engine::GameObject;
using engine::UIKitPopup;
using engine::UIKitPopupManager;

// The registry is static and outlives a single test, so it is emptied before the one template is
// registered. The key "Rate" differs from the prefab's name "RatePopup", which lets a test tell
// which of them ends up in popupName.
class KitPopup : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        UIKitPopupManager::Clear();
        UIKitPopupManager::Register("Rate", std::make_shared<engine::Prefab>("RatePopup", [](GameObject& root) {
                                        root.AddComponent<UIKitPopup>()->showDuration = 0.3f;
                                    }));
    }
};

TEST_F(KitPopup, GetPopupMakesANewHiddenPopupEachTime) {
    UIKitPopup* first = UIKitPopupManager::GetPopup("Rate");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->popupName, "Rate");
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_FALSE(first->isVisible());
    UIKitPopup* second = UIKitPopupManager::GetPopup("Rate");
    EXPECT_NE(first, second);
}

TEST_F(KitPopup, AnAnimatedShowEndsAfterItsDurationInRealTime) {
    UIKitPopup* popup = UIKitPopupManager::GetPopup("Rate");
    int shown = 0;
    popup->OnShown.Add([&] { ++shown; });
    // A time scale of 0 stops scaled time altogether, so the show can only finish if it counts
    // unscaled time.
    engine::Time::setTimeScale(0.f);
    popup->Show(false);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popup->isAnimating());
    EXPECT_EQ(shown, 0);
    // Two steps make 0.2 seconds, short of the 0.3 the template sets; three more make 0.5 and pass
    // it. OnShown fires once, at the end, although the popup counts as visible from the start.
    Step(2, 0.1f);
    EXPECT_EQ(shown, 0);
    Step(3, 0.1f);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(popup->isAnimating());
    EXPECT_FALSE(popup->lastShowInstant());
}

TEST_F(KitPopup, AnInstantShowIsDoneAtOnceAndHideDestroysThePopup) {
    // The Ref turns false once its object is destroyed, so the last check can look at the popup
    // without touching freed memory.
    engine::Ref<UIKitPopup> popup = UIKitPopupManager::GetPopup("Rate");
    int shown = 0, hidden = 0;
    popup->OnShown.Add([&] { ++shown; });
    popup->OnHidden.Add([&] { ++hidden; });
    popup->Show(true);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(popup->lastShowInstant());
    popup->Hide();
    // The second call must not raise OnHidden again.
    popup->Hide();
    EXPECT_EQ(hidden, 1);
    // The popup's destruction is complete only after a step, so it is checked afterwards.
    Step();
    EXPECT_FALSE(popup);
}

TEST_F(KitPopup, UnknownNamesAndTemplatesWithoutAPopupGiveNothing) {
    EXPECT_EQ(UIKitPopupManager::GetPopup("Missing"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "Missing"));
    // This template builds an object without a UIKitPopup. The request logs an error and gives
    // null, and the object made for it must be gone after a step.
    UIKitPopupManager::Register("Plain", std::make_shared<engine::Prefab>("Plain", [](GameObject&) {}));
    EXPECT_EQ(UIKitPopupManager::GetPopup("Plain"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "Plain"));
    Step();
    EXPECT_FALSE(GameObject::Find("Plain(Clone)"));
    EXPECT_TRUE(UIKitPopupManager::Has("Rate"));
}

} // namespace
