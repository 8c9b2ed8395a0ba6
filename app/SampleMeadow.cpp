// The meadow on the island: three wandering deer and a watchful fox beside the path from the town
// door, all neutral to the learner; the fox writes the trace's milestone when it notices them.
#include <memory>
#include <string>

#include "app/SampleScenes.h"
#include "app/Trace.h"
#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CombatTextManager.h"
#include "creature_ai/behaviour/CombatTextSettings.h"
#include "creature_ai/behaviour/CreatureBehaviour.h"
#include "creature_ai/core/CreatureAiSystem.h"
#include "creature_ai/detection_and_setup/CreatureAiSetup.h"
#include "creature_ai/detection_and_setup/CreatureDetection.h"
#include "creature_ai/events_and_effects/CreatureAiEvents.h"
#include "hub/player/PlayerController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

namespace lh::app {

namespace {

using creatures::CreatureAiSystem;
using creatures::CreatureTexts;
using engine::GameObject;
using engine::Vector3;

// The objects every creature set-up looks for: the combat-text canvas and root (whose first child
// holds the texts), the text itself with the settings that show it, and the world health bar.
void RegisterCreatureResources() {
    // Every entry is loaded first and registered only if absent, so building the island again, or
    // content registered earlier under the same name, does not get replaced. The canvas and the
    // root have the same shape, so one builder serves both.
    for (auto resource : {CreatureTexts::CombatTextCanvasResource, CreatureTexts::CombatTextRootResource})
        if (!engine::Resources::Load<engine::Prefab>(resource))
            engine::Resources::Register(std::string(resource),
                                        std::make_shared<engine::Prefab>(std::string(resource), [](GameObject& root) {
                                            root.AddComponent<engine::Canvas>();
                                            GameObject::Create("Texts", root.transform());
                                        }));
    // This entry is a plain settings object, not a prefab, so it is looked up by a different type
    // from its neighbours. It is supplied with its show flag at 0.
    if (!engine::Resources::Load<creatures::CombatTextSettings>(CreatureTexts::CombatTextSettingsResource)) {
        auto settings = std::make_shared<creatures::CombatTextSettings>();
        settings->showCombatText = 0;
        engine::Resources::Register(std::string(CreatureTexts::CombatTextSettingsResource), settings);
    }
    if (!engine::Resources::Load<engine::Prefab>(CreatureTexts::CombatTextPrefabResource))
        engine::Resources::Register(std::string(CreatureTexts::CombatTextPrefabResource),
                                    std::make_shared<engine::Prefab>("CombatText", [](GameObject& root) {
                                        root.AddComponent<engine::Text>();
                                        root.AddComponent<engine::Shadow>();
                                    }));
    if (!engine::Resources::Load<engine::Prefab>(CreatureTexts::HealthBarResource))
        engine::Resources::Register(
            std::string(CreatureTexts::HealthBarResource),
            std::make_shared<engine::Prefab>("HealthBar", [](GameObject& root) {
                root.AddComponent<engine::Canvas>();
                root.AddComponent<engine::CanvasGroup>();
                // The child names come from CreatureTexts, so the code that looks them up and this
                // builder use the same strings. The nesting counts too: the fill is a child of the
                // frame, while the name and title texts hang directly on the root beside it.
                auto* frame = GameObject::Create(std::string(CreatureTexts::HealthBarFrameChild), root.transform());
                frame->AddComponent<engine::Image>();
                GameObject::Create(std::string(CreatureTexts::HealthBarFillChild), frame->transform())
                    ->AddComponent<engine::Image>();
                for (auto name : {CreatureTexts::NameTextChild, CreatureTexts::TitleTextChild})
                    GameObject::Create(std::string(name), root.transform())->AddComponent<engine::Text>();
            }));
}

using Tune = std::function<void(CreatureAiSystem&)>;

// Builds the parts common to deer and fox, then lets `tune` set what differs. The given controller
// is shared by all creatures built from the prefab, so a change to it reaches every one of them.
std::shared_ptr<engine::Prefab> Creature(const std::string& name, std::shared_ptr<engine::AnimatorController> ctrl,
                                         Tune tune) {
    // Controller and tune are captured by value because the prefab keeps this builder after the
    // function has returned; references to the parameters would dangle.
    return std::make_shared<engine::Prefab>(name, [ctrl, tune](GameObject& root) {
        // The tag has to be defined before a creature is built, which is why AddMeadow calls
        // DefineTags first.
        root.setTag(std::string(CreatureTexts::CreatureTag));
        root.AddComponent<engine::NavMeshAgent>();
        root.AddComponent<engine::Animator>()->setRuntimeAnimatorController(ctrl);
        auto* body = root.AddComponent<engine::CapsuleCollider>();
        // A height of 1.2 around a centre at 0.6 spans 0 to 1.2, so the capsule's foot rests at
        // the creature's origin. Change both values together, or the body sinks or floats.
        body->center = {0.f, 0.6f, 0.f};
        body->radius = 0.4f;
        body->height = 1.2f;
        root.AddComponent<engine::AudioSource>();
        root.AddComponent<creatures::CreatureDetection>();
        root.AddComponent<creatures::CreatureAiSetup>();
        root.AddComponent<creatures::CreatureAiEvents>();
        root.AddComponent<creatures::CreatureBehaviour>();
        // The system is added last, when the agent, animator, collider, detection and set-up
        // components are already on the object.
        auto* s = root.AddComponent<CreatureAiSystem>();
        s->skipSetupChecks = 1;
        // Changes the first default entry in place, so it relies on a new system having at least
        // one tag relation.
        s->tagRelations[0].relation = static_cast<int32_t>(creatures::Relation::Neutral);
        // The learner walks on the character layer.
        s->detectionLayers = engine::LayerMask(s->detectionLayers.value | (1 << PlayerController::CharacterLayerB));
        s->lookAtEnabled = 1;
        s->showHealthBar = 1;
        // Runs after the common settings so that a creature's own values win over them.
        tune(*s);
    });
}

} // namespace

// Declares each parameter under the name CreatureTexts gives it and with its kind: bool, int,
// float or trigger. A new animator parameter in the creature code needs an entry here in the list
// of the matching kind.
std::shared_ptr<engine::AnimatorController> SampleScenes::CreatureController() {
    auto c = std::make_shared<engine::AnimatorController>("MeadowCreature");
    using P = engine::AnimatorControllerParameterType;
    using T = CreatureTexts;
    for (auto name : {T::WanderParam, T::BlockParam, T::TurnParamA, T::TurnParamB, T::RetreatParam, T::CombatParam,
                      T::ResumeDelayParam, T::HitReactionParam, T::EmoteLoopParam})
        c->AddParameter(std::string(name), P::Bool);
    for (auto name : {T::IdleIndexParam, T::HitIndexParam, T::AttackTypeParam, T::DeathNumberParam,
                      T::AttackNumberParam, T::SecondaryAttackNumberParam, T::EmoteIndexParam})
        c->AddParameter(std::string(name), P::Int);
    for (auto name : {T::SpeedParam, T::DirectionParam, T::SwitchSpeedParam})
        c->AddParameter(std::string(name), P::Float);
    for (auto name : {T::AttackParam, T::HitParam, T::BlockEndParam, T::WarningParam, T::DeathParam,
                      T::SecondaryAttackParam, T::EmoteParam})
        c->AddParameter(std::string(name), P::Trigger);
    // Idle is the only state and no transitions are added, so the parameters can be set but do not
    // lead the animator anywhere else.
    c->AddState("Idle", 1.f, true);
    // The look-at that Creature switches on goes with an IK pass on the base layer. Indexing layer
    // 0 relies on the controller already having one.
    c->layers[0].iKPass = true;
    return c;
}

// The order matters: tags and resources come first because a creature's set-up uses them, then the
// text service, and only then the creatures. The three deer and the fox share one controller.
void SampleScenes::AddMeadow() {
    CreatureTexts::DefineTags();
    RegisterCreatureResources();
    // The scene's combat-text service; the first creature's set-up gives it the canvas.
    GameObject::Create("CombatText")->AddComponent<creatures::CombatTextManager>();
    auto controller = CreatureController();
    auto deer = Creature("Deer", controller, [](CreatureAiSystem& s) {
        s.behaviourKind = creatures::BehaviourKind::Passive;
        s.wanderType = creatures::WanderType::Dynamic;
        s.wanderRadius = 3;
    });
    // The starts lie about 2.2 to 5 apart, less than twice the wanderRadius of 3, so circles of
    // that radius around them overlap and the deer can mingle.
    for (Vector3 at : {Vector3{-6, 0, -3}, Vector3{-4, 0, -5}, Vector3{-7, 0, -1}})
        engine::Instantiate(deer, at, engine::Quaternion::identity());
    // Stationary keeps the fox at its post, so the lookout placed below stays in front of it. The
    // listener is added inside the tune function, so each fox built gets its own, and it has no
    // once-only guard: it calls Milestone whenever the event is raised.
    auto fox = Creature("Fox", controller, [](CreatureAiSystem& s) {
        s.behaviourKind = creatures::BehaviourKind::Cautious;
        s.confidence = creatures::Confidence::Steady;
        s.wanderType = creatures::WanderType::Stationary;
        s.onPlayerDetectedEvent.AddPersistentListener(
            engine::Action<>([] { Trace::Milestone(SampleScenes::CreatureNoticedMilestone, "Fox"); }));
    });
    // A turn of 90 degrees about the vertical points the fox along +x, from x = -3 towards the
    // path at x = 0. The lookout at (-1, 0, 4) is 2 ahead and 1 to the side, about 2.2 away and
    // some 27 degrees off its line of sight. Move or turn one and the other needs checking.
    engine::Instantiate(fox, {-3, 0, 3}, engine::Quaternion::Euler(0.f, 90.f, 0.f));
    // Where the meadow's visitor stops to look at the fox.
    GameObject::Create("FoxLookout")->transform()->setPosition({-1, 0, 4});
}

} // namespace lh::app
