// Keeps a hidden mesh copy of a UI element (an Image's sprite geometry, or a quad for a RawImage or a
// texture) on the capture layer of the UICaptureCamera above it, and rebuilds it when the element
// moves, turns, scales or (optionally) resizes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "scene_components/ui_capture/MirrorState.h"

namespace lh {

class UICaptureCamera;

// Any other value builds nothing: the mesh stays empty and the rebuild succeeds.
enum class MirrorSource : int32_t { Image = 0, RawImage = 1, Texture = 2 };

// Each value enables one keyword and sets at most one float; values other than 0, 1 and 3 act as Plain.
enum class MirrorShadingMode : int32_t { Threshold = 0, Levels = 1, Plain = 2, Factor = 3 };

class UIMeshMirror : public engine::MonoBehaviour {
public:
    static constexpr std::string_view mirrorShaderPrimary = "UI/CaptureMirror";
    static constexpr std::string_view mirrorShaderAlternate = "UI/CaptureMirrorSoft";
    static constexpr std::string_view mainTextureProperty = "_MainTex";
    static constexpr std::string_view opacityProperty = "_Opacity";
    static constexpr std::string_view thresholdKeyword = "MIRROR_THRESHOLD";
    static constexpr std::string_view levelsKeyword = "MIRROR_LEVELS";
    static constexpr std::string_view plainKeyword = "MIRROR_PLAIN";
    static constexpr std::string_view factorKeyword = "MIRROR_FACTOR";
    static constexpr std::string_view thresholdProperty = "_Threshold";
    static constexpr std::string_view levelsProperty = "_Levels";
    static constexpr std::string_view factorProperty = "_Factor";
    static constexpr std::string_view MirrorObjectPrefix = "UIMirror_";
    static constexpr std::string_view MirrorMeshPrefix = "UIMirrorMesh_";
    static constexpr std::string_view NoCaptureCameraError = "UIMeshMirror: no UICaptureCamera above this element";
    static constexpr std::string_view NoImageError = "UIMeshMirror: the element has no Image";
    static constexpr std::string_view NoSpriteError = "UIMeshMirror: the Image has no sprite";
    static constexpr std::string_view NoRectTransformError = "UIMeshMirror: the element has no RectTransform";
    static constexpr std::string_view NoRawImageError = "UIMeshMirror: the element has no RawImage";
    static constexpr std::string_view NoShaderWarning = "UIMeshMirror: shader not found, the copy has none: ";

    // 0 selects mirrorShaderPrimary, any other value the alternate; 1 also sets the opacity.
    int32_t shaderVariant = 0;
    MirrorSource sourceKind = MirrorSource::Image;
    MirrorShadingMode shadingMode = MirrorShadingMode::Threshold;
    // Compare the rect's size while playing too (outside play mode it is always compared).
    bool trackSize = false;
    std::shared_ptr<engine::Texture> sourceTexture;
    int32_t opacity = 255;
    int32_t levels = 255;
    float threshold = 0.05f;
    float factor = 1.f;
    std::shared_ptr<engine::Shader> primaryShader;
    std::shared_ptr<engine::Shader> alternateShader;
    engine::Ref<engine::GameObject> mirrorObject;
    // One full rebuild at the next frame update.
    bool rebuildRequested = false;
    engine::Ref<UICaptureCamera> owner;
    MirrorState lastState;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The element's changes are caught once a frame as well as before the canvas camera renders.
    void LateUpdate() override { CheckForChanges(); }

    void CheckForChanges();
    // A full rebuild recreates the copy (and so its material). A failure other than a missing
    // capture camera is retried once at the end of the frame unless this is that retry.
    void Rebuild(bool full, bool deferred);
    void StartDeferredRebuild(bool full);
    engine::Coroutine DeferredRebuild(bool full);
    void CreateMaterial(engine::Renderer* renderer);
    void ApplyMaterialSettings(engine::Material& material);
    void CreateMirrorObject(UICaptureCamera& captureOwner);
    // Logged once until a rebuild succeeds: a broken set-up would otherwise say so every frame.
    void LogError(std::string_view message);

    // The geometry a builder gives back; `texture` goes to the copy's material.
    struct Geometry {
        std::vector<engine::Vector3> vertices;
        std::vector<engine::Vector2> uv;
        std::vector<int> indices;
        std::shared_ptr<engine::Texture> texture;
    };
    bool BuildImageMesh(Geometry& out);
    bool BuildRawImageQuad(Geometry& out);
    bool BuildTextureQuad(Geometry& out);
    bool BuildSimpleQuad(const engine::Sprite* sprite, Geometry& out);
    bool BuildSpriteMesh(const engine::Sprite& sprite, Geometry& out);
    // False asks for the simple fallback (a sprite without borders); a degenerate rect gives no
    // arrays and no fallback.
    bool BuildSlicedMesh(const engine::Sprite& sprite, Geometry& out);

    engine::RectTransform* RectTransform() const { return rectTransform_.get(); }
    void RectTransform(engine::RectTransform* value) { rectTransform_ = value; }

private:
    // Reads the local corners into lastState; false (nothing stored) when they all coincide.
    bool ReadCorners();
    void QuadOverCorners(Geometry& out) const;
    static void AddQuad(Geometry& out, engine::Vector2 p0, engine::Vector2 p1, engine::Vector2 uv0,
                        engine::Vector2 uv1);
    static int AddVertex(Geometry& out, const engine::Vector3& position, engine::Vector2 uv);
    void FindShaders();

    engine::Ref<engine::RectTransform> rectTransform_;
    bool errorLogged_ = false;
    bool shaderWarned_ = false;
};

} // namespace lh
