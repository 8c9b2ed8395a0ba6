#include "platform/physics2d/PhysicsWorld2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/physics2d/Collider2D.h"
#include "platform/physics2d/Collision2D.h"
#include "platform/physics2d/IPhysicsReceiver2D.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/physics2d/Rigidbody2D.h"
#include "platform/runtime/FrameHooks.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/runtime/Time.h"

namespace engine::physics2d {

// One touching pair of colliders; side a has the lower instance id. The normal points from a to b.
struct ContactRecord {
    int idA = 0, idB = 0;
    Ref<Collider2D> a, b;
    Ref<GameObject> goA, goB;
    Ref<Rigidbody2D> rbA, rbB;
    // The same colliders and bodies as plain pointers, valid only until game code runs after the
    // step: a record made inside the step gets its handles only when it is delivered.
    Collider2D* colliderA = nullptr;
    Collider2D* colliderB = nullptr;
    Rigidbody2D* bodyA = nullptr;
    Rigidbody2D* bodyB = nullptr;
    Vector2 relativeVelocity{0, 0}; // a's velocity minus b's, as the contact began
    Vector2 normal{0, 0};
    // Box2D's manifold holds at most two points.
    std::array<Vector2, b2_maxManifoldPoints> points{};
    int pointCount = 0;
};

struct TriggerPair {
    int idA = 0, idB = 0;
    Ref<Collider2D> a, b;
    Ref<GameObject> goA, goB;
};

namespace {

template <class P> bool KeyLess(const P& x, const P& y) { return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB; }
template <class P> bool SameKey(const P& x, const P& y) { return x.idA == y.idA && x.idB == y.idB; }

// Box2D moves nothing and makes no contact in a world without a dynamic body and without a
// moving kinematic one; its step would only search the broad phase for contacts it cannot make.
bool AnythingCanMove(b2World& world) {
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody) return true;
        if (b->GetType() == b2_kinematicBody &&
            (b->GetLinearVelocity().x != 0.f || b->GetLinearVelocity().y != 0.f || b->GetAngularVelocity() != 0.f))
            return true;
    }
    return false;
}

Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
// The component whose body it is: a collider's fixture sits on its object's body exactly while that
// body is its attached rigidbody (a collider without one has a static body of its own, with none set).
Rigidbody2D* RigidbodyOf(b2Fixture* f) { return reinterpret_cast<Rigidbody2D*>(f->GetBody()->GetUserData().pointer); }

Vector2 BodyVelocity(const b2Body* body) { return {body->GetLinearVelocity().x, body->GetLinearVelocity().y}; }

// False for a sensor contact or one without both colliders: the trigger pass owns those. Fills
// all but the handles.
bool MakeRecordData(b2Contact* contact, ContactRecord& out) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    if (fa->IsSensor() || fb->IsSensor()) return false;
    Collider2D* a = ColliderOf(fa);
    Collider2D* b = ColliderOf(fb);
    if (!a || !b) return false;
    b2WorldManifold manifold;
    contact->GetWorldManifold(&manifold);
    Vector2 normal{manifold.normal.x, manifold.normal.y};
    Vector2 rel = BodyVelocity(fa->GetBody()) - BodyVelocity(fb->GetBody());
    if (b->GetInstanceID() < a->GetInstanceID()) {
        std::swap(a, b);
        normal = normal * -1.f;
        rel = rel * -1.f;
    }
    out.idA = a->GetInstanceID();
    out.idB = b->GetInstanceID();
    out.colliderA = a;
    out.colliderB = b;
    const bool swapped = a != ColliderOf(fa);
    out.bodyA = RigidbodyOf(swapped ? fb : fa);
    out.bodyB = RigidbodyOf(swapped ? fa : fb);
    out.relativeVelocity = rel;
    out.normal = normal;
    out.pointCount = contact->GetManifold()->pointCount;
    for (int i = 0; i < out.pointCount; ++i)
        out.points[static_cast<size_t>(i)] = {manifold.points[i].x, manifold.points[i].y};
    return true;
}

