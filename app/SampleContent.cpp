#include "app/SampleContent.h"

#include "app/PaddleCourtScene.h"
#include "app/SampleScenes.h"
#include "app/TracingPuzzleScenes.h"
#include "app/WorkshopScenes.h"
#include "lessons/ActivityLauncher.h"
#include "lessons/SceneId.h"
#include "lessons/TargetAsset.h"
#include "platform/content/ContentSceneRegistry.h"
#include "platform/object/Resources.h"
#include "platform/scene/SceneRegistry.h"

#include <memory>
#include <string>

namespace lh::app {

void RegisterSampleContent() {
    // Targets first: a lesson file resolves its target paths when it is read.
    for (std::string_view path : SampleTargetPaths) {
        const std::string name(path.substr(path.rfind('/') + 1));
        // The hub compares targets by identity; the name is what a used object announces. An
        // object target: the scene object that carries it is where the guide line leads.
        engine::Resources::Register(std::string(path),
                                    std::make_shared<ObjectTarget>(name, static_cast<int32_t>(SceneId::HubTown), 0));
    }

    // Hub scenes sit at their SceneId value in the build list; the start screen follows them.
    engine::SceneRegistry::Register(std::string(SampleScenes::HubScene), &SampleScenes::BuildHub,
                                    static_cast<int>(SceneId::HubTown));
    engine::SceneRegistry::Register(std::string(SampleScenes::IslandScene), &SampleScenes::BuildIsland,
                                    static_cast<int>(SceneId::HubIsland));
    engine::SceneRegistry::Register(std::string(StartScene), &SampleScenes::BuildStart, SceneIds::Count);
    engine::SceneRegistry::Register(std::string(ActivityLauncher::SceneName3), &SampleScenes::BuildLetterQuiz,
                                    SceneIds::Count + 1);
    engine::ContentSceneRegistry::Register(std::string(SampleScenes::MatchScene), &SampleScenes::BuildMatch);
    engine::ContentSceneRegistry::Register(std::string(SampleScenes::SequencedMatchScene),
                                           &SampleScenes::BuildSequencedMatch);
    engine::ContentSceneRegistry::Register(std::string(SampleScenes::PathBoardScene), &SampleScenes::BuildPathBoard);
    engine::ContentSceneRegistry::Register(std::string(SampleScenes::DotsScene), &SampleScenes::BuildConnectDots);
    engine::ContentSceneRegistry::Register(std::string(SampleScenes::MemoryScene), &SampleScenes::BuildPairMemory);
    engine::ContentSceneRegistry::Register(std::string(SampleScenes::PaintScene), &SampleScenes::BuildColorPaint);
    engine::ContentSceneRegistry::Register(std::string(SampleScenes::InfoTourScene), &SampleScenes::BuildInfoTour);
    PaddleCourtScene::Register();
    TracingPuzzleScenes::Register();
    // The stand-alone workshop, reached only with --scene.
    WorkshopScenes::Register();
}

} // namespace lh::app
