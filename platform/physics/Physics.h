// Scene queries of the 3D colliders (rays, sphere sweeps, overlaps) with layer masks and trigger
// interaction, and the global physics settings.
//
// Order: Raycast/SphereCast/Linecast give the nearest hit; the *All forms are sorted by distance,
// equal distances by the collider's instance id; overlaps list colliders by instance id
// (creation order). A ray or sweep starting inside a collider does not report it, except that
// SphereCastAll lists such colliders at distance 0 with the normal against the sweep and a zero
// point, as the engine does.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"
#include "platform/physics/RaycastHit.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {

class Collider;

enum class QueryTriggerInteraction : int { UseGlobal = 0, Ignore = 1, Collide = 2 };

class Physics {
public:
    static constexpr int32_t IgnoreRaycastLayer = 1 << 2;
    static constexpr int32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int32_t AllLayers = ~0;

    static inline bool queriesHitTriggers = true;
    static inline ResetWithRuntime queriesHitTriggersReset_{queriesHitTriggers};
    static inline bool queriesHitBackfaces = false;
    static inline ResetWithRuntime queriesHitBackfacesReset_{queriesHitBackfaces};
    static inline Vector3 gravity{0.f, -9.81f, 0.f};
    static inline ResetWithRuntime gravityReset_{gravity};

    // Main thread only. The direction need not be unit length; a zero direction, or a negative or NaN
    // distance or radius, finds nothing. Colliders are tested where their transforms stand now.
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                              float maxDistance = Mathf::Infinity,
                                              int32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Mathf::Infinity,
                                              int32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    // Fills `results` (cleared first) in RaycastAll order; returns the count.
    static int RaycastNonAlloc(const Ray& ray, std::vector<RaycastHit>& results, float maxDistance = Mathf::Infinity,
                               int32_t layerMask = DefaultRaycastLayers,
                               QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);

    static bool Linecast(const Vector3& start, const Vector3& end, int32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                         int32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);

    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, int32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                           int32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                 float maxDistance = Mathf::Infinity,
                                                 int32_t layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = Mathf::Infinity,
                                                 int32_t layerMask = DefaultRaycastLayers,
                                                 QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);

    // Raw pointers, freed at the end of the frame in which their collider is destroyed: hold a Ref
    // beyond the call. The NonAlloc forms clear `results` first.
    static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                             const Quaternion& orientation = Quaternion::identity(),
                                             int32_t layerMask = AllLayers,
                                             QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static int OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& results,
                                  const Quaternion& orientation = Quaternion::identity(), int32_t layerMask = AllLayers,
                                  QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int32_t layerMask = AllLayers,
                                                QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(const Vector3& position, float radius, std::vector<Collider*>& results,
                                     int32_t layerMask = AllLayers,
                                     QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapCapsule(const Vector3& point0, const Vector3& point1, float radius,
                                                 int32_t layerMask = AllLayers,
                                                 QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);

    static bool CheckSphere(const Vector3& position, float radius, int32_t layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                         const Quaternion& orientation = Quaternion::identity(),
                         int32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius,
                             int32_t layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction qti = QueryTriggerInteraction::UseGlobal);

    // Back to the engine's defaults (triggers hit, back faces not, standard gravity). For tests; a
    // runtime reset does the same.
    static void ResetSettings();
};

} // namespace engine
