// The two-body model: cycling with its wraps, the body switch and the animator's rebind, and the
// customisation screen that drives it.
#include "core/AvatarAppearance.h"
#include "hub/player/FlightMode.h"
#include "lessons/AvatarCustomizationScreen.h"
#include "platform/anim/AnimatorController.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using namespace lh;

// Builds a model with two bodies in code and checks what AvatarAppearance shows, which textures it
// applies and when it gives the animator its binding back. SetUp wires the component while its
// object is inactive, then activates it, which applies the default body. The tests call the
// component directly or through the buttons and toggles of the customisation screen, and read the
// result from active flags, material textures and the animator. Timing tests pass explicit frame
// lengths to Step, because a body switch leaves the animator unbound for a short while.
class Appearance : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Made before the model wakes, because a body switch moves this object under the anchor of
        // the body it shows.
        flight = engine::GameObject::Create("Flight")->AddComponent<FlightMode>();
        model = engine::GameObject::Create("Model");
        model->SetActive(false); // wired before it wakes
        animator = model->AddComponent<engine::Animator>();
        // Avatar and controller must be set before the model wakes: the first switch already takes
        // them off the animator and puts the same ones back later.
        animator->avatar = skeleton;
        animator->setRuntimeAnimatorController(controller);
        appearance = model->AddComponent<AvatarAppearance>();
        appearance->DefaultBody = MakeBody("Default", appearance->DefaultVariants, appearance->DefaultAccessories);
        appearance->AlternateBody =
            MakeBody("Alternate", appearance->AlternateVariants, appearance->AlternateAccessories);
        // One pixel is enough, since the tests compare which texture object is set and not its
        // content.
        for (auto& t : appearance->DefaultTextures) t = std::make_shared<engine::Texture2D>(1, 1);
        for (auto& t : appearance->AlternateTextures) t = std::make_shared<engine::Texture2D>(1, 1);
        // Two materials, so a test can tell that a texture slot reaches more than the first one.
        appearance->BodyMaterials = {std::make_shared<engine::Material>("Standard"),
                                     std::make_shared<engine::Material>("Standard")};
        appearance->ExtraMaterial = std::make_shared<engine::Material>("Standard");
        for (int i = 0; i < 3; ++i) appearance->ExtraTextures.push_back(std::make_shared<engine::Texture2D>(1, 1));
        model->SetActive(true);
    }

    // Creates a body under the model and fills the component's own lists through the two
    // references. Root, Hips and Spine are nested, each under the one before, to give the anchor
    // path a chain to follow. The body gets four variants and two accessory groups of two objects.
    engine::Transform* MakeBody(const std::string& name, AvatarAppearance::Objects& variants,
                                std::vector<AccessoryGroup>& accessories) {
        auto* body = engine::GameObject::Create(name, model->transform());
        engine::GameObject* parent = body;
        for (const char* part : {"Root", "Hips", "Spine"})
            parent = engine::GameObject::Create(part, parent->transform());
        for (int i = 0; i < 4; ++i) {
            auto* v = engine::GameObject::Create(name + "Variant" + std::to_string(i), body->transform());
            // Parts start hidden, so a part that is found active was switched on by the component.
            v->SetActive(false);
            variants.emplace_back(v);
        }
        for (int i = 0; i < 2; ++i) {
            AccessoryGroup group;
            for (int j = 0; j < 2; ++j) {
                auto* o = engine::GameObject::Create(name + "Acc" + std::to_string(i), body->transform());
                o->SetActive(false);
                group.Objects.emplace_back(o);
            }
            // The group is copied into the list, so it has to be filled first.
            accessories.push_back(group);
        }
        return body->transform();
    }

    // Gives the index of the single active object, -1 when none is active and -2 when several are.
    // With 0 and 2 active, the result goes from -1 to 0 and then to -2, where it stays, so a
    // forgotten hide cannot pass as a valid index.
    static int Shown(const AvatarAppearance::Objects& objects) {
        int shown = -1;
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->activeSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        return shown;
    }
    // True when all objects of the group are active. False can therefore mean partly shown as well
    // as hidden, and an empty group counts as shown.
    static bool GroupShown(const AccessoryGroup& group) {
        for (const auto& o : group.Objects)
            if (!o->activeSelf()) return false;
        return true;
    }
    // Checks the culling and update modes along with the binding, since the restore has to leave
    // those set too.
    void ExpectBound() {
        EXPECT_EQ(animator->avatar, skeleton);
        EXPECT_EQ(animator->runtimeAnimatorController(), controller);
        EXPECT_EQ(animator->cullingMode, engine::AnimatorCullingMode::CullCompletely);
        EXPECT_EQ(animator->updateMode, engine::AnimatorUpdateMode::Normal);
    }
    void ExpectUnbound() {
        EXPECT_EQ(animator->avatar, nullptr);
        EXPECT_EQ(animator->runtimeAnimatorController(), nullptr);
    }

    // The fixture holds its own references, so both objects survive the time the animator does not
    // refer to them and can be compared afterwards.
    std::shared_ptr<engine::Avatar> skeleton = std::make_shared<engine::Avatar>("Skeleton");
    std::shared_ptr<engine::AnimatorController> controller = std::make_shared<engine::AnimatorController>();
    // Plain pointers into engine objects; the fixture does not own them, and they are null until
    // SetUp has run.
    FlightMode* flight = nullptr;
    engine::GameObject* model = nullptr;
    engine::Animator* animator = nullptr;
    AvatarAppearance* appearance = nullptr;
};

