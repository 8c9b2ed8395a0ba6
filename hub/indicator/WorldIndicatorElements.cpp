// The world indicator's carried elements, restyled every frame: the edge icon, prefab and label,
// the pointer image and prefab, each shown inside its distance window, faded and scaled by
// distance, and the edge elements in their in-view or out-of-view look.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "hub/indicator/WorldIndicator.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace lh {

using engine::Vector2;
using engine::Vector3;

namespace {

// Zero scale is how the icon, both prefabs and the pointer image are hidden here: the object is
// not switched off and keeps its place among its siblings. It stays hidden until a later update
// reaches a step that writes a real scale. The label differs: out of its window it is emptied of
// text instead.
const Vector3 Hidden(0.f, 0.f, 0.f);

// Both bounds excluded; an empty window (far equal to near) shows nothing.
bool InWindow(float d, float nearBound, float farBound) { return nearBound < d && d < farBound; }

// Moving an element to the place it already has changes nothing; the check spares the sibling
// list's erase and insert every frame.
void PlaceAmongSiblings(engine::Transform& t, int index) {
    if (t.GetSiblingIndex() != index) t.SetSiblingIndex(index);
}

// A pose written again with the same bits changes nothing but the change counters of the
// transforms below: it is left out.
bool SameBits(const Vector3& a, const Vector3& b) {
    // Compared as bits and not with ==: 0.f and -0.f count as different, so a change of sign is
    // still written, while a NaN matches an identical NaN and is not written again every frame.
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}
void SetLocalScale(engine::Transform& t, const Vector3& scale) {
    if (!SameBits(t.localScale(), scale)) t.setLocalScale(scale);
}
void SetLocalPosition(engine::Transform& t, const Vector3& position) {
    if (!SameBits(t.localPosition(), position)) t.setLocalPosition(position);
}

// The same sprite assigned again would only raise and drop its share count.
void SetSprite(std::shared_ptr<engine::Sprite>& slot, const std::shared_ptr<engine::Sprite>& sprite) {
    // The != compares just the stored pointers. Two shared_ptrs can hold the same address under
    // different owners; the owner_before tests catch that, so the slot ends up sharing ownership
    // with the sprite it was given.
    if (slot != sprite || slot.owner_before(sprite) || sprite.owner_before(slot)) slot = sprite;
}

// A value outside the three listed falls out of the switch and returns the alignment the label
// already has.
engine::TextAlignmentOptions AlignmentOf(WorldIndicator::LabelAlignment a, engine::TextAlignmentOptions current) {
    switch (a) {
    case WorldIndicator::LabelAlignment::Left: return engine::TextAlignmentOptions::Left;
    case WorldIndicator::LabelAlignment::Center: return engine::TextAlignmentOptions::Center;
    case WorldIndicator::LabelAlignment::Right: return engine::TextAlignmentOptions::Right;
    }
    return current;
}

} // namespace

// The products with the zero angles' sines and cosines stay, so the value is Euler's to the sign
// of a zero.
engine::Quaternion WorldIndicator::AboutViewAxis(float degrees) {
    // Half the angle goes into the quaternion: 90 degrees gives s = c = 0.7071 and the result (0,
    // 0, 0.7071, 0.7071). The sign of a zero does show: at 270 degrees c is about -0.7071, so y is
    // -0.f - 0.f = -0.f, and SameBits tells that from a plain 0.f.
    const float half = degrees * engine::Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half), c = std::cos(half);
    return {0.f * c + 0.f * s, 0.f * c - 0.f * s, s, c};
}

namespace {
bool SameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }
bool SameBits(const engine::Quaternion& a, const engine::Quaternion& b) {
    return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z) && SameBits(a.w, b.w);
}
} // namespace

// Skips the sine, cosine and write when the angle is the one last asked for and the transform
// still has the rotation recorded then. The angle alone would not do: it would miss a rotation
// changed elsewhere, or a new instance under the same record, as when the edge prefab is swapped.
void WorldIndicator::TurnAboutViewAxis(engine::Transform& t, float degrees, ViewAxisTurn& last) {
    const bool sameAngle = SameBits(degrees, last.degrees);
    if (last.written && sameAngle && SameBits(t.localRotation(), last.stored)) return;
    t.setLocalRotation(AboutViewAxis(degrees));
    // The rotation is read back and not taken from AboutViewAxis, so the next comparison is
    // against what the transform reports, even should that differ in a bit from what was passed
    // in.
    last = {degrees, t.localRotation(), true};
}

