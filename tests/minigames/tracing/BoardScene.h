// A tracing board scene built in code for the board tests: an orthographic camera, the puzzle's
// audio, a level set whose levels are boards of groups with collider waypoints, the pointer marker,
// the trail, the demonstration hand and a hint; the pointer is moved in world coordinates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exercises/FeedbackFxManager.h"
#include "minigames/tracing/LevelBuilder.h"
#include "minigames/tracing/PathFollower.h"
#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/PathGameVariantController.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/InputDevice.h"
#include "platform/object/Prefab.h"
#include "platform/object/Tags.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "tests/minigames/tracing/ShapeBuilder.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace lh::test {

// One group of a board level: its shapes' waypoints and kinds.
struct GroupSpec {
    // One inner list per shape, holding its waypoints in tracing order.
    std::vector<std::vector<engine::Vector3>> shapes;
    // Matched to the shapes by index; a shape beyond the end of this list gets kind 0.
    std::vector<int> kinds;
};

// Base for board tests. SetUp makes what every board shares, a prefab from BoardPrefab goes into a
// level set, and MakeBoard then wakes a board wired to the scene. After that Trace plays a stroke
// frame by frame through the input device, and the outcome is read from the play log and the
// completion count. The level set has to exist before the board that uses it is woken.
class BoardTest : public TracingTest {
protected:
    void SetUp() override {
        TracingTest::SetUp();
        engine::AudioSource::ClearPlayLog();
        // The tags are defined before any prefab builder assigns the waypoint tag to its objects.
        engine::Tags::Define(std::string(PathGameVariantController::WaypointTag));
        engine::Tags::Define(std::string(PathGameVariantController::StartTag));
        auto* cameraObject = engine::GameObject::Create("Camera");
        camera = cameraObject->AddComponent<engine::Camera>();
        camera->orthographic = true;
        cameraObject->transform()->setPosition({0, 0, -10});
        auto* audioObject = engine::GameObject::Create("PuzzleAudio");
        // Inactive while it is put together, so the audio component wakes with both sources and
        // its clips in place.
        audioObject->SetActive(false);
        for (int i = 0; i < 2; ++i) audioObject->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
        audio = audioObject->AddComponent<PathGameAudio>();
        // Each clip has its own name, because ClipCount tells the sounds apart by name.
        audio->Clip2 = engine::AudioClip::Create("Pen", 0.2f);
        audio->Clip3 = engine::AudioClip::Create("ShapeDone", 0.2f);
        audio->Clip4 = engine::AudioClip::Create("Restart", 0.2f);
        audio->Clip7 = engine::AudioClip::Create("Win", 0.2f);
        audioObject->SetActive(true);
        auto* fxObject = engine::GameObject::Create("Fx");
        fx = fxObject->AddComponent<FeedbackFxManager>();
        // Counts instead of setting a flag, so a test can also show that completion was not raised
        // twice.
        fx->ExerciseCompleted.AddListener([this] { ++completed; });
    }

    // A board level: a LevelBuilder root holding the groups (ordered), each shape's waypoints with
    // colliders and the waypoint tag.
    static std::shared_ptr<engine::Prefab> BoardPrefab(const std::string& name, std::vector<GroupSpec> groups,
                                                       bool withBuilder = true,
                                                       std::shared_ptr<engine::AudioClip> arrival = nullptr) {
        // Captured by value, because the builder runs when the prefab is instantiated, after this
        // function's arguments are gone.
        return std::make_shared<engine::Prefab>(name, [groups, withBuilder, arrival](engine::GameObject& root) {
            LevelBuilder* builder = withBuilder ? root.AddComponent<LevelBuilder>() : nullptr;
            // Empties whatever layout a new builder starts with; the groups are entered directly
            // in Groups below.
            if (builder) builder->Layout.clear();
            for (size_t g = 0; g < groups.size(); ++g) {
                // Without a builder the root itself becomes the group, so that form suits a level
                // with a single group.
                engine::GameObject* groupObject =
                    withBuilder ? engine::GameObject::Create("group" + std::to_string(g), root.transform()) : &root;
                auto* group = groupObject->AddComponent<TraceGroup>();
                group->ArrivalClip = arrival;
                groupObject->AddComponent<engine::Animator>();
                // This animator has no controller yet; a test that reads triggers from it has to
                // install one.
                group->Animator = groupObject->GetComponent<engine::Animator>();
                for (size_t s = 0; s < groups[g].shapes.size(); ++s) {
                    // Falls back to kind 0 when the spec lists fewer kinds than shapes.
                    const int kind = s < groups[g].kinds.size() ? groups[g].kinds[s] : 0;
                    ShapeParts parts = MakeShape("shape-" + std::to_string(g) + "-" + std::to_string(s),
                                                 groupObject->transform(), groups[g].shapes[s], kind);
                    // The tag and the collider make a waypoint something the pointer can hit. The
                    // radius of 0.3 also sets how far apart strokes have to be to stay separate.
                    for (const engine::Ref<engine::Transform>& waypoint : parts.path->Waypoints) {
                        waypoint->gameObject()->setTag(std::string(PathGameVariantController::WaypointTag));
                        waypoint->gameObject()->AddComponent<engine::CircleCollider2D>()->setRadius(0.3f);
                    }
                    group->Shapes.emplace_back(parts.shape);
                }
                if (builder) builder->Groups.emplace_back(group);
            }
        });
    }

