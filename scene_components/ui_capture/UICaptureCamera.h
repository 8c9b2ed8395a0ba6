// Renders the capture layer of a camera-drawn canvas into a screen-sized texture on demand, and
// publishes that texture, the canvas's world rectangle and the mirrors' depth range as shader globals
// before the canvas's camera renders.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace lh {

class UIMeshMirror;

class UICaptureCamera : public engine::MonoBehaviour {
public:
    static constexpr std::string_view captureTextureProperty = "_UICaptureTex";
    static constexpr std::string_view captureRectProperty = "_UICaptureRect";
    static constexpr std::string_view captureMinDepthProperty = "_UICaptureMinDepth";
    static constexpr std::string_view captureMaxDepthProperty = "_UICaptureMaxDepth";
    static constexpr std::string_view CaptureTextureName = "UI Capture Texture";
    static constexpr std::string_view CaptureCameraName = "UI Capture Camera";
    static constexpr std::string_view NoWorldCameraError =
        "UICaptureCamera needs a canvas drawn by a camera: the canvas has no world camera";

    float resolutionScale = 1.f;
    int captureLayer = 0;
    // Registered mirrors, largest world z first; equal depths keep their registration order.
    std::vector<engine::Ref<UIMeshMirror>> mirrors;
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> canvasRect;
    std::array<engine::Vector3, 4> corners{};
    std::shared_ptr<engine::RenderTexture> captureTexture;
    // Its object hangs under the canvas's world camera; enabled only while RenderCapture renders.
    engine::Ref<engine::Camera> captureCamera;
    float minDepth = 0.f;
    float maxDepth = 0.f;
    engine::Vector2 lastScreenSize;
    bool dirty = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    void Register(UIMeshMirror* mirror);
    // Marks the capture dirty whether or not the mirror was registered.
    void Unregister(UIMeshMirror* mirror);
    void SetDirty() { dirty = true; }
    void ReleaseTexture();
    // False when the canvas has no world camera: nothing is built and the error is logged once
    // until a later set-up succeeds.
    bool Setup();
    void RenderCapture();
    // Largest world z first.
    static bool CompareDepth(const UIMeshMirror* a, const UIMeshMirror* b);
    void OnCameraPreRender(engine::Camera* camera);
    void PublishGlobals();
    void PublishDepthAndRect();
    void ReportError(std::string_view message, const engine::Object* context);

    engine::Rect CanvasWorldRect();
    bool IsDirty() const { return dirty; }
    void IsDirty(bool value) { dirty = value; }
    const std::shared_ptr<engine::RenderTexture>& CaptureTexture() const { return captureTexture; }
    engine::Canvas* Canvas();

    engine::Transform* CachedTransform() const { return cachedTransform_; }
    void CachedTransform(engine::Transform* value) { cachedTransform_ = value; }

private:
    bool HasTexture() const { return captureTexture && captureTexture->IsAlive(); }
    engine::Action<engine::Camera*> PreRenderHandler() {
        return engine::Action<engine::Camera*>(this, &UICaptureCamera::OnCameraPreRender);
    }

    engine::Ref<engine::Transform> cachedTransform_;
    bool setupErrorLogged_ = false;
};

} // namespace lh