// ---- distance routines ---------------------------------------------------------------------------

void WorldIndicator::FadeEdgeIcon() {
    // Alpha falls in a straight line from 1 at the near bound to 0 at the far one: with near 10,
    // far 50 and distance 20 it is 1 - 10 / 40 = 0.75. The strict window test also keeps the range
    // above zero for the division.
    if (InWindow(distance, nearDistance, farDistance)) {
        distanceRange = farDistance - nearDistance;
        // Replaces the styled colour's alpha and does not multiply it, so a half-transparent
        // setting has no effect on a fading icon. Red, green and blue are those UpdateEdgeIcon
        // copied into iconColor just before.
        iconColor.a = 1.f - (distance - nearDistance) / distanceRange;
    } else {
        iconColor.a = 0.f;
    }
    if (engine::Image* image = iconImage.get()) image->color = iconColor;
}

// Fades through the canvas group and leaves the child image's colour, set earlier by
// UpdateEdgePrefab, as it is. An instance without a group is not faded.
void WorldIndicator::FadeEdgePrefab() {
    engine::CanvasGroup* group = prefabGroup.get();
    if (!group) return;
    if (InWindow(distance, nearDistance, farDistance)) {
        distanceRange = farDistance - nearDistance;
        group->setAlpha(1.f - (distance - nearDistance) / distanceRange);
    } else {
        group->setAlpha(0.f);
    }
}

// The edge icon's falloff, measured with the pointer's own distance and bounds, so the pointer can
// be fading while the edge elements are out of their window.
void WorldIndicator::FadePointerImage() {
    if (InWindow(pointerDistance, pointerNearDistance, pointerFarDistance)) {
        pointerDistanceRange = pointerFarDistance - pointerNearDistance;
        pointerImageColorNow.a = 1.f - (pointerDistance - pointerNearDistance) / pointerDistanceRange;
    } else {
        pointerImageColorNow.a = 0.f;
    }
    if (engine::Image* image = pointerImage.get()) image->color = pointerImageColorNow;
}

// The group's alpha is set outright. The alpha of pointerPrefabColor, which UpdatePointerPrefab
// gives the group when fading is off, plays no part in it.
void WorldIndicator::FadePointerPrefab() {
    engine::CanvasGroup* group = pointerPrefabGroup.get();
    if (!group) return;
    if (InWindow(pointerDistance, pointerNearDistance, pointerFarDistance)) {
        pointerDistanceRange = pointerFarDistance - pointerNearDistance;
        group->setAlpha(1.f - (pointerDistance - pointerNearDistance) / pointerDistanceRange);
    } else {
        group->setAlpha(0.f);
    }
}

// The full size is approached at the far bound when grow is set and at the near bound otherwise.
// With near 10, far 50, distance 20 and size (32, 32), t is 0.25: growing gives (8, 8), shrinking
// (24, 24).
void WorldIndicator::ScaleEdgeIcon(Vector2 size, bool grow) {
    engine::RectTransform* rect = iconRect.get();
    if (!rect) return;
    if (!InWindow(distance, nearDistance, farDistance)) {
        SetLocalScale(*rect, Hidden);
        return;
    }
    distanceRange = farDistance - nearDistance;
    const float t = (distance - nearDistance) / distanceRange;
    const float f = grow ? t : 1.f - t;
    iconDistanceScale = Vector2(size.x * f, size.y * f);
    SetLocalScale(*rect, Vector3(iconDistanceScale.x, iconDistanceScale.y, 0.f));
}

void WorldIndicator::ScaleEdgePrefab(float scale, bool grow) {
    engine::GameObject* instance = prefabInstance.get();
    if (!instance) return;
    if (!InWindow(distance, nearDistance, farDistance)) {
        SetLocalScale(*instance->transform(), Hidden);
        return;
    }
    distanceRange = farDistance - nearDistance;
    const float t = (distance - nearDistance) / distanceRange;
    const float f = grow ? t : 1.f - t;
    prefabDistanceScale = Vector2(scale * f, scale * f);
    SetLocalScale(*instance->transform(), Vector3(prefabDistanceScale.x, prefabDistanceScale.y, 0.f));
}

