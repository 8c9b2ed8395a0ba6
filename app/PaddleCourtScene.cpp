/*
 * Builds the paddle court entirely in code and links it to the town. Register files Build under
 * the scene key, and the door made by AddDoor carries the same key. Build sets up the field and
 * paddles, then the ball, then the canvas and score board, handing each component references to
 * the objects it works with. The count-down starts last, once everything is wired.
 */
#include "app/PaddleCourtScene.h"

#include <memory>
#include <string>

#include "app/SampleUi.h"
#include "core/SceneTransitionHub.h"
#include "core/SfxPlayer.h"
#include "hub/interactables/ContentSceneDoor.h"
#include "minigames/paddle_ball/OpponentPaddle.h"
#include "minigames/paddle_ball/PaddleBall.h"
#include "minigames/paddle_ball/PaddleMatch.h"
#include "minigames/paddle_ball/PaddleScoreBoard.h"
#include "minigames/paddle_ball/PlayerPaddle.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentBundle.h"
#include "platform/content/ContentSceneRegistry.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLabel.h"

namespace lh::app {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// Far along x from the town square (15 units each way); at height 0, where the opponent's tracking
// wants its parent.
constexpr float CourtX = 200.f;

// Makes one box of the court. `at` is measured from the court's centre and shifted by CourtX here,
// so callers must not add the offset themselves. The scale gives the box its size, as the
// collider's own size is left alone. The collider is returned so that the caller can set a
// material or reach the object.
engine::BoxCollider* Block(const std::string& name, Vector3 at, Vector3 scale, bool trigger = false) {
    auto* go = GameObject::Create(name);
    go->transform()->setPosition(at + Vector3(CourtX, 0, 0));
    go->transform()->setLocalScale(scale);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = trigger;
    return box;
}

// Makes a UI object under `parent` and adds a T to it. The cast relies on CreateUI giving the
// object a RectTransform.
template <class T> T* UiText(const std::string& name, engine::Transform* parent, engine::Vector2 at) {
    auto* go = GameObject::CreateUI(name, parent);
    static_cast<engine::RectTransform*>(go->transform())->setAnchoredPosition(at);
    return go->AddComponent<T>();
}

// A bundle without the entry gets the fallback silently, while an entry that is present but
// unusable also logs a warning. Speeds must be above 0 and at most 50: 12 is used as it is, while
// 0, -2, 51 or a string give 3.5.
float OpponentSpeed(const engine::ContentBundle& bundle) {
    constexpr float fallback = 3.5f;
    if (!bundle.isJson() || !bundle.json.is_object() || !bundle.json.contains("opponentSpeed")) return fallback;
    const auto& v = bundle.json["opponentSpeed"];
    if (!v.is_number() || !(v.get<float>() > 0.f) || v.get<float>() > 50.f) {
        engine::Debug::LogWarning("Sample content: the paddle bundle's opponent speed is not a speed; " +
                                  std::to_string(fallback) + " is used.");
        return fallback;
    }
    return v.get<float>();
}

} // namespace

void PaddleCourtScene::Register() { engine::ContentSceneRegistry::Register(std::string(SceneKey), &Build); }

void PaddleCourtScene::AddDoor() {
    auto* go = GameObject::Create(std::string(DoorName));
    go->transform()->setPosition({10, 0, 8});
    auto* collider = go->AddComponent<engine::BoxCollider>();
    collider->isTrigger = true; // walked up to, never walked into
    // With a height of 2, a centre at 1 makes the box stand on the ground, from y 0 to y 2.
    collider->center = {0, 1, 0};
    collider->size = {1, 2, 1};
    go->AddComponent<ContentSceneDoor>()->Key = std::string(SceneKey);
}

