// Textures as one family: render targets and CPU textures in material slots and shader globals, the
// globals' defaults and reset, and a render target's format and clear.
#include "tests/support/EngineTest.h"

#include "platform/math/Color32.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"

namespace lh::test {
namespace {

using engine::RenderTexture;
using engine::Shader;
using engine::Texture;
using engine::Texture2D;

using Textures = EngineTest;

// The slot stores the base Texture pointer, so one material can hold a render target and a CPU
// texture side by side. mainTexture reads the same slot that SetTexture fills under _MainTex.
TEST_F(Textures, MaterialSlotsHoldEitherKindAndACastTellsThemApart) {
    auto target = std::make_shared<RenderTexture>(8, 4, 16);
    auto cpu = std::make_shared<Texture2D>(2, 2);
    engine::Material material("Standard");
    material.SetTexture("_MainTex", target);
    material.SetTexture("_BumpMap", cpu);
    std::shared_ptr<Texture> shown = material.mainTexture();
    EXPECT_EQ(shown, target);
    EXPECT_EQ(shown->width(), 8);
    EXPECT_EQ(shown->height(), 4);
    // The shared base pointer keeps the dynamic type: the cast to Texture2D gives null for the
    // render target and the original object for the CPU texture.
    EXPECT_EQ(std::dynamic_pointer_cast<Texture2D>(shown), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Texture2D>(material.GetTexture("_BumpMap")), cpu);
}

TEST_F(Textures, GlobalsReadBackByNameOrIdAndAResetForgetsThem) {
    auto target = std::make_shared<RenderTexture>(4, 4);
    // Before anything is set, a missing global reads as null, zero or a zero vector instead of
    // failing.
    EXPECT_EQ(Shader::GetGlobalTexture("_Capture"), nullptr);
    EXPECT_EQ(Shader::GetGlobalFloat("_Depth"), 0.f);
    EXPECT_EQ(Shader::GetGlobalVector("_Area"), engine::Vector4());
    Shader::SetGlobalTexture("_Capture", target);
    // The float is written by id and read by name, the texture the other way round, so both routes
    // must reach one entry.
    Shader::SetGlobalFloat(Shader::PropertyToID("_Depth"), 2.5f);
    Shader::SetGlobalVector("_Area", {1.f, 2.f, 3.f, 4.f});
    EXPECT_EQ(Shader::GetGlobalTexture(Shader::PropertyToID("_Capture")), target);
    EXPECT_EQ(Shader::GetGlobalFloat("_Depth"), 2.5f);
    EXPECT_EQ(Shader::GetGlobalVector("_Area").w, 4.f);
    // Globals are process-wide state; without this reset, one test's values would reach the next.
    engine::Runtime::Reset();
    EXPECT_EQ(Shader::GetGlobalTexture("_Capture"), nullptr);
    EXPECT_EQ(Shader::GetGlobalFloat("_Depth"), 0.f);
}

TEST_F(Textures, ARenderTargetIsArgb32AndItsClearKeepsAlpha) {
    auto target = std::make_shared<RenderTexture>(4, 4, 16);
    EXPECT_EQ(target->format(), engine::RenderTextureFormat::ARGB32) << "the default format";
    target->setName("Capture");
    EXPECT_EQ(target->name(), "Capture");
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    // Alpha 0 is the point here: a clear that forced opaque alpha would give 255 in the last
    // channel of the pixel read below.
    cam->backgroundColor = engine::Color(1.f, 0.f, 0.f, 0.f);
    cam->setTargetTexture(target);
    cam->Render();
    EXPECT_EQ(target->colorBuffer().GetPixel(3, 3), engine::Color32(255, 0, 0, 0));
}

} // namespace
} // namespace lh::test