// Before any game code runs after the step.
void MakeHandles(ContactRecord& r) {
    r.a = Ref<Collider2D>(r.colliderA);
    r.b = Ref<Collider2D>(r.colliderB);
    r.goA = Ref<GameObject>(r.colliderA->gameObject());
    r.goB = Ref<GameObject>(r.colliderB->gameObject());
    r.rbA = Ref<Rigidbody2D>(r.bodyA);
    r.rbB = Ref<Rigidbody2D>(r.bodyB);
}

bool MakeRecord(b2Contact* contact, ContactRecord& out) {
    if (!MakeRecordData(contact, out)) return false;
    MakeHandles(out);
    return true;
}

// Contact pointers by open addressing: Box2D reports a touching contact's begin and end once per
// change, and a node-based set would allocate for each.
class ContactSet {
public:
    void Insert(b2Contact* c) {
        if ((used_ + 1) * 2 > slots_.size()) Rehash(std::max<size_t>(64, (size_ + 1) * 4));
        size_t i = Home(c);
        size_t tomb = SIZE_MAX;
        for (;; i = (i + 1) & mask_) {
            b2Contact* at = slots_[i];
            if (at == c) return;
            if (at == Tomb() && tomb == SIZE_MAX) tomb = i;
            if (!at) break;
        }
        if (tomb != SIZE_MAX) i = tomb;
        else ++used_;
        slots_[i] = c;
        ++size_;
    }
    void Erase(b2Contact* c) {
        if (slots_.empty()) return;
        for (size_t i = Home(c);; i = (i + 1) & mask_) {
            b2Contact* at = slots_[i];
            if (!at) return;
            if (at == c) {
                slots_[i] = Tomb();
                --size_;
                return;
            }
        }
    }
    void Clear() {
        slots_.clear();
        mask_ = 0;
        size_ = used_ = 0;
    }
    template <class F> void ForEach(const F& f) const {
        for (b2Contact* c : slots_)
            if (c && c != Tomb()) f(c);
    }
    size_t size() const { return size_; }

private:
    static b2Contact* Tomb() { return reinterpret_cast<b2Contact*>(uintptr_t{1}); }
    size_t Home(const b2Contact* c) const {
        const uint64_t h = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(c)) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 32) & mask_;
    }
    void Rehash(size_t capacity) {
        size_t n = 64;
        while (n < capacity) n *= 2;
        std::vector<b2Contact*> old = std::move(slots_);
        slots_.assign(n, nullptr);
        mask_ = n - 1;
        size_ = used_ = 0;
        for (b2Contact* c : old)
            if (c && c != Tomb()) Insert(c);
    }
    std::vector<b2Contact*> slots_;
    size_t mask_ = 0;
    size_t size_ = 0, used_ = 0; // used_ counts tombstones too
};

// Catches the pairs that begin in the step with the velocities from before it solves them, and
// keeps the contacts that touch now: Box2D reports every change of a contact's touching flag (and
// the end of a touching contact it destroys, inside a step or not) to the listener, so the pass
// after the step need not walk every contact of the broad phase's pairs.
class BeginRecorder : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        touching.Insert(contact);
        if (!stepping) return;
        begun.emplace_back();
        if (!MakeRecordData(contact, begun.back())) begun.pop_back();
    }
    void EndContact(b2Contact* contact) override { touching.Erase(contact); }
    bool stepping = false;
    // Without handles (made for the few that are delivered as they are).
    std::vector<ContactRecord> begun;
    // In no particular order: the records made from them are sorted by pair.
    ContactSet touching;
};

// Two broad-phase proxies whose fat boxes overlap, one of them a trigger: the trigger pass of a
// still world tests only these, as Box2D's contacts do for the pairs it handles.
struct TriggerCandidate {
    int32_t proxyA = 0, proxyB = 0;
    b2Fixture* fixtureA = nullptr;
    b2Fixture* fixtureB = nullptr;
    int32_t childA = 0, childB = 0;
};

