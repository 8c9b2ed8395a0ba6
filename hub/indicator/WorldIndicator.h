// Marks its own object of the 3D world on a screen canvas: a box that sits over the object while it
// is in view and slides to the screen edge pointing at it while not, and a bar turning from the
// screen centre towards it; both carry optional images, prefab instances and a text label.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector2Int.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextLabel.h"

namespace lh {

class WorldIndicator : public engine::MonoBehaviour {
public:
    enum class LabelAlignment : int32_t { Left = 0, Center = 1, Right = 2 };

    static constexpr std::string_view DefaultCameraTag = "MainCamera";
    static constexpr std::string_view DefaultCanvasTag = "IndicatorCanvas";
    // A tag every untagged object carries: it names no camera or canvas.
    static constexpr std::string_view PlaceholderTag = "Untagged";
    static constexpr std::string_view DefaultLabelText = "Target";
    static constexpr std::string_view DefaultDistanceUnit = "m";
    static constexpr std::string_view LabelSeparator = "\n";

    static constexpr std::string_view EdgeRootSuffix = "_IndicatorEdge";
    static constexpr std::string_view PointerRootSuffix = "_IndicatorPointer";
    static constexpr std::string_view IconSuffix = "_Icon";
    static constexpr std::string_view PrefabSuffix = "_Prefab";
    static constexpr std::string_view LabelSuffix = "_Label";
    // Built objects sit on the layer the engine keeps out of raycasts by default.
    static constexpr int BuiltLayer = 2;

    static constexpr std::string_view MissingCameraTagError = "World indicator: no camera tag set on ";
    static constexpr std::string_view MissingCanvasTagError = "World indicator: no canvas tag set on ";
    static constexpr std::string_view SameTagsInfo = "World indicator: the camera and canvas tags are the same on ";
    static constexpr std::string_view ManyCamerasError = "World indicator: more than one camera carries the tag ";
    static constexpr std::string_view ManyCanvasesError = "World indicator: more than one canvas carries the tag ";
    static constexpr std::string_view CameraCandidateError = "World indicator: camera candidate ";
    static constexpr std::string_view CanvasCandidateError = "World indicator: canvas candidate ";
    static constexpr std::string_view NoCameraError = "World indicator: no object carries the camera tag ";
    static constexpr std::string_view NoCanvasError = "World indicator: no object carries the canvas tag ";
    static constexpr std::string_view NoReferenceResolutionWarning =
        "World indicator: the canvas has no reference resolution to inset the box by, for ";
    static constexpr std::string_view NoIconSpritesWarning = "World indicator: no icon sprite set on ";
    static constexpr std::string_view NoPrefabsWarning = "World indicator: no prefab set on ";
    static constexpr std::string_view NoPointerSpriteWarning = "World indicator: no pointer sprite set on ";
    static constexpr std::string_view IncompletePrefabWarning =
        "World indicator: a prefab needs a first child with a RectTransform and a RawImage: ";
    static constexpr std::string_view TopEdgeInfo = "World indicator: target above, box on the top edge";
    static constexpr std::string_view BottomEdgeInfo = "World indicator: target below, box on the bottom edge";
    static constexpr std::string_view RightSideInfo = "World indicator: box clamped to the right side";
    static constexpr std::string_view LeftSideInfo = "World indicator: box clamped to the left side";

    // A label text every indicator with `useSharedLabel` shows; the system itself never sets it.
    static inline std::string SharedLabel;
    static inline engine::ResetWithRuntime sharedLabelReset_{SharedLabel};

