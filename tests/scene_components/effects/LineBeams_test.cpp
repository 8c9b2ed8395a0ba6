// Line beams: end points once per dirty flag, alpha from the clip, and the spawner's timing.
#include "tests/support/EngineTest.h"

#include <memory>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/math/Random.h"
#include "platform/object/Prefab.h"
#include "platform/render/LineRenderer.h"
#include "scene_components/effects/BeamSpawner.h"
#include "scene_components/effects/LineBeamEffect.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using lh::BeamSpawner;
using lh::LineBeamEffect;

// Two fixed end objects, at (-2, 1, 0) and (4, 1, 3), serve as the ends for beams built by hand
// and for those the spawner makes.
class LineBeamsTest : public lh::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        start = GameObject::Create("Start");
        start->transform()->setPosition(Vector3(-2.f, 1.f, 0.f));
        end = GameObject::Create("End");
        end->transform()->setPosition(Vector3(4.f, 1.f, 3.f));
    }
    // A beam object whose clip (when played) holds the alpha at `clipAlpha`.
    static void BuildBeam(GameObject& root, float clipAlpha = 0.8f) {
        auto* line = root.AddComponent<engine::LineRenderer>();
        // One position for each end: the tests read index 0 as the start and index 1 as the end.
        line->setPositionCount(2);
        auto* animation = root.AddComponent<engine::Animation>();
        // Without this the clip could start by itself and write the alpha, and the tests that
        // expect an invisible beam would no longer hold.
        animation->playAutomatically = false;
        auto clip = std::make_shared<engine::AnimationClip>("Pulse", 2.f, true);
        // The curve is bound through a lookup on the object being animated, so each prefab copy
        // writes its own beam's alpha. The lookup gives null when that object has no beam.
        clip->SetCurve(engine::AnimationCurve::Constant(0.f, 2.f, clipAlpha), [](GameObject& animated) -> float* {
            auto* beam = animated.GetComponent<LineBeamEffect>();
            return beam ? &beam->alpha : nullptr;
        });
        // The clip goes in under the state name that the beam declares, which is also the name
        // used to read its speed and to play it.
        animation->AddClip(clip, std::string(LineBeamEffect::beamAnimationState));
        // The beam is added last, so the line and the animation are already on the object when it
        // arrives.
        root.AddComponent<LineBeamEffect>();
    }
    // The prefab holds a build function, not a finished object, so each copy gets a line, clip and
    // beam of its own.
    std::shared_ptr<engine::Prefab> BeamPrefab() {
        return std::make_shared<engine::Prefab>("Beam", [](GameObject& root) { BuildBeam(root); });
    }
    // Sets only the references, the count and the total time. Width, colour, offsets and animation
    // speed stay at the spawner's defaults unless a test changes them before stepping.
    BeamSpawner* Spawner(int32_t count, float total) {
        auto* spawner = GameObject::Create("Spawner")->AddComponent<BeamSpawner>();
        spawner->startObject = start;
        spawner->endObject = end;
        spawner->beamPrefab = BeamPrefab();
        spawner->beamCount = count;
        spawner->totalTime = total;
        return spawner;
    }
    GameObject* start = nullptr;
    GameObject* end = nullptr;
};

