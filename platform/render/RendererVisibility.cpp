/*
 * Tests watched renderers against the cameras' clip volumes and tells behaviours about the result.
 * Watch adds a renderer to a weakly held list and makes sure Update is hooked into the frame;
 * Update then compares each fresh result with seen_ and sends the notifications. isVisible reads
 * that stored flag, and for a renderer not yet watched it first puts it on the list and tests it
 * at once.
 */
#include "platform/render/RendererVisibility.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
namespace {

int& Hook() {
    static int hook = -1;
    return hook;
}
const ResetWithRuntime hookReset{[] { Hook() = -1; }};

std::vector<Ref<Renderer>>& Watched() {
    static std::vector<Ref<Renderer>> watched;
    return watched;
}
const ResetWithRuntime watchedReset{[] { Watched().clear(); }};

// The box is out of view when all its corners lie beyond one plane of the clip volume.
bool BoxInView(const Matrix4x4& clip, const Bounds& box) {
    const Vector3 lo = box.min(), hi = box.max();
    const Vector4 rows[4] = {clip.GetRow(0), clip.GetRow(1), clip.GetRow(2), clip.GetRow(3)};
    // One counter per plane: slots 0 and 1 count corners with x < -w and x > w, the next pairs do
    // the same for y and z. Corners spread over different planes never add up to 8 in one slot, so
    // a box that surrounds the whole view counts as seen, and so may one that passes just outside
    // a corner of it.
    std::array<int, 6> outside{};
    for (int i = 0; i < 8; ++i) {
        const Vector3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
        float c[4];
        for (int r = 0; r < 4; ++r) c[r] = rows[r].x * p.x + rows[r].y * p.y + rows[r].z * p.z + rows[r].w;
        for (int axis = 0; axis < 3; ++axis) {
            if (c[axis] < -c[3]) ++outside[static_cast<size_t>(axis * 2)];
            if (c[axis] > c[3]) ++outside[static_cast<size_t>(axis * 2 + 1)];
        }
    }
    for (int n : outside)
        if (n == 8) return false;
    return true;
}

template <class Fn> void Notify(Renderer& renderer, Fn fn) {
    for (auto* behaviour : renderer.gameObject()->GetComponents<MonoBehaviour>())
        if (auto* receiver = dynamic_cast<VisibilityReceiver*>(behaviour)) fn(*receiver);
}

} // namespace

void RendererVisibility::EnsureHook() {
    // The stored id is looked up first, so repeated calls add Update only once; -1 is its value
    // before the first Add.
    if (!FrameHooks::Contains(Hook())) Hook() = FrameHooks::Add(FramePhase::Render, Update, 1000);
}

bool RendererVisibility::SeenByAnyCamera(const Renderer& renderer) {
    const int layerBit = 1 << renderer.gameObject()->layer();
    const Bounds box = renderer.bounds();
    for (Camera* camera : Camera::allCameras()) {
        if (!camera || !camera->isActiveAndEnabled() || (camera->cullingMask & layerBit) == 0) continue;
        if (BoxInView(camera->projectionMatrix() * camera->worldToCameraMatrix(), box)) return true;
    }
    return false;
}

void RendererVisibility::Watch(Renderer& renderer) {
    if (renderer.watched_) return;
    renderer.watched_ = true;
    Watched().emplace_back(&renderer);
    EnsureHook();
}

void RendererVisibility::Update() {
    auto& watched = Watched();
    std::erase_if(watched, [](const Ref<Renderer>& r) { return !r; });
    // A notification may watch another renderer: walk a snapshot.
    const std::vector<Ref<Renderer>> now = watched;
    for (const Ref<Renderer>& ref : now) {
        Renderer* renderer = ref.get();
        // A receiver called earlier in this loop may have destroyed this renderer, which empties
        // its weak reference.
        if (!renderer) continue;
        const bool seen = renderer->isActiveAndEnabled() && SeenByAnyCamera(*renderer);
        const bool was = renderer->seen_;
        // Stored before the notifications go out, so a receiver that asks isVisible gets the new
        // state.
        renderer->seen_ = seen;
        if (seen != was)
            Notify(*renderer, [seen](VisibilityReceiver& r) { seen ? r.OnBecameVisible() : r.OnBecameInvisible(); });
        if (seen) Notify(*renderer, [](VisibilityReceiver& r) { r.OnWillRenderObject(); });
    }
}

bool Renderer::isVisible() const {
    if (!watched_) {
        // Asked before any pass has tested it: what the cameras see now.
        auto& self = const_cast<Renderer&>(*this);
        RendererVisibility::Watch(self);
        // Because seen_ is set here, the next pass sends a change notification only if its result
        // differs from this answer.
        self.seen_ = isActiveAndEnabled() && RendererVisibility::SeenByAnyCamera(*this);
    }
    return seen_ && isActiveAndEnabled();
}

} // namespace engine