    // ---- settings and state, in the component's order --------------------------------------------
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::RectTransform> canvasRect;
    std::vector<engine::Ref<engine::GameObject>> canvasCandidates;
    engine::Ref<engine::GameObject> canvasObject;
    std::string canvasTag{DefaultCanvasTag};
    engine::Ref<engine::Camera> targetCamera;
    std::vector<engine::Ref<engine::GameObject>> cameraCandidates;
    engine::Ref<engine::GameObject> cameraObject;
    std::string cameraTag{DefaultCameraTag};
    float canvasScale = 0.f;
    engine::Vector2 referenceResolution{0.f, 0.f};
    bool useSharedLabel = false;
    bool showEdgeIndicator = false;
    bool showPointer = false;
    bool showBox = true;
    engine::Color boxColor{1.f, 1.f, 0.4f, 1.f};
    engine::Vector2Int boxSize{75, 75};
    engine::Vector2 inverseReference{0.f, 0.f};
    engine::Vector2 edgeMargin{0.f, 0.f};
    float nearDistance = 0.f;
    float farDistance = 50.f;
    float distanceRange = 0.f;
    bool raycastTarget = false;
    bool showIcon = false;
    int32_t iconSiblingIndex = 0;
    bool rotateOffscreenIcon = false;
    std::shared_ptr<engine::Sprite> onscreenIconSprite;
    engine::Color onscreenIconColor{1.f, 1.f, 1.f, 1.f};
    float onscreenIconScale = 1.f;
    engine::Vector2 onscreenIconOffset{0.f, 0.f};
    float onscreenIconRotation = 0.f;
    bool onscreenIconFade = false;
    bool onscreenIconScaleByDistance = false;
    bool onscreenIconGrow = false;
    bool hideIconOnscreen = false;
    std::shared_ptr<engine::Sprite> offscreenIconSprite;
    engine::Color offscreenIconColor{1.f, 1.f, 1.f, 1.f};
    float offscreenIconScale = 1.f;
    engine::Vector2 offscreenIconOffset{0.f, 0.f};
    float offscreenIconRotation = 0.f;
    bool offscreenIconFade = false;
    bool offscreenIconScaleByDistance = false;
    bool offscreenIconGrow = false;
    bool hideIconOffscreen = false;
    bool showPrefab = false;
    int32_t prefabSiblingIndex = 0;
    bool rotateOffscreenPrefab = false;
    std::shared_ptr<engine::Prefab> onscreenPrefab;
    engine::Color onscreenPrefabColor{1.f, 1.f, 1.f, 1.f};
    float onscreenPrefabScale = 1.f;
    engine::Vector2 onscreenPrefabOffset{0.f, 0.f};
    float onscreenPrefabRotation = 0.f;
    bool onscreenPrefabFade = false;
    bool onscreenPrefabScaleByDistance = false;
    bool onscreenPrefabGrow = false;
    bool hidePrefabOnscreen = false;
    std::shared_ptr<engine::Prefab> offscreenPrefab;
    engine::Color offscreenPrefabColor{1.f, 1.f, 1.f, 1.f};
    float offscreenPrefabScale = 1.f;
    engine::Vector2 offscreenPrefabOffset{0.f, 0.f};
    float offscreenPrefabRotation = 0.f;
    bool offscreenPrefabFade = false;
    bool offscreenPrefabScaleByDistance = false;
    bool offscreenPrefabGrow = false;
    bool hidePrefabOffscreen = false;
    bool showLabel = true;
    int32_t labelSiblingIndex = 0;
    std::string labelText{DefaultLabelText};
    std::string distanceUnit{DefaultDistanceUnit};
    std::string labelFont; // the font asset's name
    float labelFontSize = 15.f;
    engine::Color labelColor{0.f, 0.f, 0.f, 1.f};
    LabelAlignment labelAlignment = LabelAlignment::Center;
    float labelLineSpacing = 20.f;
    float labelWidth = 80.f;
    float labelHeight = 50.f;
    bool hideNameOnscreen = false;
    bool hideDistanceOnscreen = false;
    engine::Vector2 onscreenLabelOffset{0.f, 0.f};
    bool hideNameOffscreen = false;
    bool hideDistanceOffscreen = false;
    engine::Vector2 offscreenLabelOffset{0.f, 0.f};
    bool showPointerBar = false;
    engine::Color pointerBarColor{0.f, 0.f, 0.f, 1.f};
    float pointerLength = 50.f;
    float pointerNearDistance = 0.f;
    float pointerFarDistance = 50.f;
    float pointerDistanceRange = 0.f;
    bool pointerRaycastTarget = false;
    bool showPointerImage = false;
    int32_t pointerImageSiblingIndex = 0;
    std::shared_ptr<engine::Sprite> pointerSprite;
    engine::Color pointerImageColor{1.f, 1.f, 1.f, 1.f};
    float pointerImageScale = 1.f;
    float pointerImageRotation = 0.f;
    bool pointerImageFade = false;
    bool pointerImageScaleByDistance = false;
    bool pointerImageGrow = false;
    bool hidePointerImageOnscreen = false;
    bool hidePointerImageOffscreen = false;
    bool showPointerPrefab = false;
    int32_t pointerPrefabSiblingIndex = 0;
    std::shared_ptr<engine::Prefab> pointerPrefab;
    engine::Color pointerPrefabColor{1.f, 1.f, 1.f, 1.f};
    float pointerPrefabScale = 1.f;
    float pointerPrefabRotation = 0.f;
    bool pointerPrefabFade = false;
    bool pointerPrefabScaleByDistance = false;
    bool pointerPrefabGrow = false;
    bool hidePointerPrefabOnscreen = false;
    bool hidePointerPrefabOffscreen = false;
    // Editor aid only: the headless player draws no gizmos.
    bool drawPointerGizmo = false;
    engine::Color gizmoColor{0.f, 0.f, 0.f, 1.f};
    float gizmoRadius = 50.f;

