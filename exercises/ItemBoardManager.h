// The connect-the-numbers board: numbered items joined in order by dragging from the item reached
// last over the next number, decoys that only share the drag feedback, hint and status parts, and
// a celebration before the exercise is reported complete.
#pragma once

#include "exercises/DraggableItem.h"
#include "exercises/LineChain.h"
#include "platform/audio/AudioClip.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Coroutine.h"
#include "platform/ui/Image.h"
#include "platform/ui/UILineRenderer.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace lh {

class ItemBoardManager : public engine::MonoBehaviour {
public:
    static constexpr std::string_view DragHintAPath = "DragHintA";
    static constexpr std::string_view DragHintBPath = "DragHintB";
    static constexpr std::string_view IdleHintPath = "IdleHint";
    static constexpr std::string_view DonePartPath = "Done";
    static constexpr std::string_view PlayPartPath = "Play";

    // In number order: item k gets number k + 1.
    std::vector<engine::Ref<DraggableItem>> Items;
    std::vector<engine::Ref<DraggableItem>> Decoys;
    std::shared_ptr<engine::Prefab> ConnectEffectPrefab;
    std::shared_ptr<engine::Prefab> MarkerPrefab;
    engine::Ref<engine::Camera> UiCamera;
    engine::Ref<engine::GameObject> HintPanel;
    engine::Ref<engine::GameObject> StatusPanel;
    engine::Ref<engine::UILineRenderer> LinePrefab;
    engine::Ref<engine::GameObject> LineParent;
    // The celebrating character's animator is found in its parents.
    engine::Ref<engine::Component> CharacterRoot;
    engine::Ref<engine::Image> Overlay;
    engine::Ref<engine::ParticleSystem> Celebration;
    std::shared_ptr<engine::AudioClip> CompletionClip;
    engine::Ref<engine::Transform> DragHintA;
    engine::Ref<engine::Transform> DragHintB;
    engine::Ref<engine::Transform> IdleHint;
    engine::Ref<engine::Transform> DonePart;
    engine::Ref<engine::Transform> PlayPart;

    // The number the learner must start from, and the one to reach next.
    int32_t NextNumber() const { return chain_.From; }
    int32_t TargetNumber() const { return chain_.To; }
    engine::UILineRenderer* CurrentLine() const { return chain_.CurrentLine.get(); }
    const std::vector<engine::Ref<engine::UILineRenderer>>& Lines() const { return chain_.Lines; }
    engine::ParticleSystem* StartMarker() const { return chain_.StartMarker.get(); }
    engine::ParticleSystem* NextMarker() const { return chain_.NextMarker.get(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void OnItemPressed(DraggableItem* item);
    void OnItemDraggedOver(DraggableItem* item);
    void OnItemReleased(DraggableItem* item);
    engine::Vector2 GetPointerLocalPosition() const;
    void CancelLine() { chain_.CancelLine(); }
    void SetIdleHintActive(bool active);

private:
    void NumberItems();
    void Connect(DraggableItem& item);
    void SetAllAnimated(bool value);
    void SetDragHintsActive(bool active);
    engine::Coroutine CompletionRoutine();
    static void SetPartActive(const engine::Ref<engine::Transform>& part, bool active);

    LineChain chain_;
};

} // namespace lh
