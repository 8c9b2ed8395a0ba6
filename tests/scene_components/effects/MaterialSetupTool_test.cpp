// The material set-up tool: creation modes in the editor, keywords, the sprite-rectangle bridge,
// sharing with the children, and a running player that creates nothing.
#include "tests/support/EngineTest.h"

#include "platform/object/Resources.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Image.h"
#include "scene_components/effects/MaterialSetupTool.h"
#include "scene_components/effects/SpriteMaterialSync.h"

#include <memory>
#include <string>

namespace {

using engine::GameObject;
using lh::MaterialSetupTool;
using lh::SpriteMaterialSync;

// The fixture puts a sprite with a marked old material and the tool on one object, in editor mode.
// The tests then look at what the tool does to the renderer's shared material and to its own
// fields.
class MaterialSetupToolTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        effectShader = std::make_shared<engine::Shader>("Custom/SpriteEffects", std::vector<engine::ShaderProperty>{});
        // The tool finds its shader by this resource path, so it must be registered before a
        // material is created. One test removes it again to reach the error case.
        engine::Resources::Register(std::string(MaterialSetupTool::effectShaderPath), effectShader);
        // Materials are created only while the editor is not playing. The running-player test
        // switches this back before it calls Setup.
        engine::Application::SetEditorNotPlaying(true);
        go = GameObject::Create("Sprite");
        renderer = go->AddComponent<engine::SpriteRenderer>();
        // The sprite is the right half of a 64 pixel wide texture, so its left edge lies at 32 /
        // 64 = 0.5. The sprite sync test expects that number.
        renderer->sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(64, 32),
                                                  engine::Rect(32.f, 0.f, 32.f, 32.f), engine::Vector2(0.5f, 0.5f));
        old = std::make_shared<engine::Material>("Sprites/Default");
        // One float and one keyword mark the old material, so a test can tell whether a new
        // material was copied from it.
        old->SetFloat("_Glow", 3.f);
        old->EnableKeyword("GLOW_ON");
        renderer->setSharedMaterial(old);
        tool = go->AddComponent<MaterialSetupTool>();
    }

    std::shared_ptr<engine::Shader> effectShader;
    std::shared_ptr<engine::Material> old;
    GameObject* go = nullptr;
    engine::SpriteRenderer* renderer = nullptr;
    MaterialSetupTool* tool = nullptr;
};

TEST_F(MaterialSetupToolTest, CreationModesClearCopyOrLeaveTheNewMaterial) {
    for (int mode : {0, 1, 2}) {
        // The round before left its new material on the renderer, so the old one goes back first.
        // Otherwise the copy and the backup would be taken from the wrong material.
        renderer->setSharedMaterial(old);
        tool->CreateMaterial(mode);
        auto made = renderer->sharedMaterial();
        ASSERT_NE(made, old) << mode;
        EXPECT_EQ(made, tool->effectMaterial);
        EXPECT_EQ(made->shader(), effectShader);
        EXPECT_TRUE(tool->hasMaterial);
        EXPECT_EQ(tool->backupMaterial->GetFloat("_Glow"), 3.f) << "the backup is a copy of the old material";
        // The backup has to be a separate object, or later changes to the old material would show
        // up in it.
        EXPECT_NE(tool->backupMaterial, old);
        // Only mode 1 carries the float and the keyword over. Modes 0 and 2 both end with 0 and no
        // keyword, as the new material starts without them.
        EXPECT_EQ(made->GetFloat("_Glow"), mode == 1 ? 3.f : 0.f) << mode;
        EXPECT_EQ(made->IsKeywordEnabled("GLOW_ON"), mode == 1) << mode;
    }
}

TEST_F(MaterialSetupToolTest, LockedKeywordsStayAsTheyWere) {
    tool->CreateMaterial(2);
    tool->SetKeyword("GLOW_ON", true);
    // The lock stops both directions: ClearKeywords may not remove GLOW_ON, and SetKeyword may not
    // add FADE_ON. Unlocking makes the same clear call work.
    tool->keywordsLocked = true;
    tool->ClearKeywords();
    tool->SetKeyword("FADE_ON", true);
    EXPECT_TRUE(tool->effectMaterial->IsKeywordEnabled("GLOW_ON"));
    EXPECT_FALSE(tool->effectMaterial->IsKeywordEnabled("FADE_ON"));
    tool->keywordsLocked = false;
    tool->ClearKeywords();
    EXPECT_FALSE(tool->effectMaterial->IsKeywordEnabled("GLOW_ON"));
}

