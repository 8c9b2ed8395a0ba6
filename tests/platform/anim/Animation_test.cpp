// The legacy Animation's states, speeds and float curves, and the timeline director's clock.
#include "tests/support/EngineTest.h"

#include <memory>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/PlayableDirector.h"
#include "platform/object/GameObject.h"

namespace lh::test {
namespace {

// Carries the float a clip writes.
class Beam : public engine::MonoBehaviour {
public:
    // Starts outside the 0 to 1 range of the fade curve, so a reading of 1 or 0 proves that the
    // clip wrote it.
    float alpha = -1.f;
};

class LegacyAnimation : public EngineTest {};

TEST_F(LegacyAnimation, AClipWritesItsFloatAtItsStatesSpeedAndStopsAtItsEnd) {
    auto* go = engine::GameObject::Create("Beam");
    auto* beam = go->AddComponent<Beam>();
    auto fade = std::make_shared<engine::AnimationClip>("Fade", 1.f);
    // The function binds the curve to its target: it returns the address of the float to write on
    // the animated object, or null if there is no Beam.
    fade->SetCurve(engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f), [](engine::GameObject& animated) {
        auto* b = animated.GetComponent<Beam>();
        return b ? &b->alpha : nullptr;
    });
    auto* animation = go->AddComponent<engine::Animation>();
    // Leaves starting to the explicit Play below.
    animation->playAutomatically = false;
    animation->AddClip(fade);
    (*animation)["Fade"]->speed = 2.f;
    EXPECT_FALSE(animation->isPlaying());
    // An unknown name gives a null state and a refused Play, so callers must check before using
    // the state.
    EXPECT_EQ((*animation)["Missing"], nullptr);
    EXPECT_FALSE(animation->Play("Missing"));

    ASSERT_TRUE(animation->Play("Fade"));
    EXPECT_EQ(beam->alpha, 1.f) << "sampled at its start";
    Step(15, 1.f / 60.f); // a quarter second at speed 2: half way
    EXPECT_NEAR(beam->alpha, 0.5f, 0.02f);
    EXPECT_TRUE(animation->IsPlaying("Fade"));
    // In total 45 frames are 0.75 s, or 1.5 s of clip time at speed 2. Alpha must be exactly 0, so
    // the end of the curve is written before the clip stops.
    Step(30, 1.f / 60.f);
    EXPECT_EQ(beam->alpha, 0.f);
    EXPECT_FALSE(animation->isPlaying()) << "a clip that does not loop stops at its end";
}

TEST_F(LegacyAnimation, TheDefaultClipPlaysAutomaticallyWhenFirstEnabled) {
    auto* go = engine::GameObject::Create("Door");
    // Automatic play happens on enabling, so the clip must be assigned while the object is still
    // inactive.
    go->SetActive(false);
    auto* animation = go->AddComponent<engine::Animation>();
    animation->clip = std::make_shared<engine::AnimationClip>("Open", 1.f, true);
    go->SetActive(true);
    EXPECT_TRUE(animation->IsPlaying("Open"));
    Step(120);
    EXPECT_TRUE(animation->isPlaying()) << "a looping clip goes on";
    animation->CrossFade("Open");
    // Read with no step in between, so the rewind belongs to the CrossFade call itself.
    EXPECT_EQ((*animation)["Open"]->time, 0.f);
    animation->Stop();
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(LegacyAnimation, ADirectorPlaysItsDurationOnTheScaledClock) {
    auto* director = engine::GameObject::Create("Timeline")->AddComponent<engine::PlayableDirector>();
    director->duration = 0.5;
    director->Play();
    EXPECT_EQ(director->state(), engine::PlayState::Playing);
    Step(20, 0.02f);
    EXPECT_NEAR(director->time, 0.4, 1e-4);
    // Brings the total to 0.52 s, past the 0.5 s duration: the director pauses, returns its time
    // to 0 and counts one finish.
    Step(6, 0.02f);
    EXPECT_EQ(director->state(), engine::PlayState::Paused);
    EXPECT_EQ(director->time, 0.0);
    EXPECT_EQ(director->finishCount(), 1);
}

} // namespace
} // namespace lh::test
