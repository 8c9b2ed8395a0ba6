/*
 * Keeps the tree of transforms and derives world poses from local ones. The local position,
 * rotation and scale are the source: world setters convert through the parent, and world getters
 * climb the parent chain. Each transform caches its world matrix and the inverse; a pose write
 * marks the subtree stale, and the next read rebuilds from the topmost stale ancestor down.
 * Changes of parent or order edit either a parent's child list or, for a root, its scene's root
 * list.
 */
#include "platform/object/Transform.h"

#include <algorithm>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/World.h"

namespace engine {

using detail::RuntimeAccess;

// ---- Hierarchy ---------------------------------------------------------------------------------

void Transform::RemoveChild(Transform* child) { std::erase(children_, child); }

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_) return;
    // A cycle would keep the upward walks in root and IsChildOf from ending, so the call stops
    // here before anything has changed.
    if (p && p->IsChildOf(this)) {
        Debug::LogError("Cannot make a transform a child of itself or of one of its children.");
        return;
    }
    GameObject* go = gameObject();
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    // Read while the old parent is still linked; once parent_ changes, these getters would answer
    // for the new one.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }

    // Leaves the old list, be it a parent's children or a scene's roots, before joining the new
    // one, so that it does not stand in both.
    if (parent_) {
        parent_->RemoveChild(this);
    } else if (auto* s = detail::FindScene(go->scene().handle())) {
        std::erase(s->roots, go);
    }
    parent_ = p;
    MarkPoseChanged();
    if (p) {
        p->children_.push_back(this);
        RuntimeAccess::SetSceneOfSubtree(this, p->gameObject()->scene().handle());
    } else {
        detail::SceneData* s = detail::FindScene(go->scene().handle());
        // An object whose scene is not found becomes a root of the active scene.
        if (!s) s = &detail::ActiveSceneData();
        s->roots.push_back(go);
        RuntimeAccess::SetSceneOfSubtree(this, s->handle);
    }

    if (worldPositionStays) {
        // Needs the new parent_ in place, as both setters convert through it.
        setPosition(worldPos);
        setRotation(worldRot);
        Vector3 ps = p ? p->lossyScale() : Vector3(1, 1, 1);
        auto safeDiv = [](float a, float b) { return b != 0.f ? a / b : a; };
        // World scale 6 under a parent scale of 2 gives local 3; a parent scale of 0 on an axis
        // keeps the world value there.
        localScale_ = Vector3(safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z));
        MarkPoseChanged();
    }

    // Links, scene and pose are settled by now, but the active state is refreshed only after this
    // call.
    OnParentChanged();
    // A new parent can change whether this subtree is active.
    RuntimeAccess::RefreshActive(go);
    hasChanged = true;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) {
        Debug::LogError("Transform child out of bounds");
        return nullptr;
    }
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return it == parent_->children_.end() ? 0 : static_cast<int>(it - parent_->children_.begin());
    }
    // A root's place among its scene's roots, read in place.
    if (auto* s = detail::FindScene(gameObject()->scene().handle())) {
        auto it = std::find(s->roots.begin(), s->roots.end(), gameObject());
        return it == s->roots.end() ? 0 : static_cast<int>(it - s->roots.begin());
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        // Taken out first, then clamped against the shorter list: among three children, index 3
        // becomes 2, the last place.
        std::erase(list, this);
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
        return;
    }
    if (auto* s = detail::FindScene(gameObject()->scene().handle())) {
        GameObject* go = gameObject();
        std::erase(s->roots, go);
        index = std::clamp(index, 0, static_cast<int>(s->roots.size()));
        s->roots.insert(s->roots.begin() + index, go);
    }
}

void Transform::SetAsLastSibling() {
    // For a root the huge index relies on the clamp in SetSiblingIndex, which cuts it to the end
    // of the scene's list.
    int count = parent_ ? parent_->childCount() : 1 << 30;
    SetSiblingIndex(count);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* p) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "a//b" and "/a/b" read as "a/b", and an empty path gives
        // this transform itself.
        if (part.empty()) continue;
        const Transform* next = nullptr;
        if (part == "..") {
            next = current->parent_;
        } else {
            for (Transform* c : current->children_) {
                // The first match wins with no going back: when two siblings share a name, only
                // the first one is searched for the rest of the path.
                if (c->gameObject()->name() == part) {
                    next = c;
                    break;
                }
            }
        }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

void Transform::DetachChildren() {
    // Copied because each SetParent erases from children_ while the loop runs.
    auto kids = children_;
    for (Transform* c : kids) c->SetParent(nullptr, true);
}

// ---- Pose --------------------------------------------------------------------------------------

