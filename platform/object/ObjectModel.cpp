// Life of objects and components: creation, activation, enabling, destruction.
#include <algorithm>
#include <stdexcept>

#include "platform/log/Assert.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Resources.h"
#include "platform/object/Tags.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

namespace engine {

using detail::RuntimeAccess;
using detail::W;

// ---- Object ------------------------------------------------------------------------------------

namespace {
int32_t nextInstanceId = 1; // outlives resets: ids stay unique for the process

// Pre-order list of a subtree.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
    // A parent goes in before its children, so a forward walk meets parents first and a reverse
    // walk children first; DestroyGameObjectNow uses both directions.
    out.push_back(go);
    for (Transform* child : go->transform()->children()) Collect(child->gameObject(), out);
}

// Copies the pointers because callbacks run during a walk may add or remove components, which
// would invalidate iterators into the live list. A component destroyed meanwhile waits in the
// graveyard, so its IsAlive can still be asked.
std::vector<Component*> Snapshot(const GameObject* go) {
    std::vector<Component*> out;
    out.reserve(go->components().size());
    for (auto& c : go->components()) out.push_back(c.get());
    return out;
}
} // namespace

Object::Object() : Object(std::string()) {}
Object::Object(std::string name)
    : name_(std::move(name)), instanceId_(nextInstanceId++), control_(std::make_shared<ObjectControl>()) {
    control_->object = this;
}
// Also covers an object deleted without MarkDestroyed, such as an asset whose last shared pointer
// goes. The counter must grow here too: a Ref that sees it unchanged returns its raw pointer
// without looking at the control block.
Object::~Object() {
    control_->alive = false;
    alive_ = false;
    ++destructions_;
    control_->object = nullptr;
}

void Object::Destroy(Object* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("Destroying the transform component is not allowed; destroy the game object instead.");
        return;
    }
    // The queue holds a Ref, so an entry whose object dies earlier by another route reads null. A
    // negative delay counts as none: -2 asked at time 10 is due at 10, not 8.
    W().pendingDestroys.push_back({Ref<Object>(obj), Time::timeAsDouble() + std::max(0.f, delay)});
}

void Object::DestroyImmediate(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("Destroying the transform component is not allowed; destroy the game object instead.");
        return;
    }
    detail::DestroyNow(obj);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!engine::IsAlive(obj)) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return; // assets live regardless of scenes
    if (go->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root game objects: " + go->name());
        return;
    }
    detail::SceneData& keep = detail::PersistentScene();
    // An object already kept returns here; going on would erase it and append it again, changing
    // its place among the roots.
    if (go->scene().handle() == keep.handle) return;
    // The root list and the handle stored in each node must change together, since later removals
    // find the list through that handle.
    if (auto* from = detail::FindScene(go->scene().handle())) std::erase(from->roots, go);
    keep.roots.push_back(go);
    RuntimeAccess::SetSceneOfSubtree(go->transform(), keep.handle);
}

// ---- Component ---------------------------------------------------------------------------------

Component::~Component() = default;
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(std::string_view t) const { return gameObject_->CompareTag(t); }
const std::string& Component::name() const { return gameObject_->name(); }
void Component::setName(std::string n) { gameObject_->setName(std::move(n)); }
bool Component::isActiveAndEnabled() const {
    return IsAlive() && gameObject_ && gameObject_->activeInHierarchy() && IsEnabledComponent();
}

void Behaviour::setEnabled(bool value) {
    if (enabled_ == value) return;
    // Stored before the call below, which reads enabled() to choose between enabling and
    // disabling.
    enabled_ = value;
    RuntimeAccess::EnabledChanged(this);
}

// ---- GameObject --------------------------------------------------------------------------------

