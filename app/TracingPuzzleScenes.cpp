/*
 * Builds the tracing puzzle's two scenes in code, the menu and the puzzle itself, and the hub door
 * that leads to them. Register hands both builders to the SceneRegistry; the door hides the hub
 * and loads the menu, where a click on a level button asks the SceneFader for the puzzle scene.
 * Both builders make their own level set, audio, cue router and fader. Several helpers assemble an
 * object while it is inactive and activate it last, so its components wake with their fields set.
 * Many button handlers look up a singleton when clicked, so a button may be built before the
 * object it drives.
 */
#include "app/TracingPuzzleScenes.h"

#include <memory>
#include <string>
#include <vector>

#include "app/SampleScenes.h"
#include "app/SampleUi.h"
#include "core/GameManager.h"
#include "hub/interactables/HubInteractable.h"
#include "minigames/GameHelperComponents.h"
#include "minigames/tracing/AnimatedPanel.h"
#include "minigames/tracing/GameMenuController.h"
#include "minigames/tracing/HintCounter.h"
#include "minigames/tracing/LevelBuilder.h"
#include "minigames/tracing/LevelPage.h"
#include "minigames/tracing/LevelSelectScreen.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/LevelSlot.h"
#include "minigames/tracing/LevelTimer.h"
#include "minigames/tracing/OverlayPanel.h"
#include "minigames/tracing/PagedLevelSelect.h"
#include "minigames/tracing/PathFollower.h"
#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/PathGameController.h"
#include "minigames/tracing/PersistentSingleton.h"
#include "minigames/tracing/ProgressStore.h"
#include "minigames/tracing/SceneFader.h"
#include "minigames/tracing/SharedModeToggle.h"
#include "minigames/tracing/SoundToggleButtons.h"
#include "minigames/tracing/StarRevealPanel.h"
#include "minigames/tracing/StarTimer.h"
#include "minigames/tracing/TraceGroup.h"
#include "minigames/tracing/TracePath.h"
#include "minigames/tracing/TraceShape.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Tags.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"

