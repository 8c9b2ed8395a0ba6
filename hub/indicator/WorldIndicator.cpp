// Start-up of the world indicator (finding its camera and canvas by tag), the builds of its two
// roots and their elements, and their teardown.
#include "hub/indicator/WorldIndicator.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/CanvasScaler.h"

namespace lh {

using engine::Debug;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Builds and destroys the canvas objects that mark one target. Start looks up a camera and a
// canvas by tag and, only when it has both, sets up the enabled roots. Icon, prefab and label are
// built separately under a root and need it to exist first. Each build sets its built flag as its
// last step, so an early return leaves the flag as it was. Teardown destroys just the root, which
// takes its elements along, and resets the flags and guards for a later build.
std::string Concat(std::string_view a, std::string_view b) {
    std::string s;
    s.reserve(a.size() + b.size());
    s.append(a).append(b);
    return s;
}

Vector2 SizeOf(const engine::Sprite& sprite) {
    Vector3 size = sprite.bounds().size();
    return {size.x, size.y};
}

// A prefab instance on a root, with the pieces the element updates touch.
struct PrefabElement {
    GameObject* instance = nullptr;
    engine::CanvasGroup* group = nullptr;
    GameObject* child = nullptr;
    engine::RectTransform* childRect = nullptr;
    engine::RawImage* childImage = nullptr;
    bool complete = false;
};

// Instantiated under `root` at its position, named, on the built layer, faded by a group that
// takes no input; stops at the first piece the prefab lacks.
PrefabElement InstantiateOn(const std::shared_ptr<engine::Prefab>& prefab, engine::RectTransform& root,
                            const std::string& name) {
    PrefabElement e;
    e.instance = engine::Instantiate(prefab, &root);
    // No instance means no pieces and no warning; complete stays false, so the caller treats it
    // like an incomplete prefab.
    if (!e.instance) return e;
    e.instance->setLayer(WorldIndicator::BuiltLayer);
    e.instance->transform()->setPosition(root.position());
    e.instance->setName(name);
    e.instance->transform()->setLocalRotation(engine::Quaternion::identity());
    e.group = e.instance->AddComponent<engine::CanvasGroup>();
    if (e.group) {
        e.group->setAlpha(1.f);
        e.group->blocksRaycasts = false;
        e.group->interactable = false;
    }
    engine::Transform* first =
        e.instance->transform()->childCount() > 0 ? e.instance->transform()->GetChild(0) : nullptr;
    if (first) {
        e.child = first->gameObject();
        // Null when the first child has a plain Transform, which makes the element incomplete.
        e.childRect = dynamic_cast<engine::RectTransform*>(first);
        e.childImage = e.child->GetComponent<engine::RawImage>();
    }
    e.complete = e.group && e.childRect && e.childImage;
    // The instance is not destroyed here. It is returned with the pieces found so far, so the
    // caller can still keep hold of it.
    if (!e.complete) Debug::LogWarning(Concat(WorldIndicator::IncompletePrefabWarning, prefab->name()));
    return e;
}

} // namespace

// An object "Door" with instance id 42 gives "Door_IndicatorEdge42", and its icon
// "Door_IndicatorEdge42_Icon". The id keeps targets of the same name apart.
std::string WorldIndicator::EdgeRootName() const {
    return gameObject()->name() + std::string(EdgeRootSuffix) + std::to_string(GetInstanceID());
}

std::string WorldIndicator::PointerRootName() const {
    return gameObject()->name() + std::string(PointerRootSuffix) + std::to_string(GetInstanceID());
}

bool WorldIndicator::TagExists(std::string_view tag) {
    try {
        // The result is dropped because only the exception matters: a defined tag that no object
        // carries still counts as existing.
        GameObject::FindGameObjectsWithTag(tag);
        return true;
    } catch (...) { return false; }
}