GameObject::GameObject(std::string name) : Object(std::move(name)) {
    auto t = std::make_unique<Transform>();
    RuntimeAccess::AdoptTransform(this, t.get());
    // componentTypes_ runs parallel to components_: entry i is the dynamic type of component i.
    // Whatever adds, replaces or erases in one must do so in the other.
    componentTypes_.push_back(&typeid(*t));
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name) {
    auto& w = W();
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    detail::SceneData* scene = detail::TargetSceneForNewObjects();
    go->sceneHandle_ = scene->handle;
    scene->roots.push_back(go);
    // The object remembers its own slot in the registry, so destruction can remove it without a
    // search. With five objects registered, the new one gets index 5.
    go->registryIndex_ = static_cast<int>(w.objects.size());
    w.objects.push_back(std::move(owned));
    return go;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* go = Create(std::move(name));
    if (parent) go->transform_->SetParent(parent, false);
    return go;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c, DeclaredPasses passes) {
    return RuntimeAccess::Attach(this, std::move(c), passes);
}

Transform* GameObject::ReplaceTransform(std::unique_ptr<Transform> t) {
    return RuntimeAccess::ReplaceTransform(this, std::move(t));
}

// Every component caches the transform pointer, so all of them are repointed here, the transform
// itself included. The constructor calls this while the component list is still empty.
void RuntimeAccess::AdoptTransform(GameObject* go, Transform* t) {
    t->gameObject_ = go;
    t->awoken_ = true; // a transform has no Awake of its own
    go->transform_ = t;
    for (auto& c : go->components_) c->transform_ = t;
    t->transform_ = t;
}

// Links and lists the component before any callback, so its Awake can already reach the game
// object and its siblings. On an inactive object it is only stored, and RefreshActive wakes it on
// activation; inside a batch it waits for EndBatch.
Component* RuntimeAccess::Attach(GameObject* go, std::unique_ptr<Component> c, GameObject::DeclaredPasses passes) {
    Component* raw = c.get();
    raw->gameObject_ = go;
    raw->transform_ = go->transform_;
    if (passes.update || passes.lateUpdate || passes.fixedUpdate) {
        // Only a behaviour type declares a pass.
        auto* mb = static_cast<MonoBehaviour*>(raw);
        mb->hasUpdate_ = passes.update;
        mb->hasLateUpdate_ = passes.lateUpdate;
        mb->hasFixedUpdate_ = passes.fixedUpdate;
        mb->updateRun_ = passes.update ? passes.updateRun : nullptr;
    }
    go->componentTypes_.push_back(&typeid(*raw));
    go->components_.push_back(std::move(c));
    if (!go->activeInHierarchy_ || !go->IsAlive()) return raw;
    if (W().batchDepth > 0) W().batchQueue.emplace_back(raw);
    else AwakeAndEnable(raw);
    return raw;
}

// Puts a different transform object in the place of the current one, keeping local pose, parent,
// children, position among siblings and index in the component list. The old one is marked
// destroyed, so handles to it read null.
Transform* RuntimeAccess::ReplaceTransform(GameObject* go, std::unique_ptr<Transform> t) {
    Transform* old = go->transform_;
    Transform* fresh = t.get();
    ++Transform::replacements_;
    AdoptTransform(go, fresh);
    fresh->localPosition_ = old->localPosition_;
    fresh->localRotation_ = old->localRotation_;
    fresh->localScale_ = old->localScale_;
    fresh->hasChanged = true;
    fresh->parent_ = old->parent_;
    fresh->children_ = std::move(old->children_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly; the old
    // transform must not go on listing children that now belong to the new one.
    old->children_.clear();
    old->parent_ = nullptr;
    if (fresh->parent_) std::replace(fresh->parent_->children_.begin(), fresh->parent_->children_.end(), old, fresh);
    for (Transform* child : fresh->children_) {
        child->parent_ = fresh;
        child->MarkPoseChanged();
        child->OnParentChanged();
    }
    for (size_t i = 0; i < go->components_.size(); ++i) {
        auto& c = go->components_[i];
        if (c.get() != old) continue;
        old->MarkDestroyed();
        // Freed with the frame's other dead objects: a caller may still hold the old pointer.
        W().graveyard.push_back(std::move(c));
        go->componentTypes_[i] = &typeid(*fresh);
        // The move into the graveyard left this slot empty, and the new transform fills it at the
        // same index. `fresh` stays valid because only ownership moves.
        c = std::move(t);
        break;
    }
    return fresh;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || !IsAlive()) return;
    activeSelf_ = value;
    ++activeSelfChanges_;
    // The object's own flag may change without effect: a child switched on under an inactive
    // parent stores activeSelf_ as true, but RefreshActive computes false again and runs no
    // callbacks.
    RuntimeAccess::RefreshActive(this);
}