uint64_t CandidateKey(int32_t a, int32_t b) {
    if (a > b) std::swap(a, b);
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

struct State {
    std::unique_ptr<b2World> world;
    uint32_t generation = 0;
    // Swap-removed; each entry knows its slot. Members leave in their OnDisable or destructor.
    std::vector<Collider2D*> colliders;
    std::vector<Rigidbody2D*> bodies;
    std::vector<ContactRecord> touching; // sorted by pair key
    std::vector<TriggerPair> triggers;   // sorted by pair key
    BeginRecorder recorder;
    std::vector<Rigidbody2D*> writeBackScratch;
    // The step's triggers with fixtures, in collider order: no code of the game runs between the
    // step's sensor pass, which gathers them, and the trigger pass.
    std::vector<Collider2D*> stepTriggers;
    uint64_t syncedPoseVersion = ~uint64_t{0};
    // Set by MovePosition (and a body joining with one pending); the step's move passes run only then.
    bool movesPending = false;
    // Valid only while every step since the last rebuild was a still one and no collider or body
    // came or went: then no fixture named here is gone.
    std::vector<TriggerCandidate> candidates;
    std::unordered_set<uint64_t> candidateKeys;
    bool candidatesValid = false;
    // Expires when the runtime is reset (which clears the frame hooks).
    std::weak_ptr<int> hookToken;
};

State& S() {
    // outlives resets: the generation must keep growing so a stale body is never taken for a new one.
    // Never destroyed, so a collider freed during exit still finds its lists.
    static State* s = new State;
    return *s;
}
// The objects went first (their colliders and bodies left the world); then the world goes.
const ResetWithRuntime stateReset{[] {
    State& s = S();
    s.world.reset();
    s.colliders.clear();
    s.bodies.clear();
    s.touching.clear();
    s.triggers.clear();
    s.recorder.begun.clear();
    s.recorder.stepping = false;
    s.recorder.touching.Clear();
    s.stepTriggers.clear();
    s.syncedPoseVersion = ~uint64_t{0};
    s.movesPending = false;
    s.candidates.clear();
    s.candidateKeys.clear();
    s.candidatesValid = false;
    ++s.generation;
}};

} // namespace

b2World& PhysicsWorld2D::World() {
    State& s = S();
    if (!s.world) {
        s.world = std::make_unique<b2World>(b2Vec2(Physics2D::gravity.x, Physics2D::gravity.y));
        s.recorder.touching.Clear();
        s.world->SetContactListener(&s.recorder);
        s.syncedPoseVersion = ~uint64_t{0};
    }
    if (s.hookToken.expired()) {
        auto token = std::make_shared<int>(0);
        s.hookToken = token;
        FrameHooks::Add(FramePhase::AfterFixedStep, [token] { PhysicsWorld2D::Step(Time::fixedDeltaTime()); });
    }
    return *s.world;
}

b2World* PhysicsWorld2D::Existing() { return S().world.get(); }

uint32_t PhysicsWorld2D::Generation() { return S().generation; }

bool PhysicsWorld2D::Has(uint32_t generation) {
    const State& s = S();
    return s.world && s.generation == generation;
}

// Members keep their slot in the list, so leaving is a swap with the last one.
void PhysicsWorld2D::AddCollider(Collider2D* c) {
    State& s = S();
    s.candidatesValid = false;
    if (c->slot_ >= 0) return;
    c->slot_ = static_cast<int>(s.colliders.size());
    s.colliders.push_back(c);
    s.syncedPoseVersion = ~uint64_t{0};
}

void PhysicsWorld2D::RemoveCollider(Collider2D* c) {
    State& s = S();
    s.candidatesValid = false;
    const int slot = c->slot_;
    if (slot < 0 || slot >= static_cast<int>(s.colliders.size()) || s.colliders[static_cast<size_t>(slot)] != c) return;
    s.colliders[static_cast<size_t>(slot)] = s.colliders.back();
    s.colliders[static_cast<size_t>(slot)]->slot_ = slot;
    s.colliders.pop_back();
    c->slot_ = -1;
}

void PhysicsWorld2D::AddBody(Rigidbody2D* b) {
    State& s = S();
    s.candidatesValid = false;
    if (b->slot_ >= 0) return;
    b->slot_ = static_cast<int>(s.bodies.size());
    s.bodies.push_back(b);
    s.syncedPoseVersion = ~uint64_t{0};
    s.movesPending |= b->movePending_;
}

