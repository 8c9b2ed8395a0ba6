// The capture camera's set-up, on-demand render and the globals it publishes.
#include "scene_components/ui_capture/UICaptureCamera.h"

#include <algorithm>
#include <string>

#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/math/Vector4.h"
#include "platform/object/GameObject.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/Screen.h"
#include "platform/render/Shader.h"
#include "scene_components/ui_capture/UIMeshMirror.h"

namespace lh {

using engine::Camera;
using engine::GameObject;
using engine::Object;
using engine::Ref;
using engine::Screen;
using engine::Shader;
using engine::Vector3;

// A dirty flag drives the capture: mirrors, enabling and screen changes raise it, and the next
// Update renders once and lowers it. Rendering builds the texture and a hidden camera on first
// need. A handler on the shared pre-render event runs for every camera and picks out two: the
// capture camera gets fresh depth and rectangle values, and the canvas's own camera also gets the
// texture. That second pass checks the mirrors as well, and a rebuilt mirror raises the flag for a
// later frame.
void UICaptureCamera::Awake() {
    dirty = true;
    CachedTransform(transform());
    canvas = GetComponent<engine::Canvas>();
    canvasRect = canvas ? dynamic_cast<engine::RectTransform*>(canvas->transform()) : nullptr;
}

void UICaptureCamera::OnEnable() {
    dirty = true;
    CachedTransform(transform());
    Camera::onPreRender().Add(PreRenderHandler());
}

// The event is static and outlives this component, so the handler must come off here;
// PreRenderHandler builds an equal action from the same object and method, which is what Remove
// matches.
void UICaptureCamera::OnDisable() { Camera::onPreRender().Remove(PreRenderHandler()); }

void UICaptureCamera::Update() {
    if (lastScreenSize.x != static_cast<float>(Screen::width()) ||
        lastScreenSize.y != static_cast<float>(Screen::height()))
        dirty = true;
    if (dirty) RenderCapture();
}

void UICaptureCamera::OnDestroy() {
    if (HasTexture()) Object::DestroyImmediate(captureTexture.get());
    captureTexture.reset();
    // The capture camera's object is a child of the world camera, not of this object, so it would
    // stay behind if it were not destroyed here.
    if (captureCamera) Object::DestroyImmediate(captureCamera->gameObject());
}

void UICaptureCamera::Register(UIMeshMirror* mirror) {
    if (!engine::IsAlive(mirror)) return;
    // A second registration of the same mirror is ignored, so each mirror is listed once.
    if (std::find(mirrors.begin(), mirrors.end(), Ref<UIMeshMirror>(mirror)) != mirrors.end()) return;
    // A destroyed mirror has unregistered itself; one that did not must not reach the sort.
    std::erase_if(mirrors, [](const Ref<UIMeshMirror>& m) { return !m; });
    mirrors.emplace_back(mirror);
    std::stable_sort(mirrors.begin(), mirrors.end(),
                     [](const Ref<UIMeshMirror>& a, const Ref<UIMeshMirror>& b) { return CompareDepth(a, b); });
    dirty = true;
}

void UICaptureCamera::Unregister(UIMeshMirror* mirror) {
    if (auto it = std::find(mirrors.begin(), mirrors.end(), Ref<UIMeshMirror>(mirror)); mirror && it != mirrors.end())
        mirrors.erase(it);
    dirty = true;
}

// Drops the texture and asks for a new capture; RenderCapture then finds no texture and runs
// Setup, which sizes the new one from the current screen and resolutionScale.
void UICaptureCamera::ReleaseTexture() {
    if (HasTexture()) Object::DestroyImmediate(captureTexture.get());
    captureTexture.reset();
    dirty = true;
}

// Builds the texture, then the hidden camera, then has every mirror rebuild its copy. The canvas
// is looked up afresh, so a canvas or world camera assigned after Awake is found.
bool UICaptureCamera::Setup() {
    canvas = GetComponent<engine::Canvas>();
    canvasRect = canvas ? dynamic_cast<engine::RectTransform*>(canvas->transform()) : nullptr;
    Camera* worldCamera = canvas ? canvas->worldCamera.get() : nullptr;
    if (!worldCamera) {
        // Every frame retries while the capture is dirty; one line says it until it works.
        if (!setupErrorLogged_) ReportError(NoWorldCameraError, canvas ? canvas.get() : nullptr);
        setupErrorLogged_ = true;
        return false;
    }
    setupErrorLogged_ = false;

    // A screen width of 1920 at a scale of 0.5 gives a texture 960 wide.
    const int width = engine::Mathf::RoundToInt(static_cast<float>(Screen::width()) * resolutionScale);
    const int height = engine::Mathf::RoundToInt(static_cast<float>(Screen::height()) * resolutionScale);
    captureTexture = std::make_shared<engine::RenderTexture>(width, height, 16, engine::RenderTextureFormat::ARGB32);
    captureTexture->setName(std::string(CaptureTextureName));

    // Setup also runs when only the texture was lost, so a capture camera from the last set-up may
    // still exist and has to go first.
    if (captureCamera) Object::DestroyImmediate(captureCamera->gameObject());
    GameObject* holder = GameObject::Create(std::string(CaptureCameraName));
    holder->hideFlags = engine::HideFlags::HideAndDontSave;
    holder->setLayer(captureLayer);
    engine::Transform* t = holder->transform();
    // With a neutral local pose under the world camera, the capture camera sees from exactly the
    // same place and follows it without further code.
    t->SetParent(worldCamera->transform(), false);
    t->setLocalPosition(Vector3::zero());
    t->setLocalRotation(engine::Quaternion::identity());
    t->setLocalScale(Vector3::one());

    Camera* camera = holder->AddComponent<Camera>();
    // Kept off so that the engine does not render it on its own each frame; RenderCapture switches
    // it on for its one render.
    camera->setEnabled(false);
    // The copy must come before the lines below, which replace the copied culling mask, clear
    // settings and target; in the other order it would overwrite them.
    camera->CopyFrom(worldCamera);
    camera->cullingMask = engine::LayerMask::Bit(captureLayer);
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    // The alpha of zero leaves texels that no mirror covers fully transparent.
    camera->backgroundColor = engine::Color(1.f, 0.f, 0.f, 0.f);
    camera->setTargetTexture(captureTexture);
    captureCamera = camera;

    // The loop walks a copy of the list, so a mirror that registers or unregisters meanwhile
    // cannot invalidate the iteration.
    for (const Ref<UIMeshMirror>& m : std::vector<Ref<UIMeshMirror>>(mirrors))
        if (m) m->Rebuild(true, false);
    dirty = true;
    return true;
}

// Makes one capture. If set-up fails it returns with dirty still raised, and the next Update tries
// again.
void UICaptureCamera::RenderCapture() {
    // A capture camera destroyed with its world camera needs a new set-up as much as a lost texture.
    if ((!HasTexture() || !captureCamera) && !Setup()) return;
    captureCamera->setEnabled(true);
    minDepth = engine::Mathf::Infinity;
    // The far end starts at this object's own z, so it never lies nearer than that, while the near
    // end comes from mirrors alone and stays infinite without one. Mirrors at z 3 and 8 with this
    // object at 5 give 3 and 8; the depths must be ready before Render, because the pre-render
    // handler publishes them.
    maxDepth = CachedTransform() ? CachedTransform()->position().z : transform()->position().z;
    for (const Ref<UIMeshMirror>& m : mirrors) {
        if (!m) continue;
        const float z = m->transform()->position().z;
        if (minDepth > z) minDepth = z;
        if (z > maxDepth) maxDepth = z;
    }
    engine::RenderTexture::setActive(captureCamera->targetTexture().get());
    captureCamera->Render();
    // Render raises callbacks, so the reference is tested again before use.
    if (captureCamera) captureCamera->setEnabled(false);
    engine::RenderTexture::setActive(nullptr);
    // Lowered only now, because Setup and the mirror rebuilds it starts raise the flag on the way.
    dirty = false;
    lastScreenSize = engine::Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

bool UICaptureCamera::CompareDepth(const UIMeshMirror* a, const UIMeshMirror* b) {
    // Strictly greater, as the sort needs: two mirrors at the same z count as equal, and neither
    // precedes the other.
    return b->transform()->position().z < a->transform()->position().z;
}

void UICaptureCamera::OnCameraPreRender(Camera* camera) {
    if (captureCamera && camera == captureCamera.get()) PublishDepthAndRect();
    if (canvas && canvas->worldCamera && camera == canvas->worldCamera.get()) PublishGlobals();
}

void UICaptureCamera::PublishGlobals() {
    // The canvas's camera may render before any capture was made, so the set-up can happen here
    // too; without it there is no target texture to publish.
    if (!captureCamera && !Setup()) return;
    Shader::SetGlobalFloat(captureMinDepthProperty, minDepth);
    Shader::SetGlobalFloat(captureMaxDepthProperty, maxDepth);
    Shader::SetGlobalTexture(captureTextureProperty, captureCamera->targetTexture());
    const engine::Rect r = CanvasWorldRect();
    Shader::SetGlobalVector(captureRectProperty, engine::Vector4(r.x, r.y, r.width, r.height));
    // A mirror that finds a change rebuilds now and marks this component dirty, so the texture
    // catches up at a later Update.
    for (const Ref<UIMeshMirror>& m : std::vector<Ref<UIMeshMirror>>(mirrors))
        if (m) m->CheckForChanges();
}

void UICaptureCamera::PublishDepthAndRect() {
    Shader::SetGlobalFloat(captureMinDepthProperty, minDepth);
    Shader::SetGlobalFloat(captureMaxDepthProperty, maxDepth);
    const engine::Rect r = CanvasWorldRect();
    Shader::SetGlobalVector(captureRectProperty, engine::Vector4(r.x, r.y, r.width, r.height));
}

void UICaptureCamera::ReportError(std::string_view message, const Object* context) {
    const Object* about = engine::IsAlive(context) ? context : this;
    engine::Debug::LogError(std::string(message) + " (" + about->name() + ")");
}

engine::Rect UICaptureCamera::CanvasWorldRect() {
    if (!canvasRect) return {};
    canvasRect->GetWorldCorners(corners);
    // Packed as x, y, width, height: corners (-2, -1) and (2, 1) give (-2, -1, 4, 2). Only x and y
    // are used, so the rectangle describes a canvas facing along z.
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

engine::Canvas* UICaptureCamera::Canvas() {
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    return canvas.get();
}

} // namespace lh
