// Flocking: the view directions, the manager's dispatch, the grid kernel against the pair kernel,
// and the agent's steering edge cases.
#include "tests/support/EngineTest.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/math/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ComputeBuffer.h"
#include "platform/render/Gizmos.h"
#include "platform/render/MeshRenderer.h"
#include "scene_components/effects/FlockAgent.h"
#include "scene_components/effects/FlockAgentData.h"
#include "scene_components/effects/FlockCompute.h"
#include "scene_components/effects/FlockManager.h"
#include "scene_components/effects/FlockSpawner.h"
#include "scene_components/effects/FlockViewDirections.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using lh::FlockAgent;
using lh::FlockAgentData;
using lh::FlockCompute;

// Tests the flock from its parts upwards: the fixed view directions, the two compute kernels, the
// manager that dispatches the work, single agents and the spawner. RunKernel passes raw agent data
// through one kernel and reads it back with no scene objects involved. The manager's tests create
// agents first, then a manager, and let Step run the whole path, after which the neighbour counts
// can be read on the agents. The steering tests call an agent's methods directly, after Initialize
// has given it its settings and target.
class FlockingTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        settings = std::make_shared<lh::FlockSettings>("Flock");
    }
    FlockAgent* Agent(const Vector3& position, const Vector3& forward = Vector3(0.f, 0.f, 1.f)) {
        auto* go = GameObject::Create("Agent");
        go->AddComponent<engine::MeshRenderer>();
        go->transform()->setPosition(position);
        go->transform()->setForward(forward);
        return go->AddComponent<FlockAgent>();
    }
    lh::FlockManager* Manager() {
        auto* go = GameObject::Create("Flock");
        // Kept inactive until the settings and shader are assigned, because a manager that starts
        // without its settings stays idle.
        go->SetActive(false);
        auto* manager = go->AddComponent<lh::FlockManager>();
        manager->settings = settings;
        manager->computeShader = FlockCompute::CreateShader();
        go->SetActive(true);
        return manager;
    }
    // Seeded agents in a sphere, with a few on the very same spot and one off every finite range.
    static std::vector<FlockAgentData> SeededAgents(int n, float radius) {
        // The fixed seed makes each call return the same agents, so a failure can be repeated.
        engine::Random::InitState(4242);
        std::vector<FlockAgentData> agents(static_cast<size_t>(n), FlockAgentData{});
        for (auto& a : agents) {
            a.position = engine::Random::insideUnitSphere() * radius;
            a.direction = engine::Random::onUnitSphere();
        }
        // Agents 10, 11 and 12 all end up on the position of 12, the case where a push divided by
        // the squared distance would divide by zero.
        agents[10].position = agents[11].position = agents[12].position;
        // Every distance to this agent is NaN, so it lies within no radius, and the grid has to
        // cope with a position that belongs to no cell.
        agents[20].position.x = std::nanf("");
        return agents;
    }
    static std::vector<FlockAgentData> RunKernel(std::string_view kernel, const std::vector<FlockAgentData>& in,
                                                 float view, float separation) {
        auto shader = FlockCompute::CreateShader();
        // The second argument is the size of one element in bytes and has to agree with
        // FlockAgentData, or the kernel would read the agents at wrong offsets.
        auto buffer = std::make_shared<engine::ComputeBuffer>(static_cast<int>(in.size()), 64);
        buffer->SetData(in);
        const int k = shader->FindKernel(kernel);
        shader->SetBuffer(k, FlockCompute::AgentsBuffer, buffer);
        shader->SetInt(FlockCompute::CountProperty, static_cast<int>(in.size()));
        shader->SetFloat(FlockCompute::ViewRadiusProperty, view);
        shader->SetFloat(FlockCompute::SeparationRadiusProperty, separation);
        // Rounds up to whole groups of 1024 agents: 2000 agents give 3023 / 1024 = 2 groups, and 4
        // agents still give 1.
        shader->Dispatch(k, static_cast<int>((in.size() + 1023) / 1024), 1, 1);
        std::vector<FlockAgentData> out(in.size());
        buffer->GetData(out);
        return out;
    }
    std::shared_ptr<lh::FlockSettings> settings;
};

