// Spawns a number of line beams one after another over a given time, each with the same settings
// and its own random offset: the first at once, the others one interval apart.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Prefab.h"
#include "scene_components/effects/LineBeamEffect.h"

namespace lh {

class BeamSpawner : public engine::MonoBehaviour {
public:
    static constexpr std::string_view MissingPrefabLog = "BeamSpawner: no beam prefab; spawning stops: ";
    static constexpr std::string_view MissingBeamLog =
        "BeamSpawner: the beam prefab has no LineBeamEffect; spawning stops: ";

    engine::Ref<engine::GameObject> startObject;
    engine::Ref<engine::GameObject> endObject;
    std::shared_ptr<engine::Prefab> beamPrefab;
    // The defaults below hand out invisible beams (no colour, no width) until a scene fills them in.
    engine::Color beamColor{0.f, 0.f, 0.f, 0.f};
    engine::Vector3 randomRange{0.f, 0.f, 0.f};
    float startOffsetScale = 0.f;
    float endOffsetScale = 0.f;
    float startWidth = 0.f;
    float endWidth = 0.f;
    float animationSpeed = 1.f;
    int32_t beamCount = 10;
    int32_t spawnedBeams = 0;
    float totalTime = 3.f;
    float spawnInterval = 1.f; // totalTime / beamCount, set at start
    float spawnTimer = 0.f;
    std::vector<engine::Ref<LineBeamEffect>> beams;

    void Start() override;
    void Update() override;
    void SpawnNext();
    void Configure(LineBeamEffect& beam);

private:
    // A broken prefab ends spawning for good instead of spawning a stray object every frame.
    bool stopped_ = false;
};

} // namespace lh