void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = Quaternion::Normalize(q);
    MarkPoseChanged();
}
Vector3 Transform::localEulerAngles() const { return localRotation_.eulerAngles(); }
void Transform::setLocalEulerAngles(const Vector3& e) {
    localRotation_ = Quaternion::Euler(e.x, e.y, e.z);
    MarkPoseChanged();
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_);
}

void Transform::setPosition(const Vector3& p) {
    localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
    MarkPoseChanged();
    hasChanged = true;
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    return parent_->rotation() * localRotation_;
}

void Transform::setRotation(const Quaternion& q) {
    Quaternion n = Quaternion::Normalize(q);
    // Solves parent rotation * local = n for the local part.
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * n : n;
    MarkPoseChanged();
    hasChanged = true;
}

Vector3 Transform::eulerAngles() const { return rotation().eulerAngles(); }
void Transform::setEulerAngles(const Vector3& e) { setRotation(Quaternion::Euler(e.x, e.y, e.z)); }

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    // Multiplies axis by axis and ignores rotations between the levels: (2, 1, 1) over (1, 3, 1)
    // gives (2, 3, 1).
    return Vector3::Scale(parent_->lossyScale(), localScale_);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    MarkPoseChanged();
    setLocalRotation(q);
}

Vector3 Transform::forward() const { return rotation() * Vector3(0, 0, 1); }
Vector3 Transform::right() const { return rotation() * Vector3(1, 0, 0); }
Vector3 Transform::up() const { return rotation() * Vector3(0, 1, 0); }
void Transform::setForward(const Vector3& v) { setRotation(Quaternion::LookRotation(v, Vector3(0, 1, 0))); }
void Transform::setRight(const Vector3& v) { setRotation(Quaternion::FromToRotation(Vector3(1, 0, 0), v)); }
void Transform::setUp(const Vector3& v) { setRotation(Quaternion::FromToRotation(Vector3(0, 1, 0), v)); }

void Transform::MarkSubtreeStale() {
    // One stack, its bottom in place: most subtrees are a few transforms, which then need no
    // allocation for each move.
    constexpr size_t InPlace = 16;
    Transform* bottom[InPlace];
    size_t inPlace = 0;
    std::vector<Transform*> top;
    const auto push = [&](Transform* t) {
        // The array takes entries only while the vector is empty, and popping drains the vector
        // first, so the two behave as one last-in, first-out stack.
        if (top.empty() && inPlace < InPlace) bottom[inPlace++] = t;
        else top.push_back(t);
    };
    push(this);
    while (inPlace > 0 || !top.empty()) {
        Transform* t;
        if (!top.empty()) {
            t = top.back();
            top.pop_back();
        } else {
            t = bottom[--inPlace];
        }
        // Reading a matrix brings its ancestors up to date too, so nothing below a stale transform
        // can be current and the walk may stop here.
        if (t->worldStale_) continue;
        t->worldStale_ = true;
        ++t->worldPoseVersion_;
        // Runs in the middle of the walk: transforms below this one, or still on the stack, may
        // not be marked yet and would return their old matrices.
        if (t->poseWatched && poseWatcher) poseWatcher(t);
        for (Transform* c : t->children_) push(c);
    }
}

Matrix4x4 Transform::localToWorldMatrix() const {
    if (worldStale_) {
        Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldStale_ = false;
        // Marking a subtree sets only worldStale_, so the inverse is flagged here, when the matrix
        // it derives from is rebuilt.
        inverseStale_ = true;
    }
    return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const {
    // Must come first, since rebuilding the world matrix is what sets inverseStale_ for the next
    // test.
    if (worldStale_) localToWorldMatrix();
    if (inverseStale_) {
        worldInverse_ = world_.inverse();
        inverseStale_ = false;
    }
    return worldInverse_;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
Vector3 Transform::TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
Vector3 Transform::InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

// Space::Self turns the offset by the rotation only, so (0, 0, 1) moves one world unit whatever
// the scale.
void Transform::Translate(const Vector3& t, Space space) {
    if (space == Space::World) setPosition(position() + t);
    else setPosition(position() + TransformDirection(t));
}

void Transform::Rotate(const Vector3& euler, Space space) {
    Quaternion q = Quaternion::Euler(euler.x, euler.y, euler.z);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (space == Space::Self) setLocalRotation(localRotation_ * q);
    else setRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space space) {
    if (space == Space::Self) setLocalRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    else setRotation(Quaternion::AngleAxis(angle, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    Vector3 p = position();
    // Turns the offset from the pivot: half a turn about Y around the origin takes (1, 0, 0) to
    // (-1, 0, 0).
    setPosition(point + q * (p - point));
    setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than 1e-6 there is no usable direction, so the rotation stays as it is.
    if (dir.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform* target, const Vector3& worldUp) {
    if (target) LookAt(target->position(), worldUp);
}

} // namespace engine