void PhysicsWorld2D::NoteMovePending() { S().movesPending = true; }

void PhysicsWorld2D::RemoveBody(Rigidbody2D* b) {
    State& s = S();
    s.candidatesValid = false;
    const int slot = b->slot_;
    if (slot < 0 || slot >= static_cast<int>(s.bodies.size()) || s.bodies[static_cast<size_t>(slot)] != b) return;
    s.bodies[static_cast<size_t>(slot)] = s.bodies.back();
    s.bodies[static_cast<size_t>(slot)]->slot_ = slot;
    s.bodies.pop_back();
    b->slot_ = -1;
}

void PhysicsWorld2D::SyncTransforms() {
    State& s = S();
    const uint64_t version = Transform::poseVersion();
    if (version == s.syncedPoseVersion) return;
    for (Rigidbody2D* b : s.bodies) b->Sync();
    for (Collider2D* c : s.colliders) c->Sync();
    // The syncs write no transform, so nothing moved since the reading.
    s.syncedPoseVersion = version;
}

namespace {

// Where a component type's receiver base sits, when the type is a behaviour that receives these
// messages: found by casting once per type, since the casts (which compare type names) were most of
// a delivery's cost. A complete object's layout is fixed by its type.
template <class Receiver> const std::ptrdiff_t* ReceiverOffset(Component* c) {
    using Offset = std::optional<std::ptrdiff_t>;
    // outlives resets: what a type is made of never changes while the program runs
    static std::unordered_map<const std::type_info*, Offset> known;
    // The types met last, ahead of the map (its nodes never move).
    struct Recent {
        const std::type_info* type = nullptr;
        const Offset* offset = nullptr;
    };
    // outlives resets: points into `known`, which outlives them too
    static std::array<Recent, 8> recent;
    // outlives resets: the next slot of `recent` to replace
    static size_t nextRecent = 0;
    const std::type_info* type = &typeid(*c);
    for (const Recent& r : recent)
        if (r.type == type) return *r.offset ? &**r.offset : nullptr;
    auto it = known.find(type);
    if (it == known.end()) {
        auto* mb = dynamic_cast<MonoBehaviour*>(c);
        auto* receiver = mb ? dynamic_cast<Receiver*>(mb) : nullptr;
        Offset offset;
        if (receiver) offset = reinterpret_cast<const char*>(receiver) - reinterpret_cast<const char*>(c);
        it = known.emplace(type, offset).first;
    }
    recent[nextRecent] = {type, &it->second};
    nextRecent = (nextRecent + 1) % recent.size();
    return it->second ? &*it->second : nullptr;
}

// The receivers on an object as a message starts, held with their objects' handles (a handler may
// add or destroy components); a few fit on the stack.
template <class Receiver> class Receivers {
public:
    // False when the object is gone or has none: the message need not be made.
    bool Gather(GameObject* go) {
        count_ = 0;
        more_.clear();
        if (!IsAlive(go)) return false;
        for (const std::unique_ptr<Component>& c : go->components()) {
            // The type first: it is read from the component itself, its liveness from elsewhere.
            const std::ptrdiff_t* offset = ReceiverOffset<Receiver>(c.get());
            if (!offset || !c->IsAlive()) continue;
            auto* receiver = reinterpret_cast<Receiver*>(reinterpret_cast<char*>(c.get()) + *offset);
            Target t{receiver, c->Control()};
            if (count_ < Inline) inline_[count_] = std::move(t);
            else more_.push_back(std::move(t));
            ++count_;
        }
        return count_ > 0;
    }
    template <class Call> void Run(const Call& call) const {
        for (size_t i = 0; i < count_; ++i) {
            const Target& t = i < Inline ? inline_[i] : more_[i - Inline];
            if (!t.control->alive) continue; // destroyed by an earlier handler
            try {
                call(*t.receiver);
            } catch (...) { Debug::LogException(std::current_exception()); }
        }
    }

private:
    struct Target {
        Receiver* receiver = nullptr;
        std::shared_ptr<ObjectControl> control;
    };
    static constexpr size_t Inline = 8;
    std::array<Target, Inline> inline_;
    std::vector<Target> more_;
    size_t count_ = 0;
};

template <class Receiver, class Call> void Deliver(GameObject* go, const Call& call) {
    Receivers<Receiver> receivers;
    if (receivers.Gather(go)) receivers.Run(call);
}

enum class Kind { Enter, Stay, Exit };

struct CollisionMessage {
    Kind kind;
    const ContactRecord* record;
};

} // namespace

