/*
 * Builds two walkable scenes in code, a workshop and a yard, and registers them by name along with
 * the screen fader's prefab. Each build lays a floor, fetches the shared player, then places spawn
 * points, trigger zones and portals that refer to it. Inside the workshop, control passes through
 * event ids: the pad raises Pressed, which raises Opened on the door, whose end sound raises
 * Finished and reveals the gem. Wiring order matters, because components made on inactive objects
 * must have their fields before the object is switched on. Progress is written to the trace as
 * named milestones.
 */
#include "app/WorkshopScenes.h"

#include <any>
#include <memory>
#include <string>

#include "app/Trace.h"
#include "hub/player/FlightMode.h"
#include "hub/player/PlayerController.h"
#include "platform/math/Quaternion.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "scene_components/travel_and_events/AudioPlayerFrontEnds.h"
#include "scene_components/travel_and_events/CallbackHub.h"
#include "scene_components/travel_and_events/CurveRotator.h"
#include "scene_components/travel_and_events/EventActions.h"
#include "scene_components/travel_and_events/EventIdDispatcher.h"
#include "scene_components/travel_and_events/ISceneStateful.h"
#include "scene_components/travel_and_events/LayerTriggerZone.h"
#include "scene_components/travel_and_events/ScenePortal.h"
#include "scene_components/travel_and_events/SceneStateId.h"
#include "scene_components/travel_and_events/SceneTravelCommands.h"
#include "scene_components/travel_and_events/SceneTravelLoader.h"
#include "scene_components/travel_and_events/ScreenFader.h"
#include "scene_components/travel_and_events/TravelSpawnPoint.h"
#include "scene_components/travel_and_events/TriggerZoneCollector.h"

namespace lh::app {
namespace {

using engine::GameObject;
using engine::Vector3;

// Shared by the player object and by the layer masks of the pad, the gem and the teleport spot, so
// a change here moves both sides together; a zone with another layer's bit would not react to the
// player.
constexpr int PlayerLayer = PlayerController::CharacterLayerB;

// The workshop's lamp: lit or not, kept across loads by the callback hub under a fixed id.
class WorkshopLamp : public engine::MonoBehaviour, public ISceneStateful {
public:
    engine::Ref<GameObject> light;
    SceneStateId stateId{std::string(WorkshopScenes::LampStateId), SceneStateMode::CaptureAndRestore};

