// Drop shadows: one per sprite or image in pre-order with the own object last, at the source's
// world pose and lossy scale, and the component gone afterwards.
#include "tests/support/EngineTest.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Image.h"
#include "scene_components/effects/SpriteDropShadow.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using lh::SpriteDropShadow;

// Each test prepares sprite objects, adds the shadow component with its switch and material, and
// runs one frame in which the shadows are made. The sprite and the material are shared by the
// whole test, so a shadow can be checked for using the very same instances.
class SpriteDropShadowTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        // The override replaces the base set-up, so it has to be called here, and first, before
        // any engine object is made.
        EngineTest::SetUp();
        sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(8, 8), engine::Rect(0.f, 0.f, 8.f, 8.f),
                                        engine::Vector2(0.5f, 0.5f));
    }
    GameObject* SpriteObject(const std::string& name, engine::Transform* parent) {
        auto* go = GameObject::Create(name, parent);
        go->AddComponent<engine::SpriteRenderer>()->sprite = sprite;
        return go;
    }
    // Finds a shadow by its name, the source's name plus the suffix, among the direct children
    // only. It returns null if there is none, which the tests also use to show that no shadow was
    // made.
    static GameObject* ShadowOf(GameObject* source) {
        engine::Transform* t = source->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (t->GetChild(i)->gameObject()->name() == source->name() + SpriteDropShadow::shadowNameSuffix)
                return t->GetChild(i)->gameObject();
        return nullptr;
    }
    static void ExpectNear(const Vector3& a, const Vector3& b) {
        EXPECT_NEAR(a.x, b.x, 1e-4f);
        EXPECT_NEAR(a.y, b.y, 1e-4f);
        EXPECT_NEAR(a.z, b.z, 1e-4f);
    }

    std::shared_ptr<engine::Sprite> sprite;
    std::shared_ptr<engine::Material> shadowMaterial = std::make_shared<engine::Material>("Sprites/Default");
};

TEST_F(SpriteDropShadowTest, ParentWithTwoSpriteChildrenGetsThreeShadowsAndTheComponentGoes) {
    auto* parent = SpriteObject("Parent", nullptr);
    // Inactive while the hierarchy and the fields are filled in, so that the component cannot
    // start before its switch, its material and the child sprites are there.
    parent->SetActive(false);
    parent->transform()->setPosition(Vector3(1.f, 2.f, 0.f));
    parent->transform()->setLocalScale(Vector3(2.f, 2.f, 1.f));
    parent->transform()->setRotation(Quaternion::Euler(0.f, 0.f, 30.f));
    auto* a = SpriteObject("A", parent->transform());
    a->transform()->setLocalPosition(Vector3(1.f, 0.f, 0.f));
    // Uneven scales make the lossy scale a real check: A ends at (2 x 0.5, 2 x 3, 1) = (1, 6, 1).
    // With the parent turned 30 degrees, A's world position is about (2.73, 3, 0) and B's about
    // (2, 0.27, 0).
    a->transform()->setLocalScale(Vector3(0.5f, 3.f, 1.f));
    auto* b = SpriteObject("B", parent->transform());
    b->transform()->setLocalPosition(Vector3(0.f, -1.f, 0.f));
    auto* shadows = parent->AddComponent<SpriteDropShadow>();
    shadows->shadowMaterial = shadowMaterial;
    shadows->createShadows = true;
    parent->SetActive(true);
    Step();

    // The component is gone after the single frame, so the shadows are made once and later changes
    // to the sprites create no more.
    EXPECT_EQ(parent->GetComponent<SpriteDropShadow>(), nullptr);
    for (GameObject* source : {parent, a, b}) {
        GameObject* shadow = ShadowOf(source);
        ASSERT_NE(shadow, nullptr) << source->name();
        // Shadows are sprite objects in the same hierarchy; if they were visited as sources too,
        // they would get shadows of their own.
        EXPECT_EQ(ShadowOf(shadow), nullptr) << "no shadow of a shadow";
        ExpectNear(shadow->transform()->position(), source->transform()->position());
        ExpectNear(shadow->transform()->lossyScale(), source->transform()->lossyScale());
        EXPECT_NEAR(Quaternion::Angle(shadow->transform()->rotation(), source->transform()->rotation()), 0.f, 1e-2f);
        auto* renderer = shadow->GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->sprite, sprite);
        EXPECT_EQ(renderer->sortingOrder, -100);
        EXPECT_EQ(renderer->sortingLayerName, "Shadows");
        EXPECT_EQ(renderer->sharedMaterial(), shadowMaterial);
    }
    // Made at the source's lossy scale and parented keeping its world pose: nothing left locally.
    ExpectNear(ShadowOf(a)->transform()->localScale(), Vector3(1.f, 1.f, 1.f));
    // The three are A, B and the parent's own shadow. The shadows of A and B hang below their
    // sources and do not count here.
    EXPECT_EQ(parent->transform()->childCount(), 3);
}

TEST_F(SpriteDropShadowTest, NeitherRendererNorImageGetsNoneAndBothGetASpriteShadow) {
    auto* root = GameObject::Create("Root");
    root->SetActive(false);
    auto* plain = GameObject::Create("Plain", root->transform());
    auto* both = SpriteObject("Both", root->transform());
    // With both a renderer and an image on one object, the renderer decides: the shadow has a
    // SpriteRenderer and no Image.
    both->AddComponent<engine::Image>()->sprite = sprite;
    auto* shadows = root->AddComponent<SpriteDropShadow>();
    shadows->shadowMaterial = shadowMaterial;
    shadows->createShadows = true;
    root->SetActive(true);
    Step();
    EXPECT_EQ(ShadowOf(plain), nullptr);
    // The object holding the component gets no shadow either when it has nothing to draw.
    EXPECT_EQ(ShadowOf(root), nullptr);
    GameObject* shadow = ShadowOf(both);
    ASSERT_NE(shadow, nullptr);
    EXPECT_NE(shadow->GetComponent<engine::SpriteRenderer>(), nullptr);
    EXPECT_EQ(shadow->GetComponent<engine::Image>(), nullptr);
}

TEST_F(SpriteDropShadowTest, StaysIdleWithoutTheSwitchOrAMaterial) {
    auto* go = SpriteObject("Sprite", nullptr);
    // Two components on one object cover the two missing conditions: this one has a material but
    // its switch is left at the default, the other is switched on without a material.
    auto* off = go->AddComponent<SpriteDropShadow>();
    off->shadowMaterial = shadowMaterial;
    auto* noMaterial = go->AddComponent<SpriteDropShadow>();
    noMaterial->createShadows = true;
    Step();
    EXPECT_EQ(go->transform()->childCount(), 0);
    // Neither removes itself, unlike after a successful run.
    EXPECT_EQ(go->GetComponents<SpriteDropShadow>().size(), 2u);
    // The switch is cleared when the material is missing, so setting a material later is not
    // enough; createShadows has to be set again as well.
    EXPECT_FALSE(noMaterial->createShadows);
}

} // namespace
