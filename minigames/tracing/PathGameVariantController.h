// The tracing board that the path-board exercise screens derive from: it builds the current level
// of a range of its own, takes a pen, follows the pointer over the shapes by the tracing rules and
// demonstrates the next shape; the end of a group, of a level and of the exercise are its
// subclasses' work.
#pragma once

#include <string_view>

#include "minigames/tracing/TraceGroup.h"
#include "minigames/tracing/TraceRules.h"
#include "minigames/tracing/TraceShape.h"
#include "platform/anim/Gradient.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/Component.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/physics2d/RaycastHit2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class LevelBuilder;
class PathFollower;
class PenButton;

class PathGameVariantController : public engine::MonoBehaviour {
public:
    static constexpr std::string_view WaypointTag = "Waypoint";
    static constexpr std::string_view StartTag = "TraceStart";
    static constexpr std::string_view DemoInvokeName = "PlayShapeDemo";
    static constexpr std::string_view HintState = "Hint";
    static constexpr float HintPopScale = 1.2f;
    static constexpr float HintPopSeconds = 0.1f;
    static constexpr float HintShrinkSeconds = 0.3f;
    static constexpr float HintGrowSeconds = 0.4f;
    static constexpr float HintSettleSeconds = 0.07f;
    static constexpr float MusicFadeSeconds = 1.f;
    static constexpr float ReleaseDemoDelay = 1.f;
    static constexpr float NextLevelWait = 2.f;
    static constexpr std::string_view NoLevelError =
        "PathGameVariantController: no current level in set \"{0}\" at index {1}; nothing is built.";
    static constexpr std::string_view NoGroupWarning =
        "PathGameVariantController: the built level has no TraceGroup; the pointer is ignored.";

    static inline engine::Ref<PathGameVariantController> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    int firstLevel = 0;
    int levelCount = 1;
    engine::Ref<engine::Camera> worldCamera;
    engine::Ref<engine::GameObject> hintObject;
    float musicLevel = 0.3f;
    engine::Ref<TraceGroup> currentGroup;
    // The built level's board; none when the level has no board.
    engine::Ref<LevelBuilder> levelBuilder;
    engine::ParticleSystem::EmissionModule* trailEmission = nullptr;
    engine::Ref<engine::Transform> levelParent;
    engine::Ref<engine::Component> pointerMarker;
    engine::Ref<engine::ParticleSystem> trailParticles;
    engine::Ref<PathFollower> demoFollower;
    // Played when a level is won; may be none.
    engine::Ref<engine::ParticleSystem> CelebrationParticles;
    bool hideGroupPicture = false;
    bool strictAngleGuard = true;
    TraceState trace;
    engine::RaycastHit2D lastHit;
    engine::Ref<PenButton> selectedPen;
    bool demoArmed = false;

    void Awake() override;
    void Start() override { ShowLevelObject(); }
    // Input only while a group is being traced.
    void Update() override {
        if (currentGroup) HandleInput();
    }

    virtual void FadeInMusic();
    virtual void BuildCurrentLevel();
    virtual void OnAllShapesDone() {}
    virtual engine::Coroutine NextLevelRoutine();
    virtual void PlayLevelClip();

    void ShowLevelObject();
    // Prepares the demonstration of the group's first pending shape, `delay` seconds on.
    void ResetActors(TraceGroup* group, float delay);
    void StopFollowers();
    void PlayShapeDemo();
    void RestartDemo();
    void SelectPen(PenButton* pen);
    engine::Vector3 GetPointerWorldPosition(const engine::Camera* camera) const {
        return TraceRules::PointerWorldPosition(camera);
    }
    void SetRenderersVisible();
    void ShowPointerMarker();
    void SetPointerMarkerPosition(const engine::Vector3& position);
    void ClearCurrentShape();
    void ResetTraceState() { trace.Reset(); }
    void ResetAngleLimit() { trace.angleLimit = 90.f; }
    void HandleInput();
    void SelectShape(const engine::RaycastHit2D& hit);

    // The tracing rules on this board's state, with the world camera and OnAllShapesDone.
    void DragShape();
    bool AreAllShapesDone() const { return TraceRules::AreAllShapesDone(currentGroup.get()); }

protected:
    // Whether the current level set traces on collider paths only.
    static bool StrictPath();

private:
    TraceRules::Context RulesContext();
};

// A colour pen of the tracing board: picked by its button, its animator's flag shows it selected.
class PenButton : public engine::MonoBehaviour {
public:
    static constexpr std::string_view SelectedParameter = "Selected";

    engine::Gradient gradient;

    void Start() override;
    void OnClicked();
    void Select();
    void Deselect();
};

} // namespace lh
