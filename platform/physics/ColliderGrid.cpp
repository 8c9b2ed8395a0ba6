/*
 * Narrows physics queries to the colliders near a box or a ray by binning their padded bounds into
 * square cells on the x-z plane. Adding a collider, moving its transform or changing its shape
 * only queues its slot; both queries run Sync first, which refreshes the queued slots and re-bins
 * those that left their old bounds. Candidates then come from the cells and from a separate list
 * of very wide colliders, each at most once thanks to a per-query stamp. They are sorted by
 * instance id, so their order does not depend on the binning.
 */
#include "platform/physics/ColliderGrid.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/runtime/ResetWithRuntime.h"
#include "platform/runtime/Time.h"

namespace engine::physics {
namespace {

// Colliders wider than this many cells are not binned: every query meets them.
constexpr int64_t MaxCellsPerCollider = 1024;
// A box query over more cells than this walks the whole list instead.
constexpr int64_t MaxCellsPerQuery = 4096;

// Found once in Add, so the check made each frame can use static_cast in place of a chain of
// dynamic_casts.
enum class Kind { Sphere, Box, Capsule, Controller, Mesh, Other };

// The size fields of a collider, compared once a frame to notice edits without a move.
struct Fields {
    float v[9] = {};
    // A bitwise comparison: a NaN field equals itself and does not queue the collider every frame.
    // Fields a shape does not use stay zero on both sides.
    bool operator==(const Fields& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
};

struct Entry {
    Ref<Collider> ref;
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    int id = 0;
    Kind kind = Kind::Other;
    Fields fields;
    Vector3 looseMin, looseMax;
    int cx0 = 0, cz0 = 0, cx1 = -1, cz1 = -1; // binned cells; empty when unbinned
    bool wide = false;                        // in `wide` instead of cells
    bool queued = false;                      // waits in `moved`
    uint32_t stamp = 0;
    bool live = false;
};

// The other containers refer to colliders by slot, an index into `entries`. Removed slots are
// reused through `freeSlots` and never erased, so the indexes stay valid.
struct State {
    std::vector<Entry> entries;
    std::vector<int> freeSlots;
    std::unordered_map<Collider*, int> slotOf;
    std::unordered_map<Transform*, std::vector<int>> byTransform;
    std::unordered_map<uint64_t, std::vector<int>> cells;
    std::vector<int> wide;
    std::vector<int> moved;
    uint32_t stamp = 0;
    int32_t checkedFrame = -1;
    int liveCount = 0;
    int rebins = 0;
};

State& S() {
    static State s;
    return s;
}
const ResetWithRuntime stateReset{[] { ColliderGrid::Clear(); }};

// Floors, since truncation would merge the cells on both sides of zero: with cells of 8, 17 gives
// 2 and -3 gives -1. The value must be finite to convert to int.
int Cell(float v) { return static_cast<int>(std::floor(v / ColliderGrid::CellSize)); }
// Going through uint32_t keeps a negative z from spreading its sign over the x half: x = 1, z = -1
// gives 0x00000001FFFFFFFF.
uint64_t Key(int x, int z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}

Kind KindOf(Collider* c) {
    if (dynamic_cast<SphereCollider*>(c)) return Kind::Sphere;
    if (dynamic_cast<BoxCollider*>(c)) return Kind::Box;
    if (dynamic_cast<CapsuleCollider*>(c)) return Kind::Capsule;
    if (dynamic_cast<CharacterController*>(c)) return Kind::Controller;
    if (dynamic_cast<MeshCollider*>(c)) return Kind::Mesh;
    return Kind::Other;
}

void Put(Fields& f, int i, const Vector3& v) {
    f.v[i] = v.x;
    f.v[i + 1] = v.y;
    f.v[i + 2] = v.z;
}

// The values that shape the bounds, in a fixed layout for each kind. Meshes give all zeros and so
// never look edited here; their changes come in through ShapeChanged.
Fields FieldsOf(Collider* c, Kind kind) {
    Fields f;
    switch (kind) {
    case Kind::Sphere: {
        auto* s = static_cast<SphereCollider*>(c);
        Put(f, 0, s->center);
        f.v[3] = s->radius;
        break;
    }
    case Kind::Box: {
        auto* b = static_cast<BoxCollider*>(c);
        Put(f, 0, b->center);
        Put(f, 3, b->size);
        break;
    }
    case Kind::Capsule: {
        auto* k = static_cast<CapsuleCollider*>(c);
        Put(f, 0, k->center);
        f.v[3] = k->radius;
        f.v[4] = k->height;
        f.v[5] = static_cast<float>(k->direction);
        break;
    }
    case Kind::Controller: {
        auto* k = static_cast<CharacterController*>(c);
        Put(f, 0, k->center);
        f.v[3] = k->radius;
        f.v[4] = k->height;
        break;
    }
    case Kind::Mesh:
    case Kind::Other: break;
    }
    return f;
}

void Unbin(State& s, int slot) {
    Entry& e = s.entries[static_cast<size_t>(slot)];
    if (e.wide) {
        std::erase(s.wide, slot);
        e.wide = false;
    }
    for (int x = e.cx0; x <= e.cx1; ++x)
        for (int z = e.cz0; z <= e.cz1; ++z) {
            auto it = s.cells.find(Key(x, z));
            if (it == s.cells.end()) continue;
            std::erase(it->second, slot);
            // Empty cells go, so that cells.size() counts occupied cells; both queries weigh their
            // own cost against that number.
            if (it->second.empty()) s.cells.erase(it);
        }
    // Leaves an empty range, so a second Unbin finds nothing to erase.
    e.cx1 = e.cx0 - 1;
}

// Reads the collider where it stands (which re-arms its transform's report) and re-bins it when it
// left its loose bounds.
void Refresh(State& s, int slot) {
    Entry& e = s.entries[static_cast<size_t>(slot)];
    e.queued = false;
    if (!e.live || !IsAlive(e.collider)) return;
    e.transform->localToWorldMatrix();
    const WorldShape shape = e.collider->WorldShapeNow();
    // Stored even when the bins stay as they are; otherwise the same edit would queue the collider
    // again every frame.
    e.fields = FieldsOf(e.collider, e.kind);
    // A new entry has neither cells nor the wide flag and so always goes on to be binned.
    const bool inside = (e.wide || e.cx1 >= e.cx0) && shape.aabbMin.x >= e.looseMin.x &&
                        shape.aabbMin.y >= e.looseMin.y && shape.aabbMin.z >= e.looseMin.z &&
                        shape.aabbMax.x <= e.looseMax.x && shape.aabbMax.y <= e.looseMax.y &&
                        shape.aabbMax.z <= e.looseMax.z;
    if (inside) return;
    Unbin(s, slot);
    ++s.rebins;
    // With a margin of 1, a collider spanning 3 to 4 on x is binned as 2 to 5 and can shift by up
    // to 1 either way before it is binned again.
    const Vector3 pad(ColliderGrid::Margin, ColliderGrid::Margin, ColliderGrid::Margin);
    e.looseMin = shape.aabbMin - pad;
    e.looseMax = shape.aabbMax + pad;
    // Checked before Cell converts to int. Height is left out because the cells ignore y.
    const bool finite = std::isfinite(e.looseMin.x) && std::isfinite(e.looseMin.z) && std::isfinite(e.looseMax.x) &&
                        std::isfinite(e.looseMax.z);
    const int64_t spanX = finite ? static_cast<int64_t>(Cell(e.looseMax.x)) - Cell(e.looseMin.x) + 1 : 0;
    const int64_t spanZ = finite ? static_cast<int64_t>(Cell(e.looseMax.z)) - Cell(e.looseMin.z) + 1 : 0;
    // 32 by 32 cells make 1024 and are still binned; 33 by 33 make 1089 and go to the wide list.
    if (!finite || spanX * spanZ > MaxCellsPerCollider) {
        e.wide = true;
        s.wide.push_back(slot);
        return;
    }
    e.cx0 = Cell(e.looseMin.x);
    e.cz0 = Cell(e.looseMin.z);
    e.cx1 = Cell(e.looseMax.x);
    e.cz1 = Cell(e.looseMax.z);
    for (int x = e.cx0; x <= e.cx1; ++x)
        for (int z = e.cz0; z <= e.cz1; ++z) s.cells[Key(x, z)].push_back(slot);
}

// The flag keeps a slot in `moved` only once, however many reports arrive before the next query.
void Queue(State& s, int slot) {
    Entry& e = s.entries[static_cast<size_t>(slot)];
    if (e.queued) return;
    e.queued = true;
    s.moved.push_back(slot);
}

// One transform can carry several colliders, and each has its own slot.
void OnTransformMoved(Transform* t) {
    State& s = S();
    auto it = s.byTransform.find(t);
    if (it == s.byTransform.end()) return;
    for (int slot : it->second) Queue(s, slot);
}

// Before every query: the moved colliders, and once a frame the size fields of the others.
void Sync() {
    State& s = S();
    const int32_t frame = Time::frameCount();
    if (frame != s.checkedFrame) {
        s.checkedFrame = frame;
        for (size_t slot = 0; slot < s.entries.size(); ++slot) {
            Entry& e = s.entries[slot];
            if (!e.live || e.queued) continue;
            // A collider of unknown kind has no fields to compare, so it is read again every
            // frame.
            if (e.kind == Kind::Other || !(FieldsOf(e.collider, e.kind) == e.fields)) Queue(s, static_cast<int>(slot));
        }
    }
    // A refresh never queues: the list is stable while it is walked.
    for (int slot : s.moved) Refresh(s, slot);
    s.moved.clear();
}

// Tested at query time, so switching an object or collider off needs no change to the bins.
bool Participates(const Collider* c) {
    return IsAlive(c) && c->enabled() && c->gameObject() && c->gameObject()->activeInHierarchy();
}

// A collider lies in every cell its bounds touch and may be met many times in one query; the stamp
// lets it through once. The caller must have raised s.stamp first.
void Take(State& s, int slot, std::vector<Collider*>& out) {
    Entry& e = s.entries[static_cast<size_t>(slot)];
    if (e.stamp == s.stamp) return;
    e.stamp = s.stamp;
    if (e.live && Participates(e.collider)) out.push_back(e.collider);
}

void ById(std::vector<Collider*>& out) {
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->GetInstanceID() < b->GetInstanceID(); });
}

bool Meets(const Entry& e, const Vector3& min, const Vector3& max) {
    return e.looseMin.x <= max.x && e.looseMax.x >= min.x && e.looseMin.y <= max.y && e.looseMax.y >= min.y &&
           e.looseMin.z <= max.z && e.looseMax.z >= min.z;
}

// Makes no bounds test, so a query that falls back to this returns every participating collider.
// Results are candidates, and callers still have to test the shapes.
void All(State& s, std::vector<Collider*>& out) {
    for (size_t slot = 0; slot < s.entries.size(); ++slot) Take(s, static_cast<int>(slot), out);
}

} // namespace