    // ---- working state -----------------------------------------------------------------------------
    engine::Ref<engine::GameObject> edgeRootObject;
    engine::Ref<engine::RectTransform> edgeRoot;
    engine::Ref<engine::Image> edgeBox;
    bool edgeRootBuilt = false;
    engine::Ref<engine::GameObject> iconObject;
    engine::Ref<engine::RectTransform> iconRect;
    engine::Ref<engine::Image> iconImage;
    engine::Color iconColor;
    bool iconBuilt = false;
    engine::Ref<engine::GameObject> prefabInstance;
    bool prefabBuilt = false;
    int32_t prefabVariant = 0; // 1 while the instance is of onscreenPrefab, 0 while of offscreenPrefab
    engine::Ref<engine::CanvasGroup> prefabGroup;
    engine::Ref<engine::GameObject> prefabChild;
    engine::Ref<engine::RectTransform> prefabChildRect;
    engine::Ref<engine::RawImage> prefabChildImage;
    engine::Ref<engine::GameObject> labelObject;
    engine::Ref<engine::TextLabel> labelTextComponent;
    bool labelBuilt = false;
    engine::Vector2 onscreenSpriteSize{0.f, 0.f}, offscreenSpriteSize{0.f, 0.f};
    engine::Vector2 onscreenIconSize{0.f, 0.f}, offscreenIconSize{0.f, 0.f};
    engine::Vector3 viewportPoint, canvasPoint, canvasHalfSize;
    engine::Vector3 pointerCanvasPoint, pointerCanvasHalfSize;
    engine::Vector3 screenCenter, screenPoint, cameraScreenPoint;
    float pointingAngle = 0.f; // radians
    float distance = 0.f;
    int32_t distanceWhole = 0;
    int32_t iconGuard = 0, prefabGuard = 0, pointerImageGuard = 0, pointerPrefabGuard = 0, labelGuard = 0;
    int32_t offscreenLatch = 0, edgeInitialised = 0;
    bool onScreen = false;
    engine::Vector2 iconDistanceScale{0.f, 0.f}, prefabDistanceScale{0.f, 0.f};
    engine::Ref<engine::GameObject> edgeRootFound;
    float slopeCos = 0.f, slopeSin = 0.f, slope = 0.f;
    engine::Vector3 edgeBounds;
    engine::Ref<engine::GameObject> pointerRootObject;
    engine::Ref<engine::RectTransform> pointerRoot;
    engine::Ref<engine::Image> pointerBar;
    bool pointerRootBuilt = false;
    float pointerCos = 0.f, pointerSin = 0.f, pointerSlope = 0.f, pointerAngle = 0.f; // radians
    engine::Vector3 pointerScreenPoint, pointerViewportPoint;
    engine::Ref<engine::GameObject> pointerImageObject;
    engine::Ref<engine::RectTransform> pointerImageRect;
    engine::Ref<engine::Image> pointerImage;
    bool pointerImageBuilt = false;
    engine::Ref<engine::GameObject> pointerPrefabInstance;
    engine::Ref<engine::CanvasGroup> pointerPrefabGroup;
    engine::Ref<engine::GameObject> pointerPrefabChild;
    engine::Ref<engine::RectTransform> pointerPrefabChildRect;
    engine::Ref<engine::RawImage> pointerPrefabChildImage;
    bool pointerPrefabBuilt = false;
    engine::Vector2 pointerSpriteSize{0.f, 0.f}, pointerImageSize{0.f, 0.f};
    engine::Vector3 pointerScreenCenter, pointerOverlayPoint;
    engine::Color pointerImageColorNow;
    float pointerDistance = 0.f; // whole units
    int32_t pointerInitialised = 0;
    bool pointerOnScreen = false;
    engine::Vector2 pointerDistanceScale{0.f, 0.f};
    engine::Ref<engine::GameObject> pointerRootFound;

    // ---- engine messages ---------------------------------------------------------------------------
    void Start() override;
    void Update() override { WorldIndicatorLayout(); }
    void OnDisable() override;

    // The per-frame step: builds or removes what the settings ask for, places both roots and
    // restyles their elements. Does nothing without a camera and a canvas.
    void WorldIndicatorLayout();

