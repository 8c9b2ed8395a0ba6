// Position, rotation and scale of a game object, and its place in the hierarchy.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"

namespace engine {

enum class Space { World = 0, Self = 1 };

class Transform : public Component {
public:
    Transform() = default;

    // Hierarchy
    Transform* parent() const { return parent_; }
    void setParent(Transform* p) { SetParent(p, true); }
    // Refused (logged) when `p` is this or below it; may run OnEnable/OnDisable of the subtree at once.
    void SetParent(Transform* p, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const; // null and a logged error out of range
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index); // clamped to the siblings' range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root() const;
    bool IsChildOf(const Transform* p) const;     // true for itself too, as the engine's
    Transform* Find(std::string_view path) const; // "a/b/c" below this transform, inactive included
    void DetachChildren();

    // Local pose
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p) {
        localPosition_ = p;
        MarkPoseChanged();
    }
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s) {
        localScale_ = s;
        MarkPoseChanged();
    }
    Vector3 localEulerAngles() const;
    void setLocalEulerAngles(const Vector3& e);

    // World pose
    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void setEulerAngles(const Vector3& e);
    Vector3 lossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 forward() const;
    Vector3 right() const;
    Vector3 up() const;
    void setForward(const Vector3& v);
    void setRight(const Vector3& v);
    void setUp(const Vector3& v);

    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const;
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    Vector3 InverseTransformVector(const Vector3& v) const;

    void Translate(const Vector3& t, Space space = Space::Self);
    void Rotate(const Vector3& euler, Space space = Space::Self);
    void Rotate(float x, float y, float z, Space space = Space::Self) { Rotate(Vector3(x, y, z), space); }
    void Rotate(const Vector3& axis, float angle, Space space = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3(0, 1, 0));
    void LookAt(const Transform* target, const Vector3& worldUp = Vector3(0, 1, 0));

    bool hasChanged = true;

    // Grows with every write of any transform's local pose or parent, so a cache of world poses (the
    // 2D physics world) can tell in one comparison that nothing moved.
    static uint64_t poseVersion() { return poseVersion_; }

    // This transform's own change signal: a new value whenever its world pose may have changed
    // since the last reading (its own pose, an ancestor's, its parent). Reading it makes the world
    // matrix current, so the next change is seen. It counts in 32 bits (in the padding at the end of
    // the transform): only a reading 2^32 changes old could match again.
    uint32_t worldPoseVersion() const {
        if (worldStale_) localToWorldMatrix();
        return worldPoseVersion_;
    }
    // Grows whenever a game object's transform is replaced in place (a transform turned rectangle):
    // a cache of transform pointers that sees it unchanged knows its pointers still stand.
    static uint64_t replacements() { return replacements_; }

    // The physics broadphase watches the transforms of its colliders: while set, a change of this
    // transform's world pose (its own or an ancestor's) calls `poseWatcher` with it, once until the
    // world matrix is read again.
    bool poseWatched = false;
    // outlives resets: set once by physics to a function without state of its own
    static inline void (*poseWatcher)(Transform*) = nullptr;

protected:
    // After this transform's parent changed: a reparent, or the parent replaced in place.
    virtual void OnParentChanged() {}

private:
    // outlives resets: only ever compared with an earlier reading
    static inline uint64_t poseVersion_ = 0;
    // outlives resets: only ever compared with an earlier reading
    static inline uint64_t replacements_ = 0;

    friend struct detail::RuntimeAccess;
    void RemoveChild(Transform* child);
    // The world matrices are kept until this transform's pose or any ancestor's changes: a change
    // marks the subtree, stopping where a mark already stands (below a marked transform every one
    // is marked). The common case, a transform already marked, stays inline.
    void MarkPoseChanged() {
        ++poseVersion_;
        if (!worldStale_) MarkSubtreeStale();
    }
    void MarkSubtreeStale();

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{0, 0, 0, 1};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4x4 world_;
    mutable Matrix4x4 worldInverse_;
    mutable bool worldStale_ = true;
    mutable bool inverseStale_ = true;
    uint32_t worldPoseVersion_ = 0; // counts the world matrix going stale
};

} // namespace engine
