// The camera component: projection and view with real pinhole and orthographic math on the
// engine's left-handed, Y-up frame (the camera looks along its +Z), and a headless Render that
// clears its target texture and hands it to an optional drawing callback.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/render/RenderTexture.h"

namespace engine {

// The engine's numbers.
enum class CameraClearFlags : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    // The first enabled camera, in enabling order, on an active object tagged "MainCamera".
    static Camera* main();
    // Every enabled camera on an active object, in enabling order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
    // The camera rendering right now (inside Render only).
    static Camera* current();
    // Their handlers are dropped at every runtime reset.
    static Event<Camera*>& onPreRender();
    static Event<Camera*>& onPostRender();

    float fieldOfView = 60.f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f; // half the view height in world units
    Rect rect{0, 0, 1, 1};        // the viewport, normalized to the target
    float depth = 0.f;
    int cullingMask = -1;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.192157f, 0.301961f, 0.474510f, 0.019608f};

    std::shared_ptr<RenderTexture> targetTexture() const { return targetTexture_; }
    void setTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

    // Width / height of the pixel rect unless set; ResetAspect goes back to that.
    float aspect() const;
    void setAspect(float value) { aspectOverride_ = value; }
    void ResetAspect() { aspectOverride_ = 0.f; }
    // The viewport in pixels of the target texture, or of the screen without one.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // Camera space is right-handed looking down -Z, as the engine's; the projection is OpenGL's.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // Pixels from the bottom-left of the screen; z = depth along the camera's forward axis
    // (negative behind the camera, where x and y come out mirrored).
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 WorldToViewportPoint(const Vector3& position) const;
    // z = depth along forward of the plane to land on.
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;
    // From the near plane through the point (z ignored): from the eye in perspective, along
    // forward in orthographic.
    Ray ScreenPointToRay(const Vector3& position) const;
    Ray ViewportPointToRay(const Vector3& position) const;

    // Clears the target texture per the clear flags, then runs the drawing callback on it, between
    // onPreRender and onPostRender. Without a target only those two events run (there is no screen
    // to fill). Runs only when called: the frame loop renders no camera by itself.
    void Render();
    std::function<void(Camera&, Texture2D&)> renderCallback;
    int renderCount() const { return renderCount_; }

    // Settings copied from another camera (not its transform or target texture); null does nothing.
    void CopyFrom(const Camera* other);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<RenderTexture> targetTexture_;
    float aspectOverride_ = 0.f;
    int renderCount_ = 0;
    // The view and projection matrices, kept while every input they are made of has the same
    // bits (the orthographic switch counts as 0 or 1).
    using ViewInputs = std::array<float, 7>;
    using ProjectionInputs = std::array<float, 6>;
    mutable ViewInputs viewInputs_{};
    mutable ProjectionInputs projectionInputs_{};
    mutable Matrix4x4 view_;
    mutable Matrix4x4 projection_;
    mutable bool viewKept_ = false;
    mutable bool projectionKept_ = false;
    // The kept matrices, made current first: read in place by the projections.
    const Matrix4x4& KeptView() const;
    const Matrix4x4& KeptProjection() const;
};

} // namespace engine