void RuntimeAccess::SetSceneOfSubtree(Transform* t, int sceneHandle) {
    t->gameObject()->sceneHandle_ = sceneHandle;
    for (Transform* c : t->children()) SetSceneOfSubtree(c, sceneHandle);
}

// Acts on roots only; a child is left alone, as its scene follows from its parent. Handle 0 then
// marks the whole subtree as belonging to no scene, as a prefab's template needs.
void RuntimeAccess::LeaveScenes(GameObject* root) {
    if (root->transform_->parent()) return;
    if (SceneData* s = FindScene(root->sceneHandle_)) std::erase(s->roots, root);
    SetSceneOfSubtree(root->transform_, 0);
}

// Recomputes whether the object is active in the hierarchy, then carries a change down the subtree
// and wakes or disables its components. Take A over B over C, with only B switched off itself:
// activating A collects A alone, because the walk stops at B and C stays inactive.
void RuntimeAccess::RefreshActive(GameObject* self) {
    Transform* p = self->transform_->parent();
    bool now = self->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now == self->activeInHierarchy_) return;

    // Collect the nodes whose state flips: a node below an inactive-self node keeps its state.
    std::vector<GameObject*> changed;
    std::function<void(GameObject*)> walk = [&](GameObject* g) {
        changed.push_back(g);
        for (Transform* child : g->transform_->children()) {
            GameObject* cg = child->gameObject();
            if (cg->activeSelf_) walk(cg);
        }
    };
    walk(self);
    // All flags flip before the first callback, so an Awake or OnDisable sees one consistent state
    // across the subtree.
    for (GameObject* g : changed) g->activeInHierarchy_ = now;

    if (now) {
        for (GameObject* g : changed) {
            for (Component* c : Snapshot(g)) {
                // An earlier callback may have destroyed or deactivated this object, in which case
                // its remaining components must not wake.
                if (!g->IsAlive() || !g->activeInHierarchy_) break;
                if (W().batchDepth > 0) W().batchQueue.emplace_back(c);
                else AwakeAndEnable(c);
            }
        }
    } else {
        // Children before parents, as on destruction.
        for (auto it = changed.rbegin(); it != changed.rend(); ++it) {
            GameObject* g = *it;
            for (Component* c : Snapshot(g)) {
                if (!c->IsAlive()) continue;
                DisableComponent(c);
                // Deactivation ends routines even on a behaviour that was already disabled, where
                // DisableComponent returns early. Switching off only the behaviour, through
                // EnabledChanged, leaves its routines alone.
                if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) KillRoutinesOf(mb);
            }
        }
    }
}

void GameObject::setTag(std::string tag) {
    // Checked before the assignment, so a failed call leaves the old tag in place.
    if (!Tags::IsDefined(tag)) throw std::invalid_argument("Tag: " + tag + " is not defined.");
    tag_ = std::move(tag);
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Debug::LogError("A game object can only be in one layer. The layer needs to be in the range [0...31]");
        return;
    }
    layer_ = layer;
}

Scene GameObject::scene() const { return Scene(sceneHandle_); }

void GameObject::CollectInChildren(std::vector<GameObject*>& out, bool includeInactive) const {
    // Nothing below an inactive object is active in the hierarchy, so the whole subtree can be
    // skipped.
    if (!includeInactive && !activeInHierarchy_) return;
    out.push_back(const_cast<GameObject*>(this));
    for (Transform* child : transform_->children()) child->gameObject()->CollectInChildren(out, includeInactive);
}

// Lists objects scene by scene, root by root, each parent before its children. It starts from the
// scenes' roots rather than the registry, so objects outside every scene, such as prefab
// templates, are not found.
std::vector<GameObject*> GameObject::AllInHierarchyOrder(bool includeInactive) {
    std::vector<GameObject*> out;
    for (auto& scene : W().scenes) {
        if (!scene->isLoaded) continue;
        for (GameObject* root : scene->roots) {
            if (!root->IsAlive()) continue;
            root->CollectInChildren(out, includeInactive);
        }
    }
    return out;
}