namespace lh::app {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// The cast is unchecked, so the object must already have a RectTransform as its transform; the
// callers here pass objects made by GameObject::CreateUI.
engine::RectTransform* Rect(GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

// Makes a controller with the single state "Idle" and no transitions. The parameters give the game
// code names it can set on the animator, but setting them leads to no other state. The names must
// match the constants of the component that sets them, which is why callers pass those constants.
std::shared_ptr<engine::AnimatorController> Controller(const std::string& name,
                                                       const std::vector<std::string>& triggers,
                                                       const std::vector<std::string>& bools = {}) {
    auto controller = std::make_shared<engine::AnimatorController>(name);
    controller->AddState("Idle", 1.f, true);
    for (const std::string& t : triggers) controller->AddParameter(t, engine::AnimatorControllerParameterType::Trigger);
    for (const std::string& b : bools) controller->AddParameter(b, engine::AnimatorControllerParameterType::Bool);
    return controller;
}

// Takes the controller as a shared pointer, so several animators can use the same one, as the two
// pens do.
engine::Animator* AnimatorOn(GameObject* go, const std::shared_ptr<engine::AnimatorController>& controller) {
    auto* animator = go->AddComponent<engine::Animator>();
    animator->setRuntimeAnimatorController(controller);
    return animator;
}

// ---- Levels --------------------------------------------------------------------------------------

// One traceable shape "shape-<g>-<s>" of a figure.
void Shape(TraceGroup& group, int g, int s, const std::vector<Vector3>& waypoints, int kind) {
    // The name holds the figure's index and then the shape's: the stem of a fruit, figure 0 and
    // shape 1, is "shape-0-1".
    SampleScenes::BuildTraceShape("shape-" + std::to_string(g) + "-" + std::to_string(s), group, waypoints, kind);
}

// A figure on `root`: its picture, its win animation and its shapes.
TraceGroup* Figure(GameObject& root, int g, const std::vector<std::vector<Vector3>>& shapes,
                   const std::vector<int>& kinds) {
    // Both tags are defined before the shapes are built, so they exist by the time an object is
    // given one of them.
    engine::Tags::Define(std::string(TraceShape::FillTag));
    engine::Tags::Define(std::string(PathGameController::WaypointTag));
    auto* picture = GameObject::CreateUI(std::string(TraceGroup::PictureChildName), root.transform());
    picture->AddComponent<engine::Image>()->raycastTarget = false;
    AnimatorOn(&root, Controller("Figure", {std::string(PathGameController::WinTrigger)}));
    auto* group = root.AddComponent<TraceGroup>();
    group->Picture = picture->transform();
    // `shapes` and `kinds` run in parallel and `kinds` is read without a bounds check, so it needs
    // at least one entry per shape. The order of `shapes` is also the order in which they are
    // built and numbered.
    for (size_t s = 0; s < shapes.size(); ++s) Shape(*group, g, static_cast<int>(s), shapes[s], kinds[s]);
    return group;
}

// A round shape of radius 2 around (cx, cy), from below, the way a clockwise radial fill grows.
std::vector<Vector3> Circle(float cx, float cy) {
    // Circle(-2, 0) gives (-2, -2), (-4, 0), (-2, 2), (0, 0) and (-1.5, -1.94): bottom, left, top,
    // right, then a point just short of the start. That last point still lies on the circle, as
    // 0.5 and 1.94 give a distance of about 2.0, but it keeps the end of the stroke apart from its
    // beginning.
    return {{cx, cy - 2, 0}, {cx - 2, cy, 0}, {cx, cy + 2, 0}, {cx + 2, cy, 0}, {cx + 0.5f, cy - 1.94f, 0}};
}

// A fruit of one figure: a round body (radial) and a stem (linear).
std::shared_ptr<engine::Prefab> FruitLevel(const std::string& name) {
    // The lambda runs when the prefab is built, with the new object as `root`; the figure sits on
    // the root itself. Kind 0 belongs to the round body and kind 1 to the straight stem, in the
    // same order as the waypoint lists.
    return std::make_shared<engine::Prefab>(name, [](GameObject& root) {
        Figure(root, 0, {Circle(-2, 0), {{3, -1, 0}, {3, 0, 0}, {3, 1, 0}}}, {0, 1});
    });
}

// A board of two one-stroke figures, traced one after the other.
std::shared_ptr<engine::Prefab> PairLevel(const std::string& name) {
    // Unlike a fruit, the board keeps its figures on child objects and lists them in a
    // LevelBuilder on the root.
    return std::make_shared<engine::Prefab>(name, [](GameObject& root) {
        auto* builder = root.AddComponent<LevelBuilder>();
        builder->Layout.clear(); // the pieces are placed here, not from a text
        const char* names[2] = {"Left-piece", "Right-piece"};
        for (int g = 0; g < 2; ++g) {
            auto* go = GameObject::Create(names[g], root.transform());
            const float x = g == 0 ? -3.f : 3.f;
            // Groups is filled left piece first, and that order is the tracing order. The index
            // also goes into the shape names, "shape-0-0" on the left at x = -3 and "shape-1-0" on
            // the right at x = 3, so the two stay distinct.
            builder->Groups.emplace_back(Figure(*go, g, {{{x, -1, 0}, {x, 0, 0}, {x, 1, 0}}}, {1}));
        }
    });
}

// The set both scenes show: it wakes with the stored locks and stars.
LevelSet* MakeLevelSet() {
    auto* go = GameObject::Create(std::string(LevelSet::TracingSetName));
    // Inactive until the end, so the set wakes with its title, save name and levels in place;
    // waking it earlier would show it an empty list.
    go->SetActive(false);
    auto* set = go->AddComponent<LevelSet>();
    set->Title = std::string(TracingPuzzleScenes::SetTitle);
    // The save name follows the title, so a change to SetTitle also changes the name used for
    // saving.
    set->SaveName = set->Title;
    set->StrictPath = false; // the waypoints alone guide the pointer
    // This list and LevelCount must change together. With a larger count the remaining entries
    // would be null, and the loop below calls name() on them; with a smaller one the array would
    // not compile.
    const std::shared_ptr<engine::Prefab> levels[TracingPuzzleScenes::LevelCount] = {
        FruitLevel("Apple-1"), PairLevel("Cherries-2"), FruitLevel("Pear-3")};
    // Index is the zero-based place in the set, although the prefab names count from one:
    // "Apple-1" has index 0. Its icon becomes "Apple-1-icon" and its voice clip "Apple-1-name".
    for (int i = 0; i < TracingPuzzleScenes::LevelCount; ++i) {
        LevelEntry entry;
        entry.LevelObject = levels[i];
        entry.Index = i;
        entry.ParSeconds = 20;
        entry.Icon = std::make_shared<engine::Sprite>(levels[i]->name() + "-icon");
        entry.VoiceClip = engine::AudioClip::Create(levels[i]->name() + "-name", 0.6f);
        set->Levels.push_back(entry);
    }
    go->SetActive(true);
    return set;
}

// ---- Shared scene pieces ---------------------------------------------------------------------------

Transform* MakeCanvasAndInput(const std::string& prefix) {
    // The prefix keeps the scenes' objects apart by name: "Menu" gives MenuCamera, MenuEventSystem
    // and MenuCanvas. The returned canvas transform is the parent for the UI that the other
    // helpers add.
    auto* cameraGo = GameObject::Create(prefix + "Camera");
    cameraGo->setTag(engine::Camera::MainCameraTag);
    // The figures' waypoints lie at z = 0, so the camera stands back from that plane to have them
    // in front of it. It is orthographic, so depth does not change their size on screen.
    cameraGo->transform()->setPosition({0, 0, -10});
    cameraGo->AddComponent<engine::Camera>()->orthographic = true;
    // Clicks need these two components as well as the canvas's GraphicRaycaster: the input module
    // reads the pointer and the raycaster finds the graphic under it.
    auto* events = GameObject::Create(prefix + "EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->AddComponent<engine::StandaloneInputModule>();
    auto* canvasGo = GameObject::CreateUI(prefix + "Canvas", nullptr);
    canvasGo->AddComponent<engine::Canvas>();
    canvasGo->AddComponent<engine::GraphicRaycaster>();
    return canvasGo->transform();
}

// The object stays inactive until both sources and the clips are in place, so PathGameAudio does
// not wake before it has them.
PathGameAudio* MakeAudio() {
    auto* go = GameObject::Create("PuzzleAudio");
    go->SetActive(false);
    // Two separate sources let two sounds run at once, and play-on-awake is off so that neither
    // starts by itself when the object is activated.
    for (int i = 0; i < 2; ++i) go->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
    auto* audio = go->AddComponent<PathGameAudio>();
    audio->MusicClip = engine::AudioClip::Create("puzzle-music", 30.f);
    audio->Clip2 = engine::AudioClip::Create("puzzle-click", 0.2f);
    audio->Clip3 = engine::AudioClip::Create("puzzle-shape", 0.3f);
    audio->Clip4 = engine::AudioClip::Create("puzzle-restart", 0.3f);
    audio->Clip5 = engine::AudioClip::Create("puzzle-star", 0.2f);
    audio->Clip6 = engine::AudioClip::Create("puzzle-star-lost", 0.2f);
    audio->Clip7 = engine::AudioClip::Create("puzzle-won", 0.8f);
    go->SetActive(true);
    return audio;
}

// The cover that fades every scene in and covers the change to the next.
void MakeFader(Transform* canvas) {
    // Both builders call this last, which makes the cover the canvas's last child, drawn over what
    // was added before it.
    GameObject* cover = SampleUi::Box("SceneFader", canvas, {0, 0}, {1920, 1080});
    // The cover spans 1920 by 1080, so as a raycast target it would catch the clicks meant for the
    // buttons beneath it.
    cover->GetComponent<engine::Image>()->raycastTarget = false;
    cover->AddComponent<engine::CanvasGroup>();
    auto* fader = cover->AddComponent<SceneFader>();
    GameObject* loading = SampleUi::Box("LoadingIndicator", cover->transform(), {0, 0}, {80, 80});
    loading->GetComponent<engine::Image>()->raycastTarget = false;
    // Starts hidden; the fader is given its transform so that it can show it.
    loading->SetActive(false);
    fader->loadingIndicator = loading->transform();
}

// The cue router kept across the puzzle's scenes (a later scene's copy gives way), and the tag
// that plays the scene's cue.
void MakeCueRouter() {
    auto* go = GameObject::Create("CueRouter");
    go->SetActive(false);
    go->AddComponent<CueHandlerA>();
    go->AddComponent<CueHandlerB>();
    go->AddComponent<CueHandlerC>();
    auto* router = go->AddComponent<PersistentSingleton>();
    // The handlers are added before SyncAll, and the groups are walked after it. The object is
    // still inactive at this point, so the entries are already switched on when the router wakes.
    router->SyncAll();
    for (CueGroup& group : router->groups)
        for (CueEntry& entry : *group.entries) entry.active = true;
    go->SetActive(true);
    // Made after the router has been activated, so the router is awake before the tag asks for a
    // cue.
    GameObject::Create("SceneTag")->AddComponent<SceneTag>();
}

// A panel that opens and closes through its animator; it stays active, so that it is found by name.
AnimatedPanel* MakePanel(const std::string& name, Transform* canvas, Vector2 at) {
    // The animator goes on before AnimatedPanel, so it is there when the panel component wakes.
    // The controller's two triggers are the ones the panel uses to open and close.
    GameObject* go = GameObject::CreateUI(name, canvas);
    Rect(go)->setAnchoredPosition(at);
    AnimatorOn(go,
               Controller(name, {std::string(AnimatedPanel::OpenTrigger), std::string(AnimatedPanel::CloseTrigger)}));
    return go->AddComponent<AnimatedPanel>();
}

// Looks the menu controller up at each click instead of capturing a pointer. The buttons can
// therefore be made before the controller, as MakePuzzleMenu does, and a click while there is no
// controller does nothing.
engine::Button* MenuButton(const std::string& name, Transform* parent, Vector2 at,
                           std::function<void(GameMenuController&)> call) {
    engine::Button* button = SampleUi::MakeButton(name, parent, at, {160, 60});
    button->onClick.AddListener([call] {
        if (GameMenuController* menu = GameMenuController::Instance.get()) call(*menu);
    });
    return button;
}

// ---- The town's door -------------------------------------------------------------------------------

// Hides the hub root and loads the menu scene by name a moment later, from the door itself.
void OpenPuzzle(GameObject* door) {
    // The hub may be absent, in which case there is nothing to hide and the scene is loaded all
    // the same.
    if (GameManager* hub = GameManager::Instance.get()) hub->Hide();
    auto* go = GameObject::Create("PuzzleLoader", door->transform());
    // The loader stays inactive until its scene name and delay are set, so it cannot begin with
    // default values. As a child of the door it lasts no longer than the door does.
    go->SetActive(false);
    auto* loader = go->AddComponent<DelayedSceneLoader>();
    loader->SceneName = std::string(TracingPuzzleScenes::MenuScene);
    loader->Delay = TracingPuzzleScenes::DoorLoadDelay;
    go->SetActive(true);
}

// ---- The menu scene --------------------------------------------------------------------------------

// On a level button: its click's second listener, added once the level select screen has added
// the selecting one, changes to the puzzle scene through the fader.
class PuzzleSceneOnClick : public engine::MonoBehaviour {
public:
    // Listeners run in the order they were added. Awake would run while the button is being
    // instantiated, before the screen can add its own listener, so the scene change would be asked
    // for before the level was selected. Start comes later and keeps the order right.
    void Start() override {
        if (auto* button = GetComponent<engine::Button>())
            button->onClick.AddListener([] {
                // Without a fader the click still selects the level, but the scene stays.
                if (SceneFader* fader = SceneFader::Instance.get())
                    fader->LoadScene(std::string(TracingPuzzleScenes::PuzzleScene));
            });
    }
};

// `more` is copied into the builder because the prefab is built after this call has returned. The
// RectTransform is added first, so that `more` can put UI components and children on a root that
// is already laid out.
std::shared_ptr<engine::Prefab> UiPrefab(const std::string& name, std::function<void(GameObject&)> more) {
    return std::make_shared<engine::Prefab>(name, [more](GameObject& root) {
        auto* rt = root.AddComponent<engine::RectTransform>();
        rt->setAnchorMin({0, 0});
        rt->setAnchorMax({1, 1}); // stretched over its parent or cell
        more(root);
    });
}

// The level select screen over the pager: pages of level buttons with their miniatures, locks and
// stars, a dot per page.
void MakeLevelSelect(Transform* canvas) {
    // Defined here because the page and dot prefabs below set these tags on their roots when they
    // are built.
    engine::Tags::Define(std::string(PagedLevelSelect::PageTag));
    engine::Tags::Define(std::string(PagedLevelSelect::DotTag));
    GameObject* viewGo = GameObject::CreateUI("LevelSelect", canvas);
    Rect(viewGo)->setSizeDelta({1200, 600});
    viewGo->SetActive(false); // the pager wakes once its parts are set
    auto* scroll = viewGo->AddComponent<engine::ScrollRect>();
    GameObject* contentGo = GameObject::CreateUI("Pages", viewGo->transform());
    engine::RectTransform* content = Rect(contentGo);
    // Anchor and pivot sit at the middle of the left edge, so as the row grows wider further pages
    // extend to the right and the first page keeps its place. The starting size is that of the
    // view, 1200 by 600.
    content->setAnchorMin({0, 0.5f});
    content->setAnchorMax({0, 0.5f});
    content->setPivot({0, 0.5f});
    content->setSizeDelta({1200, 600});
    scroll->content = content;
    auto* pageGrid = contentGo->AddComponent<engine::GridLayoutGroup>();
    // One fixed row puts the pages side by side, which is what sideways paging needs.
    pageGrid->constraint = engine::GridLayoutGroup::Constraint::FixedRowCount;
    pageGrid->constraintCount = 1;
    GameObject* dotRow = GameObject::CreateUI("Dots", canvas);
    Rect(dotRow)->setSizeDelta({300, 30});
    Rect(dotRow)->setAnchoredPosition({0, -380});
    auto* dotGrid = dotRow->AddComponent<engine::GridLayoutGroup>();

    auto* screenGo = GameObject::Create("LevelSelectScreen");
    // The screen is activated further down, before the pager is even added, so its wake-up comes
    // first. The container for the pages is under the inactive view, so whatever is placed there
    // then stays asleep until the view is activated at the end.
    screenGo->SetActive(false);
    auto* screen = screenGo->AddComponent<LevelSelectScreen>();
    screen->pageContainer = content;
    screen->dotContainer = dotRow->transform();
    screen->fullStar = std::make_shared<engine::Sprite>("star-full");
    screen->emptyStar = std::make_shared<engine::Sprite>("star-empty");
    GameObject* loading = SampleUi::Box("LevelsLoading", canvas, {0, 0}, {80, 80});
    loading->GetComponent<engine::Image>()->raycastTarget = false;
    screen->loadingIndicator = loading;
    screen->pagePrefab = UiPrefab("LevelPage", [](GameObject& root) {
        root.setTag(std::string(PagedLevelSelect::PageTag));
        root.AddComponent<LevelPage>();
        auto* grid = root.AddComponent<engine::GridLayoutGroup>();
        // On a page of 1200 by 600, four columns fit (4 * 240 + 3 * 60 = 1140) and three rows (3 *
        // 160 + 2 * 60 = 600), so the set's three levels share one row.
        grid->cellSize = {240, 160};
        grid->spacing = {60, 60};
    });
    screen->dotPrefab = UiPrefab("PageDot", [](GameObject& root) {
        root.setTag(std::string(PagedLevelSelect::DotTag));
        root.AddComponent<engine::Image>();
        root.AddComponent<engine::Button>();
    });
    screen->levelButtonPrefab = UiPrefab("LevelButton", [](GameObject& root) {
        root.AddComponent<engine::Image>();
        root.AddComponent<engine::Button>();
        root.AddComponent<LevelSlot>();
        root.AddComponent<PuzzleSceneOnClick>();
        // The holder, the star group and the lock parts take their names from LevelSelectScreen's
        // constants, so the names here and there cannot drift apart.
        GameObject::CreateUI(std::string(LevelSelectScreen::PreviewHolderName), root.transform());
        auto* stars = GameObject::CreateUI(std::string(LevelSelectScreen::StarGroupName), root.transform());
        // The stars are Star1 to Star3 at x = -60, 0 and 60. Like the lock parts below, they are
        // not raycast targets, so a click on them reaches the button beneath.
        for (int i = 0; i < 3; ++i) {
            auto* star = SampleUi::Box("Star" + std::to_string(i + 1), stars->transform(),
                                       {-60.f + 60.f * static_cast<float>(i), -60}, {40, 40});
            star->GetComponent<engine::Image>()->raycastTarget = false;
        }
        for (std::string_view lockPart : {LevelSelectScreen::LockIconName, LevelSelectScreen::LockOverlayName})
            SampleUi::Box(std::string(lockPart), root.transform(), {0, 0}, {60, 60})
                ->GetComponent<engine::Image>()
                ->raycastTarget = false;
    });
    screenGo->SetActive(true);

    // Added while the view is inactive: the pager needs its grids, buttons, label and dot sprites,
    // which are set below, before it wakes.
    auto* pager = viewGo->AddComponent<PagedLevelSelect>();
    pager->pageGrid = pageGrid;
    pager->dotGrid = dotGrid;
    pager->content = content;
    pager->nextButton = SampleUi::MakeButton("NextPageButton", canvas, {700, 0}, {80, 80});
    pager->previousButton = SampleUi::MakeButton("PreviousPageButton", canvas, {-700, 0}, {80, 80});
    // The arrows find the pager when clicked, so a click does nothing if no pager is alive.
    pager->nextButton->GetComponent<engine::Button>()->onClick.AddListener([] {
        if (PagedLevelSelect* p = PagedLevelSelect::Instance.get()) p->NextPage();
    });
    pager->previousButton->GetComponent<engine::Button>()->onClick.AddListener([] {
        if (PagedLevelSelect* p = PagedLevelSelect::Instance.get()) p->PreviousPage();
    });
    pager->pageLabel = GameObject::CreateUI("PageLabel", canvas)->AddComponent<engine::Text>();
    pager->pageLabel->raycastTarget = false;
    pager->activeDotSprite = std::make_shared<engine::Sprite>("dot-on");
    pager->inactiveDotSprite = std::make_shared<engine::Sprite>("dot-off");
    viewGo->SetActive(true);
}

// The settings panel: music and effects switches and the draw option, stored as they change.
void MakeSettings(Transform* canvas) {
    AnimatedPanel* panel = MakePanel("SettingsPanel", canvas, {750, 380});
    auto* settings = panel->gameObject()->AddComponent<SoundToggleButtons>();
    auto slider = [&](const std::string& name, Vector2 at) {
        auto* s = SampleUi::Box(name, panel->transform(), at, {160, 40})->AddComponent<engine::Slider>();
        // Set before the listeners are added below, so this first value does not reach
        // OnMusicSlider or OnEffectsSlider as if the player had moved the switch.
        s->setValue(1.f);
        return s;
    };
    settings->musicSlider = slider("MusicSwitch", {0, 60});
    settings->effectsSlider = slider("EffectsSwitch", {0, 0});
    // The listeners hold a Ref and test it at each call, so an event that arrives after the
    // component has been destroyed is ignored.
    engine::Ref<SoundToggleButtons> self = settings;
    settings->musicSlider->onValueChanged.AddListener([self](float v) {
        if (SoundToggleButtons* s = self.get()) s->OnMusicSlider(v);
    });
    settings->effectsSlider->onValueChanged.AddListener([self](float v) {
        if (SoundToggleButtons* s = self.get()) s->OnEffectsSlider(v);
    });
    engine::Button* draw = SampleUi::MakeButton("DrawOptionButton", panel->transform(), {0, -60}, {160, 40});
    settings->drawOptionButton = draw->transform();
    settings->drawOptionOnSprite = std::make_shared<engine::Sprite>("draw-lines");
    settings->drawOptionOffSprite = std::make_shared<engine::Sprite>("draw-fill");
    draw->onClick.AddListener([self] {
        if (SoundToggleButtons* s = self.get()) s->ToggleDrawOption();
    });
    // This button sits on the canvas, not on the panel, so it can be reached while the panel is
    // closed.
    engine::Button* open = SampleUi::MakeButton("SettingsButton", canvas, {850, 480}, {80, 80});
    engine::Ref<AnimatedPanel> panelRef = panel;
    open->onClick.AddListener([panelRef] {
        if (AnimatedPanel* p = panelRef.get()) p->Show();
    });
}

// The shared mode: its button swaps two pictures and centres the title in one of the modes.
void MakeModeToggle(Transform* canvas) {
    GameObject* title = GameObject::CreateUI("MenuTitle", canvas);
    title->AddComponent<engine::Text>()->setText(std::string(TracingPuzzleScenes::SetTitle));
    // The title gets its off-centre place before the toggle wakes, so that is the position the
    // toggle starts from.
    title->transform()->setPosition({-300, 400, 0});
    // Both pictures have the same place and size, and the toggle shows one or the other. The
    // button that switches them is a separate object 100 units lower.
    GameObject* onPicture = SampleUi::Box("ModeOnPicture", canvas, {-850, 480}, {80, 80});
    GameObject* offPicture = SampleUi::Box("ModeOffPicture", canvas, {-850, 480}, {80, 80});
    for (GameObject* p : {onPicture, offPicture}) p->GetComponent<engine::Image>()->raycastTarget = false;
    auto* go = GameObject::Create("ModeToggle");
    go->SetActive(false);
    auto* toggle = go->AddComponent<SharedModeToggle>();
    toggle->shownWhenOn = {onPicture};
    toggle->shownWhenOff = {offPicture};
    toggle->movedTransforms = {title->transform()};
    go->SetActive(true);
    engine::Button* button = SampleUi::MakeButton("ModeButton", canvas, {-850, 380}, {80, 80});
    engine::Ref<SharedModeToggle> ref = toggle;
    button->onClick.AddListener([ref] {
        if (SharedModeToggle* t = ref.get()) t->Toggle();
    });
}

// ---- The puzzle scene ------------------------------------------------------------------------------

StarRevealPanel* MakeResultPanel(GameObject* win) {
    GameObject* go = GameObject::CreateUI("ResultPanel", win->transform());
    // Inactive while the stars and the message are added, so the panel component finds its whole
    // subtree when it wakes.
    go->SetActive(false);
    // The panel and its stars have separate controllers that share this one parameter name, so the
    // same name starts the animation on each of them.
    const std::string play(StarRevealPanel::PlayParameter);
    AnimatorOn(go, Controller("ResultPanel", {play}));
    GameObject* stars = GameObject::CreateUI(std::string(StarRevealPanel::StarGroupName), go->transform());
    for (std::string_view name : StarRevealPanel::StarNames)
        AnimatorOn(GameObject::CreateUI(std::string(name), stars->transform()), Controller(std::string(name), {play}));
    GameObject::CreateUI(std::string(StarRevealPanel::MessageName), go->transform())->AddComponent<engine::Text>();
    auto* panel = go->AddComponent<StarRevealPanel>();
    go->SetActive(true);
    return panel;
}

void MakePens(Transform* canvas) {
    // One controller serves both pens, since they differ only in name, colour and place.
    auto animations = Controller("Pen", {}, {std::string(PenButton::SelectedParameter)});
    const std::pair<std::string_view, engine::Color> pens[] = {{TracingPuzzleScenes::RedPenName, {1, 0, 0, 1}},
                                                               {TracingPuzzleScenes::BluePenName, {0, 0.3f, 1, 1}}};
    // The pens stand one below the other at x = -850: red at y = 100 and blue at y = 100 - 160 =
    // -60.
    for (size_t i = 0; i < std::size(pens); ++i) {
        GameObject* go = SampleUi::Box(std::string(pens[i].first), canvas,
                                       {-850.f, 100.f - 160.f * static_cast<float>(i)}, {120, 120});
        go->GetComponent<engine::Image>()->color = pens[i].second;
        auto* button = go->AddComponent<engine::Button>();
        AnimatorOn(go, animations);
        auto* pen = go->AddComponent<PenButton>();
        // The gradient runs from the pen's own colour at time 0 to white at time 1, so the red pen
        // goes from (1, 0, 0) to (1, 1, 1).
        engine::GradientColorKey first;
        first.color = pens[i].second;
        first.time = 0.f;
        engine::GradientColorKey last;
        last.color = engine::Color{1, 1, 1, 1};
        last.time = 1.f;
        pen->gradient.setColorKeys({first, last});
        engine::Ref<PenButton> ref = pen;
        button->onClick.AddListener([ref] {
            // The menu controller is created after the pens, in MakePuzzleMenu, so it is looked up
            // at the click.
            if (GameMenuController* menu = GameMenuController::Instance.get()) menu->SelectPen(ref.get());
        });
    }
}

// The clock with the star timer of three stars, the hint counter and its button, the overlay.
void MakeClockAndHints(Transform* canvas, PathGameController& controller) {
    GameObject* clock = GameObject::CreateUI("Clock", canvas);
    Rect(clock)->setAnchoredPosition({0, 480});
    clock->AddComponent<engine::Text>()->raycastTarget = false;
    auto* timer = clock->AddComponent<LevelTimer>();
    GameObject* starBar = SampleUi::Box("StarTimer", canvas, {300, 480}, {300, 30});
    starBar->GetComponent<engine::Image>()->raycastTarget = false;
    // Made before the StarTimer is added, under the name that class gives for the layer, so it
    // already exists when the timer wakes.
    GameObject::CreateUI(std::string(StarTimer::DropLayerName), canvas);
    auto* starTimer = starBar->AddComponent<StarTimer>();
    starTimer->fullStar = std::make_shared<engine::Sprite>("star-full");
    starTimer->emptyStar = std::make_shared<engine::Sprite>("star-empty");
    // The stars stand at x = -100, 0 and 100 above the bar and fill stars[0] to stars[2] from left
    // to right; the order in the array is therefore the order on screen.
    for (int i = 0; i < 3; ++i) {
        GameObject* star = SampleUi::Box("TimerStar" + std::to_string(i + 1), starBar->transform(),
                                         {-100.f + 100.f * static_cast<float>(i), 40}, {40, 40});
        star->GetComponent<engine::Image>()->raycastTarget = false;
        starTimer->stars[static_cast<size_t>(i)] = star->GetComponent<engine::Image>();
    }
    // The clock and the star bar are separate objects, and this link is how the clock reaches the
    // stars.
    timer->starTimer = starTimer;
    controller.timerDisplay = clock->transform();

    GameObject* hints = SampleUi::Box("HintButton", canvas, {850, -300}, {120, 120});
    auto* counter = hints->AddComponent<HintCounter>();
    counter->CountText = GameObject::CreateUI("HintCount", hints->transform())->AddComponent<engine::Text>();
    // The number lies over the button, so it must let clicks through to it.
    counter->CountText->raycastTarget = false;
    engine::Ref<HintCounter> counterRef = counter;
    // The counter is passed along with the click because the menu controller holds no reference to
    // it from here.
    hints->AddComponent<engine::Button>()->onClick.AddListener([counterRef] {
        if (GameMenuController* menu = GameMenuController::Instance.get()) menu->UseHint(counterRef.get());
    });

    GameObject* overlay = GameObject::CreateUI("Overlay", canvas);
    AnimatorOn(overlay, Controller("Overlay", {std::string(OverlayPanel::ShowParameter)}));
    overlay->AddComponent<OverlayPanel>();
}

// The menu and restart panels, the menu's buttons and the back key that closes whatever is open.
void MakePuzzleMenu(Transform* canvas) {
    AnimatedPanel* menu = MakePanel(std::string(AnimatedPanel::MenuPanelName), canvas, {600, 380});
    // The handler is empty, so a click on this button does nothing; the object is there under the
    // name that GameMenuController defines for it.
    MenuButton(std::string(GameMenuController::OfferButtonName), menu->transform(), {0, 0}, [](GameMenuController&) {});
    MenuButton("NextLevelButton", menu->transform(), {0, -70}, [](GameMenuController& m) { m.NextLevel(); });
    MenuButton("PreviousLevelButton", menu->transform(), {0, -140}, [](GameMenuController& m) { m.PreviousLevel(); });
    MenuButton("MenuButton", canvas, {850, 480}, [](GameMenuController& m) { m.OpenMenu(); });
    MenuButton("ReplayWordButton", canvas, {650, 480}, [](GameMenuController& m) { m.ReplayLevelClip(); });
    MenuButton("RestartButton", canvas, {850, -450}, [](GameMenuController& m) { m.Restart(); });

    // The confirm also closes the panel as the back key does, which lets the puzzle take the pointer again.
    AnimatedPanel* restart = MakePanel(std::string(AnimatedPanel::RestartPanelName), canvas, {600, -380});
    MenuButton("ConfirmRestartButton", restart->transform(), {0, 0}, [](GameMenuController& m) {
        m.ConfirmRestart();
        BackKeyHandler::CloseOpenPanels();
    });
    // Created after both panels and the buttons, so these are in the scene when the controller
    // wakes.
    GameObject::Create("GameMenu")->AddComponent<GameMenuController>();
    GameObject::Create("BackKey")->AddComponent<BackKeyHandler>();
}

} // namespace

// Stores the builders without building anything; a scene is made when it is loaded by name. This
// has to run before the door is used, since the door loads MenuScene by that name.
void TracingPuzzleScenes::Register() {
    engine::SceneRegistry::Register(std::string(MenuScene), [](engine::Scene&) { BuildMenu(); });
    engine::SceneRegistry::Register(std::string(PuzzleScene), [](engine::Scene&) { BuildPuzzle(); });
}

void TracingPuzzleScenes::AddDoor() {
    auto* go = GameObject::Create(std::string(DoorName));
    go->transform()->setPosition({-12, 0, 4});
    auto* collider = go->AddComponent<engine::BoxCollider>();
    collider->isTrigger = true; // walked up to, never walked into
    // A centre at y = 1 and a height of 2 make the trigger reach from the ground to y = 2. With
    // the door at (-12, 0, 4) it covers x from -12.5 to -11.5 and z from 3.5 to 4.5.
    collider->center = {0, 1, 0};
    collider->size = {1, 2, 1};
    auto* door = go->AddComponent<HubInteractable>();
    door->Label = "Trace the fruits";
    // The listener keeps a Ref to the door and does nothing once the door has been destroyed.
    engine::Ref<GameObject> self = go;
    door->OnInteract.AddListener([self] {
        if (GameObject* d = self.get()) OpenPuzzle(d);
    });
}

void TracingPuzzleScenes::BuildMenu() {
    Transform* canvas = MakeCanvasAndInput("Menu");
    // Whatever another game played last, the menu shows the puzzle's own set.
    LevelSet::CurrentSetName = std::string(LevelSet::TracingSetName);
    MakeAudio();
    // The set is made before the level select screen, which shows its levels, and after the
    // current set's name has been chosen above.
    MakeLevelSet();
    MakeLevelSelect(canvas);
    MakeSettings(canvas);
    MakeModeToggle(canvas);
    GameObject::Create("GameMenu")->AddComponent<GameMenuController>();
    GameObject::Create("BackKey")->AddComponent<BackKeyHandler>();
    MakeCueRouter();
    MakeFader(canvas);
}

// Does not choose a current set itself; the name set by the menu stays in force. The controller is
// held inactive while the scene is wired to it, then activated before the menu is built.
void TracingPuzzleScenes::BuildPuzzle() {
    Transform* canvas = MakeCanvasAndInput("Puzzle");
    MakeAudio();
    MakeLevelSet();
    // Has to come before the title object below is given this tag.
    engine::Tags::Define(std::string(PathGameController::TitleTag));

    auto* go = GameObject::Create("PuzzleController");
    go->SetActive(false);
    auto* controller = go->AddComponent<PathGameController>();
    // The level's parent is a plain object outside the canvas, so the figures stand in world space
    // in front of the camera, while the titles and buttons are UI.
    controller->levelParent = GameObject::Create(std::string(LevelParentName))->transform();
    GameObject* titles = GameObject::CreateUI("Titles", canvas);
    Rect(titles)->setAnchoredPosition({-300, 480});
    GameObject* title = GameObject::CreateUI("Title", titles->transform());
    title->setTag(std::string(PathGameController::TitleTag));
    title->AddComponent<engine::Text>()->raycastTarget = false;
    controller->titleHolder = titles->transform();
    // Labels are not raycast targets, so they cannot take the pointer from what lies beneath them.
    auto text = [&](const std::string& name, Vector2 at) {
        GameObject* t = GameObject::CreateUI(name, canvas);
        Rect(t)->setAnchoredPosition(at);
        auto* label = t->AddComponent<engine::Text>();
        label->raycastTarget = false;
        return label;
    };
    controller->levelCounterText = text("LevelCounter", {-600, 480});
    controller->subtitleText = text("Subtitle", {-300, 420});
    GameObject* picture = SampleUi::Box("LevelPicture", canvas, {700, 200}, {160, 160});
    picture->GetComponent<engine::Image>()->raycastTarget = false;
    controller->levelPicture = picture->GetComponent<engine::Image>();
    controller->hiddenInCustomMode = {GameObject::CreateUI("NextHidden", canvas)->transform(),
                                      GameObject::CreateUI("PreviousHidden", canvas)->transform()};
    auto* marker = GameObject::Create("PointerMarker");
    // The marker is invisible, but its transform can still be moved and read.
    marker->AddComponent<engine::MeshRenderer>()->setEnabled(false);
    controller->pointerMarker = marker->transform();
    auto* trail = GameObject::Create("Trail")->AddComponent<engine::ParticleSystem>();
    // Switched off so that the trail does not start with the scene; it waits until it is played.
    trail->main.playOnAwake = false;
    controller->trailParticles = trail;
    GameObject::Create(std::string(PathGameController::FollowerObjectName))->AddComponent<PathFollower>();
    GameObject* win = GameObject::CreateUI("WinObject", canvas);
    controller->winObject = win->transform();
    controller->resultPanel = MakeResultPanel(win);
    MakeClockAndHints(canvas, *controller);
    MakePens(canvas);
    // The references set above must be in place by now, as this is where the controller wakes. A
    // new field it needs at wake-up belongs before this line.
    go->SetActive(true);

    MakePuzzleMenu(canvas);
    MakeCueRouter();
    // Last, so that the cover lies over the panels and buttons made above.
    MakeFader(canvas);
}

} // namespace lh::app