    LevelSet* BoardSet(const std::string& name, std::vector<std::shared_ptr<engine::Prefab>> levels,
                       bool strict = false) {
        // The lambda refers to this call's arguments, so it is valid just while the call runs.
        return MakeSet(name, [&](LevelSet& set) {
            set.StrictPath = strict;
            for (auto& level : levels) set.Levels.push_back(Entry(level));
        });
    }

    // The board's scene pieces on `board` (built inactive by the caller, woken by it).
    template <class Board> Board* MakeBoard(const std::function<void(Board&)>& configure = nullptr) {
        // The object stays inactive until all references are set and configure has run, so the
        // board wakes with its final settings.
        auto* go = engine::GameObject::Create("Board");
        go->SetActive(false);
        auto* board = go->template AddComponent<Board>();
        board->worldCamera = camera;
        auto* marker = engine::GameObject::Create("Marker");
        marker->AddComponent<engine::MeshRenderer>();
        board->pointerMarker = marker->transform();
        auto* trail = engine::GameObject::Create("Trail");
        board->trailParticles = trail->AddComponent<engine::ParticleSystem>();
        auto* hand = engine::GameObject::Create("Hand");
        board->demoFollower = hand->AddComponent<PathFollower>();
        // Kept in the fixture as well, so that tests can look at the hint without going through
        // the board.
        hint = engine::GameObject::Create("Hint");
        board->hintObject = hint;
        // Runs after the default wiring, so a test may replace any of it. The check is needed
        // because calling an empty std::function throws.
        if (configure) configure(*board);
        go->SetActive(true);
        return board;
    }

    // The button and the animator with the selection parameter are added before the pen component
    // that works with them.
    PenButton* MakePen(const engine::Color& first) {
        auto* go = engine::GameObject::Create("Pen");
        go->AddComponent<engine::Button>();
        auto controller = std::make_shared<engine::AnimatorController>("Pen");
        controller->AddParameter(std::string(PenButton::SelectedParameter),
                                 engine::AnimatorControllerParameterType::Bool);
        controller->AddState("Idle", 1.f, true);
        go->AddComponent<engine::Animator>()->setRuntimeAnimatorController(controller);
        auto* pen = go->AddComponent<PenButton>();
        // The gradient runs from the given colour at time 0 to opaque black at time 1. The first
        // key is the one the card tests expect to find on a coloured card.
        engine::GradientColorKey a;
        a.color = first;
        a.time = 0.f;
        engine::GradientColorKey b;
        b.color = engine::Color{0, 0, 0, 1};
        b.time = 1.f;
        pen->gradient.setColorKeys({a, b});
        return pen;
    }

    // The input device takes screen positions, so the world point goes through the camera made in
    // SetUp.
    void PointAt(const engine::Vector3& world) {
        const engine::Vector3 screen = camera->WorldToScreenPoint(world);
        engine::InputDevice::SetMousePosition(screen.x, screen.y);
    }

    // Press on the first waypoint, move through the others `frames` frames per stretch, release.
    void Trace(const std::vector<engine::Vector3>& waypoints, int frames = 10) {
        // The list must not be empty. The press gets a frame of its own at the first waypoint, so
        // the stroke has begun before the pointer moves.
        PointAt(waypoints.front());
        engine::InputDevice::PressMouseButton(0);
        Step();
        for (size_t i = 1; i < waypoints.size(); ++i)
            for (int f = 1; f <= frames; ++f) {
                // Runs from 1/frames to 1, so each stretch ends on its waypoint. With 10 frames, a
                // stretch from (0, 0) to (0, 2) moves 0.2 per frame, less than the collider
                // radius, so no waypoint is jumped over.
                const float t = float(f) / float(frames);
                PointAt(waypoints[i - 1] + (waypoints[i] - waypoints[i - 1]) * t);
                Step();
            }
        // The release also needs a frame to be noticed. A stroke of two waypoints thus takes 1 +
        // 10 + 1 = 12 frames.
        engine::InputDevice::ReleaseMouseButton(0);
        Step();
    }

    // Counts since the log was last cleared, which SetUp does at the start of each test.
    int ClipCount(const std::string& clip) const {
        int n = 0;
        for (const auto& record : engine::AudioSource::PlayLog()) n += record.clip == clip ? 1 : 0;
        return n;
    }

    engine::Camera* camera = nullptr;
    PathGameAudio* audio = nullptr;
    FeedbackFxManager* fx = nullptr;
    engine::GameObject* hint = nullptr;
    int completed = 0;
};

} // namespace lh::test