void PaddleCourtScene::Build(engine::Scene&, const engine::ContentBundle& bundle) {
    // One material is shared by the walls and the ball. Taking the maximum bounce and the minimum
    // friction lets its values win at each contact, so the ball also keeps its full bounce off the
    // paddles, which are given no material of their own.
    auto bouncy = std::make_shared<engine::PhysicMaterial>("court-bounce");
    bouncy->bounciness = 1.f;
    bouncy->dynamicFriction = bouncy->staticFriction = 0.f;
    bouncy->bounceCombine = engine::PhysicMaterialCombine::Maximum;
    bouncy->frictionCombine = engine::PhysicMaterialCombine::Minimum;

    auto* sound = GameObject::Create("CourtSound");
    sound->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
    sound->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
    auto* sfx = sound->AddComponent<SfxPlayer>();
    // A name's position is its slot in Clips, so reordering the list would give the player's
    // sounds to the wrong events. The loop below counts to 6 and has to change with the list.
    const char* clipNames[] = {"point-won", "point-lost", "match-won", "match-lost", "paddle-hit", "countdown-tick"};
    for (size_t k = 0; k < 6; ++k) sfx->Clips[k] = engine::AudioClip::Create(clipNames[k], 0.2f);

    // A 16 x 8 field: walls above and below, goals behind both paddles.
    Block("CourtTop", {0, 4.5f, 0}, {18, 1, 2})->sharedMaterial = bouncy;
    // The walls are 1 thick and centred at 4.5 above and below, so their inner faces lie at 4 and
    // -4 and leave a height of 8.
    Block("CourtBottom", {0, -4.5f, 0}, {18, 1, 2})->sharedMaterial = bouncy;
    // This goal is on the right, behind the opponent's paddle, and is the one the ball is given as
    // playerGoal. Its near face is at x 8, and at 10 tall it covers the whole height of the field.
    // As a trigger it reports the ball without bouncing it back.
    engine::BoxCollider* playerGoal = Block("PlayerGoal", {8.5f, 0, 0}, {1, 10, 2}, true);
    Block("OpponentGoal", {-8.5f, 0, 0}, {1, 10, 2}, true);
    auto* player = Block("PlayerPaddle", {-7, 0, 0}, {0.2f, 1.5f, 1})->gameObject();
    player->AddComponent<paddle_ball::PlayerPaddle>()->speed = 6.f;
    auto* opponent = Block("OpponentPaddle", {7, 0, 0}, {0.2f, 1.5f, 1})->gameObject();
    opponent->AddComponent<paddle_ball::OpponentPaddle>()->speed = OpponentSpeed(bundle);

    auto* serve = GameObject::Create("ServePoint");
    serve->transform()->setPosition({CourtX, 0, 0});
    auto* ballGo = GameObject::Create("Ball");
    ballGo->transform()->setPosition({CourtX, 0, 0});
    auto* ballCollider = ballGo->AddComponent<engine::SphereCollider>();
    ballCollider->radius = 0.25f;
    ballCollider->sharedMaterial = bouncy;
    auto* body = ballGo->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    // With z and all rotation frozen and gravity off, the ball moves only in the x-y plane, where
    // the paddles and walls are.
    body->constraints = engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotation;
    auto* ball = ballGo->AddComponent<paddle_ball::PaddleBall>();
    ball->body = Ref<engine::Rigidbody>(body);
    ball->playerGoal = Ref<engine::Collider>(playerGoal);
    ball->servePoint = Ref<engine::Transform>(serve->transform());

    // The court brings its own event system and input module, which, with the raycaster on the
    // canvas, carry clicks to the end panel's buttons.
    auto* events = GameObject::Create("CourtEventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
    auto* canvasGo = GameObject::CreateUI("CourtCanvas", nullptr);
    canvasGo->AddComponent<engine::Canvas>();
    canvasGo->AddComponent<engine::GraphicRaycaster>();
    engine::Transform* canvas = canvasGo->transform();

    auto* boardGo = GameObject::Create("ScoreBoard");
    auto* board = boardGo->AddComponent<paddle_ball::PaddleScoreBoard>();
    board->servePanel = Ref<GameObject>(SampleUi::Box("ServePanel", canvas, {0, 300}, {400, 80}));
    board->countdownLabel = Ref<engine::TextLabel>(UiText<engine::TextLabel>("CountdownLabel", canvas, {0, 0}));
    board->countdownLabel->gameObject()->SetActive(false);
    board->playerScoreText = Ref<engine::Text>(UiText<engine::Text>("PlayerScore", canvas, {-300, 450}));
    board->opponentScoreText = Ref<engine::Text>(UiText<engine::Text>("OpponentScore", canvas, {300, 450}));
    GameObject* endPanel = SampleUi::Box("EndPanel", canvas, {0, 0}, {600, 400});
    board->endPanel = Ref<GameObject>(endPanel);
    // The result text and both buttons are children of the end panel, so they appear and disappear
    // with it.
    board->resultText = Ref<engine::Text>(UiText<engine::Text>("ResultText", endPanel->transform(), {0, 100}));
    // Comes after the panels and texts have been assigned, so the board has its score texts when
    // it resets.
    board->ResetScores();

    auto* match = GameObject::Create("PaddleMatch")->AddComponent<paddle_ball::PaddleMatch>();
    engine::Button* restart =
        SampleUi::MakeButton(std::string(RestartButtonName), endPanel->transform(), {-150, -100}, {240, 80});
    // Bound to this match object, which is why the match is created before the button is wired.
    restart->onClick.AddListener(engine::Action<>(match, &paddle_ball::PaddleMatch::Restart));
    engine::Button* leave =
        SampleUi::MakeButton(std::string(LeaveButtonName), endPanel->transform(), {150, -100}, {240, 80});
    leave->onClick.AddListener(engine::Action<>([] { SceneTransitionHub::ExitContentScene(); }));
    // The panel starts hidden, so neither button can be clicked until it is shown.
    endPanel->SetActive(false);

    // Kept as the last step, so that the ball, paddles, board and match all exist when the
    // count-down begins.
    board->StartCountdown();
}

} // namespace lh::app