// With 4 variants, a step back from 0 gives 3 and a step forward gives 0 again. The 2 accessory
// groups go from 0 back to 1, and the 3 extra textures from 0 to 2 and forward to 0.
TEST_F(Appearance, CyclingWrapsAtBothEnds) {
    // No frame has been stepped yet, so the first variant is shown as part of waking up.
    EXPECT_EQ(Shown(appearance->DefaultVariants), 0);
    appearance->CycleVariant(false);
    EXPECT_EQ(appearance->VariantIndex(), 3);
    EXPECT_EQ(Shown(appearance->DefaultVariants), 3);
    appearance->CycleVariant(true);
    EXPECT_EQ(appearance->VariantIndex(), 0);
    EXPECT_EQ(Shown(appearance->DefaultVariants), 0);

    appearance->CycleAccessory(false);
    EXPECT_EQ(appearance->AccessoryIndex(), 1);
    EXPECT_TRUE(GroupShown(appearance->DefaultAccessories[1]));
    EXPECT_FALSE(GroupShown(appearance->DefaultAccessories[0]));

    appearance->CycleTexture(false);
    EXPECT_EQ(appearance->TextureIndex(), 2);
    EXPECT_EQ(appearance->ExtraMaterial->mainTexture(), appearance->ExtraTextures[2]);
    appearance->CycleTexture(true);
    EXPECT_EQ(appearance->ExtraMaterial->mainTexture(), appearance->ExtraTextures[0]);
}

// Moves variant, accessory and texture slot to 2, 1 and 2 first, so that zeros after the switch
// can only come from a reset.
TEST_F(Appearance, ABodySwitchResetsVariantAndAccessoryAndPutsSlotZeroOnEveryMaterial) {
    appearance->CycleVariant(true);
    appearance->CycleVariant(true);
    appearance->CycleAccessory(true);
    appearance->ApplyTextureSlot(2);
    EXPECT_EQ(appearance->BodyMaterials[1]->mainTexture(), appearance->DefaultTextures[2]);

    appearance->SetBodyType(false);
    EXPECT_FALSE(appearance->IsDefaultBody);
    EXPECT_EQ(appearance->VariantIndex(), 0);
    EXPECT_EQ(appearance->AccessoryIndex(), 0);
    EXPECT_EQ(Shown(appearance->AlternateVariants), 0);
    EXPECT_TRUE(GroupShown(appearance->AlternateAccessories[0]));
    EXPECT_FALSE(GroupShown(appearance->DefaultAccessories[1])); // the old group is hidden
    for (const auto& m : appearance->BodyMaterials) EXPECT_EQ(m->mainTexture(), appearance->AlternateTextures[0]);
    EXPECT_FALSE(appearance->DefaultBody->gameObject()->activeSelf());
    EXPECT_TRUE(appearance->AlternateBody->gameObject()->activeSelf());
    // The alternate body was created second, so index 0 means the switch moved it to the front of
    // the model's children.
    EXPECT_EQ(appearance->AlternateBody->GetSiblingIndex(), 0);
    EXPECT_EQ(flight->transform()->parent(), appearance->AlternateBody->Find(AvatarAppearance::BodyAnchorPath));
    EXPECT_EQ(appearance->GetTexture(1), appearance->AlternateTextures[1]);
    // Slot 7 does not exist; the lookup falls back to slot 0 of the current body.
    EXPECT_EQ(appearance->GetTexture(7), appearance->AlternateTextures[0]);
}