void PhysicsWorld2D::DeliverCollision(const ContactRecord& r, int kind) {
    const auto call = [kind](ICollisionReceiver2D& receiver, const Collision2D& c) {
        switch (static_cast<Kind>(kind)) {
        case Kind::Enter: receiver.OnCollisionEnter2D(c); break;
        case Kind::Stay: receiver.OnCollisionStay2D(c); break;
        case Kind::Exit: receiver.OnCollisionExit2D(c); break;
        }
    };
    // Each side's message is made only when that side has receivers, and b's receivers are gathered
    // after a's handlers ran; one message serves both sides in turn.
    Receivers<ICollisionReceiver2D> receivers;
    Collision2D seen;
    if (receivers.Gather(r.goA.get())) {
        seen.collider_ = r.b;
        seen.otherCollider_ = r.a;
        seen.rigidbody_ = r.rbB;
        seen.otherRigidbody_ = r.rbA;
        seen.gameObject_ = r.goB;
        seen.relativeVelocity_ = r.relativeVelocity;
        seen.contacts_.reserve(static_cast<size_t>(r.pointCount));
        for (int i = 0; i < r.pointCount; ++i)
            seen.contacts_.push_back(ContactPoint2D{r.points[static_cast<size_t>(i)], r.normal * -1.f});
        receivers.Run([&](ICollisionReceiver2D& rc) { call(rc, seen); });
    }
    if (receivers.Gather(r.goB.get())) {
        seen.collider_ = r.a;
        seen.otherCollider_ = r.b;
        seen.rigidbody_ = r.rbA;
        seen.otherRigidbody_ = r.rbB;
        seen.gameObject_ = r.goA;
        seen.relativeVelocity_ = r.relativeVelocity * -1.f;
        seen.contacts_.clear();
        for (int i = 0; i < r.pointCount; ++i)
            seen.contacts_.push_back(ContactPoint2D{r.points[static_cast<size_t>(i)], r.normal});
        receivers.Run([&](ICollisionReceiver2D& rc) { call(rc, seen); });
    }
}

void PhysicsWorld2D::DeliverTrigger(const TriggerPair& p, int kind) {
    const auto send = [kind](ITriggerReceiver2D& receiver, Collider2D* other) {
        switch (static_cast<Kind>(kind)) {
        case Kind::Enter: receiver.OnTriggerEnter2D(other); break;
        case Kind::Stay: receiver.OnTriggerStay2D(other); break;
        case Kind::Exit: receiver.OnTriggerExit2D(other); break;
        }
    };
    Deliver<ITriggerReceiver2D>(p.goA.get(), [&](ITriggerReceiver2D& r) { send(r, p.b.get()); });
    Deliver<ITriggerReceiver2D>(p.goB.get(), [&](ITriggerReceiver2D& r) { send(r, p.a.get()); });
}

namespace {

// Pair in the trigger pass: one is a trigger, not on one object, and at least one has a body.
Collider2D* TriggerPartner(Collider2D* c, Collider2D* d) {
    if (!c || !d || c == d || c->gameObject() == d->gameObject()) return nullptr;
    if (!c->attachedRigidbody() && !d->attachedRigidbody()) return nullptr;
    return d;
}

TriggerPair MakeTriggerPair(Collider2D* c, Collider2D* d) {
    Collider2D* lo = c->GetInstanceID() < d->GetInstanceID() ? c : d;
    Collider2D* hi = lo == c ? d : c;
    return TriggerPair{lo->GetInstanceID(),
                       hi->GetInstanceID(),
                       Ref<Collider2D>(lo),
                       Ref<Collider2D>(hi),
                       Ref<GameObject>(lo->gameObject()),
                       Ref<GameObject>(hi->gameObject())};
}

} // namespace