void ColliderGrid::Add(Collider* c) {
    State& s = S();
    if (!c || s.slotOf.count(c)) return;
    Transform::poseWatcher = &OnTransformMoved;
    int slot;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = static_cast<int>(s.entries.size());
        s.entries.emplace_back();
    }
    Entry& e = s.entries[static_cast<size_t>(slot)];
    e = Entry{};
    e.ref = Ref<Collider>(c);
    e.collider = c;
    e.transform = c->transform();
    e.id = c->GetInstanceID();
    e.kind = KindOf(c);
    e.live = true;
    // Each query raises the stamp before it looks, so the new entry is not taken for one already
    // seen.
    e.stamp = s.stamp;
    s.slotOf[c] = slot;
    s.byTransform[e.transform].push_back(slot);
    e.transform->poseWatched = true;
    ++s.liveCount;
    // The shape is not read here; binning waits for the next query.
    Queue(s, slot);
}

void ColliderGrid::Remove(Collider* c) {
    State& s = S();
    auto it = s.slotOf.find(c);
    if (it == s.slotOf.end()) return;
    const int slot = it->second;
    s.slotOf.erase(it);
    Entry& e = s.entries[static_cast<size_t>(slot)];
    // Must come before the entry is cleared, since it needs the cell range stored there.
    Unbin(s, slot);
    auto watched = s.byTransform.find(e.transform);
    if (watched != s.byTransform.end()) {
        std::erase(watched->second, slot);
        // The transform goes on reporting while another collider on it is still registered.
        if (watched->second.empty()) {
            s.byTransform.erase(watched);
            e.transform->poseWatched = false;
        }
    }
    // A slot left in the queue would be refreshed on behalf of whichever collider reuses it.
    if (e.queued) std::erase(s.moved, slot);
    e = Entry{};
    s.freeSlots.push_back(slot);
    --s.liveCount;
}