// The two frames add up to 0.004 and then 0.012 seconds, one on each side of the 0.01 second wait.
TEST_F(Appearance, TheAnimatorIsUnboundForAHundredthOfASecondAfterASwitch) {
    Step(); // the wake-up's own switch has been restored
    ExpectBound();
    appearance->SetBodyType(false);
    ExpectUnbound();
    Step(1, 0.004f);
    ExpectUnbound();
    Step(1, 0.008f);
    ExpectBound();
}

// The second switch finds the animator already unbound. What gets restored must still be the
// avatar and controller from before the first switch, not the empty values seen in between.
TEST_F(Appearance, TwoSwitchesInOneFrameStillEndBound) {
    Step();
    appearance->SetBodyType(false);
    appearance->SetBodyType(true);
    Step();
    ExpectBound();
    // A switch while a restore is pending: one restore, after the last switch.
    appearance->SetBodyType(false);
    Step(1, 0.006f);
    appearance->SetBodyType(true);
    // Now 0.012 seconds after the first switch but only 0.006 after the last. Still being unbound
    // shows that the later switch restarted the wait; one more frame brings it to 0.012 and the
    // binding returns.
    Step(1, 0.006f);
    ExpectUnbound();
    Step(1, 0.006f);
    ExpectBound();
}

TEST_F(Appearance, TheScreenDrivesTheModelAndShowsOneBasedNumbers) {
    auto* go = engine::GameObject::Create("Screen");
    // Inactive while its fields are filled, so the screen finds its controls in place when it
    // wakes.
    go->SetActive(false);
    auto* screen = go->AddComponent<AvatarCustomizationScreen>();
    screen->Appearance = appearance;
    auto label = [go](const char* name) {
        return engine::GameObject::Create(name, go->transform())->AddComponent<engine::TextLabel>();
    };
    auto button = [go](const char* name) {
        return engine::GameObject::Create(name, go->transform())->AddComponent<engine::Button>();
    };
    auto toggle = [go](const char* name) {
        auto* t = engine::GameObject::Create(name, go->transform())->AddComponent<engine::Toggle>();
        // Switched off without raising an event, so that a later setIsOn(true) is a real change
        // and reaches the screen.
        t->SetIsOnWithoutNotify(false);
        return t;
    };
    screen->VariantLabel = label("Variant");
    screen->AccessoryLabel = label("Accessory");
    screen->TextureLabel = label("Texture");
    screen->VariantNextButton = button("VariantNext");
    screen->VariantPreviousButton = button("VariantPrev");
    screen->AccessoryNextButton = button("AccessoryNext");
    screen->TextureNextButton = button("TextureNext");
    screen->DoneButton = button("Done");
    screen->BodyToggles = {toggle("Default"), toggle("Alternate")};
    screen->TextureSlotToggles = {toggle("Slot0"), toggle("Slot1"), toggle("Slot2")};
    int done = 0;
    screen->Done = [&done] { ++done; };
    go->SetActive(true);
    // Gives the screen a frame to finish starting before the controls are used.
    Step();

    screen->VariantPreviousButton->Press();
    // Labels show the index plus one: stepping back from 0 wraps to index 3, shown as 4.
    EXPECT_EQ(screen->VariantLabel->text(), "4");
    screen->VariantNextButton->Press(); // from the last variant: wraps to the first
    EXPECT_EQ(screen->VariantLabel->text(), "1");
    // Variant and accessory are both moved to 2 on their labels, so the 1 expected after the body
    // switch proves that the labels were refreshed.
    screen->VariantNextButton->Press();
    screen->AccessoryNextButton->Press();
    EXPECT_EQ(screen->AccessoryLabel->text(), "2");
    screen->TextureNextButton->Press();
    EXPECT_EQ(screen->TextureLabel->text(), "2");

    screen->TextureSlotToggles[1]->setIsOn(true);
    EXPECT_EQ(appearance->BodyMaterials[0]->mainTexture(), appearance->DefaultTextures[1]);
    // Changing the toggle is enough to switch the body; index 1 stands for the alternate one.
    screen->BodyToggles[1]->setIsOn(true);
    EXPECT_FALSE(appearance->IsDefaultBody);
    EXPECT_EQ(screen->VariantLabel->text(), "1");
    EXPECT_EQ(screen->AccessoryLabel->text(), "1");
    screen->BodyToggles[1]->setIsOn(false); // switched off: nothing
    EXPECT_FALSE(appearance->IsDefaultBody);
    screen->DoneButton->Press();
    EXPECT_EQ(done, 1);
}

} // namespace
