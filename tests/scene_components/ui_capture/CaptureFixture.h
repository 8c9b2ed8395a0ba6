// A camera-drawn canvas with a UI capture camera, the mirror shaders and helpers for UI elements.
#pragma once

#include <memory>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "scene_components/ui_capture/UICaptureCamera.h"
#include "scene_components/ui_capture/UIMeshMirror.h"
#include "tests/support/EngineTest.h"

namespace lh::test {

// Gives a test a camera at z -10, a world-space canvas of 400 by 200 at z 5 that uses it, and a
// capture component on that canvas. SetUp has to run before the helpers, because Element hangs
// what it makes under the canvas and ImageElement builds on Element. A test then adds a mirror to
// such an element and reads the generated copy through MeshOf and MaterialOf. The raw pointers own
// nothing.
class CaptureTest : public EngineTest {
protected:
    static constexpr int CaptureLayer = 9;

    void SetUp() override {
        EngineTest::SetUp();
        // Registered before the capture and the mirrors exist, so that both names can be found
        // when a mirror builds its material.
        for (std::string_view name : {UIMeshMirror::mirrorShaderPrimary, UIMeshMirror::mirrorShaderAlternate})
            engine::Shader::Register(
                std::make_shared<engine::Shader>(std::string(name), std::vector<engine::ShaderProperty>{}));
        auto* camObject = engine::GameObject::Create("World Camera");
        camObject->transform()->setPosition({0.f, 0.f, -10.f});
        worldCamera = camObject->AddComponent<engine::Camera>();
        worldCamera->fieldOfView = 40.f;

        auto* canvasObject = engine::GameObject::CreateUI("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        canvas->renderMode = engine::RenderMode::WorldSpace;
        canvas->worldCamera = worldCamera;
        canvasObject->transform()->setPosition({0.f, 0.f, 5.f});
        static_cast<engine::RectTransform*>(canvasObject->transform())->setSizeDelta({400.f, 200.f});
        capture = canvasObject->AddComponent<UICaptureCamera>();
        capture->captureLayer = CaptureLayer;
    }

    // A UI element under the canvas, `size` wide and high, centred at `position` (canvas-local).
    engine::GameObject* Element(const std::string& name, engine::Vector2 size, engine::Vector3 position = {}) {
        // The parent is given at creation, so the local position set below counts from the canvas:
        // z -2 under a canvas at z 5 is world z 3.
        auto* go = engine::GameObject::CreateUI(name, canvas->transform());
        auto* rt = static_cast<engine::RectTransform*>(go->transform());
        rt->setSizeDelta(size);
        rt->setLocalPosition(position);
        return go;
    }
    static std::shared_ptr<engine::Sprite> MakeSprite(engine::Rect rect, engine::Vector4 border = {},
                                                      int textureSize = 64) {
        auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(textureSize, textureSize), rect,
                                             {0.5f, 0.5f}, 100.f);
        sprite->border = border;
        return sprite;
    }
    engine::Image* ImageElement(const std::string& name, engine::Vector2 size, std::shared_ptr<engine::Sprite> sprite,
                                engine::Image::Type type = engine::Image::Type::Simple) {
        // The sprite is set after the image is added, so add a mirror only once this has returned;
        // its first build then finds the sprite.
        auto* image = Element(name, size)->AddComponent<engine::Image>();
        image->sprite = std::move(sprite);
        image->type = type;
        return image;
    }
    static std::shared_ptr<engine::Mesh> MeshOf(const UIMeshMirror* mirror) {
        // Null stands for a missing copy; a copy whose build failed also yields null, through its
        // empty filter.
        if (!mirror->mirrorObject) return nullptr;
        return mirror->mirrorObject->GetComponent<engine::MeshFilter>()->sharedMesh();
    }
    static std::shared_ptr<engine::Material> MaterialOf(const UIMeshMirror* mirror) {
        // Needs an existing copy, as mirrorObject is used here without a check.
        return mirror->mirrorObject->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    }

    engine::Camera* worldCamera = nullptr;
    engine::Canvas* canvas = nullptr;
    UICaptureCamera* capture = nullptr;
};

} // namespace lh::test