    void InitEdge();
    void InitPointer();
    void BuildEdgeRoot();
    void BuildEdgeIcon();
    void BuildEdgePrefab();
    void BuildEdgeLabel();
    void BuildPointerRoot();
    void BuildPointerImage();
    void BuildPointerPrefab();
    void TearDownEdge();
    void TearDownPointer();

    // True when looking objects up by `tag` raises no error (the project defines the tag).
    static bool TagExists(std::string_view tag);
    // Makes the next prefab step instantiate the prefab that matches the latch.
    void SyncPrefabVariant() { prefabVariant = onScreen ? 0 : 1; }
    void RemoveEdgeRoot();
    void RemoveEdgeIcon();
    void RemoveEdgePrefab();
    void RemoveEdgeLabel();
    void RemovePointerImage();
    void RemovePointerPrefab();

    // Names of the built objects: object name + root suffix + instance id, elements add theirs.
    std::string EdgeRootName() const;
    std::string PointerRootName() const;

    // ---- distance routines (element updates) -------------------------------------------------------
    void FadeEdgeIcon();
    void FadeEdgePrefab();
    void FadePointerImage();
    void FadePointerPrefab();
    void ScaleEdgeIcon(engine::Vector2 size, bool grow);
    void ScaleEdgePrefab(float scale, bool grow);
    void ScalePointerImage(engine::Vector2 size, bool grow);
    void ScalePointerPrefab(float scale, bool grow);

private:
    // The one object carrying `tag`, or null after logging why there is none (camera or canvas
    // wording); `candidates` receives every object carrying it.
    engine::GameObject* FindOneTagged(const std::string& tag, std::vector<engine::Ref<engine::GameObject>>& candidates,
                                      bool forCamera);
    // The view the canvas's render mode places in: the screen, the camera's pixels or the canvas's
    // size; false for an unknown mode.
    bool ViewSize(engine::Vector2& view) const;
    // The edge root's last projected point (depth in z), by render mode.
    engine::Vector3 ProjectedPoint() const;
    // The in-view test on the last projected point; writes `edgeMargin`.
    bool PassesInViewTest(engine::Vector2 view);
    void PlaceEdgeRoot();
    void ClampToEdge(engine::Vector3& point, engine::Vector2 view, bool logSides);
    void PlacePointer();
    void UpdateEdgeIcon();
    void UpdateEdgePrefab();
    void UpdateEdgeLabel();
    // The icon's place among its siblings, and the label's with it when that spares a swap back
    // and forth (then `labelPlacedWithIcon_` tells the label's update).
    void PlaceIconAndLabel(engine::Transform& icon);
    void UpdatePointerImage();
    void UpdatePointerPrefab();
    // Instantiates `prefab` on the edge root as the current edge prefab element; false when the
    // prefab lacks its first child's rectangle or raw image.
    bool InstantiateEdgePrefab(const std::shared_ptr<engine::Prefab>& prefab);
    void RemoveNamed(const std::string& name);
    // Quaternion::Euler(0, 0, degrees) without the sines and cosines of the two zero angles.
    static engine::Quaternion AboutViewAxis(float degrees);
    // The turn last written to one element about the view axis, and what its transform stored.
    struct ViewAxisTurn {
        float degrees = 0.f;
        engine::Quaternion stored;
        bool written = false;
    };
    // Sets `t`'s local rotation to AboutViewAxis(degrees), unless it already holds exactly what
    // that write would store (the same angle as last time, the rotation untouched since).
    static void TurnAboutViewAxis(engine::Transform& t, float degrees, ViewAxisTurn& last);

    // The target seen by the camera this frame, projected once for both kinds: its position, its
    // viewport point and its screen point (depth in z, unclamped).
    engine::Vector3 frameTarget_, frameViewport_, frameScreen_;
    float frameDistance_ = 0.f;
    // The edge clamp's turn of this frame, from the point's offset to the centre: the pointer
    // takes it when its own offset has the same bits, instead of a second arctangent and sine.
    struct FrameTurn {
        float dx = 0.f, dy = 0.f, angle = 0.f, cos = 0.f, sin = 0.f;
        bool set = false;
    } clampTurn_;
    ViewAxisTurn iconTurn_, prefabTurn_, pointerTurn_, pointerImageTurn_, pointerPrefabTurn_;

    bool labelPlacedWithIcon_ = false;
    // The label's rectangle, cast once while it stays the label object's transform.
    engine::Ref<engine::RectTransform> labelRect_;

    // Names kept once built, so the per-frame step looks nothing up by name and builds no names.
    std::string edgeRootName_, pointerRootName_;
    // The edge and side the out-of-view box was last logged on (0 none): logged when they change.
    int loggedEdge_ = 0, loggedSide_ = 0;
};

} // namespace lh