// A name without a slash matches an active object at any depth; one with a slash is a path whose
// first part must name a root. "/Level/Door/Knob" gives first "Level" and rest "Door/Knob", which
// is looked up from that root. "Level/" leaves rest empty and yields the root itself.
GameObject* GameObject::Find(std::string_view name) {
    if (name.find('/') != std::string_view::npos) {
        std::string_view path = name;
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        for (auto& scene : W().scenes) {
            for (GameObject* root : scene->roots) {
                if (!root->IsAlive() || !root->activeInHierarchy() || root->name() != first) continue;
                Transform* t = rest.empty() ? root->transform() : root->transform()->Find(rest);
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
            }
        }
        return nullptr;
    }
    for (GameObject* go : AllInHierarchyOrder(false))
        if (go->name() == name) return go;
    return nullptr;
}

GameObject* GameObject::FindGameObjectWithTag(std::string_view tag) {
    // An undefined tag throws, while a defined tag that no active object carries gives null.
    if (!Tags::IsDefined(tag)) throw std::invalid_argument("Tag: " + std::string(tag) + " is not defined.");
    for (GameObject* go : AllInHierarchyOrder(false))
        if (go->tag_ == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    if (!Tags::IsDefined(tag)) throw std::invalid_argument("Tag: " + std::string(tag) + " is not defined.");
    std::vector<GameObject*> out;
    for (GameObject* go : AllInHierarchyOrder(false))
        if (go->tag_ == tag) out.push_back(go);
    return out;
}

// ---- Lifecycle ---------------------------------------------------------------------------------

namespace detail {

// Logs whatever a callback throws and returns normally, so one failing component does not stop the
// walk over the others or leave the caller's bookkeeping half done.
void CallSafely(Component* c, void (Component::*fn)()) {
    try {
        (c->*fn)();
    } catch (const std::exception& e) { Debug::LogException(e); } catch (...) {
        Debug::LogException(std::current_exception());
    }
}

void RuntimeAccess::AwakeAndEnable(Component* c) {
    if (!c->IsAlive() || c->destroying_) return;
    GameObject* go = c->gameObject();
    if (!go->IsAlive() || !go->activeInHierarchy()) return;
    if (!c->awoken_) {
        // Set before the call: if Awake causes this method to run again for the same component,
        // Awake is not entered twice.
        c->awoken_ = true;
        CallSafely(c, &Component::Awake);
    }
    // Awake may have destroyed the component or deactivated its object, so everything is checked
    // again. After a deactivation, OnEnable waits for the next activation.
    if (!c->IsAlive() || c->destroying_ || !go->IsAlive() || !go->activeInHierarchy()) return;
    // A disabled component still gets Awake, but OnEnable only once it is enabled. If Awake itself
    // enabled it, EnabledChanged has already called OnEnable and the flag prevents a second call.
    if (c->IsEnabledComponent() && !c->enableCalled_) EnableComponent(c);
}

// enableCalled_ pairs each OnEnable with one OnDisable. It is set first so that an OnEnable that
// disables its own component runs OnDisable at once and clears the flag; the check after the call
// then keeps the behaviour out of the start queue and the passes.
void RuntimeAccess::EnableComponent(Component* c) {
    if (c->enableCalled_) return;
    c->enableCalled_ = true;
    CallSafely(c, &Component::OnEnable);
    auto* mb = dynamic_cast<MonoBehaviour*>(c);
    if (!mb || !c->IsAlive() || !c->enableCalled_) return;
    if (!mb->started_) {
        // Disabling and enabling again before Start must not queue the behaviour twice.
        if (!mb->startQueued_) {
            mb->startQueued_ = true;
            W().pendingStart.emplace_back(mb);
        }
        return;
    }
    JoinPasses(mb);
}

// A slot of -1 means the behaviour is not in that list, so calling this twice adds nothing.
// updates and updateRuns share indices: with three entries, the newcomer takes slot 3 in both.
void RuntimeAccess::JoinPasses(MonoBehaviour* mb) {
    World& w = W();
    if (mb->hasUpdate_ && mb->updateSlot_ < 0) {
        mb->updateSlot_ = static_cast<int>(w.updates.size());
        w.updates.push_back(mb);
        w.updateRuns.push_back(mb->updateRun_);
    }
    if (mb->hasLateUpdate_ && mb->lateSlot_ < 0) {
        mb->lateSlot_ = static_cast<int>(w.lateUpdates.size());
        w.lateUpdates.push_back(mb);
    }
    if (mb->hasFixedUpdate_ && mb->fixedSlot_ < 0) {
        mb->fixedSlot_ = static_cast<int>(w.fixedUpdates.size());
        w.fixedUpdates.push_back(mb);
    }
}

// Slots are nulled rather than erased, because erasing would shift every later behaviour away from
// the index it stores. `holes` counts the empty slots left in the three lists.
void RuntimeAccess::RemoveFromPasses(MonoBehaviour* mb) {
    World& w = W();
    if (mb->updateSlot_ >= 0) {
        LH_ASSERT(w.updates[mb->updateSlot_] == mb, "a behaviour's update slot holds it");
        w.updates[mb->updateSlot_] = nullptr;
        mb->updateSlot_ = -1;
        ++w.holes;
    }
    if (mb->lateSlot_ >= 0) {
        LH_ASSERT(w.lateUpdates[mb->lateSlot_] == mb, "a behaviour's late-update slot holds it");
        w.lateUpdates[mb->lateSlot_] = nullptr;
        mb->lateSlot_ = -1;
        ++w.holes;
    }
    if (mb->fixedSlot_ >= 0) {
        LH_ASSERT(w.fixedUpdates[mb->fixedSlot_] == mb, "a behaviour's fixed-update slot holds it");
        w.fixedUpdates[mb->fixedSlot_] = nullptr;
        mb->fixedSlot_ = -1;
        ++w.holes;
    }
}

// Leaves the passes before OnDisable runs. If OnDisable enabled the component again, removing it
// afterwards would take it out of the passes while it counts as enabled.
void RuntimeAccess::DisableComponent(Component* c) {
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) RemoveFromPasses(mb);
    CallSafely(c, &Component::OnDisable);
}

void RuntimeAccess::EnabledChanged(Behaviour* b) {
    // A component that has not had Awake needs nothing now: AwakeAndEnable reads its enabled state
    // when it wakes.
    if (!b->IsAlive() || b->destroying_ || !b->awoken_ || !b->gameObject()->activeInHierarchy()) return;
    if (b->enabled()) EnableComponent(b);
    else DisableComponent(b);
}

namespace {
void Bury(std::unique_ptr<Object> obj) { W().graveyard.push_back(std::move(obj)); }
} // namespace

void RuntimeAccess::DestroyComponentNow(Component* c) {
    if (c->destroying_) return;
    // Blocks a second destruction from inside the callbacks below. IsAlive stays true until
    // MarkDestroyed, so it could not serve as that guard.
    c->destroying_ = true;
    GameObject* go = c->gameObject();
    DisableComponent(c);
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) {
        KillRoutinesOf(mb);
        CancelInvokesOf(mb);
    }
    // A component that never woke gets no OnDestroy. Handles turn null only afterwards, so
    // OnDestroy can still use them.
    if (c->awoken_) CallSafely(c, &Component::OnDestroy);
    c->MarkDestroyed();
    auto& list = go->components_;
    // The index is looked up only now, since the callbacks above may have changed the list.
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == c) {
            Bury(std::move(list[i]));
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            go->componentTypes_.erase(go->componentTypes_.begin() + static_cast<std::ptrdiff_t>(i));
            break;
        }
    }
}