// Box2D makes no contact between two bodies that are not dynamic, so triggers are found here: every
// trigger's box in the broad phase, then the exact shape test.
std::vector<TriggerPair> PhysicsWorld2D::FindTriggerPairs() {
    State& s = S();
    std::vector<TriggerPair> pairs;
    struct Query : b2QueryCallback {
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            found.push_back(f);
            return true;
        }
    };
    Query q;
    for (Collider2D* c : s.stepTriggers) {
        b2Fixture* fc = c->fixture_;
        const b2Transform& xc = fc->GetBody()->GetTransform();
        b2AABB box;
        fc->GetShape()->ComputeAABB(&box, xc, 0);
        q.found.clear();
        s.world->QueryAABB(&q, box);
        for (b2Fixture* fd : q.found) {
            if (fd->GetBody() == fc->GetBody()) continue;
            Collider2D* d = TriggerPartner(c, ColliderOf(fd));
            // Two triggers make one pair.
            if (!d || (d->isTrigger && d->GetInstanceID() < c->GetInstanceID())) continue;
            if (!b2TestOverlap(fc->GetShape(), 0, fd->GetShape(), 0, xc, fd->GetBody()->GetTransform())) continue;
            pairs.push_back(MakeTriggerPair(c, d));
        }
    }
    std::sort(pairs.begin(), pairs.end(), KeyLess<TriggerPair>);
    pairs.erase(std::unique(pairs.begin(), pairs.end(), SameKey<TriggerPair>), pairs.end());
    return pairs;
}

// The world's broad phase reports the pairs of proxies that moved out of their fat boxes; pairs
// that stay inside them are kept from step to step, so only the kept and the reported pairs are
// tested, not a query per trigger. Taking the moves here also keeps the broad phase's move list from
// growing while Box2D's own step is skipped.
std::vector<TriggerPair> PhysicsWorld2D::StillTriggerPairs() {
    State& s = S();
    // The contact manager is Box2D's; its broad phase is public for exactly this kind of pass.
    b2BroadPhase& broadPhase = const_cast<b2ContactManager&>(s.world->GetContactManager()).m_broadPhase;
    if (!s.candidatesValid) {
        s.candidates.clear();
        s.candidateKeys.clear();
        for (Collider2D* c : s.colliders)
            if (c->isTrigger && c->fixture_) c->fixture_->Refilter(); // touches its proxies
        s.candidatesValid = true;
    }
    struct Collect {
        State& s;
        void AddPair(void* a, void* b) {
            auto* pa = static_cast<b2FixtureProxy*>(a);
            auto* pb = static_cast<b2FixtureProxy*>(b);
            if (!pa->fixture->IsSensor() && !pb->fixture->IsSensor()) return;
            if (pa->fixture->GetBody() == pb->fixture->GetBody()) return;
            if (!s.candidateKeys.insert(CandidateKey(pa->proxyId, pb->proxyId)).second) return;
            s.candidates.push_back(
                {pa->proxyId, pb->proxyId, pa->fixture, pb->fixture, pa->childIndex, pb->childIndex});
        }
    } collect{s};
    broadPhase.UpdatePairs(&collect);

    std::vector<TriggerPair> pairs;
    for (size_t i = 0; i < s.candidates.size();) {
        const TriggerCandidate k = s.candidates[i];
        if (!broadPhase.TestOverlap(k.proxyA, k.proxyB)) {
            s.candidateKeys.erase(CandidateKey(k.proxyA, k.proxyB));
            s.candidates[i] = s.candidates.back();
            s.candidates.pop_back();
            continue;
        }
        ++i;
        Collider2D* c = ColliderOf(k.fixtureA);
        Collider2D* d = TriggerPartner(c, ColliderOf(k.fixtureB));
        if (!d) continue;
        if (!b2TestOverlap(k.fixtureA->GetShape(), k.childA, k.fixtureB->GetShape(), k.childB,
                           k.fixtureA->GetBody()->GetTransform(), k.fixtureB->GetBody()->GetTransform()))
            continue;
        pairs.push_back(MakeTriggerPair(c, d));
    }
    std::sort(pairs.begin(), pairs.end(), KeyLess<TriggerPair>);
    pairs.erase(std::unique(pairs.begin(), pairs.end(), SameKey<TriggerPair>), pairs.end());
    return pairs;
}