    const SceneStateId* StateId() const override { return &stateId; }
    std::string StateLabel() const override { return "workshop lamp"; }
    // Stores a plain bool, false when the light is gone. RestoreState asks for exactly that type,
    // so storing anything else here would make the restore skip silently.
    std::any CaptureState() override { return light && light->activeSelf(); }
    void RestoreState(const std::any& state) override {
        // The pointer form of any_cast gives null for an empty or differently typed state instead
        // of throwing.
        const bool* lit = std::any_cast<bool>(&state);
        if (!lit || !light) return;
        light->SetActive(*lit);
        // A lamp kept as unlit is restored without a milestone.
        if (*lit) Trace::Milestone("lamp-restored");
    }
    // Runs when the lamp object is switched on, which BuildWorkshop does only after setting the
    // light.
    void Awake() override { CallbackHub::Register(this); }
    void OnDestroy() override { CallbackHub::Unregister(this); }
};

// Made inactive, so the caller sets its fields before it wakes.
GameObject* Inactive(const std::string& name, Vector3 at) {
    // Switched off before any component is added, since a component added to an active object
    // wakes inside AddComponent. The caller has to switch the object on when the wiring is done.
    auto* go = GameObject::Create(name);
    go->SetActive(false);
    go->transform()->setPosition(at);
    return go;
}

// The centre is raised by one, so a box 2 high spans heights 0 to 2 above an object standing on
// the floor. Other heights need another centre: a box 4 high would span -1 to 3.
engine::BoxCollider* TriggerBox(GameObject* go, Vector3 size) {
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->center = {0.f, 1.f, 0.f};
    box->isTrigger = true;
    return box;
}

void Ground() {
    auto* ground = GameObject::Create("Ground");
    // Half the slab's thickness of 1 lies below its centre and half above, so the top is at height
    // 0, where the spawn points stand.
    ground->transform()->setPosition({0.f, -0.5f, 0.f});
    ground->AddComponent<engine::BoxCollider>()->size = {60.f, 1.f, 60.f};
}

// The persistent player every spawn point places: made by the first scene that needs it.
GameObject* Player() {
    if (PlayerController* existing = PlayerController::Instance.get()) return existing->gameObject();
    auto* go = GameObject::Create("WorkshopPlayer");
    // Without this the player would be destroyed with the scene that made it, and the Instance
    // check above would find nothing to reuse.
    engine::Object::DontDestroyOnLoad(go);
    go->setLayer(PlayerLayer);
    go->AddComponent<engine::CharacterController>()->center = {0.f, 1.f, 0.f};
    auto* flight = GameObject::Create("Flight", go->transform())->AddComponent<FlightMode>();
    auto* player = go->AddComponent<PlayerController>();
    player->MoveSpeed = 4.f;
    player->TurnSpeed = 180.f;
    player->JumpSpeed = 5.f;
    player->Gravity = 10.f;
    player->Flight = flight;
    go->AddComponent<TriggerZoneCollector>();
    return go;
}

// The yaw is in degrees about the vertical axis.
TravelSpawnPoint* SpawnPoint(const std::string& name, TravelSpawnId id, Vector3 at, float yaw, GameObject* target,
                             std::string_view milestone) {
    auto* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    go->transform()->setRotation(engine::Quaternion::Euler(0.f, yaw, 0.f));
    auto* point = go->AddComponent<TravelSpawnPoint>();
    point->spawnId = id;
    point->target = target;
    // The listener keeps a view, not the characters, and runs long after this call has returned.
    // Pass string literals, or text that outlives the scene.
    point->onArrived.AddPersistentListener([milestone] { Trace::Milestone(milestone); });
    return point;
}

// An object that writes `milestone` when it is switched on: its message player raises the bus,
// whose UnityEvent action writes the line.
GameObject* Marker(const std::string& name, std::string_view milestone) {
    auto* go = Inactive(name, {});
    go->AddComponent<EventIdDispatcher>();
    auto* announce = go->AddComponent<UnityEventAction>();
    // Must equal the id the player below raises, or switching the marker on writes nothing.
    announce->eventId = EventId::Finished;
    announce->onExecute.AddPersistentListener([milestone] { Trace::Milestone(milestone); });
    auto* player = go->AddComponent<EnableMessageAudioPlayer>();
    player->eventId = EventId::Finished;
    player->cooldown = 0.f;
    return go; // left inactive
}

// Returned inactive: the caller fills in the destination, or the scene name and spawn id, and then
// switches it on.
ScenePortal* Portal(const std::string& name, Vector3 at, Vector3 size, GameObject* player, PortalTravelKind kind,
                    PortalActivation activation) {
    auto* go = Inactive(name, at);
    TriggerBox(go, size);
    auto* portal = go->AddComponent<ScenePortal>();
    portal->player = player;
    portal->travelKind = kind;
    portal->activation = activation;
    return portal;
}

// A click reloads the scene with a delay of 1, so the workshop is built afresh and the lamp's kept
// state is put back. The raycaster on the canvas and the event system with its input module are
// both needed for a click to reach the button.
void LeverButton(SceneTravelCommands* commands) {
    auto* canvasGo = GameObject::CreateUI("WorkshopCanvas");
    canvasGo->AddComponent<engine::Canvas>();
    canvasGo->AddComponent<engine::GraphicRaycaster>();
    auto* button = GameObject::CreateUI("LeverButton", canvasGo->transform());
    button->AddComponent<engine::Image>();
    static_cast<engine::RectTransform*>(button->transform())->setSizeDelta({240.f, 60.f});
    button->AddComponent<engine::Button>()->onClick.AddPersistentListener(
        engine::Action<>::Bound(commands, [commands] { commands->ReloadAfter(1.f); }));
    auto* events = GameObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
}

// A recipe rather than an object: the function runs for an instance's root and gives it three
// layers of its own. Each starts clear, switched off and letting clicks through, so a new fader
// covers nothing.
std::shared_ptr<engine::Prefab> FaderPrefab() {
    return std::make_shared<engine::Prefab>("ScreenFader", [](GameObject& root) {
        root.AddComponent<engine::Canvas>();
        auto* fader = root.AddComponent<ScreenFader>();
        auto group = [&root](const char* name) {
            auto* go = GameObject::CreateUI(name, root.transform());
            go->AddComponent<engine::Image>();
            auto* g = go->AddComponent<engine::CanvasGroup>();
            g->setAlpha(0.f);
            g->blocksRaycasts = false;
            go->SetActive(false);
            return g;
        };
        fader->primaryGroup = group("PrimaryFade");
        fader->loadingGroup = group("LoadingFade");
        fader->alternateGroup = group("AlternateFade");
    });
}

} // namespace

// Compares whole names with case, so "Door-open" does not match "door-open".
bool WorkshopScenes::IsMilestone(std::string_view name) {
    for (std::string_view m : Milestones)
        if (m == name) return true;
    return false;
}

// Has to run before either scene is loaded by name. Nothing is built here; the builders run when
// their scene loads.
void WorkshopScenes::Register() {
    engine::SceneRegistry::Register(std::string(WorkshopScene), [](engine::Scene&) { BuildWorkshop(); });
    engine::SceneRegistry::Register(std::string(YardScene), [](engine::Scene&) { BuildYard(); });
    engine::Resources::Register(std::string(ScreenFader::PrefabPath), FaderPrefab());
}

void WorkshopScenes::BuildWorkshop() {
    Ground();
    GameObject* player = Player();
    TravelSpawnPoint* start =
        SpawnPoint("WorkshopStart", TravelSpawnId::Start, {0.f, 0.f, 0.f}, 0.f, player, "workshop-arrived");
    // The yard's visit portal asks for the Entrance id, so coming back that way reports
    // "workshop-visited", while arriving at the start point reports "workshop-arrived".
    SpawnPoint("WorkshopEntrance", TravelSpawnId::Entrance, {-6.f, 0.f, 0.f}, 0.f, player, "workshop-visited");

    // The lamp: its light is what the hub keeps.
    auto* lampGo = Inactive("Lamp", {-2.f, 0.f, 4.f});
    auto* light = GameObject::Create("LampLight", lampGo->transform());
    // Clears the light's own flag, so waking its parent lamp leaves it dark until the pad or a
    // restored state lights it.
    light->SetActive(false);
    lampGo->AddComponent<WorkshopLamp>()->light = light;
    lampGo->SetActive(true);

    // The gem behind the door, switched on when the door is open.
    GameObject* gemMarker = Marker("GemCollected", "gem-collected");
    // Stays inactive after this build, so walking here before the door's chime does nothing. On
    // pickup it switches itself off again.
    auto* gem = Inactive("Gem", {6.f, 0.f, 7.f});
    TriggerBox(gem, {3.f, 2.f, 3.f});
    auto* zone = gem->AddComponent<LayerTriggerZone>();
    zone->layers = engine::LayerMask::Bit(PlayerLayer);
    zone->activateOnEnter = gemMarker;
    zone->deactivateOnEnter = true;

    // The door turns open once; its end sound raises the chime's bus: the milestone and the gem.
    auto* door = Inactive("Door", {4.f, 0.f, 4.f});
    auto* doorBus = door->AddComponent<EventIdDispatcher>();
    // A bus apart from the door's: Opened is raised on the door, Finished on the chime. As a child
    // of the inactive door, the chime also wakes only once everything here is wired.
    auto* chimeGo = GameObject::Create("DoorChime", door->transform());
    chimeGo->AddComponent<EventIdDispatcher>();
    auto* announce = chimeGo->AddComponent<UnityEventAction>();
    announce->eventId = EventId::Finished;
    announce->onExecute.AddPersistentListener([] { Trace::Milestone("door-open"); });
    auto* reveal = chimeGo->AddComponent<ObjectActivator>();
    reveal->eventId = EventId::Finished;
    reveal->targets = {gem};
    auto* chime = chimeGo->AddComponent<CooldownAudioPlayer>();
    chime->eventId = EventId::Finished;
    chime->cooldown = 0.f;
    auto* hinge = door->AddComponent<CurveRotator>();
    hinge->eventId = EventId::Opened;
    hinge->once = true;
    hinge->axis = {0.f, 1.f, 0.f};
    // Eases from value 0 at time 0 to value 1 at time 1.
    hinge->curve = engine::AnimationCurve::EaseInOut(0.f, 0.f, 1.f, 1.f);
    hinge->endSound = chime;
    door->SetActive(true);

    // The pad: its sound raises "pressed", which opens the door through a UnityEvent and lights the lamp.
    auto* pad = Inactive("Pad", {0.f, 0.f, 4.f});
    TriggerBox(pad, {3.f, 2.f, 3.f});
    pad->AddComponent<EventIdDispatcher>();
    auto* opener = pad->AddComponent<UnityEventAction>();
    opener->eventId = EventId::Pressed;
    // Stepping on the pad again does not raise Opened a second time. The lamp's activator has no
    // such limit, but by then its light is already on.
    opener->once = true;
    // Checked when the event fires, so a door destroyed in the meantime is skipped rather than
    // reached through a stale pointer.
    engine::Ref<EventIdDispatcher> doorRef(doorBus);
    opener->onExecute.AddPersistentListener([doorRef] {
        if (doorRef) doorRef->Raise(EventId::Opened);
    });
    auto* lamp = pad->AddComponent<ObjectActivator>();
    lamp->eventId = EventId::Pressed;
    lamp->targets = {light};
    auto* padSound = pad->AddComponent<TriggerEnterAudioPlayer>();
    padSound->eventId = EventId::Pressed;
    padSound->layers = engine::LayerMask::Bit(PlayerLayer);
    pad->SetActive(true);

    // The box covers z from -7.5 to -4.5, clear of both spawn points at z 0, so an arriving player
    // does not set the portal off at once.
    ScenePortal* toYard = Portal("YardPortal", {0.f, 0.f, -6.f}, {3.f, 2.f, 3.f}, player, PortalTravelKind::Load,
                                 PortalActivation::OnEnter);
    toYard->sceneName = std::string(YardScene);
    toYard->spawnId = TravelSpawnId::Entrance;
    toYard->gameObject()->SetActive(true);

    auto* commandsGo = GameObject::Create("TravelCommands");
    LeverButton(commandsGo->AddComponent<SceneTravelCommands>());

    // Last: its start-up places the player at the start point and fades the screen in.
    auto* loaderGo = Inactive("SceneTravelLoader", {});
    // Set while the loader is still inactive, because its start-up reads it.
    loaderGo->AddComponent<SceneTravelLoader>()->defaultSpawnPoint = start;
    loaderGo->SetActive(true);
}

void WorkshopScenes::BuildYard() {
    Ground();
    GameObject* player = Player();
    // Carries the id that the workshop's yard portal asks for; the two must stay equal.
    SpawnPoint("YardEntrance", TravelSpawnId::Entrance, {0.f, 0.f, 0.f}, 0.f, player, "yard-arrived");

    // Where the teleport lands: a zone that switches the milestone's marker on.
    GameObject* marker = Marker("TeleportArrived", "teleported");
    auto* spot = Inactive("TeleportSpot", {10.f, 0.f, 0.f});
    TriggerBox(spot, {2.f, 2.f, 2.f});
    auto* zone = spot->AddComponent<LayerTriggerZone>();
    zone->layers = engine::LayerMask::Bit(PlayerLayer);
    // The marker stays on after the first arrival, so later ones write no further milestone.
    zone->activateOnEnter = marker;
    spot->SetActive(true);

    ScenePortal* teleport = Portal("TeleportPortal", {0.f, 0.f, 5.f}, {4.f, 2.f, 4.f}, player,
                                   PortalTravelKind::Teleport, PortalActivation::Manual);
    // The player lands at the centre of the spot's zone, which covers x 9 to 11 and z -1 to 1,
    // outside the visit portal's box that begins at z 4.
    teleport->destination = spot->transform();
    teleport->gameObject()->SetActive(true);

    // Manual, like the teleport: walking into the box is not what starts the travel.
    ScenePortal* back = Portal("VisitPortal", {10.f, 0.f, 6.f}, {4.f, 2.f, 4.f}, player, PortalTravelKind::Visit,
                               PortalActivation::Manual);
    back->sceneName = std::string(WorkshopScene);
    back->spawnId = TravelSpawnId::Entrance;
    back->gameObject()->SetActive(true);
}

} // namespace lh::app