TEST_F(FlockingTest, ThreeHundredUnitViewDirectionsFromStraightAheadToStraightBack) {
    const auto& directions = lh::FlockViewDirections::Directions();
    ASSERT_EQ(directions.size(), 300u);
    EXPECT_TRUE(directions[0].Equals(Vector3(0.f, 0.f, 1.f)));
    for (const Vector3& d : directions) EXPECT_NEAR(d.magnitude(), 1.f, 1e-5f);
    EXPECT_LT(directions[299].z, -0.99f);
    // z falls strictly from one direction to the next, so a search from the front of the list
    // meets the smallest turn away from straight ahead first.
    for (size_t i = 1; i < directions.size(); ++i) EXPECT_LT(directions[i].z, directions[i - 1].z);
}

TEST_F(FlockingTest, TheGridKernelMatchesThePairKernelBitForBit) {
    struct Case {
        float view, separation;
    };
    // The second case puts separation beyond the view radius, and the third leaves no reach at
    // all.
    for (const Case& c : {Case{2.5f, 1.f}, Case{1.f, 3.f}, Case{0.f, 0.f}}) {
        const std::vector<FlockAgentData> agents = SeededAgents(2000, 10.f);
        const auto grid = RunKernel(FlockCompute::GridKernel, agents, c.view, c.separation);
        const auto pairs = RunKernel(FlockCompute::PairsKernel, agents, c.view, c.separation);
        ASSERT_EQ(grid.size(), pairs.size());
        // Comparing raw bytes lets the NaN position match itself, which == would not. It also
        // catches sums added up in a different order, since float addition can then round
        // differently.
        EXPECT_EQ(std::memcmp(grid.data(), pairs.data(), grid.size() * sizeof(FlockAgentData)), 0)
            << "view " << c.view << " separation " << c.separation;
        int withNeighbours = 0;
        for (const auto& a : grid) withNeighbours += a.flockmateCount > 0 ? 1 : 0;
        // Two kernels that found nobody would match as well, so at least this many of the 2000
        // agents must have neighbours for the comparison to mean anything.
        if (c.view > 0.f) EXPECT_GT(withNeighbours, 1500);
        else EXPECT_EQ(withNeighbours, 0);
    }
}

TEST_F(FlockingTest, TheKernelFillsTheSumsAndSkipsSeparationForTheSameSpot) {
    std::vector<FlockAgentData> agents(4, FlockAgentData{});
    agents[0].position = Vector3(0.f, 0.f, 0.f);
    agents[1].position = Vector3(0.5f, 0.f, 0.f);
    agents[1].direction = Vector3(1.f, 0.f, 0.f);
    agents[2].position = Vector3(2.f, 0.f, 0.f);
    agents[2].direction = Vector3(0.f, 1.f, 0.f);
    agents[3].position = Vector3(0.f, 0.f, 0.f); // on agent 0
    const auto out = RunKernel(FlockCompute::GridKernel, agents, 2.5f, 1.f);
    // All three others count as mates. Agent 2, at distance 2, is in view but beyond the
    // separation radius of 1, and agent 3, at distance 0, would give a push of 0 / 0, so neither
    // adds to the separation.
    EXPECT_EQ(out[0].flockmateCount, 3);
    // Heading and centre are plain sums, not averages: (1, 0, 0) + (0, 1, 0) here, and 0.5 + 2 + 0
    // = 2.5 for the centre below.
    EXPECT_TRUE(out[0].flockHeading.Equals(Vector3(1.f, 1.f, 0.f)));
    EXPECT_TRUE(out[0].flockCentre.Equals(Vector3(2.5f, 0.f, 0.f)));
    // Only agent 1 pushes: o = (0.5, 0, 0), s = 0.25, so -o / s.
    EXPECT_TRUE(out[0].separationHeading.Equals(Vector3(-2.f, 0.f, 0.f)));
    EXPECT_TRUE(out[0].position.Equals(agents[0].position)) << "the kernel writes only the sums";
}

