// Small listeners of the showcase events: scene objects switched per showcase scene, objects that
// restart, and spawned items that clear themselves.
#pragma once

#include <array>
#include <cstdint>

#include "platform/input/KeyCode.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"

namespace lh {

// Six objects switched on and off by the selected showcase scene (1 or 2; others change nothing).
class ShowcaseSceneObjects : public engine::MonoBehaviour {
public:
    static constexpr std::array<std::array<bool, 6>, 2> patterns{
        std::array<bool, 6>{false, true, true, true, false, false},
        std::array<bool, 6>{true, false, false, false, true, true}};

    std::array<engine::Ref<engine::GameObject>, 6> objects;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnSceneSelected(int32_t scene);
};

// Restarts its object (a disable and an enable of its components) on a menu close or a reset.
class ShowcaseRestarter : public engine::MonoBehaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Restart();
};

// A spawned item: gone, with the count zeroed, on a reset or its clear key.
class ShowcaseSpawnedItem : public engine::MonoBehaviour {
public:
    static constexpr engine::KeyCode clearKey = engine::KeyCode::C;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Clear();
};

} // namespace lh
