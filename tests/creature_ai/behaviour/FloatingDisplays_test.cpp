// The floating popup's cycle (pop, shrink and fade, hidden parent, reset for the next enable, a
// random spot never below the start) and the creature billboard's distance band.
#include <gtest/gtest.h>

#include "creature_ai/behaviour/CreatureBillboard.h"
#include "creature_ai/behaviour/FloatingTextPopup.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace lh::creatures;
using lh::test::EngineTest;

// Make builds a holder with the popup as its child, because the popup hides its parent at the end
// of a cycle. The tests therefore watch and re-enable the holder, not the popup.
class FloatingTextPopupTest : public EngineTest {
protected:
    FloatingTextPopup* Make(int placement) {
        holder = engine::GameObject::Create("Popup Holder");
        auto* go = engine::GameObject::Create("Popup", holder->transform());
        // Kept inactive until the position, text colour and placement are set, since the popup
        // takes its start values when it is enabled. Activating it earlier would start the cycle
        // with the default placement.
        go->SetActive(false);
        go->transform()->setLocalPosition({0.2f, 1.f, 0.f});
        go->AddComponent<engine::TextMesh>()->color = engine::Color(1.f, 0.8f, 0.f, 1.f);
        auto* popup = go->AddComponent<FloatingTextPopup>();
        popup->placement = placement;
        go->SetActive(true);
        return popup;
    }
    engine::GameObject* holder = nullptr;
};

TEST_F(FloatingTextPopupTest, ItPopsFadesHidesItsParentAndStartsAfreshWhenEnabledAgain) {
    FloatingTextPopup* popup = Make(1);
    // Make puts the popup at z 0. Placement 1 moves it to z 0.55, and that moved spot is what it
    // records as its start.
    const engine::Vector3 start{0.2f, 1.f, 0.55f};
    EXPECT_EQ(popup->startLocalPosition, start);
    EXPECT_EQ(popup->transform()->localScale(), popup->baseScale);
    Step(6); // 0.1 s: grown to the pop size
    EXPECT_NEAR(popup->transform()->localScale().x, 0.1f, 1e-4f);
    EXPECT_NEAR(popup->transform()->localPosition().y, 1.f + 0.05f, 1e-4f) << "placement 1 rises";
    Step(30); // 0.6 s: shrunk back and fading
    EXPECT_NEAR(popup->transform()->localScale().x, 0.075f, 1e-4f);
    EXPECT_LT(popup->textMesh->color.a, 1.f);
    // The fade touches alpha only; the green channel keeps the 0.8 it was given.
    EXPECT_FLOAT_EQ(popup->textMesh->color.g, 0.8f);
    // 6 + 30 + 55 is 91 frames, about 1.52 s at 60 frames a second, just beyond the end of the
    // cycle.
    Step(55); // past 1.5 s
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_FALSE(popup->animating);
    // Position and timer go back as the popup hides, so that the next enable finds them ready. The
    // colour is put back later, on the enable itself.
    EXPECT_EQ(popup->transform()->localPosition(), start);
    EXPECT_FLOAT_EQ(popup->elapsed, 0.f);

    holder->SetActive(true);
    EXPECT_FLOAT_EQ(popup->textMesh->color.a, 1.f) << "the colour is restored on enable";
    EXPECT_TRUE(popup->animating);
    Step(6);
    EXPECT_NEAR(popup->transform()->localScale().x, 0.1f, 1e-4f);
}

TEST_F(FloatingTextPopupTest, ARandomSpotIsNeverBelowTheStartHeight) {
    for (int i = 0; i < 40; ++i) {
        FloatingTextPopup* popup = Make(2);
        // Read before any frame has run, so this is the spot chosen on enable, without movement
        // from the animation.
        const engine::Vector3 at = popup->transform()->localPosition();
        EXPECT_GE(at.y, popup->startLocalPosition.y);
        EXPECT_LE(at.y, popup->startLocalPosition.y + 0.5f);
        EXPECT_FLOAT_EQ(at.z, 0.f);
        // Make overwrites the holder pointer on the next pass, so the old popup is removed while
        // it can still be reached.
        engine::Object::Destroy(holder);
        Step();
    }
}

using CreatureBillboardTest = EngineTest;

TEST_F(CreatureBillboardTest, ItScalesOnlyBetweenFifteenAndFortyUnitsAgainstTheCreaturesScale) {
    auto* creature = engine::GameObject::Create("Wolf");
    auto* system = creature->AddComponent<CreatureAiSystem>();
    creature->transform()->setLocalScale({2.f, 2.f, 2.f});
    auto* sign = engine::GameObject::Create("Sign", creature->transform());
    sign->transform()->setLocalScale({0.5f, 0.5f, 0.5f});
    auto* board = sign->AddComponent<CreatureBillboard>();
    auto* eye = engine::GameObject::Create("Main Camera");
    eye->setTag(engine::Camera::MainCameraTag);
    eye->AddComponent<engine::Camera>();
    eye->transform()->setRotation(engine::Quaternion::Euler(20.f, 45.f, 0.f));
    const auto placeEye = [&](float distance) {
        // The eye backs away from the sign along its own view direction, so it looks straight at
        // the sign from exactly the given distance, however it is rotated.
        eye->transform()->setPosition(sign->transform()->position() - eye->transform()->forward() * distance);
    };
    placeEye(20.f);
    Step();
    EXPECT_EQ(sign->transform()->localScale().x, 0.5f) << "a creature that may be culled gets no billboard";

    system->cullingAllowed = 0;
    struct Case {
        float distance;
        float scale;
    };
    // Inside the band the scale is 0.085 times the distance, divided by the creature's scale of 2:
    // 20 gives 0.85 and 30 gives 1.275. The order matters: 10 and 45 come right after 20 and must
    // keep its 0.85, where scaling would have given 0.425 and 1.9125.
    for (const Case& c : {Case{20.f, 0.85f}, Case{10.f, 0.85f}, Case{45.f, 0.85f}, Case{30.f, 1.275f}}) {
        SCOPED_TRACE(c.distance);
        placeEye(c.distance);
        Step();
        EXPECT_NEAR(sign->transform()->localScale().x, c.scale, 1e-4f);
        EXPECT_NEAR(sign->transform()->localScale().y, c.scale, 1e-4f);
        // Turning is not tied to the band: the sign lines up with the camera's view direction at
        // 10 and 45 units too.
        EXPECT_LT(engine::Vector3::Angle(sign->transform()->forward(), eye->transform()->forward()), 0.01f);
    }
    system->cullingAllowed = 1;
    system->behaviourKind = BehaviourKind::Companion;
    // The scale was last 1.275 at 30 units, so reaching 0.85 shows that the sign was updated again
    // although culling is allowed.
    placeEye(20.f);
    Step();
    EXPECT_NEAR(sign->transform()->localScale().x, 0.85f, 1e-4f) << "companions always get one";
    EXPECT_EQ(board->parentScale, engine::Vector3(2.f, 2.f, 2.f));
}

} // namespace
