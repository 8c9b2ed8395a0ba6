// A showcase scene's controller: pages through a short list of items (a preview sprite and a label
// each) and drops the selected one from the spawn point with a push, up to the run's limit.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Color.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

namespace lh {

struct ShowcaseItem {
    std::string_view resourceName;
    std::string_view label;
};

// What tells the scenes' two controllers apart: their items, where the items live, the text colour.
struct ShowcaseVariant {
    int32_t itemCount;
    std::string_view itemFolder; // the resources folder prefix of the items
    engine::Color textColour;
    std::array<ShowcaseItem, 5> items; // the first itemCount are used

    static const ShowcaseVariant A;
    static const ShowcaseVariant B;
};

class ShowcaseController : public engine::MonoBehaviour {
public:
    static constexpr std::string_view hubSceneName = "ShowcaseBase";
    static constexpr std::string_view spawnPointName = "SpawnPoint";
    static constexpr engine::KeyCode prevKey = engine::KeyCode::Q;
    static constexpr engine::KeyCode nextKey = engine::KeyCode::E;
    static constexpr engine::KeyCode spawnKey = engine::KeyCode::F;
    static constexpr std::string_view countLabel = "0";
    static constexpr std::string_view statusLabel = "Click to drop the selected item";
    static constexpr std::string_view limitCountLabel = "Limit reached";
    static constexpr std::string_view limitStatusLabel = "Clear the items to drop more";
    static constexpr engine::RigidbodyConstraints spawnConstraints =
        engine::RigidbodyConstraints::FreezeRotationX | engine::RigidbodyConstraints::FreezeRotationZ;
    static constexpr float bodyLifetime = 1.f; // the item falls and is pushed, then stands
    static constexpr std::string_view MissingSpawnPointLog = "ShowcaseController: no spawn point under ";
    static constexpr std::string_view MissingItemLog = "ShowcaseController: no item prefab at ";

    ShowcaseController() { UseVariant(ShowcaseVariant::A); }

    float spawnForce = 5.f;                             // impulse
    engine::Ref<engine::Behaviour> controlledBehaviour; // off while the menu is open
    engine::Ref<engine::Text> countText;
    engine::Ref<engine::Text> statusText;
    engine::Ref<engine::Text> itemText;
    engine::Ref<engine::Transform> spawnPoint;
    int32_t selectedIndex = 1; // 1-based
    int32_t itemCount = 5;
    engine::Ref<engine::GameObject> preview;
    engine::Ref<engine::RectTransform> previewRect;
    engine::Ref<engine::Image> previewImage;
    std::vector<std::shared_ptr<engine::Sprite>> itemSprites; // one per item of the variant
    engine::Ref<engine::GameObject> lastSpawned;
    engine::Ref<engine::Rigidbody> lastBody;
    std::string selectedItem;
    std::shared_ptr<engine::Material> skybox;

    // Sets the variant with its default item count and one sprite slot per item.
    void UseVariant(const ShowcaseVariant& variant);
    const ShowcaseVariant& variant() const { return *variant_; }

    void OnEnable() override;
    void OnDisable() override;
    void DisableControlled();
    void EnableControlled();
    void Start() override;
    void Update() override;
    void Spawn(const std::string& name);

private:
    const ShowcaseVariant* variant_ = &ShowcaseVariant::A;
};

} // namespace lh