GameObject* WorldIndicator::FindOneTagged(const std::string& tag,
                                          std::vector<engine::Ref<engine::GameObject>>& candidates, bool forCamera) {
    const std::string& self = gameObject()->name();
    // An undefined tag raises here, as the engine's lookup does: start-up stops.
    std::vector<GameObject*> found = GameObject::FindGameObjectsWithTag(tag);
    // Stored before the count is checked, so the candidates can be inspected after a failed lookup
    // too.
    candidates.assign(found.begin(), found.end());
    if (found.size() == 1) return found.front();
    if (found.empty()) {
        Debug::LogError(std::string(forCamera ? NoCameraError : NoCanvasError) + tag + " (on " + self + ")");
        return nullptr;
    }
    Debug::LogError(std::string(forCamera ? ManyCamerasError : ManyCanvasesError) + tag + " (on " + self +
                    "): " + std::to_string(found.size()) + " found");
    // Two objects with the tag therefore give three error lines: the summary and one for each
    // candidate.
    for (GameObject* candidate : found)
        Debug::LogError(std::string(forCamera ? CameraCandidateError : CanvasCandidateError) + candidate->name() +
                        " carries the tag " + tag);
    return nullptr;
}

void WorldIndicator::Start() {
    const std::string& self = gameObject()->name();

    // Empty tags are tested before equal ones, so two empty tags give two separate errors instead
    // of the message about equal tags.
    if (cameraTag.empty() || cameraTag == PlaceholderTag) {
        Debug::LogError(Concat(MissingCameraTagError, self));
    } else if (cameraTag == canvasTag) {
        Debug::Log(Concat(SameTagsInfo, self));
    } else if (GameObject* go = FindOneTagged(cameraTag, cameraCandidates, true)) {
        cameraObject = go;
        // The tagged object may carry no Camera; the reference is then null and start-up ends at
        // the check below the lookups.
        targetCamera = go->GetComponent<engine::Camera>();
    }

    if (canvasTag.empty() || canvasTag == PlaceholderTag) {
        Debug::LogError(Concat(MissingCanvasTagError, self));
    } else if (canvasTag == cameraTag) {
        // Said once already, for the camera.
    } else if (GameObject* go = FindOneTagged(canvasTag, canvasCandidates, false)) {
        canvasObject = go;
        canvas = go->GetComponent<engine::Canvas>();
        if (canvas) canvasRect = dynamic_cast<engine::RectTransform*>(canvas->transform());
    }

    if (!targetCamera || !canvas) return;
    if (showEdgeIndicator) InitEdge();
    if (showPointer) InitPointer();

    auto* scaler = canvasObject->GetComponent<engine::CanvasScaler>();
    // The scaler is optional: without one, referenceResolution keeps the value it had, (0, 0) by
    // default, and the indicator still starts.
    if (scaler) referenceResolution = scaler->referenceResolution;
    // Without one the edge inset would be infinite; the clamp then insets the box by nothing.
    if (!scaler || referenceResolution.x == 0.f || referenceResolution.y == 0.f)
        Debug::LogWarning(Concat(NoReferenceResolutionWarning, self));
}

// Start does not run a second time when the component is enabled again, so the values reset here
// have to show the per-frame step that nothing is built.
void WorldIndicator::OnDisable() {
    if (showEdgeIndicator) TearDownEdge();
    if (showPointer) TearDownPointer();
}

// ---- edge indicator ------------------------------------------------------------------------------