void WorldIndicator::ScalePointerImage(Vector2 size, bool grow) {
    engine::RectTransform* rect = pointerImageRect.get();
    if (!rect) return;
    if (!InWindow(pointerDistance, pointerNearDistance, pointerFarDistance)) {
        SetLocalScale(*rect, Hidden);
        return;
    }
    pointerDistanceRange = pointerFarDistance - pointerNearDistance;
    const float t = (pointerDistance - pointerNearDistance) / pointerDistanceRange;
    const float f = grow ? t : 1.f - t;
    // pointerDistanceScale is shared with ScalePointerPrefab, so when both run in a frame it keeps
    // the later value. Each transform is written right after its own value is worked out, so the
    // two do not mix.
    pointerDistanceScale = Vector2(size.x * f, size.y * f);
    SetLocalScale(*rect, Vector3(pointerDistanceScale.x, pointerDistanceScale.y, 0.f));
}

void WorldIndicator::ScalePointerPrefab(float scale, bool grow) {
    engine::GameObject* instance = pointerPrefabInstance.get();
    if (!instance) return;
    if (!InWindow(pointerDistance, pointerNearDistance, pointerFarDistance)) {
        SetLocalScale(*instance->transform(), Hidden);
        return;
    }
    pointerDistanceRange = pointerFarDistance - pointerNearDistance;
    const float t = (pointerDistance - pointerNearDistance) / pointerDistanceRange;
    const float f = grow ? t : 1.f - t;
    pointerDistanceScale = Vector2(scale * f, scale * f);
    SetLocalScale(*instance->transform(), Vector3(pointerDistanceScale.x, pointerDistanceScale.y, 0.f));
}

// ---- edge elements -------------------------------------------------------------------------------

// Both default to the first place, so set one after the other they would swap back and forth
// every frame. When nothing but the label's move comes after the icon's (no edge prefab placed in
// between), both moves are left out when together they leave the order as it is: when neither
// moves anything, or when the icon swaps with the label beside it and the label swaps back.
void WorldIndicator::PlaceIconAndLabel(engine::Transform& icon) {
    // Cleared before the early returns, so UpdateEdgeLabel finds it set only when both moves were
    // judged needless in this pass. The label step must therefore run after the icon step, with no
    // other change to the sibling order in between.
    labelPlacedWithIcon_ = false;
    engine::Transform* parent = icon.parent();
    // The label counts under the conditions UpdateEdgeLabel itself asks for, and prefabPlaced
    // mirrors the tests UpdateEdgePrefab makes before its own sibling move. Keep them in step:
    // otherwise this method reckons with moves that do not come, or misses ones that do.
    engine::GameObject* label = showLabel && labelBuilt ? labelObject.get() : nullptr;
    const bool prefabPlaced = showPrefab && prefabBuilt && prefabInstance.get();
    engine::Transform* labelTransform = label ? label->transform() : nullptr;
    if (!parent || !labelTransform || !labelTextComponent.get() || prefabPlaced || labelTransform->parent() != parent) {
        PlaceAmongSiblings(icon, iconSiblingIndex);
        return;
    }
    const auto& children = parent->children();
    const int count = static_cast<int>(children.size());
    int iconAt = -1, labelAt = -1;
    for (int i = 0; i < count; ++i) {
        const engine::Transform* child = children[static_cast<size_t>(i)];
        if (child == &icon) iconAt = i;
        else if (child == labelTransform) labelAt = i;
    }
    // Where each move puts its element: out-of-range places are clamped to the siblings' range.
    const int iconTo = std::clamp(iconSiblingIndex, 0, count - 1);
    const int labelTo = std::clamp(labelSiblingIndex, 0, count - 1);
    const bool bothStill = iconAt == iconTo && labelAt == labelTo;
    // Say the order is label, icon and both want place 0. The icon's move gives icon, label; the
    // label's move restores label, icon, so both are left out. The gap of exactly 1 matters: from
    // label, other, icon the two moves would end in label, icon, other, a real change.
    const bool swappedBack = labelAt == iconTo && labelTo == iconTo && std::abs(iconAt - iconTo) == 1;
    if (iconAt >= 0 && labelAt >= 0 && (bothStill || swappedBack)) {
        labelPlacedWithIcon_ = true;
        return;
    }
    PlaceAmongSiblings(icon, iconSiblingIndex);
}

