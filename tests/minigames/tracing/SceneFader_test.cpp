// The scene fader across real scene loads: ten steps in before the load, the new scene opaque and
// then clear with the fader off, a duplicate, a fade direction of 2, and a second scene change.
#include "minigames/tracing/SceneFader.h"

#include <vector>

#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "tests/minigames/tracing/TracingTest.h"

namespace {

using engine::GameObject;
using engine::SceneManager;
using lh::SceneFader;

// Counts how often the loading indicator is shown, across the scene loads of one test.
struct ShowCounter : engine::MonoBehaviour {
    static inline int shown = 0; // outlives resets: read across the scene loads of one test
    void OnEnable() override { ++shown; }
};

// A scene with a fader, authored clear and letting clicks through, over a hidden loading indicator; `faders` of them
// when asked for a duplicate.
void RegisterScene(const std::string& name, int faders = 1) {
    engine::SceneRegistry::Register(name, [faders](engine::Scene&) {
        for (int i = 0; i < faders; ++i) {
            auto* go = GameObject::CreateUI("Fader" + std::to_string(i));
            go->SetActive(false);
            auto* group = go->AddComponent<engine::CanvasGroup>();
            group->setAlpha(0.f);
            group->blocksRaycasts = false;
            auto* fader = go->AddComponent<SceneFader>();
            auto* loading = GameObject::CreateUI("Loading");
            loading->SetActive(false);
            loading->AddComponent<ShowCounter>();
            fader->loadingIndicator = loading->transform();
            go->SetActive(true);
        }
    });
}

class Fader : public lh::test::TracingTest {
protected:
    void SetUp() override {
        TracingTest::SetUp();
        ShowCounter::shown = 0;
        RegisterScene("Menu");
        RegisterScene("Puzzle");
        RegisterScene("Twice", 2);
    }
    void Load(const std::string& name) {
        SceneManager::LoadScene(name);
        Step();
        ASSERT_EQ(SceneManager::GetActiveScene().name(), name);
    }
    // Alpha values seen frame by frame until the scene changes, without repeats.
    std::vector<float> AlphasUntil(const std::string& scene) {
        std::vector<float> seen;
        engine::Ref<engine::CanvasGroup> group = SceneFader::Instance->canvasGroup;
        StepUntil([&] {
            if (group && (seen.empty() || seen.back() != group->alpha())) seen.push_back(group->alpha());
            return SceneManager::GetActiveScene().name() == scene;
        });
        return seen;
    }
};

TEST_F(Fader, EverySceneStartsCoveredAndFadesOutThenSwitchesOff) {
    Load("Menu");
    SceneFader* fader = SceneFader::Instance.get();
    ASSERT_NE(fader, nullptr);
    EXPECT_FLOAT_EQ(fader->canvasGroup->alpha(), 1.f);
    EXPECT_TRUE(fader->canvasGroup->blocksRaycasts);
    ASSERT_TRUE(StepUntil([&] { return !fader->gameObject()->activeSelf(); }));
    EXPECT_FLOAT_EQ(fader->canvasGroup->alpha(), 0.f);
    EXPECT_FALSE(fader->canvasGroup->blocksRaycasts);
    EXPECT_FALSE(fader->loadingIndicator->gameObject()->activeSelf());

    // The second scene change: the fader is inactive after the opening fade.
    EXPECT_EQ(ShowCounter::shown, 0);
    const float started = engine::Time::time();
    fader->LoadScene("Puzzle");
    std::vector<float> alphas = AlphasUntil("Puzzle");
    // Ten steps of 0.03 s, and the indicator shown for the load.
    EXPECT_GE(engine::Time::time() - started, 10 * SceneFader::StepWait);
    EXPECT_EQ(ShowCounter::shown, 1);
    // 0 and nine steps seen; the tenth step reaches 1 and the load completes in that same frame.
    ASSERT_EQ(alphas.size(), 10u) << testing::PrintToString(alphas);
    EXPECT_FLOAT_EQ(alphas.front(), 0.f);
    EXPECT_FLOAT_EQ(alphas[5], 0.5f);
    EXPECT_NEAR(alphas.back(), 0.9f, 1e-5f);

    SceneFader* next = SceneFader::Instance.get();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, fader);
    EXPECT_FLOAT_EQ(next->canvasGroup->alpha(), 1.f);
    ASSERT_TRUE(StepUntil([&] { return !next->gameObject()->activeSelf(); }));
    EXPECT_FLOAT_EQ(next->canvasGroup->alpha(), 0.f);

    // And back again.
    next->LoadScene("Menu");
    EXPECT_EQ(AlphasUntil("Menu").size(), 10u);
}

TEST_F(Fader, ADuplicateDestroysItselfWithoutSubscribing) {
    Load("Twice");
    Step();
    std::vector<SceneFader*> faders = GameObject::FindObjectsOfType<SceneFader>(true);
    ASSERT_EQ(faders.size(), 1u);
    EXPECT_EQ(faders[0], SceneFader::Instance.get());
    EXPECT_EQ(faders[0]->gameObject()->name(), "Fader0");
}

TEST_F(Fader, ADirectionOtherThanOneFadesOutButStaysActive) {
    Load("Menu");
    SceneFader* fader = SceneFader::Instance.get();
    ASSERT_TRUE(StepUntil([&] { return !fader->gameObject()->activeSelf(); }));
    fader->gameObject()->SetActive(true);
    fader->loadingIndicator->gameObject()->SetActive(true);
    fader->canvasGroup->setAlpha(1.f);
    engine::CoroutineHandle fade = fader->StartCoroutine(fader->Fade(2));
    ASSERT_TRUE(StepUntil([&] { return !fade.IsRunning(); }));
    EXPECT_FLOAT_EQ(fader->canvasGroup->alpha(), 0.f);
    EXPECT_TRUE(fader->gameObject()->activeSelf());
    EXPECT_TRUE(fader->loadingIndicator->gameObject()->activeSelf());
}

TEST_F(Fader, AnEmptyNameEndsAfterAFrameLeavingTheFaderActive) {
    Load("Menu");
    SceneFader* fader = SceneFader::Instance.get();
    ASSERT_TRUE(StepUntil([&] { return !fader->gameObject()->activeSelf(); }));
    fader->LoadScene("");
    Step(20);
    EXPECT_TRUE(fader->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(fader->canvasGroup->alpha(), 0.f);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Menu");
}

} // namespace