void WorldIndicator::InitEdge() {
    // Comes first because it may change onScreen, which SyncPrefabVariant reads at the end of this
    // method.
    BuildEdgeRoot();
    // The fallback is written into the setting itself, so the label code needs no case of its own
    // for an empty text.
    if (labelText.empty()) labelText = gameObject()->name();
    // The root just built, not a lookup by its name: an old root of the same name may still be
    // waiting for its deferred destruction, and it would then be the one found.
    edgeRootFound = edgeRootObject;
    iconGuard = prefabGuard = labelGuard = 0;

    if (!onscreenIconSprite && !offscreenIconSprite) {
        if (showIcon) Debug::LogWarning(Concat(NoIconSpritesWarning, gameObject()->name()));
        // A size of 1 by 1 stands in for the missing sprites, so that the sizes are never left at
        // zero.
        onscreenSpriteSize = offscreenSpriteSize = Vector2(1.f, 1.f);
    } else {
        // One sprite is enough for both states: whichever is missing takes the other.
        // BuildEdgeIcon refuses to build unless both are set, so it depends on this step.
        if (!onscreenIconSprite) onscreenIconSprite = offscreenIconSprite;
        if (!offscreenIconSprite) offscreenIconSprite = onscreenIconSprite;
        onscreenSpriteSize = SizeOf(*onscreenIconSprite);
        offscreenSpriteSize = SizeOf(*offscreenIconSprite);
    }

    if (!onscreenPrefab && !offscreenPrefab) {
        if (showPrefab) Debug::LogWarning(Concat(NoPrefabsWarning, gameObject()->name()));
    } else {
        // The same filling-in as for the sprites; BuildEdgePrefab likewise needs both.
        if (!onscreenPrefab) onscreenPrefab = offscreenPrefab;
        if (!offscreenPrefab) offscreenPrefab = onscreenPrefab;
    }

    SyncPrefabVariant();
    edgeInitialised = 1;
}

void WorldIndicator::BuildEdgeRoot() {
    engine::Canvas* c = canvas.get();
    if (!c) return;
    // Kept because the icon, prefab and label names are made from it when they are built later.
    edgeRootName_ = EdgeRootName();
    GameObject* go = GameObject::CreateUI(edgeRootName_, c->transform());
    go->setLayer(BuiltLayer);
    edgeRootObject = go;
    edgeRoot = dynamic_cast<engine::RectTransform*>(go->transform());
    edgeBox = go->AddComponent<engine::Image>();
    edgeRoot->setPosition(Vector3(-1000.f, -1000.f, 0.f)); // out of sight until the first placement
    edgeRoot->setLocalRotation(engine::Quaternion::identity());

    // The latch from what the last placement projected; nothing projected yet counts as out of view.
    Vector2 view;
    // offscreenLatch is 1 for out of view, and onScreen is written only when the latch flips. From
    // latch 0, a failed test gives latch 1 and onScreen false. An unknown render mode leaves both
    // alone.
    if (ViewSize(view)) {
        if (PassesInViewTest(view)) {
            if (offscreenLatch == 1) {
                offscreenLatch = 0;
                onScreen = true;
            }
        } else if (offscreenLatch == 0) {
            offscreenLatch = 1;
            onScreen = false;
        }
    }
    edgeRootBuilt = true;
}

void WorldIndicator::BuildEdgeIcon() {
    engine::RectTransform* root = edgeRoot.get();
    if (!onscreenIconSprite || !offscreenIconSprite || !root) return;
    GameObject* go = GameObject::CreateUI(edgeRootName_ + std::string(IconSuffix), root);
    go->setLayer(BuiltLayer);
    iconObject = go;
    iconRect = dynamic_cast<engine::RectTransform*>(go->transform());
    iconRect->setPosition(root->position());
    iconImage = go->AddComponent<engine::Image>();
    iconImage->sprite = onscreenIconSprite;
    // The size is applied as a local scale, not as a rectangle size. At the default (0, 0) the
    // icon is invisible until a size has been worked out.
    iconRect->setLocalScale(Vector3(onscreenIconSize.x, onscreenIconSize.y, 0.f));
    iconRect->setLocalRotation(engine::Quaternion::identity());
    // Siblings on a canvas are drawn in index order, so a higher index puts the icon in front of
    // the others.
    iconRect->SetSiblingIndex(iconSiblingIndex);
    iconBuilt = true;
}