TEST_F(FlockingTest, TheManagerDispatchesOneGroupPer1024AgentsAndNoneWithoutAgents) {
    struct Case {
        int agents, groups;
    };
    // 1500 agents need a second, partly filled group, while 1024 fill exactly one, the boundary
    // where a rounding mistake would give 2.
    for (const Case& c : {Case{1500, 2}, Case{1024, 1}}) {
        // Rows of 40, one unit apart, put each agent on a spot of its own.
        for (int i = 0; i < c.agents; ++i) Agent(Vector3(static_cast<float>(i % 40), 0.f, static_cast<float>(i / 40)));
        lh::FlockManager* manager = Manager();
        Step();
        // Ends the test if nothing was dispatched, as the next line dereferences the result.
        ASSERT_TRUE(manager->computeShader->lastDispatch()) << c.agents;
        const auto dispatch = *manager->computeShader->lastDispatch();
        EXPECT_EQ(dispatch.kernel, 0);
        EXPECT_EQ(dispatch.x, c.groups) << c.agents;
        EXPECT_EQ(dispatch.y, 1);
        EXPECT_EQ(dispatch.z, 1);
        EXPECT_EQ(manager->agents.size(), static_cast<size_t>(c.agents));
        for (FlockAgent* agent : engine::FindObjectsOfType<FlockAgent>())
            engine::Object::DestroyImmediate(agent->gameObject());
        // Every agent gone: no empty buffer, no dispatch.
        Step();
        // Still the one dispatch from the first step.
        EXPECT_EQ(manager->computeShader->dispatchCount(), 1);
        // Removed so that the next case runs with a single manager.
        engine::Object::DestroyImmediate(manager->gameObject());
    }
    lh::FlockManager* empty = Manager();
    Step(3);
    EXPECT_EQ(empty->computeShader->dispatchCount(), 0);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0) << log.All();
}

TEST_F(FlockingTest, NeighboursSeeEachOtherAndADestroyedAgentIsPassedOver) {
    FlockAgent* a = Agent(Vector3(0.f, 0.f, 0.f));
    FlockAgent* b = Agent(Vector3(1.f, 0.f, 0.f));
    FlockAgent* far = Agent(Vector3(50.f, 0.f, 0.f));
    lh::FlockManager* manager = Manager();
    Step();
    EXPECT_EQ(a->flockmateCount, 1);
    EXPECT_EQ(b->flockmateCount, 1);
    EXPECT_EQ(far->flockmateCount, 0);
    engine::Object::DestroyImmediate(b->gameObject());
    const Vector3 before = a->position;
    Step();
    EXPECT_EQ(a->flockmateCount, 0);
    EXPECT_FALSE(a->position.Equals(before));
    // The destroyed agent's entry stays in the list, so any loop over the agents has to skip dead
    // ones. That the first agent still moved shows that the dead entry did not stop the pass.
    EXPECT_EQ(manager->agents.size(), 3u);
}

TEST_F(FlockingTest, AManagerWithoutItsSettingsStaysIdleAndSaysSo) {
    Agent(Vector3::zero());
    auto* go = GameObject::Create("Flock");
    // Built by hand because Manager() would supply the settings. The shader is given, so the
    // settings are the one thing missing.
    auto* manager = go->AddComponent<lh::FlockManager>();
    manager->computeShader = FlockCompute::CreateShader();
    Step(2);
    EXPECT_TRUE(manager->agents.empty());
    EXPECT_EQ(manager->computeShader->dispatchCount(), 0);
    EXPECT_TRUE(log.Contains(lh::FlockManager::MissingSetupLog));
}

