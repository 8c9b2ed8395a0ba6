// The UI mesh mirror: change detection, the rebuild of its hidden copy and the geometry builders.
#include "scene_components/ui_capture/UIMeshMirror.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "scene_components/ui_capture/UICaptureCamera.h"

namespace lh {

using engine::Mathf;
using engine::Vector2;
using engine::Vector3;

namespace {
// The engine's vector and rotation equality.
constexpr float SameVectorSqr = 9.9999994e-11f;
// The dot product of two unit rotations is the cosine of half the angle between them, so this
// limit tolerates a turn of about 0.16 degrees.
constexpr float SameRotationDot = 0.999999f;

bool Same(const Vector3& a, const Vector3& b) { return (a - b).sqrMagnitude() < SameVectorSqr; }
} // namespace

// The cast yields null on an object with a plain transform; the geometry builders check for that
// and report it.
void UIMeshMirror::Awake() { RectTransform(dynamic_cast<engine::RectTransform*>(transform())); }

// The owner is searched again at every enable, since the object may have moved under another
// capture camera. The copy is built before registering, and registering sorts this mirror by depth
// and marks the capture dirty.
void UIMeshMirror::OnEnable() {
    RectTransform(dynamic_cast<engine::RectTransform*>(transform()));
    owner = GetComponentInParent<UICaptureCamera>();
    Rebuild(true, false);
    if (owner) owner->Register(this);
}

void UIMeshMirror::OnDisable() {
    if (owner) owner->Unregister(this);
    // The copy goes away with the mirror's enabled state; OnEnable creates a new one.
    if (mirrorObject) engine::Object::DestroyImmediate(mirrorObject.get());
}

// Serves a rebuild requested through the flag. The flag is lowered first, so a request made during
// the rebuild survives to the next update, and passing true for deferred means a failed build is
// not retried at the end of the frame.
void UIMeshMirror::Update() {
    if (!rebuildRequested) return;
    rebuildRequested = false;
    Rebuild(true, true);
}

// Called by the capture camera just before the canvas's camera renders. Size is tested first
// because it alone asks for a full rebuild; position, scale and rotation need only a partial one.
// The first difference found ends the check, since a successful rebuild records the whole pose
// anyway.
void UIMeshMirror::CheckForChanges() {
    engine::RectTransform* rt = RectTransform();
    if (!rt) return;
    if (trackSize || !engine::Application::isPlaying()) {
        rt->GetLocalCorners(lastState.corners);
        // The corners were just refreshed but size still holds the value of the last successful
        // read, so a rect grown from 100 to 120 wide differs by 20 and rebuilds.
        if ((lastState.corners[2] - lastState.corners[0] - lastState.size).sqrMagnitude() >= SameVectorSqr) {
            Rebuild(true, false);
            return;
        }
    }
    if (!Same(rt->position(), lastState.position)) {
        Rebuild(false, false);
        return;
    }
    if (!Same(rt->localScale(), lastState.scale)) {
        Rebuild(false, false);
        return;
    }
    // The all-zero starting rotation gives a dot product of 0, which is below the limit and forces
    // a rebuild.
    if (engine::Quaternion::Dot(rt->rotation(), lastState.rotation) <= SameRotationDot) Rebuild(false, false);
}

// Brings the hidden copy in line with its source. A full rebuild throws the child object away and
// starts over; a partial one keeps the child, its mesh and its material and refills them. The
// deferred flag marks a call that must not schedule another attempt, which stops a mirror that
// keeps failing from starting an endless chain of coroutines.
void UIMeshMirror::Rebuild(bool full, bool deferred) {
    // The owner comes first: without one nothing is created or cleared.
    if (!owner) owner = GetComponentInParent<UICaptureCamera>();
    if (!owner) {
        LogError(NoCaptureCameraError);
        return;
    }
    // The reference reads as empty once its object is destroyed, so the next line creates the
    // replacement.
    if (full && mirrorObject) engine::Object::DestroyImmediate(mirrorObject.get());
    if (!mirrorObject) CreateMirrorObject(*owner);

    auto* filter = mirrorObject->GetComponent<engine::MeshFilter>();
    engine::MeshRenderer* renderer = nullptr;
    // No mesh filter means the child is new, so the renderer, shaders and material are set up once
    // per child and reused by partial rebuilds.
    if (!filter) {
        filter = mirrorObject->AddComponent<engine::MeshFilter>();
        renderer = mirrorObject->AddComponent<engine::MeshRenderer>();
        FindShaders();
        CreateMaterial(renderer);
    } else {
        renderer = mirrorObject->GetComponent<engine::MeshRenderer>();
    }

    std::shared_ptr<engine::Mesh> mesh = filter->sharedMesh();
    if (mesh) {
        // A kept mesh is emptied before the geometry is known, so if the build then fails, the
        // copy shows nothing until a later rebuild succeeds.
        mesh->Clear();
    } else {
        mesh = std::make_shared<engine::Mesh>(std::string(MirrorMeshPrefix) + mirrorObject->name());
        mesh->MarkDynamic();
    }

    Geometry geometry;
    bool built = true;
    switch (sourceKind) {
    case MirrorSource::Image: built = BuildImageMesh(geometry); break;
    case MirrorSource::RawImage: built = BuildRawImageQuad(geometry); break;
    case MirrorSource::Texture: built = BuildTextureQuad(geometry); break;
    // Any other source kind counts as built with empty geometry and produces an empty mesh.
    default: break;
    }
    if (!built) {
        // A failed build leaves before the pose is stored and the capture marked dirty. The first
        // failure earns one more attempt at the end of the frame.
        if (!deferred) StartDeferredRebuild(full);
        return;
    }

    // Vertices go in before triangles, because the indices are checked against the vertices
    // already present.
    mesh->setVertices(std::move(geometry.vertices));
    mesh->setUv(std::move(geometry.uv));
    mesh->setTriangles(geometry.indices);
    mesh->RecalculateBounds();
    filter->setSharedMesh(mesh);
    if (renderer) {
        if (std::shared_ptr<engine::Material> material = renderer->sharedMaterial()) {
            material->SetTexture(mainTextureProperty, geometry.texture);
            ApplyMaterialSettings(*material);
        }
    }

    engine::RectTransform* rt = RectTransform();
    // Source kinds without a builder get here without a rect, so the plain transform supplies the
    // pose.
    engine::Transform* t = rt ? static_cast<engine::Transform*>(rt) : transform();
    lastState.position = t->position();
    lastState.scale = t->localScale();
    lastState.rotation = t->rotation();
    // A success rearms the error log, so the next failure is reported again.
    errorLogged_ = false;
    owner->SetDirty();
}

void UIMeshMirror::StartDeferredRebuild(bool full) { StartCoroutine(DeferredRebuild(full)); }

// Waiting for the end of the frame gives the UI layout time to size a rect that was still
// collapsed when the first attempt read it.
engine::Coroutine UIMeshMirror::DeferredRebuild(bool full) {
    co_await engine::WaitForEndOfFrame{};
    Rebuild(full, true);
}

void UIMeshMirror::FindShaders() {
    if (!primaryShader) primaryShader = engine::Shader::Find(mirrorShaderPrimary);
    if (!alternateShader) alternateShader = engine::Shader::Find(mirrorShaderAlternate);
}

void UIMeshMirror::CreateMaterial(engine::Renderer* renderer) {
    // Variant 0 takes the primary shader and every other value the alternate one, though only
    // variant 1 is sent an opacity.
    const bool primary = shaderVariant == 0;
    std::shared_ptr<engine::Shader> shader = primary ? primaryShader : alternateShader;
    if (!shader && !shaderWarned_) {
        // The copy still keeps its values; only a scene without the shader asset lands here.
        engine::Debug::LogWarning(std::string(NoShaderWarning) +
                                  std::string(primary ? mirrorShaderPrimary : mirrorShaderAlternate));
        shaderWarned_ = true;
    }
    renderer->setSharedMaterial(std::make_shared<engine::Material>(shader));
}

void UIMeshMirror::ApplyMaterialSettings(engine::Material& material) {
    // Maps the 0 to 255 range onto 0 to 1: an opacity of 51 becomes 0.2.
    if (shaderVariant == 1) material.SetFloat(opacityProperty, static_cast<float>(opacity) / 255.f);
    // Keywords are only ever switched on: a kept material remembers earlier modes.
    switch (shadingMode) {
    case MirrorShadingMode::Threshold:
        material.EnableKeyword(thresholdKeyword);
        material.SetFloat(thresholdProperty, threshold);
        break;
    case MirrorShadingMode::Levels:
        material.EnableKeyword(levelsKeyword);
        // The shader receives the step between levels rather than their number, so 4 levels become
        // 0.25.
        material.SetFloat(levelsProperty, 1.f / static_cast<float>(levels));
        break;
    case MirrorShadingMode::Factor:
        material.EnableKeyword(factorKeyword);
        material.SetFloat(factorProperty, factor);
        break;
    default: material.EnableKeyword(plainKeyword); break;
    }
}

void UIMeshMirror::CreateMirrorObject(UICaptureCamera& captureOwner) {
    engine::GameObject* child = engine::GameObject::Create(std::string(MirrorObjectPrefix) + gameObject()->name());
    engine::Transform* t = child->transform();
    // Parented with a neutral local pose, the copy shares the source's local space, so vertices
    // taken from the rect's local corners land exactly on the source.
    t->SetParent(transform(), false);
    t->setLocalPosition(Vector3::zero());
    t->setLocalRotation(engine::Quaternion::identity());
    t->setLocalScale(Vector3::one());
    // The capture camera's culling mask holds just this layer, so a copy on another layer would be
    // missing from the texture.
    child->setLayer(captureOwner.captureLayer);
    child->hideFlags = engine::HideFlags::HideAndDontSave;
    mirrorObject = child;
}

void UIMeshMirror::LogError(std::string_view message) {
    // Only the first error since the last successful rebuild is written, which keeps repeated
    // attempts from flooding the log.
    if (errorLogged_) return;
    errorLogged_ = true;
    engine::Debug::LogError(std::string(message) + " (" + gameObject()->name() + ")");
}

// ---- geometry ----------------------------------------------------------------------------------

bool UIMeshMirror::ReadCorners() {
    RectTransform()->GetLocalCorners(lastState.corners);
    const auto& c = lastState.corners;
    bool allSame = true;
    for (int i = 0; i < 4 && allSame; ++i)
        for (int j = i + 1; j < 4 && allSame; ++j) allSame = Same(c[i], c[j]);
    // Four equal corners mean a rect without any extent, so there is nothing to build yet. A rect
    // collapsed along one axis, such as 100 by 0, still passes because its opposite corners
    // differ.
    if (allSame) return false;
    lastState.size = c[2] - c[0];
    return true;
}

void UIMeshMirror::QuadOverCorners(Geometry& out) const {
    out.vertices.assign(lastState.corners.begin(), lastState.corners.end());
    // Texture coordinates already filled in by BuildSimpleQuad are kept; otherwise the whole
    // texture is spread over the quad, in the same order as the corners.
    if (out.uv.empty()) out.uv = {{0.f, 0.f}, {0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}};
    // Two triangles share the diagonal from corner 0 to corner 2 and wind the same way.
    out.indices = {0, 1, 2, 0, 2, 3};
}

bool UIMeshMirror::BuildTextureQuad(Geometry& out) {
    out.texture = sourceTexture;
    // This check must precede ReadCorners, which uses the rect without testing it.
    if (!RectTransform()) {
        LogError(NoRectTransformError);
        return false;
    }
    if (!ReadCorners()) return false;
    QuadOverCorners(out);
    return true;
}

bool UIMeshMirror::BuildRawImageQuad(Geometry& out) {
    auto* raw = GetComponent<engine::RawImage>();
    if (!raw) {
        LogError(NoRawImageError);
        return false;
    }
    if (!RectTransform()) {
        LogError(NoRectTransformError);
        return false;
    }
    // Only a CPU texture is handed on; the raw image's uv rectangle is not used.
    out.texture = std::dynamic_pointer_cast<engine::Texture2D>(raw->texture);
    if (!ReadCorners()) return false;
    QuadOverCorners(out);
    return true;
}

bool UIMeshMirror::BuildImageMesh(Geometry& out) {
    auto* image = GetComponent<engine::Image>();
    if (!image) {
        LogError(NoImageError);
        return false;
    }
    const engine::Sprite* sprite = image->sprite.get();
    if (!sprite) {
        LogError(NoSpriteError);
        return false;
    }
    out.texture = sprite->texture;
    if (!RectTransform()) {
        LogError(NoRectTransformError);
        return false;
    }
    // Tiled draws like Simple and Filled like Sliced; colour, aspect and fill are not reproduced.
    if (image->type == engine::Image::Type::Sliced || image->type == engine::Image::Type::Filled)
        if (BuildSlicedMesh(*sprite, out)) return true;
    // Reached by images that are not sliced or filled, and by those whose sprite has no border. A
    // packed sprite brings its own mesh and atlas coordinates, while an unpacked one is a plain
    // rectangle of its texture.
    return sprite->packed ? BuildSpriteMesh(*sprite, out) : BuildSimpleQuad(sprite, out);
}

bool UIMeshMirror::BuildSimpleQuad(const engine::Sprite* sprite, Geometry& out) {
    if (!ReadCorners()) return false;
    out.uv.clear();
    if (sprite && !sprite->packed && sprite->texture) {
        const engine::Rect r = sprite->rect;
        const float w = static_cast<float>(sprite->texture->width());
        const float h = static_cast<float>(sprite->texture->height());
        // Pixel edges become fractions of the texture: a sprite from x 64 to 128 on a texture 256
        // wide runs from 0.25 to 0.5.
        out.uv = {{r.xMin() / w, r.yMin() / h},
                  {r.xMin() / w, r.yMax() / h},
                  {r.xMax() / w, r.yMax() / h},
                  {r.xMax() / w, r.yMin() / h}};
    }
    QuadOverCorners(out);
    return true;
}

// Stretches the sprite's own outline over the rect, keeping its triangles and texture coordinates.
bool UIMeshMirror::BuildSpriteMesh(const engine::Sprite& sprite, Geometry& out) {
    if (!ReadCorners()) return false;
    const Vector3 c0 = lastState.corners[0], c2 = lastState.corners[2];
    const engine::Bounds b = sprite.bounds();
    const Vector3 m = b.min(), M = b.max();
    out.vertices.clear();
    for (const Vector2& v : sprite.vertices()) {
        // Places the vertex as a fraction of the sprite's bounds, then applies that fraction to
        // the rect. With bounds from -0.5 to 0.5 and a rect from -100 to 100, x of 0.25 gives 0.75
        // and lands at 50.
        const float u = Mathf::Clamp01((v.x - m.x) / (M.x - m.x));
        const float w = Mathf::Clamp01((v.y - m.y) / (M.y - m.y));
        out.vertices.emplace_back(Mathf::Lerp(c0.x, c2.x, u), Mathf::Lerp(c0.y, c2.y, w), 0.f);
    }
    out.indices.clear();
    for (uint16_t i : sprite.triangles()) out.indices.push_back(i);
    out.uv = sprite.uv();
    return true;
}

// Builds up to nine quads so that the borders keep their size while the middle stretches. The
// result says whether slicing applies, not whether anything was drawn: false, for a sprite without
// borders, sends the caller on to the simple or packed path.
bool UIMeshMirror::BuildSlicedMesh(const engine::Sprite& sprite, Geometry& out) {
    const engine::Vector4 border = sprite.border;
    if (border.x * border.x + border.y * border.y + border.z * border.z + border.w * border.w <= 0.f) return false;
    out.vertices.clear();
    out.uv.clear();
    out.indices.clear();
    if (!ReadCorners()) return true; // an empty copy, and no fallback
    const Vector3 c0 = lastState.corners[0], c2 = lastState.corners[2];
    const float w = c2.x - c0.x, h = c2.y - c0.y;

    const engine::Vector4 O = sprite.outerUV(), I = sprite.innerUV();
    engine::Canvas* canvas = owner ? owner->Canvas() : nullptr;
    const float reference = canvas ? canvas->referencePixelsPerUnit : 100.f;
    // Converts border pixels to canvas units: 10 pixels with a reference of 100 and 50 pixels per
    // unit give 20.
    const float left = border.x * reference / sprite.pixelsPerUnit;
    const float bottom = border.y * reference / sprite.pixelsPerUnit;
    const float right = border.z * reference / sprite.pixelsPerUnit;
    const float top = border.w * reference / sprite.pixelsPerUnit;

    // With borders of 20 on both sides, a width of 100 puts the inner edges 20 and 80 from the
    // left. A width of 30 cannot hold them, so each side takes 15, the inner edges meet and the
    // middle column is left out.
    const bool fitsX = w > left + right, fitsY = h > bottom + top;
    const float a = fitsX ? left : w / 2.f, b = fitsX ? right : w / 2.f;
    const float c = fitsY ? bottom : h / 2.f, d = fitsY ? top : h / 2.f;
    const float x0 = c0.x, x1 = x0 + a, x3 = c2.x, x2 = x3 - b;
    const float y0 = c0.y, y1 = y0 + c, y3 = c2.y, y2 = y3 - d;

    // The four corner pieces are added whatever the size; edges and centre follow only where a gap
    // remains between the borders.
    AddQuad(out, {x0, y0}, {x1, y1}, {O.x, O.y}, {I.x, I.y});
    AddQuad(out, {x0, y2}, {x1, y3}, {O.x, I.w}, {I.x, O.w});
    AddQuad(out, {x2, y2}, {x3, y3}, {I.z, I.w}, {O.z, O.w});
    AddQuad(out, {x2, y0}, {x3, y1}, {I.z, O.y}, {O.z, I.y});
    if (fitsX) {
        AddQuad(out, {x1, y0}, {x2, y1}, {I.x, O.y}, {I.z, I.y});
        AddQuad(out, {x1, y2}, {x2, y3}, {I.x, I.w}, {I.z, O.w});
    }
    if (fitsY) {
        AddQuad(out, {x0, y1}, {x1, y2}, {O.x, I.y}, {I.x, I.w});
        AddQuad(out, {x2, y1}, {x3, y2}, {I.z, I.y}, {O.z, I.w});
        // The centre needs room on both axes, as it stretches in both directions.
        if (fitsX) AddQuad(out, {x1, y1}, {x2, y2}, {I.x, I.y}, {I.z, I.w});
    }
    return true;
}

// Corners run bottom-left, top-left, top-right, bottom-right, matching QuadOverCorners in order
// and winding. Indices come from AddVertex, since a corner may already belong to a neighbouring
// quad.
void UIMeshMirror::AddQuad(Geometry& out, Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1) {
    const int a = AddVertex(out, {p0.x, p0.y, 0.f}, {uv0.x, uv0.y});
    const int b = AddVertex(out, {p0.x, p1.y, 0.f}, {uv0.x, uv1.y});
    const int c = AddVertex(out, {p1.x, p1.y, 0.f}, {uv1.x, uv1.y});
    const int d = AddVertex(out, {p1.x, p0.y, 0.f}, {uv1.x, uv0.y});
    out.indices.insert(out.indices.end(), {a, b, c, a, c, d});
}

// Returns the index of an existing vertex at this position or appends a new one, keeping positions
// and texture coordinates the same length. The linear scan stays short, because a sliced mesh has
// at most 16 distinct positions, four by four.
int UIMeshMirror::AddVertex(Geometry& out, const Vector3& position, Vector2 uv) {
    // Exact values (so -0 meets +0 and NaN meets nothing); the first uv at a position stays.
    for (size_t i = 0; i < out.vertices.size(); ++i) {
        const Vector3& v = out.vertices[i];
        if (v.x == position.x && v.y == position.y && v.z == position.z) return static_cast<int>(i);
    }
    out.vertices.push_back(position);
    out.uv.push_back(uv);
    return static_cast<int>(out.vertices.size()) - 1;
}

} // namespace lh