void WorldIndicator::BuildEdgePrefab() {
    if (!onscreenPrefab || !offscreenPrefab || !edgeRoot) return;
    // Destruction is deferred, so the old instance still exists beside the new one until the frame
    // ends.
    if (GameObject* old = prefabInstance.get()) engine::Object::Destroy(old);
    // Each call switches to the other prefab: variant 0 builds the onscreen one and becomes 1, and
    // the next call builds the offscreen one. SyncPrefabVariant sets the value beforehand so that
    // this flip lands on the wanted prefab.
    const bool onscreen = prefabVariant == 0;
    prefabVariant = onscreen ? 1 : 0;
    // For an incomplete prefab the variant has already flipped, but prefabBuilt is not set.
    if (!InstantiateEdgePrefab(onscreen ? onscreenPrefab : offscreenPrefab)) return;
    prefabInstance->transform()->SetSiblingIndex(prefabSiblingIndex);
    prefabBuilt = true;
}

bool WorldIndicator::InstantiateEdgePrefab(const std::shared_ptr<engine::Prefab>& prefab) {
    PrefabElement e = InstantiateOn(prefab, *edgeRoot, edgeRootName_ + std::string(PrefabSuffix));
    // Stored even when the element is incomplete, so that the next BuildEdgePrefab can find and
    // destroy this instance.
    prefabInstance = e.instance;
    prefabGroup = e.group;
    prefabChild = e.child;
    prefabChildRect = e.childRect;
    prefabChildImage = e.childImage;
    return e.complete;
}

void WorldIndicator::BuildEdgeLabel() {
    engine::RectTransform* root = edgeRoot.get();
    if (!root) return;
    GameObject* go = GameObject::CreateUI(edgeRootName_ + std::string(LabelSuffix), root);
    go->setLayer(BuiltLayer);
    labelObject = go;
    auto* text = go->AddComponent<engine::TextLabel>();
    labelTextComponent = text;
    auto* rect = dynamic_cast<engine::RectTransform*>(go->transform());
    rect->setPosition(root->position());
    text->fontSize = labelFontSize;
    text->font = labelFont;
    text->color = labelColor;
    // The label gets its size through the rectangle and keeps a scale of 1, unlike the icon;
    // scaling would also stretch the text away from labelFontSize.
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, labelWidth);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, labelHeight);
    rect->setLocalScale(Vector3(1.f, 1.f, 1.f));
    rect->setLocalRotation(engine::Quaternion::identity());
    rect->SetSiblingIndex(labelSiblingIndex);
    labelBuilt = true;
}

void WorldIndicator::TearDownEdge() {
    iconGuard = prefabGuard = labelGuard = 0;
    edgeRootBuilt = iconBuilt = prefabBuilt = labelBuilt = false;
    // The children go with the root, so their own references need no separate destruction.
    // prefabVariant is left as it is, because InitEdge sets it again.
    if (GameObject* root = edgeRootFound.get()) engine::Object::Destroy(root);
    edgeInitialised = 0;
}

// ---- centre pointer ------------------------------------------------------------------------------

void WorldIndicator::InitPointer() {
    BuildPointerRoot();
    pointerRootFound = pointerRootObject; // as for the edge root
    pointerImageGuard = pointerPrefabGuard = 0;
    if (pointerSprite) {
        pointerSpriteSize = SizeOf(*pointerSprite);
    } else {
        // Not a reason to stop: the bar and the prefab do not need the sprite.
        Debug::LogWarning(Concat(NoPointerSpriteWarning, gameObject()->name()));
        pointerSpriteSize = Vector2(1.f, 1.f);
    }
    pointerInitialised = 1;
}