void WorldIndicator::UpdateEdgeIcon() {
    if (!showIcon) return;
    onscreenIconSize = onscreenSpriteSize * onscreenIconScale;
    offscreenIconSize = offscreenSpriteSize * offscreenIconScale;
    engine::RectTransform* rect = iconRect.get();
    engine::Image* image = iconImage.get();
    if (!iconBuilt || !rect || !image) return;

    // The raycast flag and sibling place are kept current even out of the window; sprite, colour,
    // position and rotation then keep their last values until the icon is back inside.
    image->raycastTarget = raycastTarget;
    PlaceIconAndLabel(*rect);
    if (!InWindow(distance, nearDistance, farDistance)) {
        SetLocalScale(*rect, Hidden);
        return;
    }

    const bool in = onScreen;
    SetSprite(image->sprite, in ? onscreenIconSprite : offscreenIconSprite);
    // Copied afresh on each pass inside the window because FadeEdgeIcon overwrites its alpha;
    // without the copy, turning the fade off would leave the last faded value.
    iconColor = in ? onscreenIconColor : offscreenIconColor;
    const Vector2 offset = in ? onscreenIconOffset : offscreenIconOffset;
    SetLocalPosition(*rect, Vector3(offset.x, offset.y, 0.f));
    float rotation = in ? onscreenIconRotation : offscreenIconRotation;
    // pointingAngle is in radians and the styled rotation in degrees: a styled 10 with an angle of
    // pi / 2 turns the icon to 100 degrees. In view the styled rotation stands alone.
    if (!in && rotateOffscreenIcon) rotation += pointingAngle * engine::Mathf::Rad2Deg;
    TurnAboutViewAxis(*rect, rotation, iconTurn_);
    // This must return: the scaling below would otherwise bring the hidden icon back in the same
    // frame.
    if (in ? hideIconOnscreen : hideIconOffscreen) {
        SetLocalScale(*rect, Hidden);
        return;
    }

    if (in ? onscreenIconFade : offscreenIconFade) FadeEdgeIcon();
    else image->color = iconColor;
    const Vector2 size = in ? onscreenIconSize : offscreenIconSize;
    if (in ? onscreenIconScaleByDistance : offscreenIconScaleByDistance)
        ScaleEdgeIcon(size, in ? onscreenIconGrow : offscreenIconGrow);
    else SetLocalScale(*rect, Vector3(size.x, size.y, 0.f));
}

void WorldIndicator::UpdateEdgePrefab() {
    if (!showPrefab || !prefabBuilt) return;
    engine::GameObject* instance = prefabInstance.get();
    if (!instance) return;
    PlaceAmongSiblings(*instance->transform(), prefabSiblingIndex);
    if (!InWindow(distance, nearDistance, farDistance)) {
        SetLocalScale(*instance->transform(), Hidden);
        return;
    }

    // prefabVariant tells which prefab the present instance was made from: 1 for the on-screen
    // one, 0 for the off-screen one. A swap happens when it disagrees with onScreen.
    const bool in = onScreen;
    // The instance changes with the latch only: once per change, never while the state stays.
    if (in && prefabVariant == 0) {
        Object::Destroy(instance);
        const bool complete = InstantiateEdgePrefab(onscreenPrefab);
        // Set whether or not creation completed, so an incomplete instance is not torn down and
        // built again on the next frame in the same state.
        prefabVariant = 1;
        if (complete) prefabChildImage->raycastTarget = raycastTarget;
    } else if (!in && prefabVariant == 1) {
        Object::Destroy(instance);
        const bool complete = InstantiateEdgePrefab(offscreenPrefab);
        prefabVariant = 0;
        if (complete) prefabChildImage->raycastTarget = raycastTarget;
    }
    // Read again because the earlier pointer may name the instance just destroyed, and creation
    // may have left none.
    instance = prefabInstance.get();
    if (!instance) return;

    engine::Transform* t = instance->transform();
    const Vector2 offset = in ? onscreenPrefabOffset : offscreenPrefabOffset;
    const engine::Color color = in ? onscreenPrefabColor : offscreenPrefabColor;
    SetLocalPosition(*t, Vector3(offset.x, offset.y, 0.f));
    if (engine::RawImage* image = prefabChildImage.get()) image->color = color;
    float rotation = in ? onscreenPrefabRotation : offscreenPrefabRotation;
    if (!in && rotateOffscreenPrefab) rotation += pointingAngle * engine::Mathf::Rad2Deg;
    TurnAboutViewAxis(*t, rotation, prefabTurn_);
    if (in ? hidePrefabOnscreen : hidePrefabOffscreen) {
        SetLocalScale(*t, Hidden);
        return;
    }

    // With the fade on, the group's alpha follows the distance alone; otherwise it takes the alpha
    // of the styled colour.
    if (in ? onscreenPrefabFade : offscreenPrefabFade) FadeEdgePrefab();
    else if (engine::CanvasGroup* group = prefabGroup.get()) group->setAlpha(color.a);
    const float scale = in ? onscreenPrefabScale : offscreenPrefabScale;
    if (in ? onscreenPrefabScaleByDistance : offscreenPrefabScaleByDistance)
        ScaleEdgePrefab(scale, in ? onscreenPrefabGrow : offscreenPrefabGrow);
    else SetLocalScale(*t, Vector3(scale, scale, 0.f));
}