void RuntimeAccess::DestroyGameObjectNow(GameObject* root) {
    // The transform's flag stands for the whole object: a transform is never destroyed alone, and
    // the loop below marks it along with the other components.
    if (!root->IsAlive() || root->transform_->destroying_) return;
    std::vector<GameObject*> nodes;
    Collect(root, nodes);
    // Re-entrant destroys inside the callbacks below see these objects as going.
    for (GameObject* g : nodes)
        for (auto& c : g->components_) c->destroying_ = true;

    // OnDisable children first, then OnDestroy parents first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        for (Component* c : Snapshot(*it)) {
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) RemoveFromPasses(mb);
                CallSafely(c, &Component::OnDisable);
            }
            if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) {
                KillRoutinesOf(mb);
                CancelInvokesOf(mb);
            }
        }
    }
    for (GameObject* g : nodes) {
        for (Component* c : Snapshot(g)) {
            // The transform is excluded by name because AdoptTransform marks it as awoken without
            // any Awake.
            if (c->awoken_ && c != g->transform_) CallSafely(c, &Component::OnDestroy);
            // Routines started during OnDestroy die too.
            if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) {
                KillRoutinesOf(mb);
                CancelInvokesOf(mb);
            }
        }
    }
    // Handles turn null only after every callback in the subtree has run, so an OnDestroy can
    // still reach its parents, children and siblings.
    for (GameObject* g : nodes) {
        for (auto& c : g->components_) c->MarkDestroyed();
        g->MarkDestroyed();
    }

    // Detach the subtree from the living hierarchy.
    if (Transform* p = root->transform_->parent_) {
        p->RemoveChild(root->transform_);
        root->transform_->parent_ = nullptr;
        root->transform_->MarkPoseChanged();
        root->transform_->OnParentChanged();
    } else if (SceneData* s = FindScene(root->sceneHandle_)) {
        std::erase(s->roots, root);
    }

    World& w = W();
    for (GameObject* g : nodes) {
        int idx = g->registryIndex_;
        if (idx < 0 || idx >= static_cast<int>(w.objects.size()) || w.objects[idx].get() != g) continue;
        std::unique_ptr<GameObject> owned = std::move(w.objects[idx]);
        // Removal fills the gap with the last object: taking B out of [A, B, C, D] gives [A, D,
        // C], and D's index becomes 1. When the object is itself last, its slot is already empty
        // and must not be dereferenced, so it is only popped.
        if (idx != static_cast<int>(w.objects.size()) - 1) {
            w.objects[idx] = std::move(w.objects.back());
            w.objects[idx]->registryIndex_ = idx;
        }
        w.objects.pop_back();
        g->registryIndex_ = -1;
        Bury(std::move(owned));
    }
}