void WorldIndicator::BuildPointerRoot() {
    engine::Canvas* c = canvas.get();
    if (!c) return;
    pointerRootName_ = PointerRootName();
    GameObject* go = GameObject::CreateUI(pointerRootName_, c->transform());
    go->setLayer(BuiltLayer);
    pointerRootObject = go;
    pointerRoot = dynamic_cast<engine::RectTransform*>(go->transform());
    pointerBar = go->AddComponent<engine::Image>();
    // The bar is the root's own image, so the image and prefab built later are children of the bar
    // and follow its position and rotation.
    pointerBar->color = pointerBarColor;
    pointerRoot->setPosition(Vector3(-1000.f, -1000.f, 0.f));
    pointerRootBuilt = true;
}

void WorldIndicator::BuildPointerImage() {
    engine::RectTransform* root = pointerRoot.get();
    if (!pointerSprite || !root) return;
    GameObject* go = GameObject::CreateUI(pointerRootName_ + std::string(IconSuffix), root);
    go->setLayer(BuiltLayer);
    pointerImageObject = go;
    pointerImageRect = dynamic_cast<engine::RectTransform*>(go->transform());
    pointerImageRect->setPosition(root->position());
    auto* image = go->AddComponent<engine::Image>();
    pointerImage = image;
    image->sprite = pointerSprite;
    pointerImageRect->setLocalScale(Vector3(pointerImageSize.x, pointerImageSize.y, 0.f));
    pointerImageColorNow = image->color;
    // Makes the image start opaque; pointerImageColorNow then holds exactly the colour the image
    // shows.
    pointerImageColorNow.a = 1.f;
    image->color = pointerImageColorNow;
    pointerImageBuilt = true;
}

void WorldIndicator::BuildPointerPrefab() {
    engine::RectTransform* root = pointerRoot.get();
    if (!pointerPrefab || !root) return;
    // There is a single prefab for both states, so nothing is swapped and no earlier instance is
    // destroyed here; the caller must build only when none exists.
    PrefabElement e = InstantiateOn(pointerPrefab, *root, pointerRootName_ + std::string(PrefabSuffix));
    pointerPrefabInstance = e.instance;
    pointerPrefabGroup = e.group;
    pointerPrefabChild = e.child;
    pointerPrefabChildRect = e.childRect;
    pointerPrefabChildImage = e.childImage;
    // An incomplete instance stays under the root and goes when the root is destroyed.
    if (!e.complete) return;
    e.instance->transform()->SetSiblingIndex(pointerPrefabSiblingIndex);
    pointerPrefabBuilt = true;
}

void WorldIndicator::TearDownPointer() {
    pointerRootBuilt = pointerImageBuilt = pointerPrefabBuilt = false;
    pointerImageGuard = pointerPrefabGuard = 0;
    // Switches off the editor drawing too, as there is no pointer left for it to belong to.
    drawPointerGizmo = false;
    if (GameObject* root = pointerRootFound.get()) engine::Object::Destroy(root);
    pointerInitialised = 0;
}

// ---- removal by name -----------------------------------------------------------------------------

void WorldIndicator::RemoveNamed(const std::string& name) {
    // Does nothing when no object has the name. The built flags are not touched, so the caller has
    // to clear the matching one before the element can be built again.
    if (GameObject* go = GameObject::Find(name)) engine::Object::Destroy(go);
}

// These names are put together afresh from the object's current name, not taken from the stored
// root names, so a target must keep its name between build and removal.
void WorldIndicator::RemoveEdgeRoot() { RemoveNamed(EdgeRootName()); }
void WorldIndicator::RemoveEdgeIcon() { RemoveNamed(EdgeRootName() + std::string(IconSuffix)); }
void WorldIndicator::RemoveEdgePrefab() { RemoveNamed(EdgeRootName() + std::string(PrefabSuffix)); }
void WorldIndicator::RemoveEdgeLabel() { RemoveNamed(EdgeRootName() + std::string(LabelSuffix)); }
void WorldIndicator::RemovePointerImage() { RemoveNamed(PointerRootName() + std::string(IconSuffix)); }
void WorldIndicator::RemovePointerPrefab() { RemoveNamed(PointerRootName() + std::string(PrefabSuffix)); }

} // namespace lh