TEST_F(LineBeamsTest, TenBeamsSpreadOverThreeSecondsFirstAtOnce) {
    BeamSpawner* spawner = Spawner(10, 3.f);
    std::vector<float> spawnTimes;
    int32_t seen = 0;
    // 100 frames of 0.05 s make 5 s. Even if each of the nine gaps takes 0.35 s, the last beam
    // comes at about 3.2 s, so the frames left over would reveal an eleventh.
    for (int frame = 0; frame < 100; ++frame) {
        Step(1, 0.05f);
        if (spawner->spawnedBeams != seen) {
            EXPECT_EQ(spawner->spawnedBeams, seen + 1) << "one beam per frame at most";
            seen = spawner->spawnedBeams;
            spawnTimes.push_back(engine::Time::time());
        }
    }
    ASSERT_EQ(spawnTimes.size(), 10u);
    // The interval is the total time divided by the count, 3 / 10. As the first beam does not
    // wait, the last is due after nine intervals, about 2.7 s later, and not at the full 3 s.
    EXPECT_FLOAT_EQ(spawner->spawnInterval, 0.3f);
    EXPECT_FLOAT_EQ(spawnTimes[0], 0.05f) << "the first beam comes in the spawner's first frame";
    // Each next beam in the first frame whose timer has run down to 0: 0.3 s later, or one frame
    // more where the float sum stops just short of 0.
    for (size_t i = 1; i < spawnTimes.size(); ++i) {
        EXPECT_GE(spawnTimes[i] - spawnTimes[i - 1], 0.3f - 1e-4f) << "beam " << i;
        EXPECT_LE(spawnTimes[i] - spawnTimes[i - 1], 0.35f + 1e-4f) << "beam " << i;
    }
    EXPECT_EQ(spawner->beams.size(), 10u);
    for (const auto& beam : spawner->beams) EXPECT_TRUE(beam);
    EXPECT_EQ(engine::FindObjectsOfType<LineBeamEffect>().size(), 10u);
}

TEST_F(LineBeamsTest, OneBeamSpawnsAtStartAndZeroSpawnsNone) {
    for (int32_t count : {1, 0}) {
        // The beams of the round before are cleared first, because the search covers the whole
        // scene and would count them again.
        for (LineBeamEffect* beam : engine::FindObjectsOfType<LineBeamEffect>())
            engine::Object::DestroyImmediate(beam->gameObject());
        BeamSpawner* spawner = Spawner(count, 3.f);
        Step();
        EXPECT_EQ(engine::FindObjectsOfType<LineBeamEffect>().size(), static_cast<size_t>(count));
        // A long run after the first frame shows that the count is a limit: one beam stays one,
        // and zero stays zero.
        Step(300);
        EXPECT_EQ(spawner->spawnedBeams, count);
        EXPECT_EQ(engine::FindObjectsOfType<LineBeamEffect>().size(), static_cast<size_t>(count));
        engine::Object::DestroyImmediate(spawner->gameObject());
    }
    EXPECT_TRUE(log.Entries().empty()) << log.All();
}

TEST_F(LineBeamsTest, SpawnerDefaultsHandOutInvisibleBeams) {
    // Only the ends, prefab, count and time are set here, so the values read below are what the
    // spawner passes on by default. The zero width contrasts with the end width of 1 that a beam
    // built by hand keeps.
    BeamSpawner* spawner = Spawner(1, 3.f);
    Step(2);
    ASSERT_TRUE(spawner->beams.at(0));
    LineBeamEffect& beam = *spawner->beams[0];
    auto* line = beam.GetComponent<engine::LineRenderer>();
    EXPECT_EQ(line->startWidth, 0.f);
    EXPECT_EQ(line->endWidth, 0.f);
    EXPECT_EQ(beam.startOffsetScale, 0.f);
    EXPECT_EQ(line->startColor, engine::Color(0.f, 0.f, 0.f, 0.f));
}

TEST_F(LineBeamsTest, ZeroRangeLiesExactlyBetweenTheEndsWhichStayUntilDirty) {
    auto* go = GameObject::Create("Beam");
    BuildBeam(*go);
    auto* beam = go->GetComponent<LineBeamEffect>();
    beam->startObject = start;
    beam->endObject = end;
    beam->startWidth = 0.25f;
    // Randomize draws the offset and sets the dirty flag, so it has to come after the end objects
    // are assigned and before the Step that places the points. With the range left at zero the
    // offset is zero too.
    beam->Randomize();
    Step();
    auto* line = go->GetComponent<engine::LineRenderer>();
    EXPECT_TRUE(line->GetPosition(0).Equals(start->transform()->position()));
    EXPECT_TRUE(line->GetPosition(1).Equals(end->transform()->position()));
    EXPECT_EQ(line->startWidth, 0.25f);
    // Only the start width was set, so the end width shows the beam's own default.
    EXPECT_EQ(line->endWidth, 1.f);

    // The end points are not followed until the flag is set again.
    end->transform()->setPosition(Vector3(9.f, 9.f, 9.f));
    Step();
    EXPECT_EQ(line->GetPosition(1), Vector3(4.f, 1.f, 3.f));
    beam->Randomize();
    Step();
    EXPECT_EQ(line->GetPosition(1), Vector3(9.f, 9.f, 9.f));
}