TEST_F(FlockingTest, AnAgentWithoutNeighboursTakesOnlyTheTargetForce) {
    FlockAgent* agent = Agent(Vector3::zero());
    auto* target = GameObject::Create("Target");
    target->transform()->setPosition(Vector3(10.f, 0.f, 0.f));
    Step();
    agent->Initialize(settings, target->transform());
    // Initialize starts the agent along its forward at 3.5, halfway between the speed limits of 2
    // and 5 that the clamping test shows.
    ASSERT_TRUE(agent->velocity.Equals(Vector3(0.f, 0.f, 3.5f)));
    // Sums that would steer hard, but no flockmate to go with them.
    agent->flockHeading = Vector3(0.f, 50.f, 0.f);
    agent->flockCentre = Vector3(0.f, -50.f, 0.f);
    agent->separationHeading = Vector3(0.f, 0.f, -50.f);
    agent->flockmateCount = 0;
    // Taken before UpdateAgent changes the velocity, so that it can be compared with the force the
    // update itself applies.
    const Vector3 steer = agent->SteerTowards(Vector3(10.f, 0.f, 0.f));
    const Vector3 expected = Vector3(0.f, 0.f, 3.5f) + steer * engine::Time::deltaTime();
    agent->UpdateAgent();
    EXPECT_NEAR(agent->velocity.x, expected.x, 1e-5f);
    EXPECT_NEAR(agent->velocity.y, 0.f, 1e-6f);
    EXPECT_NEAR(agent->velocity.z, expected.z, 1e-5f);
    EXPECT_TRUE(agent->flockCentre.Equals(Vector3(0.f, -50.f, 0.f))) << "the centre is only averaged with mates";
    // The target is far enough away for the force to be cut to the limit, so its length is exactly
    // maxSteer.
    EXPECT_NEAR(steer.magnitude(), settings->maxSteer, 1e-5f);
}

TEST_F(FlockingTest, SpeedIsClampedAndAZeroVelocityKeepsTheForward) {
    FlockAgent* agent = Agent(Vector3::zero(), Vector3(1.f, 0.f, 0.f));
    Step();
    agent->Initialize(settings, nullptr);
    agent->velocity = Vector3(40.f, 0.f, 0.f);
    agent->UpdateAgent();
    EXPECT_NEAR(agent->velocity.magnitude(), 5.f, 1e-5f);
    agent->velocity = Vector3(0.01f, 0.f, 0.f);
    agent->UpdateAgent();
    EXPECT_NEAR(agent->velocity.magnitude(), 2.f, 1e-5f);

    // A zero vector has no direction, and dividing it by its length would give NaN. The agent
    // keeps its old forward instead and is raised to the minimum speed of 2, so it moves on along
    // x.
    agent->velocity = Vector3::zero();
    const Vector3 before = agent->transform()->position();
    agent->UpdateAgent();
    EXPECT_TRUE(agent->forward.Equals(Vector3(1.f, 0.f, 0.f)));
    EXPECT_NEAR(agent->velocity.x, 2.f, 1e-5f);
    const Vector3 moved = agent->transform()->position() - before;
    EXPECT_FALSE(std::isnan(moved.x));
    EXPECT_NEAR(moved.x, 2.f * engine::Time::deltaTime(), 1e-5f);
    EXPECT_TRUE(agent->transform()->forward() == Vector3(1.f, 0.f, 0.f));
}

