// The builders of the sample content's scenes: the start screen, the town hub, the island hub, the
// fruit and animal matching exercises, the trail board, the dot picture, the memory cards and the paint
// easel (content scenes built from their bundles).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector3.h"

namespace engine {
class AnimatorController;
class Image;
class Scene;
class Transform;
struct ContentBundle;
} // namespace engine

namespace lh {
class HubMenuController;
class LessonSection;
class PlayerController;
class TraceGroup;
} // namespace lh

namespace lh::app {

class SampleScenes {
public:
    static constexpr std::string_view HubScene = "HubTown";
    static constexpr std::string_view IslandScene = "HubIsland";
    static constexpr std::string_view MatchScene = "MatchFruit";
    static constexpr std::string_view SequencedMatchScene = "MatchAnimals";
    // The groups that hold the sequenced match's items and pieces (they share their names).
    static constexpr std::string_view SequencedItemsGroup = "Items";
    static constexpr std::string_view SequencedPiecesGroup = "Pieces";
    // The trail board: a path-board exercise whose levels (each one shape to trace) the bundle names;
    // the levels are built under `PathLevelsName`, the pens sit in `PathPensName` on the canvas, and
    // the clip of a won level is `PathLevelWonClip`.
    static constexpr std::string_view PathBoardScene = "PathBoard";
    static constexpr std::string_view PathLevelsName = "PathLevels";
    static constexpr std::string_view PathPensName = "Pens";
    static constexpr std::string_view PathLevelWonClip = "trail-won";
    // The dot picture: a connect-the-dots screen whose dots the bundle names.
    static constexpr std::string_view DotsScene = "ConnectDots";
    static constexpr std::string_view DotsScreenName = "DotsScreen";
    static constexpr std::string_view DotsPictureName = "Star";
    static constexpr std::string_view DotsLineClip = "line";
    // The memory cards: a pair-memory board, two cards for each name the bundle gives.
    static constexpr std::string_view MemoryScene = "PairMemory";
    static constexpr std::string_view MemoryBoardName = "MemoryBoard";
    // The paint easel: a colour paint screen whose swatches and pictures the bundle names.
    static constexpr std::string_view PaintScene = "PaintPicture";
    static constexpr std::string_view PaintBoardName = "PaintBoard";
    static constexpr std::string_view CatalogueFile = "lessons/catalogue.json";
    // The info and links page's two tables, and the content scene its content entry opens.
    static constexpr std::string_view InfoLinksTable = "info/links.csv";
    static constexpr std::string_view InfoContentTable = "info/content.csv";
    static constexpr std::string_view InfoTourScene = "InfoTour";
    // The letter quiz the town's activity launcher loads; the name its runs are logged under, and
    // the animation event that asks its next question.
    static constexpr std::string_view LetterQuizName = "LetterQuiz";
    static constexpr std::string_view QuizNextEvent = "Next";
    // The film the town's screen plays: content/remote/<key>.mp4 on the service.
    static constexpr std::string_view TownFilmKey = "town-film";

    // The companion shop's one entry, affordable after the first exercise.
    static constexpr std::string_view ShopEntryName = "Fox";
    static constexpr std::string_view ShopCompanionId = "companion-fox";
    static constexpr int ShopEntryCost = 6;

    // The relay corner: the flag its lever sets and the gate that flag unlocks.
    static constexpr std::string_view TownGateFlag = "town-gate";
    static constexpr std::string_view TownGateName = "TownGate";
    static constexpr std::string_view RelayStepMilestone = "relay-step";
    static constexpr std::string_view ObjectUnlockedMilestone = "object-unlocked";

    // The content browser overlay: its object, the prefix of its headers' names, and what the trace
    // shows of it (the lists coming into view, a group opened, a picked scene loaded and unloaded).
    static constexpr std::string_view BrowserName = "ContentBrowser";
    static constexpr std::string_view BrowserHeaderPrefix = "browser-";
    static constexpr std::string_view BrowserShownMilestone = "browser-shown";
    static constexpr std::string_view BrowserGroupOpenedMilestone = "browser-group-opened";
    static constexpr std::string_view BrowserSceneLoadedMilestone = "browser-scene-loaded";
    static constexpr std::string_view BrowserSceneUnloadedMilestone = "browser-scene-unloaded";