TEST_F(LineBeamsTest, OffsetsStayInRangeAndScalePerEnd) {
    // A fixed seed makes the draw repeatable, so the check that the offset is not zero cannot fail
    // by chance.
    engine::Random::InitState(7);
    auto* go = GameObject::Create("Beam");
    BuildBeam(*go);
    auto* beam = go->GetComponent<LineBeamEffect>();
    beam->startObject = start;
    beam->endObject = end;
    beam->randomRange = Vector3(1.f, 2.f, 0.f);
    beam->startOffsetScale = 1.f;
    beam->endOffsetScale = 0.5f;
    beam->Randomize();
    Step();
    const Vector3 offset = beam->randomOffset;
    EXPECT_LE(std::abs(offset.x), 1.f);
    EXPECT_LE(std::abs(offset.y), 2.f);
    // An axis with a range of 0 gives exactly 0, so the z of both ends is not disturbed.
    EXPECT_EQ(offset.z, 0.f);
    EXPECT_NE(offset, Vector3::zero());
    auto* line = go->GetComponent<engine::LineRenderer>();
    // Both ends share one drawn offset, each scaled by its own factor. An x offset of 0.8 would
    // move the start by 0.8 and the end by 0.4.
    EXPECT_EQ(line->GetPosition(0), start->transform()->position() + offset);
    EXPECT_EQ(line->GetPosition(1), end->transform()->position() + offset * 0.5f);
}

TEST_F(LineBeamsTest, AlphaStaysZeroUntilTheClipWritesIt) {
    BeamSpawner* spawner = Spawner(1, 1.f);
    // The colour's own alpha of 1 does not make the line visible. Red, green and blue come from
    // here, while the alpha comes from the beam's field, which is 0 until the clip plays.
    spawner->beamColor = engine::Color(0.2f, 0.4f, 0.6f, 1.f);
    spawner->animationSpeed = 2.f;
    Step(3);
    LineBeamEffect& beam = *spawner->beams.at(0);
    auto* line = beam.GetComponent<engine::LineRenderer>();
    EXPECT_EQ(line->startColor, engine::Color(0.2f, 0.4f, 0.6f, 0.f));
    EXPECT_EQ(line->endColor, engine::Color(0.2f, 0.4f, 0.6f, 0.f));

    auto* animation = beam.GetComponent<engine::Animation>();
    // The spawner hands its animationSpeed to the clip's state without playing it, so the speed is
    // already 2 while the line is still invisible.
    EXPECT_EQ((*animation)[LineBeamEffect::beamAnimationState]->speed, 2.f);
    animation->Play(LineBeamEffect::beamAnimationState);
    Step(2);
    // The clip holds a constant 0.8, so the value does not depend on the playback speed or on how
    // far the clip has run.
    EXPECT_FLOAT_EQ(line->startColor.a, 0.8f);
    EXPECT_FLOAT_EQ(line->endColor.a, 0.8f);
    EXPECT_FLOAT_EQ(line->endColor.b, 0.6f);
}

TEST_F(LineBeamsTest, APrefabWithoutABeamStopsSpawningWithOneLogLine) {
    BeamSpawner* spawner = Spawner(5, 1.f);
    // The build function adds nothing, so the copy has no beam for the spawner to set up.
    spawner->beamPrefab = std::make_shared<engine::Prefab>("Plain", [](GameObject&) {});
    // Five beams in 1 s would be one each 0.2 s. A spawner that kept trying would leave several
    // log lines and several plain copies, which the two counts below rule out.
    Step(120);
    EXPECT_EQ(spawner->spawnedBeams, 0);
    ASSERT_EQ(log.Entries().size(), 1u) << log.All();
    EXPECT_TRUE(log.Contains(BeamSpawner::MissingBeamLog));
    EXPECT_EQ(engine::FindObjectsOfType<engine::Transform>().size(), 4u) << "start, end, spawner, one plain copy";
}

} // namespace
