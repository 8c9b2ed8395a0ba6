/*
 * Keeps the list of enabled cameras, converts points between world, viewport and screen space, and
 * runs a camera's render pass. Conversions to the viewport use view and projection matrices that
 * are kept until their inputs change; the way back is computed directly from the transform and the
 * lens fields. Screen conversions go through pixelRect, which also supplies the aspect unless an
 * override is set. Render makes its camera the current one while the callback and event handlers
 * run.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/object/GameObject.h"
#include "platform/render/RendererVisibility.h"
#include "platform/render/Screen.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
namespace {

// In the order of enabling. An entry may test as null, so code that walks the list has to check
// for it.
std::vector<Ref<Camera>>& Enabled() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
Ref<Camera>& Current() {
    static Ref<Camera> current;
    return current;
}
// The event subscribers are dropped too, so whoever needs them after a runtime reset must
// subscribe again.
const ResetWithRuntime camerasReset{[] {
    Enabled().clear();
    Current() = nullptr;
    Camera::onPreRender().Clear();
    Camera::onPostRender().Clear();
}};

Vector3 Eye(const Camera& c) { return c.transform()->position(); }

// Exact: a negative zero or a NaN's payload counts as a change.
template <size_t N> bool SameBits(const std::array<float, N>& a, const std::array<float, N>& b) {
    // With == a NaN input would never match itself, and its matrix would be rebuilt on every call.
    return std::memcmp(a.data(), b.data(), sizeof(float) * N) == 0;
}
Quaternion Turn(const Camera& c) { return c.transform()->rotation(); }

} // namespace

// The first match in order of enabling wins; depth plays no part.
Camera* Camera::main() {
    for (auto& c : Enabled())
        if (c && c->isActiveAndEnabled() && c->CompareTag(MainCameraTag)) return c.get();
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (auto& c : Enabled())
        if (c && c->isActiveAndEnabled()) out.push_back(c.get());
    return out;
}

Camera* Camera::current() { return Current().get(); }

Event<Camera*>& Camera::onPreRender() {
    static Event<Camera*> e;
    return e;
}
Event<Camera*>& Camera::onPostRender() {
    static Event<Camera*> e;
    return e;
}

void Camera::OnEnable() {
    RendererVisibility::EnsureHook();
    auto& list = Enabled();
    // Removing this camera before adding it keeps it to one entry and puts it last when enabled
    // again. Null entries are swept out on the way.
    std::erase_if(list, [this](const Ref<Camera>& c) { return !c || c.get() == this; });
    list.emplace_back(this);
}

void Camera::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<Camera>& c) { return !c || c.get() == this; });
}

void Camera::OnDestroy() { OnDisable(); }

Rect Camera::pixelRect() const {
    float w = targetTexture_ ? static_cast<float>(targetTexture_->width()) : static_cast<float>(Screen::width());
    float h = targetTexture_ ? static_cast<float>(targetTexture_->height()) : static_cast<float>(Screen::height());
    // The viewport is clipped to the target, as the engine clips it.
    float x0 = std::clamp(rect.x, 0.f, 1.f), y0 = std::clamp(rect.y, 0.f, 1.f);
    // The edges are clamped, not the width: x = -0.25 with width 1 spans 0 to 0.75, which is 600
    // pixels of an 800-pixel target. A viewport wholly past the right edge gets width 0.
    float x1 = std::clamp(rect.x + rect.width, 0.f, 1.f), y1 = std::clamp(rect.y + rect.height, 0.f, 1.f);
    return {x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

// Rounded because float products can land just under a whole number, and a plain cast would then
// lose a pixel.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    // Zero or less means no override, and the aspect follows the viewport. A viewport without
    // height gives 1 instead of dividing by zero.
    if (aspectOverride_ > 0.f) return aspectOverride_;
    Rect r = pixelRect();
    return r.height > 0.f ? r.width / r.height : 1.f;
}

Matrix4x4 Camera::worldToCameraMatrix() const { return KeptView(); }

const Matrix4x4& Camera::KeptView() const {
    const Transform* t = transform();
    const Vector3 eye = t->position();
    const Quaternion turn = t->rotation();
    const ViewInputs inputs{eye.x, eye.y, eye.z, turn.x, turn.y, turn.z, turn.w};
    // Comparing the inputs means nobody has to report a moved transform. The returned reference is
    // to the kept matrix, which a later call may overwrite.
    if (viewKept_ && SameBits(inputs, viewInputs_)) return view_;
    // The unit scale keeps the transform's own scale out of the view. The z flip makes forward
    // negative: a point 5 units ahead gets view z = -5.
    view_ = Matrix4x4::Scale({1.f, 1.f, -1.f}) * Matrix4x4::TRS(eye, turn, Vector3::one()).inverse();
    viewInputs_ = inputs;
    viewKept_ = true;
    return view_;
}

Matrix4x4 Camera::cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const { return KeptProjection(); }

const Matrix4x4& Camera::KeptProjection() const {
    const float aspectNow = aspect();
    // The aspect stands in for the screen, target, viewport and override, so a change in any of
    // them that alters it rebuilds the matrix.
    const ProjectionInputs inputs{fieldOfView,  aspectNow,        nearClipPlane,
                                  farClipPlane, orthographicSize, orthographic ? 1.f : 0.f};
    if (projectionKept_ && SameBits(inputs, projectionInputs_)) return projection_;
    if (!orthographic) {
        projection_ = Matrix4x4::Perspective(fieldOfView, aspectNow, nearClipPlane, farClipPlane);
    } else {
        // orthographicSize is half the visible height: size 5 at aspect 1.6 gives h = 5 and w = 8,
        // a view 16 by 10 units.
        float h = orthographicSize, w = orthographicSize * aspectNow;
        projection_ = Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    projectionInputs_ = inputs;
    projectionKept_ = true;
    return projection_;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    Vector4 view = KeptView() * Vector4(position.x, position.y, position.z, 1.f);
    Vector4 clip = KeptProjection() * view;
    // Perspective divides by w = -view.z, which is negative behind the eye: x and y mirror.
    float w = orthographic ? 1.f : clip.w;
    // Maps -1..1 to 0..1, so the centre is 0.5. The returned z is the distance ahead of the eye in
    // world units, not a clip-space depth, and ViewportToWorldPoint expects the same.
    return {(clip.x / w + 1.f) * 0.5f, (clip.y / w + 1.f) * 0.5f, -view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
    Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    Rect r = pixelRect();
    // An empty viewport divides by 1, so the result stays finite.
    float w = r.width > 0.f ? r.width : 1.f, h = r.height > 0.f ? r.height : 1.f;
    return {(p.x - r.x) / w, (p.y - r.y) / h, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
    const float ndcX = 2.f * p.x - 1.f, ndcY = 2.f * p.y - 1.f;
    Vector3 local;
    if (orthographic) {
        local = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, p.z};
    } else {
        float tanHalf = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        // At distance p.z the half height is p.z * tanHalf. With a 90 degree field of view, aspect
        // 1 and p = (1, 0.5, 10), this gives (10, 0, 10). At z = 0 each point falls on the eye.
        local = {ndcX * p.z * tanHalf * aspect(), ndcY * p.z * tanHalf, p.z};
    }
    // `local` has z pointing forward, without the view matrix's flip, so turning and moving it is
    // enough.
    return Eye(*this) + Turn(*this) * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Ray Camera::ViewportPointToRay(const Vector3& position) const {
    // The z of the given position is ignored; the ray starts on the near plane.
    Vector3 onNear = ViewportToWorldPoint({position.x, position.y, nearClipPlane});
    if (orthographic) return Ray(onNear, Turn(*this) * Vector3::forward());
    // Perspective rays fan out from the eye. This needs a non-zero near plane, or both points
    // coincide and there is no direction.
    return Ray(onNear, onNear - Eye(*this));
}

Ray Camera::ScreenPointToRay(const Vector3& position) const {
    return ViewportPointToRay(ScreenToViewportPoint(position));
}

void Camera::Render() {
    // Kept so that a Render started from a handler or callback gives the outer camera back when it
    // ends.
    Ref<Camera> previous = Current();
    Current() = this;
    onPreRender().Raise(this);
    // Without a target texture nothing is cleared and the callback is not run, but both events are
    // raised and the render is counted.
    if (targetTexture_) {
        Texture2D& tex = targetTexture_->colorBuffer();
        if (clearFlags == CameraClearFlags::SolidColor || clearFlags == CameraClearFlags::Skybox) {
            // No sky headless: a skybox clear shows the background colour.
            std::vector<Color32> fill(static_cast<size_t>(tex.width()) * static_cast<size_t>(tex.height()),
                                      Color32(backgroundColor));
            tex.SetPixels32(fill);
        }
        if (renderCallback) renderCallback(*this, tex);
    }
    // Counted before onPostRender, so its handlers already see this render included.
    ++renderCount_;
    onPostRender().Raise(this);
    Current() = previous;
}

// Copies the lens and clearing settings but not the target texture, the callback or the transform.
// The kept matrices need no reset, as the next request compares their inputs. A null source
// changes nothing.
void Camera::CopyFrom(const Camera* other) {
    if (!other) return;
    fieldOfView = other->fieldOfView;
    nearClipPlane = other->nearClipPlane;
    farClipPlane = other->farClipPlane;
    orthographic = other->orthographic;
    orthographicSize = other->orthographicSize;
    rect = other->rect;
    depth = other->depth;
    cullingMask = other->cullingMask;
    clearFlags = other->clearFlags;
    backgroundColor = other->backgroundColor;
    aspectOverride_ = other->aspectOverride_;
}

} // namespace engine