void WorldIndicator::UpdateEdgeLabel() {
    // Taken and cleared before any return, so a flag set in this frame cannot suppress a move in a
    // later one, even when the label is switched off in between.
    const bool placed = labelPlacedWithIcon_;
    labelPlacedWithIcon_ = false;
    if (!showLabel || !labelBuilt) return;
    engine::GameObject* go = labelObject.get();
    engine::TextLabel* text = labelTextComponent.get();
    if (!go || !text) return;

    if (!placed) PlaceAmongSiblings(*go->transform(), labelSiblingIndex);
    text->raycastTarget = raycastTarget;
    if (!InWindow(distance, nearDistance, farDistance)) {
        // The label is hidden by emptying it, and the check avoids setting an empty text over an
        // empty one. Back inside the window the comparison below finds the text different and
        // writes it again.
        if (!text->text().empty()) text->setText(std::string());
        return;
    }

    if (text->font != labelFont) text->font = labelFont; // the same name copied again changes nothing
    text->fontSize = labelFontSize;
    text->color = labelColor;
    text->alignment = AlignmentOf(labelAlignment, text->alignment);
    text->lineSpacing = labelLineSpacing;
    engine::RectTransform* labelRect = labelRect_.get();
    // The cast is made again only when the cached rect is gone or is not the label's present
    // transform. If that transform is no RectTransform the cast gives null and the sizing is
    // skipped.
    if (!labelRect || go->transform() != labelRect) {
        labelRect = dynamic_cast<engine::RectTransform*>(go->transform());
        labelRect_ = labelRect;
    }
    if (auto* rect = labelRect) {
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, labelWidth);
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, labelHeight);
    }

    const bool in = onScreen;
    const Vector2 offset = in ? onscreenLabelOffset : offscreenLabelOffset;
    SetLocalPosition(*go->transform(), Vector3(offset.x, offset.y, 0.f));
    const bool hideName = in ? hideNameOnscreen : hideNameOffscreen;
    const bool hideDistance = in ? hideDistanceOnscreen : hideDistanceOffscreen;

    // Sixteen characters are enough for a 32-bit int, whose longest form is the 11 of -2147483648,
    // so to_chars does not run out of room. It writes no terminator; the view takes its length
    // from written.ptr.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<int>(distanceWhole));
    const std::string_view whole(digits, static_cast<size_t>(written.ptr - digits));
    // The views borrow from labelText, distanceUnit and digits, which must stay unchanged until
    // the copy below. The separator needs both neighbours: with name Camp, distance 120 and unit
    // m, hiding the name leaves 120m, hiding the distance leaves Camp, and hiding both leaves an
    // empty text.
    const std::string_view name = hideName ? std::string_view() : std::string_view(labelText);
    const std::string_view separator = hideName || hideDistance ? std::string_view() : LabelSeparator;
    const std::string_view number = hideDistance ? std::string_view() : whole;
    const std::string_view unit = hideDistance ? std::string_view() : std::string_view(distanceUnit);
    const std::array<std::string_view, 4> pieces = {name, separator, number, unit};
    size_t length = 0;
    for (const std::string_view piece : pieces) length += piece.size();

    // The label already showing this text is left as it is: a new string is made (the step's only
    // allocation) when the text changes, as the distance passes a whole unit.
    const std::string& current = text->text();
    // Equal total length is tested first and also keeps substr in range: at cannot pass the end of
    // current, so substr does not throw.
    if (current.size() == length) {
        size_t at = 0;
        bool same = true;
        for (const std::string_view piece : pieces) {
            same = same && std::string_view(current).substr(at, piece.size()) == piece;
            at += piece.size();
        }
        if (same) return;
    }
    // Sized once and filled in place: one allocation, no growth checks per piece.
    std::string shown(length, '\0');
    char* out = shown.data();
    for (const std::string_view piece : pieces) {
        // A hidden piece is a default string_view whose data() is null, and memcpy must not be
        // given a null pointer even for zero bytes.
        if (piece.empty()) continue;
        std::memcpy(out, piece.data(), piece.size());
        out += piece.size();
    }
    text->setText(std::move(shown));
}