void ColliderGrid::ShapeChanged(Collider* c) {
    State& s = S();
    auto it = s.slotOf.find(c);
    if (it != s.slotOf.end()) Queue(s, it->second);
}

// Transforms keep their watched flag: after a reset they are gone, and otherwise a stray report
// finds no entry.
void ColliderGrid::Clear() { S() = State{}; }

void ColliderGrid::Query(const Vector3& min, const Vector3& max, std::vector<Collider*>& out) {
    out.clear();
    Sync();
    State& s = S();
    ++s.stamp;
    const bool finite = std::isfinite(min.x) && std::isfinite(min.z) && std::isfinite(max.x) && std::isfinite(max.z);
    const int64_t spanX = finite ? static_cast<int64_t>(Cell(max.x)) - Cell(min.x) + 1 : 0;
    const int64_t spanZ = finite ? static_cast<int64_t>(Cell(max.z)) - Cell(min.z) + 1 : 0;
    // Looking up more cells than are occupied costs more than walking the list. A box from 0 to
    // 100 on both axes covers 13 by 13 = 169 cells, so with 50 occupied cells the list is walked.
    if (!finite || spanX * spanZ > MaxCellsPerQuery || spanX * spanZ > static_cast<int64_t>(s.cells.size())) {
        All(s, out);
    } else {
        for (int x = Cell(min.x); x <= Cell(max.x); ++x)
            for (int z = Cell(min.z); z <= Cell(max.z); ++z) {
                auto it = s.cells.find(Key(x, z));
                if (it == s.cells.end()) continue;
                for (int slot : it->second)
                    if (Meets(s.entries[static_cast<size_t>(slot)], min, max)) Take(s, slot, out);
            }
        for (int slot : s.wide) Take(s, slot, out);
    }
    ById(out);
}