    static void BuildStart(engine::Scene& scene);
    static void BuildHub(engine::Scene& scene);
    static void BuildIsland(engine::Scene& scene);
    // The island's meadow: three deer, a fox beside the path and a wolf hunting the deer, neutral
    // to the learner, with world health bars and the scene's combat-text service.
    static void AddMeadow();
    // A creature controller with every parameter the creature routines set, so none logs a missing one.
    static std::shared_ptr<engine::AnimatorController> CreatureController();
    // One traceable shape `name` in `group`: its fill (returned), its two markers and its waypoints
    // (each a tagged circle the pointer finds, shown one at a time by the path). Kind 0 fills around
    // the centre, 1 along the line.
    static engine::Image* BuildTraceShape(const std::string& name, TraceGroup& group,
                                          const std::vector<engine::Vector3>& waypoints, int kind);
    static constexpr std::string_view CreatureNoticedMilestone = "creature-noticed-player";
    static constexpr std::string_view CreatureAttackedMilestone = "creature-attacked";
    static constexpr std::string_view CreatureDiedMilestone = "creature-died";
    // The settings panel with its server action screen and the travel menu, on the hub menu.
    static void AddHubPanels(HubMenuController& menu, engine::Transform& canvas);
    // The companion shop at the edge of the town square, its screen on the hub's canvas and the
    // hub's progress flags (after the hub panels and the island trip, whose spawner it extends).
    static void AddCompanionShop(HubMenuController& menu, engine::Transform& canvas);
    // The lesson list, the progress panel and the video screen on the hub menu, and the town's
    // film screen that plays a video from the service's content folder.
    static void AddLessonPanels(HubMenuController& menu, engine::Transform& canvas);
    // The town's door to the island, and the companion spawner on the hub player.
    static void AddIslandTrip(PlayerController* player);
    // The activity launcher in its focus zone at the edge of the town square; the player carries
    // the zone's tag.
    static void AddActivityCorner(PlayerController* player, engine::Transform* camera);
    // The signal relay's two posts, the gate lever and the gate its flag shows (after the
    // companion shop, which brings the hub's progress flags).
    static void AddRelayCorner(engine::Transform& hubRoot);
    // The content browser overlay over the hub, closed until the learner presses X; kept across
    // hub travel, so only the first arrival builds it (after the catalog has loaded).
    static void AddContentBrowser();
    // The info and links page on the hub canvas, shown by its button there.
    static void AddInfoPage(engine::Transform& canvas);
    // The tour the info page's content entry loads through the page's slot: the bundle's title.
    static void BuildInfoTour(engine::Scene& scene, const engine::ContentBundle& bundle);
    // The launcher's letter quiz scene (loaded additively over the hub).
    static void BuildLetterQuiz(engine::Scene& scene);
    // The bundle names the items and their pieces; a bundle without them builds an empty board.
    static void BuildMatch(engine::Scene& scene, const engine::ContentBundle& bundle);
    // The bundle names the animals; each is an item, a piece of the same name and a turn.
    static void BuildSequencedMatch(engine::Scene& scene, const engine::ContentBundle& bundle);

    static void BuildPathBoard(engine::Scene& scene, const engine::ContentBundle& bundle);
    static void BuildConnectDots(engine::Scene& scene, const engine::ContentBundle& bundle);
    static void BuildPairMemory(engine::Scene& scene, const engine::ContentBundle& bundle);
    static void BuildColorPaint(engine::Scene& scene, const engine::ContentBundle& bundle);

    // The lesson catalogue read from the data folder; a broken file gives no sections (logged).
    static std::vector<std::shared_ptr<LessonSection>> LoadCatalogue();

private:
    // A flat walkable square of 2 x half around the origin, with its collider, baked for paths;
    // `place` names it in the log line of a failed bake.
    static void BuildFlatGround(const std::string& name, float half, const std::string& place);
};

} // namespace lh::app