TEST_F(MaterialSetupToolTest, SpriteSyncOnAndOff) {
    tool->CreateMaterial(2);
    // Switching on adds the bridge component, writes the sprite's rectangle into the material and
    // enables the keyword, all without a frame passing.
    tool->SetSpriteSync(true);
    ASSERT_NE(go->GetComponent<SpriteMaterialSync>(), nullptr);
    EXPECT_EQ(tool->effectMaterial->GetFloat(SpriteMaterialSync::spriteRectXMin), 0.5f);
    EXPECT_TRUE(tool->effectMaterial->IsKeywordEnabled(MaterialSetupTool::spriteRectKeyword));
    tool->SetSpriteSync(false);
    EXPECT_EQ(go->GetComponent<SpriteMaterialSync>(), nullptr);
    // Switching off also puts the rectangle back, here from 0.5 to 0, and does not just remove the
    // component.
    EXPECT_EQ(tool->effectMaterial->GetFloat(SpriteMaterialSync::spriteRectXMin), 0.f);
    EXPECT_FALSE(tool->effectMaterial->IsKeywordEnabled(MaterialSetupTool::spriteRectKeyword));
    // A bridge that removes itself while resetting (its sprite is gone) is not removed twice.
    tool->SetSpriteSync(true);
    renderer->sprite = nullptr;
    tool->SetSpriteSync(false);
    EXPECT_EQ(go->GetComponent<SpriteMaterialSync>(), nullptr);
}

TEST_F(MaterialSetupToolTest, ApplyToChildrenSharesTheMaterialDownTheTree) {
    // The tree has a sprite renderer one level down, a UI image two levels down and an object with
    // neither, so the walk must go below the direct children and handle both kinds of target.
    auto* child = GameObject::Create("Child", go->transform());
    auto* childRenderer = child->AddComponent<engine::SpriteRenderer>();
    auto* grandchild = GameObject::CreateUI("Grandchild", child->transform());
    auto* image = grandchild->AddComponent<engine::Image>();
    auto* plain = GameObject::Create("Plain", child->transform());
    tool->CreateMaterial(2);
    tool->ApplyToChildren();
    EXPECT_EQ(childRenderer->sharedMaterial(), tool->effectMaterial);
    // A UI image has no renderer, so the tool has to assign its material field instead.
    EXPECT_EQ(image->material, tool->effectMaterial);
    // The plain object must be passed over, not given a renderer to hold the material.
    EXPECT_EQ(plain->GetComponent<engine::Renderer>(), nullptr);
}

TEST_F(MaterialSetupToolTest, RunningPlayerSetupGivesADefaultMaterialAndCreatesNothing) {
    engine::Application::SetEditorNotPlaying(false);
    // Setup still replaces the old material in a running player, but with one on the default
    // sprite shader. The tool's own fields stay empty because no effect material was made.
    tool->Setup();
    auto shown = renderer->sharedMaterial();
    ASSERT_NE(shown, old);
    EXPECT_EQ(shown->shader(), engine::Shader::Find(MaterialSetupTool::defaultSpriteShader));
    EXPECT_FALSE(tool->hasMaterial);
    EXPECT_EQ(tool->effectMaterial, nullptr);
    EXPECT_EQ(tool->backupMaterial, nullptr);
}

TEST_F(MaterialSetupToolTest, MissingShaderIsReportedAndChangesNothing) {
    engine::Resources::Unregister(MaterialSetupTool::effectShaderPath);
    // The missing shader has to be noticed before anything is assigned, so the renderer keeps its
    // old material and hasMaterial stays false.
    tool->CreateMaterial(0);
    EXPECT_EQ(renderer->sharedMaterial(), old);
    EXPECT_FALSE(tool->hasMaterial);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "shader is missing"));
}

} // namespace