void PhysicsWorld2D::Step(float dt) {
    State& s = S();
    if (!s.world || dt <= 0.f) return;
    SyncTransforms();
    s.stepTriggers.clear();
    for (size_t i = 0; i < s.colliders.size(); ++i) {
        if (i + 8 < s.colliders.size()) {
            const char* ahead = reinterpret_cast<const char*>(s.colliders[i + 8]);
            __builtin_prefetch(ahead + 84);  // the trigger flags
            __builtin_prefetch(ahead + 120); // the fixture
        }
        Collider2D* c = s.colliders[i];
        if (!c->fixture_) continue;
        if (c->fixtureIsSensor_ != c->isTrigger) {
            c->fixture_->SetSensor(c->isTrigger);
            c->fixtureIsSensor_ = c->isTrigger;
            s.candidatesValid = false;
        }
        if (c->isTrigger) s.stepTriggers.push_back(c);
    }
    s.world->SetGravity(b2Vec2(Physics2D::gravity.x, Physics2D::gravity.y));
    bool moving = false;
    if (s.movesPending) {
        s.movesPending = false;
        for (Rigidbody2D* b : s.bodies) {
            b->BeginMove(dt);
            moving |= b->moving_;
            s.movesPending |= b->movePending_; // one that could not move yet stays pending
        }
    }
    s.recorder.begun.clear();
    const bool still = !AnythingCanMove(*s.world);
    if (!still) {
        s.candidatesValid = false; // Box2D's step takes the broad phase's moves for itself
        s.recorder.stepping = true;
        s.world->Step(dt, VelocityIterations, PositionIterations);
        s.recorder.stepping = false;
    }
    if (moving)
        for (Rigidbody2D* b : s.bodies) b->EndMove();
    // Write-backs go through the transforms' setters. When nothing else moved since the sync and each
    // written transform stands alone (no parent, no children), every body and fixture already sits
    // where its transform says, so the next sync has nothing to do; otherwise it reads them all again.
    const bool wasSynced = Transform::poseVersion() == s.syncedPoseVersion;
    bool movedOthers = false;
    s.writeBackScratch = s.bodies;
    const std::vector<Rigidbody2D*>& written = s.writeBackScratch;
    for (size_t i = 0; i < written.size(); ++i) {
        // Bodies, their objects and transforms are spread over the heap: each is fetched a few bodies
        // ahead of its use, through pointers fetched a few bodies before that. The places are the
        // fields' as laid out by this compiler; a stale guess only costs a wasted fetch.
        if (i + 12 < written.size()) {
            const char* own = reinterpret_cast<const char*>(written[i + 12]);
            __builtin_prefetch(own + 72);  // its object
            __builtin_prefetch(own + 136); // its Box2D body and what was last synced
            __builtin_prefetch(own + 200); // the rotation last written and its Euler x and y
        }
        if (i + 8 < written.size()) {
            const Rigidbody2D* ahead = written[i + 8];
            const char* body = reinterpret_cast<const char*>(ahead->body_);
            __builtin_prefetch(body);                                                    // the position
            __builtin_prefetch(body + 56);                                               // the angle
            __builtin_prefetch(reinterpret_cast<const char*>(ahead->gameObject()) + 80); // its transform
        }
        if (i + 4 < written.size()) {
            if (GameObject* go = written[i + 4]->gameObject()) {
                const char* t = reinterpret_cast<const char*>(go->transform());
                __builtin_prefetch(t + 88);  // the local pose
                __builtin_prefetch(t + 136); // parent and children
                __builtin_prefetch(t + 288); // the world matrix's stale mark
            }
        }
        movedOthers |= written[i]->WriteBack();
    }
    if (wasSynced && !movedOthers) s.syncedPoseVersion = Transform::poseVersion();

    // Touching pairs now; a pair that began in this step keeps what it had as it began.
    std::vector<ContactRecord> begun;
    begun.swap(s.recorder.begun);
    std::sort(begun.begin(), begun.end(), KeyLess<ContactRecord>);
    begun.erase(std::unique(begun.begin(), begun.end(), SameKey<ContactRecord>), begun.end());
    std::vector<ContactRecord> now;
    now.reserve(s.touching.size() + begun.size());
    s.recorder.touching.ForEach([&](b2Contact* c) {
        if (!c->IsTouching() || !c->IsEnabled()) return;
        ContactRecord r;
        if (MakeRecord(c, r)) now.push_back(std::move(r));
    });
    std::sort(now.begin(), now.end(), KeyLess<ContactRecord>);
    const auto find = [](std::vector<ContactRecord>& list, const ContactRecord& key) -> ContactRecord* {
        auto it = std::lower_bound(list.begin(), list.end(), key, KeyLess<ContactRecord>);
        return it != list.end() && SameKey(*it, key) ? &*it : nullptr;
    };
    std::vector<ContactRecord> previous = std::move(s.touching);
    // A pair's messages follow whether it touched before and after the step, so enters and exits
    // alternate: one touching at both ends stays, even when its contact was made anew in between (a
    // fixture rebuilt, or an end and a begin inside the step), and keeps its velocity as it began.
    std::vector<CollisionMessage> exits, enters, stays;
    for (const ContactRecord& p : previous) // in pair order
        if (!find(now, p)) exits.push_back({Kind::Exit, &p});
    for (ContactRecord& r : now) {
        if (const ContactRecord* p = find(previous, r)) {
            r.relativeVelocity = p->relativeVelocity;
            stays.push_back({Kind::Stay, &r});
        } else {
            if (const ContactRecord* b = find(begun, r)) r.relativeVelocity = b->relativeVelocity;
            enters.push_back({Kind::Enter, &r});
        }
    }
    // Touched only inside the step: its exit right after its enter. One that touched before and
    // ended has its exit already.
    for (ContactRecord& b : begun)
        if (!find(now, b) && !find(previous, b)) {
            MakeHandles(b);
            enters.push_back({Kind::Enter, &b});
            enters.push_back({Kind::Exit, &b});
        }
    const auto byKey = [](const CollisionMessage& x, const CollisionMessage& y) {
        return KeyLess(*x.record, *y.record);
    };
    std::stable_sort(enters.begin(), enters.end(), byKey);
    std::vector<TriggerPair> triggersNow = still ? StillTriggerPairs() : FindTriggerPairs();
    std::vector<TriggerPair> triggersBefore = std::move(s.triggers);
    s.triggers = triggersNow;

    const uint32_t generation = s.generation;
    for (const CollisionMessage& m : exits) DeliverCollision(*m.record, static_cast<int>(m.kind));
    for (const CollisionMessage& m : enters) DeliverCollision(*m.record, static_cast<int>(m.kind));
    for (const CollisionMessage& m : stays) DeliverCollision(*m.record, static_cast<int>(m.kind));
    // Kept for the next step's diff (moved, not copied), unless a handler reset the runtime.
    if (s.generation == generation) s.touching = std::move(now);

    // Exits, enters, stays, each in pair order.
    std::vector<const TriggerPair*> tExits, tEnters, tStays;
    size_t i = 0, j = 0;
    while (i < triggersBefore.size() || j < triggersNow.size()) {
        if (j == triggersNow.size() || (i < triggersBefore.size() && KeyLess(triggersBefore[i], triggersNow[j]))) {
            tExits.push_back(&triggersBefore[i++]);
        } else if (i == triggersBefore.size() || KeyLess(triggersNow[j], triggersBefore[i])) {
            tEnters.push_back(&triggersNow[j++]);
        } else {
            tStays.push_back(&triggersNow[j]);
            ++i;
            ++j;
        }
    }
    for (const TriggerPair* p : tExits) DeliverTrigger(*p, static_cast<int>(Kind::Exit));
    for (const TriggerPair* p : tEnters) DeliverTrigger(*p, static_cast<int>(Kind::Enter));
    for (const TriggerPair* p : tStays) DeliverTrigger(*p, static_cast<int>(Kind::Stay));
}

} // namespace engine::physics2d