void ColliderGrid::QueryRay(const Vector3& origin, const Vector3& direction, float reach, std::vector<Collider*>& out) {
    out.clear();
    Sync();
    State& s = S();
    ++s.stamp;
    // An endless ray gets a finite end. Unless it is nearly vertical, its ground track is then far
    // over the cell limit and the whole list is walked.
    const float length = std::isfinite(reach) ? reach : 1e7f;
    const Vector3 end = origin + direction * length;
    const Vector3 rayMin = Vector3::Min(origin, end), rayMax = Vector3::Max(origin, end);
    const float dx = direction.x, dz = direction.z;
    const float flat = std::sqrt(dx * dx + dz * dz) * length;
    // Cells along the ground track of the ray (a vertical ray stays in one).
    if (!std::isfinite(origin.x) || !std::isfinite(origin.z) || flat / CellSize > MaxCellsPerQuery ||
        flat / CellSize > static_cast<float>(s.cells.size())) {
        All(s, out);
        ById(out);
        return;
    }
    int x = Cell(origin.x), z = Cell(origin.z);
    const int xEnd = Cell(end.x), zEnd = Cell(end.z);
    const int stepX = dx > 0.f ? 1 : -1, stepZ = dz > 0.f ? 1 : -1;
    const float inf = std::numeric_limits<float>::infinity();
    // tMaxX is the distance along the ray to the next cell border on x, and tDeltaX the distance
    // between borders. From x = 3 with dx = 0.5 the border at 8 is 10 away and later ones follow
    // every 16; with dx = -0.5 the border at 0 is 6 away. An axis the ray does not move along gets
    // infinity and is never stepped.
    float tMaxX = dx != 0.f ? ((static_cast<float>(x + (dx > 0.f ? 1 : 0)) * CellSize) - origin.x) / dx : inf;
    float tMaxZ = dz != 0.f ? ((static_cast<float>(z + (dz > 0.f ? 1 : 0)) * CellSize) - origin.z) / dz : inf;
    const float tDeltaX = dx != 0.f ? CellSize / std::fabs(dx) : inf;
    const float tDeltaZ = dz != 0.f ? CellSize / std::fabs(dz) : inf;
    // The bound ends the walk even if rounding makes it step past the end cell. A track of at most
    // 4096 cell lengths crosses at most about that many borders on each axis.
    for (int guard = 0; guard <= MaxCellsPerQuery * 2 + 4; ++guard) {
        auto it = s.cells.find(Key(x, z));
        if (it != s.cells.end())
            for (int slot : it->second)
                if (Meets(s.entries[static_cast<size_t>(slot)], rayMin, rayMax)) Take(s, slot, out);
        if (x == xEnd && z == zEnd) break;
        if (tMaxX < tMaxZ) {
            // The nearer border lies beyond the ray's end, so no further cell is reached.
            if (tMaxX > length) break;
            x += stepX;
            tMaxX += tDeltaX;
        } else {
            if (tMaxZ > length) break;
            z += stepZ;
            tMaxZ += tDeltaZ;
        }
    }
    for (int slot : s.wide) Take(s, slot, out);
    ById(out);
}

int ColliderGrid::count() { return S().liveCount; }
int ColliderGrid::rebinCount() { return S().rebins; }

} // namespace engine::physics
