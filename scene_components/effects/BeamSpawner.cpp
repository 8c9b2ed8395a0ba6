/*
 * Spreads the creation of beams over time and hands each the spawner's settings. Start prepares
 * the list and spawns the first beam; Update counts a timer down and spawns at most one beam per
 * frame until the count is reached.
 */
#include "scene_components/effects/BeamSpawner.h"

#include <string>

#include "platform/log/Debug.h"
#include "platform/runtime/Time.h"

namespace lh {

void BeamSpawner::Start() {
    // With the defaults, 3 seconds over 10 beams gives one every 0.3 seconds.
    spawnInterval = totalTime / static_cast<float>(beamCount);
    // Sized in advance because SpawnNext writes by index; a negative count gives an empty list.
    beams.assign(static_cast<size_t>(beamCount > 0 ? beamCount : 0), nullptr);
    SpawnNext();
}

void BeamSpawner::Update() {
    if (spawnedBeams >= beamCount) return;
    if (spawnTimer <= 0.f) SpawnNext();
    spawnTimer -= engine::Time::deltaTime();
}

void BeamSpawner::SpawnNext() {
    if (stopped_ || spawnedBeams >= beamCount) return;
    if (!beamPrefab) {
        stopped_ = true;
        engine::Debug::LogError(std::string(MissingPrefabLog) + gameObject()->name());
        return;
    }
    engine::GameObject* made = engine::Instantiate(beamPrefab);
    LineBeamEffect* beam = made ? made->GetComponent<LineBeamEffect>() : nullptr;
    if (!beam) {
        stopped_ = true;
        engine::Debug::LogError(std::string(MissingBeamLog) + gameObject()->name());
        return;
    }
    beams[static_cast<size_t>(spawnedBeams)] = beam;
    Configure(*beam);
    // Counted only after success, so it is also the index of the next free slot.
    spawnedBeams += 1;
    spawnTimer = spawnInterval;
}

void BeamSpawner::Configure(LineBeamEffect& beam) {
    beam.randomRange = randomRange;
    beam.startObject = startObject;
    beam.endObject = endObject;
    beam.startColor = beamColor;
    beam.endColor = beamColor;
    beam.startWidth = startWidth;
    beam.endWidth = endWidth;
    beam.startOffsetScale = startOffsetScale;
    beam.endOffsetScale = endOffsetScale;
    beam.animationSpeed = animationSpeed;
    beam.Randomize();
}

} // namespace lh