TEST_F(FlockingTest, AnAgentBlockedEverywhereKeepsItsForwardAndOneWithAWayOutTurns) {
    constexpr int obstacleLayer = 9;
    // The mask has one bit per layer, so layer 9 is 1 << 9 = 512, not 9.
    settings->obstacleLayers = engine::LayerMask(1 << obstacleLayer);
    // Walls 6 wide reach 3 from the middle, past the inner faces of their neighbours at 2, so the
    // box built from them has no gaps at its edges.
    auto wall = [&](const Vector3& centre, const Vector3& size) {
        auto* go = GameObject::Create("Wall");
        go->setLayer(obstacleLayer);
        go->transform()->setPosition(centre);
        go->AddComponent<engine::BoxCollider>()->size = size;
        return go;
    };
    // A closed box two units out on every side.
    std::vector<GameObject*> walls{
        wall(Vector3(0.f, 0.f, 2.5f), Vector3(6.f, 6.f, 1.f)), wall(Vector3(0.f, 0.f, -2.5f), Vector3(6.f, 6.f, 1.f)),
        wall(Vector3(2.5f, 0.f, 0.f), Vector3(1.f, 6.f, 6.f)), wall(Vector3(-2.5f, 0.f, 0.f), Vector3(1.f, 6.f, 6.f)),
        wall(Vector3(0.f, 2.5f, 0.f), Vector3(6.f, 1.f, 6.f)), wall(Vector3(0.f, -2.5f, 0.f), Vector3(6.f, 1.f, 6.f))};
    FlockAgent* agent = Agent(Vector3::zero());
    Step();
    agent->Initialize(settings, nullptr);
    // The agent looks at the shared settings object on each check, so a new mask takes effect
    // without another Initialize.
    settings->obstacleLayers = engine::LayerMask();
    EXPECT_FALSE(agent->IsHeadingForObstacle()) << "walls on a layer not looked at";
    settings->obstacleLayers = engine::LayerMask(1 << obstacleLayer);
    ASSERT_TRUE(agent->IsHeadingForObstacle());
    // With no clear direction to be found, the forward itself comes back as the answer.
    EXPECT_TRUE(agent->FindClearDirection().Equals(agent->forward));
    agent->UpdateAgent();
    EXPECT_TRUE(agent->forward == Vector3(0.f, 0.f, 1.f));
    // Steering towards its own forward adds speed along z, so a trapped agent speeds up from 3.5
    // instead of braking.
    EXPECT_GT(agent->velocity.z, 3.5f) << "straight ahead, faster";

    // Only the wall ahead left: the way out is off to a side, and the agent turns that way.
    for (size_t i = 1; i < walls.size(); ++i) engine::Object::DestroyImmediate(walls[i]);
    Step();
    const Vector3 clear = agent->FindClearDirection();
    // For a unit vector, z below 0.99 means a turn of more than about 8 degrees from straight
    // ahead.
    EXPECT_LT(clear.z, 0.99f);
    agent->UpdateAgent();
    // Absolute values, because it does not matter to which side the agent turns.
    EXPECT_GT(std::abs(agent->forward.x) + std::abs(agent->forward.y), 0.01f);
}

TEST_F(FlockingTest, TheSpawnerPlacesColouredAgentsInItsSphereAndDrawsTheSelectedGizmo) {
    engine::Random::InitState(99);
    auto* go = GameObject::Create("Spawner");
    go->SetActive(false);
    // Away from the origin, so agents placed around the world's centre instead of the spawner
    // would fail the distance check.
    go->transform()->setPosition(Vector3(100.f, 0.f, 0.f));
    auto* spawner = go->AddComponent<lh::FlockSpawner>();
    spawner->agentPrefab = std::make_shared<engine::Prefab>("Boid", [](GameObject& root) {
        root.AddComponent<engine::MeshRenderer>()->setSharedMaterial(std::make_shared<engine::Material>("Standard"));
        root.AddComponent<FlockAgent>();
    });
    spawner->spawnCount = 6;
    spawner->spawnRadius = 3.f;
    spawner->colour = engine::Color(1.f, 0.5f, 0.f, 1.f);
    // In this mode the gizmo is drawn for a selected spawner only: the plain call below records
    // nothing, the selected one a single sphere.
    spawner->gizmoMode = 2;
    go->SetActive(true);
    // Checked without a step first, as the agents are spawned during the activation itself.
    ASSERT_EQ(go->transform()->childCount(), 6);
    for (int i = 0; i < 6; ++i) {
        auto* agent = go->transform()->GetChild(i)->gameObject()->GetComponent<FlockAgent>();
        EXPECT_LE((agent->transform()->position() - Vector3(100.f, 0.f, 0.f)).magnitude(), 3.f + 1e-4f);
        EXPECT_EQ(agent->material->color(), engine::Color(1.f, 0.5f, 0.f, 1.f));
    }
    spawner->OnDrawGizmos();
    EXPECT_TRUE(engine::Gizmos::Recorded().empty());
    spawner->OnDrawGizmosSelected();
    ASSERT_EQ(engine::Gizmos::Recorded().size(), 1u);
    EXPECT_EQ(engine::Gizmos::Recorded()[0].radius, 3.f);
    // The gizmo is translucent although the spawner's colour has an alpha of 1.
    EXPECT_FLOAT_EQ(engine::Gizmos::Recorded()[0].color.a, 0.3f);
}

} // namespace