void DestroyNow(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        RuntimeAccess::DestroyGameObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) return;
        RuntimeAccess::DestroyComponentNow(c);
    } else if (auto* asset = dynamic_cast<ScriptableObject*>(obj)) {
        // Marked first so that a Destroy of itself from OnDestroy is a no-op.
        asset->MarkDestroyed();
        try {
            asset->OnDestroy();
        } catch (const std::exception& e) { Debug::LogException(e); } catch (...) {
            Debug::LogException(std::current_exception());
        }
    } else {
        // Any other object is just marked, so its handles read null; its memory stays with whoever
        // owns it.
        obj->MarkDestroyed();
    }
}

void BeginBatch() {
    World& w = W();
    // Only the outermost batch records where its entries start. The starts form a stack because
    // EndBatch flushes at depth 0, so an Awake that instantiates a prefab opens a new outermost
    // batch in mid-flush.
    if (w.batchDepth++ == 0) w.batchStarts.push_back(w.batchQueue.size());
}

void EndBatch() {
    World& w = W();
    if (--w.batchDepth > 0) return;
    const size_t start = w.batchStarts.back();
    w.batchStarts.pop_back();
    // Awake/OnEnable of everything this batch built, in the order it was added. A flush may add more.
    for (size_t i = start; i < w.batchQueue.size(); ++i) {
        // Copied, because a nested batch may grow the queue and move its storage.
        Ref<Component> r = w.batchQueue[i];
        if (Component* c = r.get()) RuntimeAccess::AwakeAndEnable(c);
    }
    w.batchQueue.resize(start);
}

} // namespace detail
} // namespace engine
