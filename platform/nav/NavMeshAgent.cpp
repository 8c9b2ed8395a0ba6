#include "platform/nav/NavMeshAgent.h"

#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshHit.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace engine {

bool NavMeshAgent::Warp(const Vector3& position) {
    if (!enabled() || !gameObject()->activeInHierarchy()) return false;
    NavMeshHit hit;
    if (!NavMesh::SamplePosition(position, hit, height, NavMesh::AllAreas)) return false;
    transform()->setPosition(hit.position);
    return true;
}

} // namespace engine