// ---- pointer elements ----------------------------------------------------------------------------

void WorldIndicator::UpdatePointerImage() {
    if (!showPointerImage) return;
    pointerImageSize = pointerSpriteSize * pointerImageScale;
    engine::RectTransform* rect = pointerImageRect.get();
    engine::Image* image = pointerImage.get();
    if (!pointerImageBuilt || !rect || !image) return;

    image->raycastTarget = pointerRaycastTarget;
    PlaceAmongSiblings(*rect, pointerImageSiblingIndex);
    if (!InWindow(pointerDistance, pointerNearDistance, pointerFarDistance)) {
        SetLocalScale(*rect, Hidden);
        return;
    }

    SetSprite(image->sprite, pointerSprite);
    SetLocalPosition(*rect, Vector3(0.f, pointerLength * 0.5f, 0.f)); // half way along the bar
    // Each turned element has its own turn record. Sharing one between two elements with different
    // angles would make each overwrite the other's entry, and both would be turned again every
    // frame.
    TurnAboutViewAxis(*rect, pointerImageRotation, pointerImageTurn_);
    if (pointerImageScaleByDistance) ScalePointerImage(pointerImageSize, pointerImageGrow);
    else SetLocalScale(*rect, Vector3(pointerImageSize.x, pointerImageSize.y, 0.f));
    if (pointerImageFade) {
        FadePointerImage(); // the colour from creation, only its alpha follows the distance
    } else {
        pointerImageColorNow.a = 1.f;
        image->color = pointerImageColor;
    }
    // Hiding comes last because the scale above is written whatever the hide flags say; tested
    // earlier without a return, it would be undone in the same frame. Unlike the edge icon, a
    // hidden pointer image still gets its colour and fade.
    if (pointerOnScreen ? hidePointerImageOnscreen : hidePointerImageOffscreen) SetLocalScale(*rect, Hidden);
}

void WorldIndicator::UpdatePointerPrefab() {
    // An instance whose child rect is missing is left wholly alone, not even hidden. The child
    // image is optional: without it the instance is still placed, turned and scaled.
    if (!showPointerPrefab || !pointerPrefabBuilt || !pointerPrefabChildRect) return;
    engine::GameObject* instance = pointerPrefabInstance.get();
    if (!instance) return;
    engine::RawImage* image = pointerPrefabChildImage.get();
    engine::Transform* t = instance->transform();

    if (image) image->raycastTarget = pointerRaycastTarget;
    PlaceAmongSiblings(*t, pointerPrefabSiblingIndex);
    if (!InWindow(pointerDistance, pointerNearDistance, pointerFarDistance)) {
        SetLocalScale(*t, Hidden);
        return;
    }

    // The same midpoint as the pointer image: a pointerLength of 100 puts the prefab at y = 50.
    SetLocalPosition(*t, Vector3(0.f, pointerLength * 0.5f, 0.f));
    TurnAboutViewAxis(*t, pointerPrefabRotation, pointerPrefabTurn_);
    if (image) image->color = pointerPrefabColor;
    SetLocalScale(*t, Vector3(pointerPrefabScale, pointerPrefabScale, 0.f));
    // Returning here keeps the distance scaling below from overwriting the zero scale. The group's
    // alpha stays at its last value, which does not show at that scale.
    if (pointerOnScreen ? hidePointerPrefabOnscreen : hidePointerPrefabOffscreen) {
        SetLocalScale(*t, Hidden);
        return;
    }

    if (pointerPrefabFade) FadePointerPrefab();
    else if (engine::CanvasGroup* group = pointerPrefabGroup.get()) group->setAlpha(pointerPrefabColor.a);
    if (pointerPrefabScaleByDistance) ScalePointerPrefab(pointerPrefabScale, pointerPrefabGrow);
    else SetLocalScale(*t, Vector3(pointerPrefabScale, pointerPrefabScale, 0.f));
}

} // namespace lh
