// The sample scenes, laid out so that every control a learner (or the learner script) touches has
// its own place on the screen and its own name.
#include "app/SampleScenes.h"
#include "app/PaddleCourtScene.h"
#include "app/TracingPuzzleScenes.h"

#include "app/SampleUi.h"

#include "app/CourseEntryNamer.h"
#include "app/SampleAvatar.h"
#include "core/AppSettings.h"
#include "core/AudioManager.h"
#include "core/AudioSourcePool.h"
#include "core/CourseEntryView.h"
#include "core/CoursePicker.h"
#include "core/GameManager.h"
#include "core/HubMenuController.h"
#include "core/LoginFlow.h"
#include "core/LoginForm.h"
#include "core/MessagePanel.h"
#include "core/NamePanel.h"
#include "core/NavGuideLine.h"
#include "core/PooledAudioSource.h"
#include "core/SectionedInfoPanel.h"
#include "core/TapInteractionInput.h"
#include "exercises/ColorPaintScreen.h"
#include "exercises/ConnectDotsScreen.h"
#include "exercises/DotPicture.h"
#include "exercises/DraggableItem.h"
#include "exercises/ExerciseNames.h"
#include "exercises/ExerciseSessionController.h"
#include "exercises/FeedbackFxManager.h"
#include "exercises/MatchScreen.h"
#include "exercises/PairMemoryScreen.h"
#include "exercises/PathBoardScreen.h"
#include "exercises/ProgressIndicator.h"
#include "exercises/SequencedMatchScreen.h"
#include "exercises/SoundManager.h"
#include "exercises/SwatchSelection.h"
#include "hub/indicator/WorldIndicator.h"
#include "hub/interactables/ContentSceneDoor.h"
#include "hub/interactables/HubInteractable.h"
#include "hub/interactables/SpawnPoint.h"
#include "hub/player/FlightMode.h"
#include "hub/player/OrbitCamera.h"
#include "hub/player/PlayerController.h"
#include "lessons/CurriculumIndex.h"
#include "lessons/HoverTooltip.h"
#include "lessons/LessonController.h"
#include "lessons/LessonSection.h"
#include "lessons/LoadingScreen.h"
#include "lessons/LocatedObject.h"
#include "lessons/PopupPanel.h"
#include "lessons/TargetAsset.h"
#include "minigames/tracing/LevelSet.h"
#include "minigames/tracing/PathFollower.h"
#include "minigames/tracing/PathGameAudio.h"
#include "minigames/tracing/PathGameVariantController.h"
#include "minigames/tracing/TraceGroup.h"
#include "minigames/tracing/TracePath.h"
#include "minigames/tracing/TraceShape.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Gradient.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ContentBundle.h"
#include "platform/content/ContentSystem.h"
#include "platform/json/JsonUtility.h"
#include "platform/log/Debug.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshGeometry.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/object/Tags.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/prefs/Files.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Shader.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/StandaloneInputModule.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UILineRenderer.h"
#include "scene_components/ui_capture/UICaptureCamera.h"
#include "scene_components/ui_capture/UIMeshMirror.h"

namespace lh::app {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

// ---- UI pieces ---------------------------------------------------------------------------------

GameObject* Panel(const std::string& name, Transform* parent) { return GameObject::CreateUI(name, parent); }

// Several callers below fetch an Image from the returned object and write to it without a null
// check, so a box has to come with one. The default size is that of an ordinary button; exercise
// elements pass their own.
GameObject* Box(const std::string& name, Transform* parent, Vector2 offset, Vector2 size = {240, 60}) {
    return SampleUi::Box(name, parent, offset, size);
}

// Every button made here is 240 by 60. Rows set 80 apart, as on the login form (220, 140, 60),
// therefore keep a gap of 20 between them; a smaller step would eat into that gap and, below 60,
// make the controls overlap.
engine::Button* MakeButton(const std::string& name, Transform* parent, Vector2 offset) {
    return SampleUi::MakeButton(name, parent, offset, {240, 60});
}

// A field is a wider box of 400 by 60 with the input component on top. It is as high as a button,
// so fields and buttons can share the same 80-unit row step.
engine::InputField* MakeField(const std::string& name, Transform* parent, Vector2 offset) {
    return Box(name, parent, offset, {400, 60})->AddComponent<engine::InputField>();
}

// Labels never take the pointer from the controls under them.
engine::TextLabel* Label(const std::string& name, Transform* parent) {
    auto* label = GameObject::CreateUI(name, parent)->AddComponent<engine::TextLabel>();
    label->raycastTarget = false;
    return label;
}

// A null parent leaves the object at the top level, as the start and exercise scenes want it. The
// hub passes its root instead, so the event system stays with the objects that outlive hub travel.
void MakeEventSystem(Transform* parent) {
    auto* go = GameObject::Create("EventSystem", parent);
    go->AddComponent<engine::EventSystem>();
    go->AddComponent<engine::StandaloneInputModule>();
}

// The raycaster is what lets the pointer reach the controls on this canvas. The world indicator's
// canvas is built separately and without one, because nothing on it is meant to be pressed.
GameObject* MakeCanvas(const std::string& name, Transform* parent) {
    auto* go = GameObject::CreateUI(name, parent);
    go->AddComponent<engine::Canvas>();
    go->AddComponent<engine::GraphicRaycaster>();
    return go;
}

std::shared_ptr<engine::Sprite> ButtonSprite(const char* name) { return std::make_shared<engine::Sprite>(name); }

// A timed message popup: quick to read, so the lesson's steps follow each other briskly.
std::shared_ptr<engine::Prefab> PopupPrefab(const std::string& name) {
    // The same builder makes the message popup and the section popup; the two prefabs differ in
    // name alone. The background image gives up the pointer as the labels do, so a popup lying
    // over a control does not swallow the learner's press.
    return std::make_shared<engine::Prefab>(name, [](GameObject& root) {
        auto* popup = root.AddComponent<PopupPanel>();
        popup->Background = root.AddComponent<engine::Image>();
        popup->Background->raycastTarget = false;
        popup->TitleText = Label("Title", root.transform());
        popup->BodyText = Label("Body", root.transform());
        popup->FadeDuration = 0.25f;
        popup->DisplayDuration = 1.5f;
    });
}

// ---- The lesson catalogue ----------------------------------------------------------------------

struct IntroFile {
    std::string Title;
    std::string Body;
    // Kept as the plain number from the file. LoadCatalogue turns it into a PopupKind and checks
    // it there, so a wrong number costs the section its kind but not its intro text.
    int Kind = 0;
    LH_JSON_FIELDS(IntroFile, Title, Body, Kind)
};

// One section as it stands in the catalogue file. The order of Lessons is kept when the graphs are
// loaded, so it decides the order of the lessons in the finished section.
struct SectionFile {
    std::string Name;
    IntroFile Intro;
    std::vector<std::string> Lessons; // graph files, relative to the data folder
    LH_JSON_FIELDS(SectionFile, Name, Intro, Lessons)
};

// The outermost object of the catalogue file. It serves for reading alone: LoadCatalogue copies
// what it needs into LessonSection objects and lets the record go.
struct CatalogueRecord {
    std::vector<SectionFile> Sections;
    LH_JSON_FIELDS(CatalogueRecord, Sections)
};

// Both ways of failing, a name that leads out of the data folder and a file that cannot be read,
// are logged here and give an empty result. Callers can therefore just skip the entry without
// logging it again.
std::optional<std::string> ReadDataFile(std::string_view relative) {
    // The relative name may come from the catalogue file, so it is joined with a check: a name
    // that climbs out of the data folder yields no path and is refused before anything is opened.
    auto path = engine::Path::SafeCombine(engine::Application::dataPath(), relative);
    if (!path) {
        engine::Debug::LogError("Sample content: a data file name leaves the data folder: " + std::string(relative));
        return std::nullopt;
    }
    auto text = engine::File::ReadAllText(*path);
    if (!text) engine::Debug::LogError("Sample content: cannot read " + *path);
    return text;
}

// ---- Hub pieces --------------------------------------------------------------------------------

template <class T>
T* MakeInteractable(const std::string& name, Vector3 position, const char* targetPath, const std::string& label) {
    // Made without a parent, so each hub object belongs to the hub scene itself and not to the
    // root that outlives hub travel.
    auto* go = GameObject::Create(name);
    go->transform()->setPosition(position);
    auto* collider = go->AddComponent<engine::BoxCollider>();
    collider->isTrigger = true; // walked up to, never walked into
    // With a centre at height 1 and a height of 2, the trigger reaches from 0 to 2 above the
    // object's origin. An object placed at y 0 thus has its trigger standing exactly on the
    // ground's top face.
    collider->center = {0, 1, 0};
    collider->size = {1, 2, 1};
    // The object is active already, so the component is added before its target and label are
    // known. T must not count on either while it wakes; they are in place by the time its Start
    // runs.
    auto* object = go->AddComponent<T>();
    object->Target = engine::Resources::Load<TargetAsset>(targetPath);
    // An absent asset is reported but does not stop the build: the object still stands in the hub,
    // with a null Target both here and in the TargetedSceneObject added below.
    if (!object->Target) engine::Debug::LogError(std::string("Sample content: no target asset at ") + targetPath);
    object->Label = label;
    // The same target, listed for the guide line: the object stands where the learner must go.
    go->AddComponent<TargetedSceneObject>()->Target = object->Target;
    return object;
}

// Builds a source, a pool for one-shot sounds and the manager that uses them. The manager takes
// its clips from the library by SoundId, so an id with no entry in the list below has no clip
// here.
AudioManager* MakeAudio(Transform* parent) {
    auto* go = GameObject::Create("Audio", parent);
    go->AddComponent<engine::AudioSource>();
    // The pool's pattern object. The source is added first because the PooledAudioSource beside it
    // needs the pointer, and a copy without that link would have nothing to play through.
    auto oneShot = std::make_shared<engine::Prefab>("OneShot", [](GameObject& root) {
        auto* source = root.AddComponent<engine::AudioSource>();
        root.AddComponent<PooledAudioSource>()->Source = source;
    });
    auto* pool = GameObject::Create("Pool", go->transform())->AddComponent<AudioSourcePool>();
    pool->Prefab = oneShot;
    auto* manager = go->AddComponent<AudioManager>();
    // Silent stand-ins of the hub's sounds, with the lengths the sounds would have.
    auto library = std::make_shared<AudioClipLibrary>();
    // Each clip is created from a name and a length in seconds. The lengths matter even without
    // sound, since code that waits for a clip to end still waits: 60 seconds for the music, 0.3 to
    // 0.5 for the effects.
    library->Entries = {{SoundId::HubMusic, engine::AudioClip::Create("town-music", 60.f)},
                        {SoundId::InfoSection, engine::AudioClip::Create("page-turn", 0.4f)},
                        {SoundId::InteractableUsed, engine::AudioClip::Create("use", 0.3f)},
                        {SoundId::PanelOpenedOrEditOff, engine::AudioClip::Create("panel", 0.3f)},
                        {SoundId::ProfilePanelOpened, engine::AudioClip::Create("profile-panel", 0.3f)},
                        {SoundId::SpawnDoor, engine::AudioClip::Create("door", 0.5f)},
                        {SoundId::TriggerZone, engine::AudioClip::Create("portal", 0.5f)}};
    manager->Library = library;
    manager->Pool = pool;
    return manager;
}

// The LoadingScreen gets no reference to the group or the picture, so it has to look them up
// itself. That is why the children are built before the component is added; added first, it would
// wake with nothing below it.
LoadingScreen* MakeLoadingScreen(Transform* canvas) {
    auto* go = Panel("LoadingScreen", canvas);
    auto* group = Panel("Group", go->transform());
    group->AddComponent<engine::CanvasGroup>();
    auto* picture = GameObject::CreateUI("Picture", group->transform())->AddComponent<engine::Image>();
    picture->raycastTarget = false;
    auto* screen = go->AddComponent<LoadingScreen>();
    screen->ShowDuration = 0.3f;
    screen->HideDuration = 0.3f;
    // The arguments are start time, start value, end time and end value. Showing runs from 0 up to
    // 1 and hiding from 1 down to 0, so at half time both curves give 0.5 and the two are mirror
    // images of each other.
    screen->ShowCurve = engine::AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    screen->HideCurve = engine::AnimationCurve::Linear(0.f, 1.f, 1.f, 0.f);
    return screen;
}

// The component sits on an outer object that stays active, while all that can be seen hangs under
// Root. Hiding Root alone lets the panel go on receiving calls and opening itself again.
SectionedInfoPanel* MakeInfoPanel(Transform* parent) {
    auto* go = Panel("InfoPanel", parent);
    auto* panel = go->AddComponent<SectionedInfoPanel>();
    auto* root = Panel("InfoPanelRoot", go->transform());
    panel->Root = root;
    panel->TitleText = Label("InfoTitle", root->transform());
    panel->BodyText = Label("InfoBody", root->transform());
    auto* close = MakeButton("InfoCloseButton", root->transform(), {0, -300});
    // The listener holds the panel's pointer and is tied to a button that is a descendant of the
    // panel, so the two are destroyed together.
    close->onClick.AddListener(engine::Action<>(panel, &SectionedInfoPanel::Close));
    // Hidden only after the title, body and button are in place, so the hub starts with the page
    // closed and every reference already set.
    root->SetActive(false);
    return panel;
}

// Builds the player with its character controller and a child object for flight. Both exist before
// the PlayerController is added, so it finds the controller on its own object when it wakes; the
// speeds and the flight link are filled in after that.
PlayerController* MakePlayer(Transform* parent) {
    auto* go = GameObject::Create("Player", parent);
    go->setLayer(PlayerController::CharacterLayerB);
    auto* controller = go->AddComponent<engine::CharacterController>();
    // The controller's centre is lifted one unit above the object's origin, so the origin can lie
    // at the feet. Positions such as the spawn point at y 0 are then ground positions, not body
    // centres.
    controller->center = {0, 1, 0};
    auto* flight = GameObject::Create("Flight", go->transform())->AddComponent<FlightMode>();
    auto* player = go->AddComponent<PlayerController>();
    player->MoveSpeed = 4.f;
    player->TurnSpeed = 180.f;
    player->JumpSpeed = 5.f;
    player->Gravity = 10.f;
    player->Flight = flight;
    go->AddComponent<TapInteractionInput>();
    return player;
}

// ---- Exercise pieces ---------------------------------------------------------------------------

// Every state and trigger the exercise pieces play, so no animator warns.
std::shared_ptr<engine::AnimatorController> ExerciseAnimations() {
    // Every call makes a new controller, which the calling scene shares among all its exercise
    // elements. The memory and paint scenes can therefore add a parameter of their own without
    // changing the other exercises.
    auto c = std::make_shared<engine::AnimatorController>("ExerciseItem");
    c->AddState("Idle", 1.f, true);
    for (auto name : {ExerciseNames::ItemIntroState, ExerciseSessionController::ResultAnimState,
                      ExerciseSessionController::ButtonRevealState})
        c->AddState(std::string(name), 0.5f);
    for (auto name : {AnswerButton::PressTrigger, AnswerButton::ReleaseTrigger, AnswerButton::CorrectTrigger,
                      AnswerButton::WrongTrigger})
        c->AddParameter(std::string(name), engine::AnimatorControllerParameterType::Trigger);
    // The layer on which a piece shows the content it was dealt.
    c->AddLayer("Content");
    c->AddState("Hidden", 1.f, true, SequencedMatchScreen::PieceShowLayer);
    c->AddState(std::string(SequencedMatchScreen::PieceShowState), 0.5f, false, SequencedMatchScreen::PieceShowLayer);
    return c;
}

// The order of the components matters: the box with its image, then the animator with its
// controller, then the button, and T last. T wakes as it is added to an active object, and by then
// it can find all the others beside it.
template <class T>
T* ExerciseElement(const std::string& name, Transform* parent, Vector2 offset,
                   const std::shared_ptr<engine::AnimatorController>& animations) {
    GameObject* go = Box(name, parent, offset, {120, 120});
    go->AddComponent<engine::Animator>()->setRuntimeAnimatorController(animations);
    go->AddComponent<engine::Button>();
    return go->AddComponent<T>();
}

// Returns the strings listed under one key, in file order and with duplicates kept. Entries that
// are not strings are passed over without a message: ["Apple", 3, "Pear"] gives Apple and Pear. A
// wrong bundle kind, an absent key or a value that is not a list gives an empty result, which the
// callers report.
std::vector<std::string> NamesIn(const engine::ContentBundle& bundle, const char* key) {
    std::vector<std::string> names;
    // The tests go from the outside in, each one making the next legal. The bundle is const, so
    // indexing it with an absent key could not add an entry, and contains has to be asked first.
    if (!bundle.isJson() || !bundle.json.is_object() || !bundle.json.contains(key) || !bundle.json[key].is_array())
        return names;
    for (const auto& item : bundle.json[key])
        if (item.is_string()) names.push_back(item.get<std::string>());
    return names;
}

// The bell, the sample lesson's last target, carries a world indicator on a canvas of its own: a
// box with its name and distance over it, at the screen edge pointing to it while out of view.
void MakeWorldIndicator(GameObject& target, Transform* parent) {
    // The tag has to be defined before setTag can use it. The indicator is handed no canvas; the
    // default tag is the link between the two, so the canvas is also made before the indicator is
    // added.
    engine::Tags::Define(std::string(WorldIndicator::DefaultCanvasTag));
    auto* canvasGo = GameObject::CreateUI("IndicatorCanvas", parent);
    canvasGo->setTag(std::string(WorldIndicator::DefaultCanvasTag));
    canvasGo->AddComponent<engine::Canvas>()->sortingOrder = -1; // below the hub's menus
    canvasGo->AddComponent<engine::CanvasScaler>()->referenceResolution = {1920.f, 1080.f};
    // The component goes on the target itself, while its canvas hangs under the parent passed in.
    // The two can therefore have different lifetimes: in the hub the bell belongs to the scene and
    // the canvas to the lasting root.
    auto* indicator = target.AddComponent<WorldIndicator>();
    indicator->showEdgeIndicator = true;
    indicator->labelText.clear(); // the object's own name
    indicator->farDistance = 100.f;
}

} // namespace

// ---- Start -------------------------------------------------------------------------------------

void SampleScenes::BuildStart(engine::Scene&) {
    GameObject::Create("AppSettings")->AddComponent<AppSettings>();
    // The catalog names its bundles under the content server it came from.
    engine::ContentSystem::SetRuntimeProperty("ContentServerUrl", AppSettings::ContentServerUrl);

    MakeEventSystem(nullptr);
    Transform* canvas = MakeCanvas("StartCanvas", nullptr)->transform();

    // The form takes the band from y 300 down to 60. The message button at -20, the name panel at
    // -120 and -200 and the course list at -350 lie below it, so controls of different panels do
    // not cover each other even when shown together.
    auto* formGo = Panel("LoginForm", canvas);
    auto* form = formGo->AddComponent<LoginForm>();
    form->LoginInput = MakeField("LoginField", formGo->transform(), {0, 300});
    form->PasswordInput = MakeField("PasswordField", formGo->transform(), {0, 220});
    form->PasswordInput->contentType = engine::InputField::ContentType::Password;
    form->SubmitButton = MakeButton("SubmitButton", formGo->transform(), {0, 140});
    form->AccountPageButton = MakeButton("AccountPageButton", formGo->transform(), {-300, 60});
    form->QuitButton = MakeButton("QuitButton", formGo->transform(), {300, 60});
    // The row at y 140 holds three controls: this toggle at -300, the submit button at 0 and the
    // new-profile toggle at 300. With widths of 60, 240 and 60 they stay well apart, so each can
    // be pressed by position.
    form->RememberToggle =
        Box("RememberToggle", formGo->transform(), {-300, 140}, {60, 60})->AddComponent<engine::Toggle>();
    auto* newProfile = Box("NewProfileToggle", formGo->transform(), {300, 140}, {60, 60});
    form->NewProfileToggle = newProfile->AddComponent<engine::Toggle>();
    // Both toggles get their starting value without raising a change event, so no listener
    // mistakes the setup for a choice made by the learner.
    form->RememberToggle->SetIsOnWithoutNotify(false);
    form->NewProfileToggle->SetIsOnWithoutNotify(false);
    // The new-profile toggle starts hidden. The form keeps its reference, so it can still be shown
    // later, which a search by name among active objects would not manage.
    newProfile->SetActive(false);

    auto* messageGo = Panel("MessagePanel", canvas);
    auto* message = messageGo->AddComponent<MessagePanel>();
    message->TitleText = Label("MessageTitle", messageGo->transform());
    message->BodyText = Label("MessageBody", messageGo->transform());
    message->CloseButton = MakeButton("MessageCloseButton", messageGo->transform(), {0, -20});
    // This panel, the name panel and the course picker are all switched off once their parts are
    // wired. At the start the login form is thus the one panel in view.
    messageGo->SetActive(false);

    auto* nameGo = Panel("NamePanel", canvas);
    auto* names = nameGo->AddComponent<NamePanel>();
    names->NameInput = MakeField("NameField", nameGo->transform(), {0, -120});
    names->ConfirmButton = MakeButton("NameConfirmButton", nameGo->transform(), {0, -200});
    nameGo->SetActive(false);

    // The same sprite object serves twice: as the button picture of an offered course in the entry
    // prefab and in the picker's own entry further down.
    auto offered = ButtonSprite("CourseOffered");
    auto locked = ButtonSprite("CourseLocked");
    // The sprites are captured by value, so the prefab shares in owning them. Its builder can run
    // long after BuildStart has returned, when captured references to the local variables would be
    // dangling.
    auto entryPrefab = std::make_shared<engine::Prefab>("CourseEntry", [offered, locked](GameObject& root) {
        root.AddComponent<engine::RectTransform>();
        auto* view = root.AddComponent<CourseEntryView>();
        view->NameText = Label("Name", root.transform());
        view->StateText = Label("State", root.transform());
        view->Picture = GameObject::CreateUI("Picture", root.transform())->AddComponent<engine::Image>();
        view->Picture->raycastTarget = false;
        view->Button = MakeButton("Button", root.transform(), {0, 0});
        view->OfferedButtonSprite = offered;
        view->LockedButtonSprite = locked;
        root.AddComponent<CourseEntryNamer>();
    });
    auto* pickerGo = Panel("CoursePicker", canvas);
    auto* picker = pickerGo->AddComponent<CoursePicker>();
    picker->EntryPrefab = entryPrefab;
    // The entries appear under this box, so its own image gives up the pointer and is no more than
    // a backdrop for them.
    auto* entries = Box("CourseEntries", pickerGo->transform(), {0, -350}, {400, 100});
    entries->GetComponent<engine::Image>()->raycastTarget = false;
    picker->EntryParent = entries->transform();
    picker->Entries = {{"Town", nullptr, offered, "course-a"}};
    pickerGo->SetActive(false);

    auto* cover = GameObject::Create("Cover");
    cover->SetActive(false);

    // Made last, when every panel it drives exists. Its fields are filled after it has been added
    // to an active object, so it can rely on them from Start onwards but not while it wakes.
    auto* flow = GameObject::Create("LoginFlow")->AddComponent<LoginFlow>();
    flow->Form = form;
    flow->NamePanel = names;
    flow->MessagePanel = message;
    flow->CoursePicker = picker;
    flow->Cover = cover;
}

// ---- The town hub ------------------------------------------------------------------------------

void SampleScenes::BuildFlatGround(const std::string& name, float half, const std::string& place) {
    auto* ground = GameObject::Create(name);
    // The block is one unit thick and its centre lies at -0.5, so its top face is at y 0. For the
    // town's half of 15 it measures 30 by 1 by 30, from -15 to 15 on both axes.
    ground->transform()->setPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {2 * half, 1, 2 * half};
    engine::NavMeshGeometry walkable;
    walkable.AddFloor(-half, -half, half, half);
    // A flat square with nothing on it: voxels as wide as the agent's radius give the same walkable
    // area (the border kept one radius in) at a ninth of the build's work.
    engine::NavMeshBuildSettings coarse;
    coarse.voxelSize = coarse.agentRadius;
    // A failed build is reported and nothing more: the collider is already there, so the ground
    // can still be stood on, but there are no paths for a guide line to follow.
    if (!engine::NavMesh::Build(walkable.vertices(), walkable.triangles(), coarse))
        engine::Debug::LogError("Sample content: the " + place + "'s navigation mesh could not be built.");
}

// The order runs from the ground and the hub objects to the root with the player, then the camera,
// the canvas and the panels. Later steps take pointers made by earlier ones: the camera needs the
// player, the activity corner both, and the panels the menu and the canvas.
void SampleScenes::BuildHub(engine::Scene&) {
    // The walkable ground, and the same ground baked for the guide line's paths.
    BuildFlatGround("Ground", 15.f, "town");

    auto* spawn = GameObject::Create("TownSquareSpawn")->AddComponent<SpawnPoint>();
    spawn->HomeScene = 0;
    spawn->SpawnId = 0;
    spawn->SpawnPosition = {0, 0, 0};

    // One object per lesson target; each lesson file names its target by the same path.
    MakeInteractable<HubInteractable>("Noticeboard", {0, 0, 6}, "targets/Noticeboard", "Read the notice");
    // Objects have to stand inside the ground square with some room to spare, since the navigation
    // area ends one agent radius before the edge. The easel, at x -12, is three units inside the
    // limit of 15.
    MakeInteractable<HubInteractable>("Lantern", {6, 0, 6}, "targets/Lantern", "Light the lantern");
    // A door is an ordinary hub object plus a Key, set on the returned pointer. The key is taken
    // from the scene's own constant, so the door and the code that picks the builder cannot drift
    // apart in spelling.
    MakeInteractable<ContentSceneDoor>("FruitStall", {6, 0, -4}, "targets/FruitStall", "")->Key =
        std::string(MatchScene);
    MakeInteractable<ContentSceneDoor>("TrailBoard", {11, 0, -7}, "targets/TrailBoard", "")->Key =
        std::string(PathBoardScene);
    MakeInteractable<ContentSceneDoor>("AnimalPen", {0, 0, -6}, "targets/AnimalPen", "")->Key =
        std::string(SequencedMatchScene);
    MakeInteractable<ContentSceneDoor>("DotBoard", {-6, 0, -8}, "targets/DotBoard", "")->Key = std::string(DotsScene);
    MakeInteractable<ContentSceneDoor>("MemoryTable", {-9, 0, -2}, "targets/MemoryTable", "")->Key =
        std::string(MemoryScene);
    MakeInteractable<ContentSceneDoor>("PaintEasel", {-12, 0, -7}, "targets/PaintEasel", "")->Key =
        std::string(PaintScene);
    PaddleCourtScene::AddDoor();
    TracingPuzzleScenes::AddDoor();
    // The pointer is kept because the bell gets its world indicator further down, once the root
    // exists to hold the indicator's canvas.
    auto* bell = MakeInteractable<HubInteractable>("Bell", {-5, 0, -3}, "targets/Bell", "Ring the bell");

    // The hub root: everything that outlives hub travel.
    auto* rootGo = GameObject::Create("GameManager");
    auto* root = rootGo->AddComponent<GameManager>();
    auto* menu = rootGo->AddComponent<HubMenuController>();
    root->Menu = menu;

    PlayerController* player = MakePlayer(rootGo->transform());
    root->Player = player;
    AddIslandTrip(player);

    auto* cameraGo = GameObject::Create("MainCamera", rootGo->transform());
    // The tag makes this the camera found as the main camera. The exercise scenes leave their
    // effects camera untagged, and the trail board tags its own board camera in the same way.
    cameraGo->setTag(engine::Camera::MainCameraTag);
    cameraGo->transform()->setPosition({0, 3, -5});
    cameraGo->AddComponent<engine::Camera>();
    auto* orbit = cameraGo->AddComponent<OrbitCamera>();
    orbit->Target = player->transform();
    orbit->Distance = 5.f;
    AddActivityCorner(player, cameraGo->transform());

    MakeAudio(rootGo->transform());
    auto* lessons = GameObject::Create("Lessons", rootGo->transform())->AddComponent<LessonController>();
    // An unreadable catalogue gives an empty list, not a failure, so the hub still opens and can
    // be walked around in, just without lessons.
    lessons->Sections = LoadCatalogue();
    GameObject::Create("Curriculum", rootGo->transform())->AddComponent<CurriculumIndex>();

    MakeEventSystem(rootGo->transform());
    GameObject* canvasGo = MakeCanvas("HubCanvas", rootGo->transform());
    menu->PopupPrefab0 = PopupPrefab("MessagePopup");
    menu->PopupPrefab2 = PopupPrefab("SectionPopup");
    // The canvas is passed as the place for popups, so a popup built from either prefab becomes
    // part of the hub's interface and goes with the hub root.
    menu->PopupRoot = canvasGo->transform();
    menu->InfoPanel = MakeInfoPanel(canvasGo->transform());
    auto* tooltipGo = Panel("Tooltip", canvasGo->transform());
    auto* tooltip = tooltipGo->AddComponent<HoverTooltip>();
    tooltip->Label = Label("TooltipText", tooltipGo->transform());
    MakeLoadingScreen(canvasGo->transform());
    MakeWorldIndicator(*bell->gameObject(), rootGo->transform());
    // The avatar and its photo panel: a new learner's profile step opens the panel.
    SampleAvatar::Build(*player, *canvasGo->transform());
    AddHubPanels(*menu, *canvasGo->transform());
    AddCompanionShop(*menu, *canvasGo->transform());
    AddRelayCorner(*rootGo->transform());
    AddLessonPanels(*menu, *canvasGo->transform());
    AddInfoPage(*canvasGo->transform());
    AddContentBrowser();

    // The line renderer is added before the guide line component, which is given the player but no
    // renderer and so has to use the one on its own object.
    auto* guideGo = GameObject::Create("GuideLine");
    guideGo->AddComponent<engine::LineRenderer>();
    guideGo->AddComponent<NavGuideLine>()->Player = player;
}

// ---- The matching exercises --------------------------------------------------------------------

namespace {

// One short burst for right answers and revealed stars alike.
std::shared_ptr<engine::Prefab> SparklePrefab() {
    // The burst removes itself: it does not loop, so it ends after its 0.5 seconds, and the stop
    // action then destroys its object. With looping on it would never stop and the objects would
    // pile up. It does not play on waking, so whoever creates one has to start it.
    return std::make_shared<engine::Prefab>("Sparkle", [](GameObject& root) {
        auto* particles = root.AddComponent<engine::ParticleSystem>();
        particles->main.loop = false;
        particles->main.duration = 0.5f;
        particles->main.playOnAwake = false;
        particles->main.stopAction = engine::ParticleSystemStopAction::Destroy;
    });
}

// What every exercise scene holds around its screen: input, the canvas, sound, feedback, the
// wrong-answer marks and the result with its two end buttons. Returns the canvas.
Transform* BuildExerciseScene(const std::shared_ptr<engine::Prefab>& sparkle,
                              const std::shared_ptr<engine::AnimatorController>& animations) {
    // Everything in this function exists before the caller makes its exercise screen. A screen can
    // therefore look up the sound, the effects root and the result as soon as it wakes.
    MakeEventSystem(nullptr);
    GameObject* canvasGo = MakeCanvas("ExerciseCanvas", nullptr);
    Transform* canvas = canvasGo->transform();
    GameObject::Create(std::string(ExerciseNames::FxRootName));

    auto* soundGo = GameObject::Create("Sound");
    // The sources are added before the SoundManager so that it can gather all of them on waking.
    // Their number comes from its own constant, and BuildConnectDots later picks one by position,
    // so neither the count nor the order is free to change.
    for (int i = 0; i < SoundManager::SourceCount; ++i)
        soundGo->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
    auto* sound = soundGo->AddComponent<SoundManager>();
    sound->CorrectClip = engine::AudioClip::Create("correct", 0.5f);
    sound->WrongClip = engine::AudioClip::Create("wrong", 0.5f);

    auto* fxGo = GameObject::Create("FxCamera");
    // The aspect is fixed at 16:9, so the effects camera does not depend on the size of a window.
    fxGo->AddComponent<engine::Camera>()->setAspect(16.f / 9.f);
    fxGo->AddComponent<engine::CanvasScaler>();
    fxGo->AddComponent<FeedbackFxManager>();

    auto* marksGo = Box("Marks", canvas, {0, 450}, {600, 80});
    marksGo->GetComponent<engine::Image>()->raycastTarget = false;
    auto* marks = marksGo->AddComponent<ProgressIndicator>();
    marks->Points = 10;
    for (int i = 0; i < ProgressIndicator::MarkLimit; ++i) {
        // The marks are 60 wide and 100 apart, which leaves 40 between them. Three of them stand
        // at -100, 0 and 100, centred in the row; with a larger limit the row would grow to the
        // right only.
        auto* icon = Box("Mark" + std::to_string(i), marksGo->transform(), {-100.f + 100.f * i, 0}, {60, 60})
                         ->AddComponent<StepIcon>();
        icon->IconImage = icon->GetComponent<engine::Image>();
        icon->IconImage->raycastTarget = false;
        icon->MarkedSprite = std::make_shared<engine::Sprite>("marked");
        marks->Icons.emplace_back(icon);
    }

    auto* resultGo = Panel("Result", canvas);
    auto* result = resultGo->AddComponent<ExerciseSessionController>();
    auto* text = GameObject::CreateUI("ResultText", resultGo->transform())->AddComponent<engine::Text>();
    text->raycastTarget = false;
    result->ResultText = text;
    result->Audio = resultGo->AddComponent<engine::AudioSource>();
    result->Audio->setPlayOnAwake(false);
    result->CompletionClip = engine::AudioClip::Create("done", 1.f);
    result->RevealFxPrefab = sparkle;
    auto* exitButton = ExerciseElement<AnswerButton>("ExitButton", resultGo->transform(), {-150, -400}, animations);
    auto* replayButton = ExerciseElement<AnswerButton>("ReplayButton", resultGo->transform(), {150, -400}, animations);
    // The press is heard through the Button, while the AnswerButton on the same object is what the
    // result knows as its first or second button. Both are set, since one carries the action and
    // the other the look.
    exitButton->GetComponent<engine::Button>()->onClick.AddListener(
        engine::Action<>(result, &ExerciseSessionController::Exit));
    replayButton->GetComponent<engine::Button>()->onClick.AddListener(
        engine::Action<>(result, &ExerciseSessionController::Replay));
    // The result knows its buttons by position, not by name: the first leaves the exercise and the
    // second plays it again, matching the listeners added just above.
    result->FirstButton = exitButton;
    result->SecondButton = replayButton;
    // Stars are kept in the order made, Star0 then Star1.
    for (int i = 0; i < 2; ++i)
        result->Stars.emplace_back(GameObject::CreateUI("Star" + std::to_string(i), resultGo->transform()));
    return canvas;
}

// Items on the left and pieces on the right, handed to the screen; the screen wakes after them.
void PlaceItemsAndPieces(ExerciseScreen& screen, Transform* itemParent, Transform* pieceParent, Transform* dragPlane,
                         const std::vector<std::string>& itemNames, const std::vector<std::string>& pieceNames,
                         const std::shared_ptr<engine::AnimatorController>& animations) {
    // The screen's object must still be inactive when this is called, and the caller switches it
    // on afterwards; otherwise the screen would wake with empty lists. Targets[i] belongs to
    // itemNames[i] and Pieces[i] to pieceNames[i], which BuildSequencedMatch relies on. The two
    // lists may differ in length.
    for (size_t i = 0; i < itemNames.size(); ++i) {
        // Rows go down by 150 from 200: 200, 50, -100, -250. The elements are 120 high, so 30 is
        // left between neighbours. Items stand at x -400 and pieces at 400, leaving the middle
        // free for dragging.
        auto* item = ExerciseElement<WorldDragItem>(itemNames[i], itemParent, {-400.f, 200.f - 150.f * i}, animations);
        // The cast is not checked, so the drag plane must be the transform of a UI object. The
        // callers pass the exercise canvas, which MakeCanvas creates as one.
        item->DragPlane = static_cast<engine::RectTransform*>(dragPlane);
        item->VoiceClip = engine::AudioClip::Create(itemNames[i] + "-voice", 0.8f);
        screen.Targets.emplace_back(item);
    }
    for (size_t i = 0; i < pieceNames.size(); ++i) {
        auto* piece = ExerciseElement<MatchPiece>(pieceNames[i], pieceParent, {400.f, 200.f - 150.f * i}, animations);
        // The mark that shows a piece as matched is a hidden child of the piece, so it moves along
        // when the piece changes place.
        auto* done = GameObject::CreateUI(pieceNames[i] + "Done", piece->transform());
        done->SetActive(false);
        piece->DoneObject = done;
        piece->VoiceClip = engine::AudioClip::Create(pieceNames[i] + "-voice", 0.6f);
        screen.Pieces.emplace_back(piece);
    }
}

} // namespace

// Items and pieces come as two separate lists, and their names share one parent, the canvas. An
// empty list is logged but the scene is still built, so the learner gets the frame with its exit
// button and not a blank screen.
void SampleScenes::BuildMatch(engine::Scene&, const engine::ContentBundle& bundle) {
    const std::vector<std::string> itemNames = NamesIn(bundle, "items");
    const std::vector<std::string> pieceNames = NamesIn(bundle, "pieces");
    if (itemNames.empty() || pieceNames.empty())
        engine::Debug::LogError("Sample content: the match bundle " + bundle.name + " names no items or no pieces.");
    const auto animations = ExerciseAnimations();
    const auto sparkle = SparklePrefab();
    Transform* canvas = BuildExerciseScene(sparkle, animations);

    auto* screenGo = GameObject::Create("MatchScreen");
    // While the object is inactive, adding the screen does not wake it. It wakes at the
    // SetActive(true) below, with its effect, targets and pieces already filled in.
    screenGo->SetActive(false);
    auto* screen = screenGo->AddComponent<MatchScreen>();
    screen->EffectPrefab = sparkle;
    PlaceItemsAndPieces(*screen, canvas, canvas, canvas, itemNames, pieceNames, animations);
    screenGo->SetActive(true);
}

void SampleScenes::BuildSequencedMatch(engine::Scene&, const engine::ContentBundle& bundle) {
    // Items and pieces carry the same names, so each sits in a group of its own for the script.
    const std::vector<std::string> names = NamesIn(bundle, "names");
    if (names.empty())
        engine::Debug::LogError("Sample content: the sequenced match bundle " + bundle.name + " names nothing.");
    const auto animations = ExerciseAnimations();
    const auto sparkle = SparklePrefab();
    Transform* canvas = BuildExerciseScene(sparkle, animations);
    Transform* items = GameObject::CreateUI(std::string(SequencedItemsGroup), canvas)->transform();
    Transform* pieces = GameObject::CreateUI(std::string(SequencedPiecesGroup), canvas)->transform();

    auto* screenGo = GameObject::Create("SequencedMatchScreen");
    screenGo->SetActive(false);
    auto* screen = screenGo->AddComponent<SequencedMatchScreen>();
    screen->EffectPrefab = sparkle;
    // One list of names is passed for both sides, so there are as many pieces as items. The loop
    // below indexes both by the same i and depends on that.
    PlaceItemsAndPieces(*screen, items, pieces, canvas, names, names, animations);
    for (size_t i = 0; i < names.size(); ++i) {
        // Slots where the elements stand, so the shuffle only trades places.
        screen->TargetSlots.emplace_back(screen->Targets[i]->transform());
        // Slot i is the transform of piece i itself, not a copy of where it stood. As soon as a
        // piece is moved its slot moves too, so code that trades places has to note the positions
        // before it writes any.
        screen->PieceSlots.emplace_back(screen->Pieces[i]->transform());
        auto* highlight = GameObject::CreateUI(names[i] + "Highlight", screen->Pieces[i]->transform());
        screen->Pieces[i]->Highlight = highlight;
        // Prompts, contents, slots and elements are parallel lists: index i means the same name in
        // each. The prompt clips are numbered, not named, so for three names they are prompt0,
        // prompt1 and prompt2.
        screen->PromptClips.push_back(engine::AudioClip::Create("prompt" + std::to_string(i), 1.f));
        // The values go in by position: the picture, then the call, then the answer. The two clips
        // have the same type, so swapping them would compile without a word.
        screen->Contents.push_back({std::make_shared<engine::Sprite>(names[i] + "-picture"),
                                    engine::AudioClip::Create(names[i] + "-call", 0.6f),
                                    engine::AudioClip::Create(names[i] + "-answer", 0.8f)});
    }
    screenGo->SetActive(true);
}

// ---- The dot picture ---------------------------------------------------------------------------

void SampleScenes::BuildConnectDots(engine::Scene&, const engine::ContentBundle& bundle) {
    // The dots in drawing order on a zigzag, so a straight drag between two passes over no other.
    const std::vector<std::string> dotNames = NamesIn(bundle, "dots");
    // Two dots are the least that can be joined by a line. With fewer the problem is logged, and
    // the scene is built all the same.
    if (dotNames.size() < 2)
        engine::Debug::LogError("Sample content: the dot bundle " + bundle.name + " names fewer than two dots.");
    const auto animations = ExerciseAnimations();
    const auto sparkle = SparklePrefab();
    Transform* canvas = BuildExerciseScene(sparkle, animations);
    // Each joined line is heard on the loop channel.
    if (auto* sound = GameObject::Find("Sound")) {
        // BuildExerciseScene has put SourceCount sources on this object, in order. The size is
        // tested before source 3 is touched, so that constant has to stay above 3 for the index to
        // be valid.
        auto sources = sound->GetComponents<engine::AudioSource>();
        auto lineClip = engine::AudioClip::Create(std::string(DotsLineClip), 0.3f);
        if (sources.size() >= SoundManager::SourceCount) sources[3]->setClip(lineClip);
        // The manager is told of the same clip that was set on the source, so the two agree on
        // what the loop channel holds.
        sound->GetComponent<SoundManager>()->LoopClip = lineClip;
    }

    GameObject* screenGo = Box(std::string(DotsScreenName), canvas, {0, 0}, {1920, 1080});
    // The box covers the whole 1920 by 1080 area. If its image took the pointer, it could catch
    // presses meant for other controls of the scene.
    screenGo->GetComponent<engine::Image>()->raycastTarget = false;
    // Made before the picture, so as an earlier sibling it is drawn first and the joined lines lie
    // beneath the dots, not across them.
    GameObject* lines = Panel("Lines", screenGo->transform());
    // The pattern for the lines is a live object in the scene, not a Prefab. It is handed to the
    // screen as LinePrefab below and has to stay alive as long as lines are drawn from it.
    auto* lineTemplate = Panel("Line", lines->transform())->AddComponent<engine::UILineRenderer>();
    lineTemplate->raycastTarget = false;

    GameObject* pictureGo = Panel(std::string(DotsPictureName), screenGo->transform());
    pictureGo->AddComponent<engine::Animator>()->setRuntimeAnimatorController(animations);
    auto* picture = pictureGo->AddComponent<DotPicture>();
    picture->Animator = pictureGo->GetComponent<engine::Animator>();
    picture->NameClip = engine::AudioClip::Create("star", 0.8f);
    // The loop runs over pointers to the picture's three image fields and fills each through its
    // pointer. The three boxes have the same name, size and place, so they lie exactly on top of
    // one another.
    for (auto* image : {&picture->OutlineImage, &picture->FilledImage, &picture->ColorImage}) {
        auto* img = Box("Shape", pictureGo->transform(), {0, 0}, {600, 400})->GetComponent<engine::Image>();
        img->raycastTarget = false;
        *image = img;
    }
    for (size_t i = 0; i < dotNames.size(); ++i) {
        // The dots step 200 to the right and swap between low and high: (-300, -150), (-100, 150),
        // (100, -150), (300, 150). Neighbours always differ in height, which is what keeps a line
        // between two of them clear of the rest.
        const float x = -300.f + 200.f * static_cast<float>(i);
        auto* dot = ExerciseElement<DraggableItem>(dotNames[i], pictureGo->transform(), {x, i % 2 ? 150.f : -150.f},
                                                   animations);
        // The text is a child made after the dot itself, so a dot cannot find it while waking. It
        // leaves the pointer to the dot, which is the thing being dragged.
        GameObject::CreateUI("Label", dot->transform())->AddComponent<engine::Text>()->raycastTarget = false;
        picture->Dots.emplace_back(dot);
    }

    auto* celebration = GameObject::Create("Celebration")->AddComponent<engine::ParticleSystem>();
    celebration->main.playOnAwake = false;
    // Added last, so it wakes after its dots have found their labels.
    auto* screen = screenGo->AddComponent<ConnectDotsScreen>();
    // This object is active all along, unlike the other exercises' screens, so the screen has
    // already woken when these fields are set. It can use the picture's dots at once, but the
    // prefabs and the celebration not before Start.
    screen->MarkerPrefab = std::make_shared<engine::Prefab>(
        "DotMarker", [](GameObject& root) { root.AddComponent<engine::ParticleSystem>()->main.playOnAwake = false; });
    screen->EffectPrefab = sparkle;
    screen->LinePrefab = lineTemplate;
    screen->LineParent = lines;
    screen->Celebration = celebration;
}

// ---- The memory cards ------------------------------------------------------------------------

void SampleScenes::BuildPairMemory(engine::Scene&, const engine::ContentBundle& bundle) {
    const std::vector<std::string> names = NamesIn(bundle, "cards");
    if (names.empty()) engine::Debug::LogError("Sample content: the memory bundle " + bundle.name + " names no cards.");
    auto animations = ExerciseAnimations();
    // The cards are AnimatedButtons and use a trigger that the common controller lacks. It is
    // added before any card is made, and the change stays in this scene because the controller is
    // its own.
    animations->AddParameter(std::string(PressTriggerName::PressedTrigger),
                             engine::AnimatorControllerParameterType::Trigger);
    const auto sparkle = SparklePrefab();
    Transform* canvas = BuildExerciseScene(sparkle, animations);
    // Active from the start (the screen's start only shows it again), so the cards wake first.
    GameObject* board = Panel(std::string(MemoryBoardName), canvas);
    GameObject* keys = GameObject::Create("PairKeys");

    auto* screenGo = GameObject::Create("PairMemoryScreen");
    screenGo->SetActive(false);
    auto* screen = screenGo->AddComponent<PairMemoryScreen>();
    screen->EffectPrefab = sparkle;
    screen->Board = board;
    for (size_t i = 0; i < names.size(); ++i) {
        // Both cards of a pair point to this one object, which ties them together although their
        // own names differ: Cat gives Cat1 and Cat2. A name listed twice gets two key objects, so
        // its four cards form two separate pairs and not a group of four.
        GameObject* key = GameObject::Create(names[i], keys->transform());
        for (int copy = 1; copy <= 2; ++copy) {
            // The cards stand in one row in steps of 300. The first name gives -450 and -150, the
            // second 150 and 450, which centres two pairs. A third pair would carry on at 750 and
            // 1050, so more names call for a different layout.
            const float x = -450.f + 300.f * static_cast<float>(2 * i + static_cast<size_t>(copy) - 1);
            auto* card = ExerciseElement<AnimatedButton>(names[i] + std::to_string(copy), board->transform(), {x, 0.f},
                                                         animations);
            card->PairKey = key;
            card->PressSound = engine::AudioClip::Create("card-turn", 0.2f);
            // Items and Slots grow together, two entries for each name, so card k starts in slot
            // k. Filling one without the other would break that pairing.
            screen->Items.emplace_back(card);
            // The cards' own places: the shuffle only trades them.
            screen->Slots.emplace_back(card->transform());
        }
    }
    // Switching the screen on comes last: by now all cards have woken and both lists are complete.
    screenGo->SetActive(true);
}

// ---- The paint easel ---------------------------------------------------------------------------

namespace {

// The swatch colours the paint bundle may name.
std::optional<engine::Color> SwatchColour(const std::string& name) {
    // Names are compared exactly, including case, so "Red" is found and "red" is not. An unknown
    // name gives no colour, and the caller decides what to do with it.
    const std::pair<std::string_view, engine::Color> palette[] = {
        {"Red", {1, 0, 0, 1}}, {"Yellow", {1, 0.9f, 0, 1}}, {"Green", {0, 0.7f, 0, 1}}, {"Blue", {0, 0.3f, 1, 1}}};
    for (const auto& [known, colour] : palette)
        if (name == known) return colour;
    return std::nullopt;
}

// An answer element whose first child is its picture, made before the element wakes and looks for it.
AnswerButton* PaintElement(const std::string& name, Transform* parent, Vector2 offset, Vector2 size,
                           const std::shared_ptr<engine::AnimatorController>& animations) {
    GameObject* go = Box(name, parent, offset, size);
    go->AddComponent<engine::Animator>()->setRuntimeAnimatorController(animations);
    go->AddComponent<engine::Button>();
    // The picture must stay the element's first child, because BuildColorPaint sets a swatch's
    // colour through GetChild(0). Adding another child ahead of it would send the colour to the
    // wrong image or to none.
    auto* picture = Box("Colour", go->transform(), {0, 0}, size)->GetComponent<engine::Image>();
    picture->raycastTarget = false; // the element's own image takes the pointer
    return go->AddComponent<AnswerButton>();
}

} // namespace

void SampleScenes::BuildColorPaint(engine::Scene&, const engine::ContentBundle& bundle) {
    const std::vector<std::string> swatchNames = NamesIn(bundle, "swatches");
    const std::vector<std::string> pictureNames = NamesIn(bundle, "pictures");
    if (swatchNames.empty() || pictureNames.empty())
        engine::Debug::LogError("Sample content: the paint bundle " + bundle.name +
                                " names no swatches or no pictures.");
    auto animations = ExerciseAnimations();
    // The controller needs this extra switch for showing the chosen swatch. It is a Bool and not a
    // trigger, since a swatch stays highlighted until another state is set.
    animations->AddParameter(std::string(SwatchSelection::HighlightBool),
                             engine::AnimatorControllerParameterType::Bool);
    const auto sparkle = SparklePrefab();
    Transform* canvas = BuildExerciseScene(sparkle, animations);
    GameObject* board = Panel(std::string(PaintBoardName), canvas);

    // The back, the picture and the overlay share the centre (0, 100) and are made from bottom to
    // top, as later siblings are drawn over earlier ones. The back is 500 wide and the picture
    // 400, so 50 shows on every side.
    auto* back = Box("Back", board->transform(), {0, 100}, {500, 500})->GetComponent<engine::Image>();
    back->raycastTarget = false;
    AnswerButton* target = PaintElement("Picture", board->transform(), {0, 100}, {400, 400}, animations);
    target->PlayVoiceOnClick = false; // the screen speaks the picture's name itself
    auto* overlay = Box("Overlay", board->transform(), {0, 100}, {400, 400})->GetComponent<engine::Image>();
    // The overlay lies right over the picture, and an image takes the pointer even when fully
    // transparent. Without this line it would catch each press meant for the picture.
    overlay->raycastTarget = false;
    overlay->color = engine::Color{1, 1, 1, 0}; // faded in once the picture is painted

    auto* screenGo = GameObject::Create("ColorPaintScreen");
    screenGo->SetActive(false);
    auto* screen = screenGo->AddComponent<ColorPaintScreen>();
    screen->EffectPrefab = sparkle;
    screen->Target = target;
    screen->BackImage = back;
    screen->OverlayImage = overlay;
    for (size_t i = 0; i < swatchNames.size(); ++i) {
        auto colour = SwatchColour(swatchNames[i]);
        if (!colour) {
            engine::Debug::LogError("Sample content: the paint bundle " + bundle.name + " names the unknown colour " +
                                    swatchNames[i] + "; it is left out.");
            continue;
        }
        // The place follows the position in the bundle's list, so a colour left out leaves a gap.
        // With Red, Pink, Blue the swatches stand at -300 and 100 and -100 stays empty. Answers
        // then holds two entries, so its indices need not match those of the list.
        const float x = -300.f + 200.f * static_cast<float>(i);
        AnswerButton* swatch = PaintElement(swatchNames[i], board->transform(), {x, -300.f}, {120, 120}, animations);
        swatch->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>()->color = *colour;
        swatch->VoiceClip = engine::AudioClip::Create(swatchNames[i] + "-voice", 0.5f);
        screen->Answers.emplace_back(swatch);
    }
    // Each name gives one set in a fixed order: the back, the picture itself, the lines that lie
    // over it and the spoken name. The three sprites share a type, so their order here is the only
    // thing that tells them apart.
    for (const std::string& name : pictureNames)
        screen->Pictures.push_back(
            {std::make_shared<engine::Sprite>(name + "-back"), std::make_shared<engine::Sprite>(name),
             std::make_shared<engine::Sprite>(name + "-lines"), engine::AudioClip::Create(name + "-name", 0.8f)});
    screenGo->SetActive(true);
}

// ---- The trail board ---------------------------------------------------------------------------

namespace {

// The board's intro: its music and the first demonstration start once it is over, as the exercise
// scene's own wiring does (the board never starts them itself).
class BoardIntro : public engine::MonoBehaviour {
public:
    // Filled in by BuildPathBoard while the object is still inactive, so it is set before Start
    // runs. It may lose its board later, which is why the delayed step asks for the pointer again.
    engine::Ref<PathGameVariantController> Board;
    float Seconds = 1.f;
    void Start() override {
        // The delay starts counting in Start, after the board on the same object has woken. The
        // board is looked up when the time is up and not captured beforehand, so if it has been
        // destroyed in the meantime nothing happens.
        Invoke(
            "EndIntro",
            [this] {
                if (PathGameVariantController* board = Board.get()) board->FadeInMusic();
            },
            Seconds);
    }
};

// A level of the board: one group of one shape ("Line": a straight trail from left to right;
// "Ring": a round one from the bottom, clockwise, to seven eighths of the way). None for an unknown name.
std::shared_ptr<engine::Prefab> TrailLevel(const std::string& name,
                                           const std::shared_ptr<engine::AnimatorController>& groupAnimations) {
    // Builds the prefab for a level name, or null for a name it does not know, which
    // BuildPathBoard then leaves out. The waypoints are worked out once here and copied into the
    // prefab's builder.
    std::vector<Vector3> waypoints;
    int kind = 0;
    if (name == "Line") {
        waypoints = {{-3, -1, 0}, {0, -1, 0}, {3, -1, 0}};
        kind = 1;
    } else if (name == "Ring") {
        // Clockwise from the bottom, as the radial fill grows: the bottom, then the left side first.
        for (int i = 0; i < 8; ++i) {
            // Each point is 45 degrees further on a circle of radius 2. Index 0 is the bottom (0,
            // -2), 2 the left (-2, 0), 4 the top (0, 2), and 7, at 315 degrees, about (1.41,
            // -1.41). Stopping there keeps the last point from falling on the first.
            const float angle = engine::Mathf::Deg2Rad * 45.f * static_cast<float>(i);
            waypoints.push_back({-2.f * std::sin(angle), -2.f * std::cos(angle), 0.f});
        }
    } else {
        return nullptr;
    }
    std::string shapeName = name;
    // The shape's name is the level's in lower case with numbers added, so Ring becomes ring-0-0.
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold.
    for (char& c : shapeName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    shapeName += "-0-0"; // label, colour key numbers
    return std::make_shared<engine::Prefab>(name, [waypoints, kind, shapeName, groupAnimations](GameObject& root) {
        // BuildTraceShape sets both of these tags, so they have to be defined before it is called.
        // Any other caller of that function has to see to this as well.
        engine::Tags::Define(std::string(TraceShape::FillTag));
        engine::Tags::Define(std::string(PathGameVariantController::WaypointTag));
        auto* group = root.AddComponent<TraceGroup>();
        root.AddComponent<engine::Animator>()->setRuntimeAnimatorController(groupAnimations);
        // The shape's builder returns the fill image, and the sprite is set on it here. That lets
        // other callers of the same builder give the fill a picture of their own.
        SampleScenes::BuildTraceShape(shapeName, *group, waypoints, kind)->sprite =
            std::make_shared<engine::Sprite>(shapeName + "-fill");
    });
}

} // namespace

// Adds one shape to the group: a tagged fill image, two markers and a path of waypoints. It
// returns the fill image so that the caller can set its sprite. The order of the waypoints is the
// order in which they are added to the path.
engine::Image* SampleScenes::BuildTraceShape(const std::string& name, TraceGroup& group,
                                             const std::vector<engine::Vector3>& waypoints, int kind) {
    auto* go = GameObject::Create(name, group.transform());
    go->SetActive(false); // wakes once its parts are in place
    auto* shape = go->AddComponent<TraceShape>();
    shape->Kind = kind;
    auto* fill = GameObject::CreateUI("Fill", go->transform());
    fill->setTag(std::string(TraceShape::FillTag));
    auto* fillImage = fill->AddComponent<engine::Image>();
    fillImage->raycastTarget = false;
    // Both markers go through the same steps. The loop holds a pointer to each field and compares
    // it with the start field's address to choose the object's name, then stores the new transform
    // through the pointer.
    for (auto* marker : {&shape->StartMarker, &shape->EndMarker}) {
        auto* markerGo =
            GameObject::CreateUI(marker == &shape->StartMarker ? "StartMarker" : "EndMarker", go->transform());
        markerGo->AddComponent<engine::Image>()->raycastTarget = false;
        *marker = markerGo->transform();
    }
    auto* path = GameObject::Create("Path", go->transform())->AddComponent<TracePath>();
    for (size_t i = 0; i < waypoints.size(); ++i) {
        auto* waypoint = GameObject::Create("Waypoint" + std::to_string(i), path->transform());
        waypoint->transform()->setPosition(waypoints[i]);
        waypoint->setTag(std::string(PathGameVariantController::WaypointTag));
        // Waypoint circles must not overlap, or one pointer position would touch two at once. A
        // radius of 0.3 needs centres more than 0.6 apart; the ring's neighbours are about 1.53
        // apart and the line's are 3.
        waypoint->AddComponent<engine::CircleCollider2D>()->setRadius(0.3f);
        path->Waypoints.emplace_back(waypoint->transform());
    }
    // The shape joins the group before it is switched on, so the group already lists it when the
    // shape wakes.
    group.Shapes.emplace_back(shape);
    go->SetActive(true);
    return fillImage;
}

void SampleScenes::BuildPathBoard(engine::Scene&, const engine::ContentBundle& bundle) {
    const std::vector<std::string> levelNames = NamesIn(bundle, "levels");
    if (levelNames.empty())
        engine::Debug::LogError("Sample content: the path board bundle " + bundle.name + " names no levels.");
    const auto animations = ExerciseAnimations();
    const auto sparkle = SparklePrefab();
    Transform* canvas = BuildExerciseScene(sparkle, animations);

    // The board is traced in world space, through its own main camera.
    auto* cameraGo = GameObject::Create("BoardCamera");
    cameraGo->setTag(engine::Camera::MainCameraTag);
    // The trails lie at z 0 and the camera ten units in front of them. As it is orthographic, the
    // distance does not change how large they look; it only has to keep them in view.
    cameraGo->transform()->setPosition({0, 0, -10});
    auto* camera = cameraGo->AddComponent<engine::Camera>();
    camera->orthographic = true;

    auto* audioGo = GameObject::Create("BoardAudio");
    // Switched off while the two sources and the clips are put in place, so that the audio
    // component wakes with both sources beside it and its music clip known.
    audioGo->SetActive(false);
    for (int i = 0; i < 2; ++i) audioGo->AddComponent<engine::AudioSource>()->setPlayOnAwake(false);
    auto* audio = audioGo->AddComponent<PathGameAudio>();
    audio->MusicClip = engine::AudioClip::Create("trail-music", 30.f);
    audio->Clip2 = engine::AudioClip::Create("pen-picked", 0.2f);
    audio->Clip3 = engine::AudioClip::Create("trail-step", 0.3f);
    audio->Clip4 = engine::AudioClip::Create("trail-restart", 0.3f);
    audio->Clip7 = engine::AudioClip::Create(std::string(PathLevelWonClip), 0.8f);
    audioGo->SetActive(true);

    auto groupAnimations = std::make_shared<engine::AnimatorController>("TrailGroup");
    groupAnimations->AddState("Idle", 1.f, true);
    groupAnimations->AddParameter(std::string(PathBoardScreen::ActorDoneTrigger),
                                  engine::AnimatorControllerParameterType::Trigger);
    // The board is not given this set directly. The object carries the name that PathBoardScreen
    // itself defines, so it must keep that name and be active before the board wakes at the end of
    // this function.
    auto* setGo = GameObject::Create(std::string(PathBoardScreen::PathBoardSetName));
    setGo->SetActive(false);
    auto* set = setGo->AddComponent<LevelSet>();
    set->StrictPath = false; // the waypoints alone guide the pointer
    for (const std::string& name : levelNames) {
        auto prefab = TrailLevel(name, groupAnimations);
        // An unknown level is skipped and nothing is put in its place, so the remaining levels
        // close up. For Line, Star, Ring the set holds Line at 0 and Ring at 1.
        if (!prefab) {
            engine::Debug::LogError("Sample content: the path board bundle " + bundle.name +
                                    " names the unknown level " + name + "; it is left out.");
            continue;
        }
        LevelEntry entry;
        entry.LevelObject = std::move(prefab);
        entry.Icon = std::make_shared<engine::Sprite>("trail-" + name);
        entry.VoiceClip = engine::AudioClip::Create("trail-" + name + "-name", 0.8f);
        set->Levels.push_back(std::move(entry));
    }
    setGo->SetActive(true);

    // The pens: each picked by its button, its animator showing it selected.
    auto penAnimations = std::make_shared<engine::AnimatorController>("Pen");
    penAnimations->AddState("Idle", 1.f, true);
    penAnimations->AddParameter(std::string(PenButton::SelectedParameter),
                                engine::AnimatorControllerParameterType::Bool);
    GameObject* pens = Panel(std::string(PathPensName), canvas);
    // Adding a pen takes one more pair in this table. Pens stand in a column at x -750, 160 apart,
    // so with a height of 120 there is a gap of 40 between them.
    const std::pair<const char*, engine::Color> penColours[] = {{"RedPen", {1, 0, 0, 1}}, {"BluePen", {0, 0.3f, 1, 1}}};
    for (size_t i = 0; i < std::size(penColours); ++i) {
        auto* penGo =
            Box(penColours[i].first, pens->transform(), {-750.f, 100.f - 160.f * static_cast<float>(i)}, {120, 120});
        penGo->GetComponent<engine::Image>()->color = penColours[i].second;
        penGo->AddComponent<engine::Button>();
        penGo->AddComponent<engine::Animator>()->setRuntimeAnimatorController(penAnimations);
        auto* pen = penGo->AddComponent<PenButton>();
        // The gradient runs from the pen's own colour at 0 to white at 1. The button image shows
        // that same colour, so the picture and the stroke match because both read one table entry.
        engine::GradientColorKey first;
        first.color = penColours[i].second;
        first.time = 0.f;
        engine::GradientColorKey last;
        last.color = engine::Color{1, 1, 1, 1};
        last.time = 1.f;
        pen->gradient.setColorKeys({first, last});
    }
    auto* levelImage = Box("LevelPicture", canvas, {600, 300}, {200, 200})->GetComponent<engine::Image>();
    levelImage->raycastTarget = false;
    auto* hint = Box("PenHint", canvas, {-600, 100}, {80, 80});
    hint->GetComponent<engine::Image>()->raycastTarget = false;

    // The levels are laid out on a canvas drawn by the board camera, whose capture keeps the mirrored
    // copies of their pictures (the board mirrors each level's first image, with the mirror's shader).
    engine::Shader::Register(std::make_shared<engine::Shader>(
        std::string(UIMeshMirror::mirrorShaderPrimary),
        std::vector<engine::ShaderProperty>{
            {std::string(UIMeshMirror::mainTextureProperty), engine::ShaderPropertyType::Texture},
            {std::string(UIMeshMirror::opacityProperty), engine::ShaderPropertyType::Float},
            {std::string(UIMeshMirror::thresholdProperty), engine::ShaderPropertyType::Float},
            {std::string(UIMeshMirror::levelsProperty), engine::ShaderPropertyType::Float},
            {std::string(UIMeshMirror::factorProperty), engine::ShaderPropertyType::Float}}));
    auto* levels = GameObject::CreateUI(std::string(PathLevelsName));
    auto* levelCanvas = levels->AddComponent<engine::Canvas>();
    levelCanvas->renderMode = engine::RenderMode::WorldSpace;
    levelCanvas->worldCamera = camera;
    levels->AddComponent<UICaptureCamera>()->resolutionScale = 0.25f; // a small capture is enough headless
    auto* marker = GameObject::Create("PointerMarker");
    // The marker is a position to follow and not something to look at, so its renderer is present
    // but switched off.
    marker->AddComponent<engine::MeshRenderer>()->setEnabled(false);
    auto* trail = GameObject::Create("Trail")->AddComponent<engine::ParticleSystem>();
    trail->main.playOnAwake = false;
    auto* hand = GameObject::Create("DemoHand")->AddComponent<PathFollower>();

    auto* boardGo = GameObject::Create("PathBoardScreen");
    boardGo->SetActive(false);
    auto* board = boardGo->AddComponent<PathBoardScreen>();
    board->firstLevel = 0;
    // Counted from the levels really kept, not from the names in the bundle, so the board never
    // steps past the end of the set when a name was left out. If none was usable the count is 0.
    board->levelCount = static_cast<int>(set->Levels.size());
    board->worldCamera = camera;
    board->levelParent = levels->transform();
    board->pointerMarker = marker->transform();
    board->trailParticles = trail;
    board->demoFollower = hand;
    board->hintObject = hint;
    board->LevelImage = levelImage;
    // Added while the object is inactive, so both the board and its intro wake at the SetActive
    // below, with the intro's Board already set and the board's fields complete.
    boardGo->AddComponent<BoardIntro>()->Board = board;
    boardGo->SetActive(true);
}

// ---- Catalogue ---------------------------------------------------------------------------------

std::vector<std::shared_ptr<LessonSection>> SampleScenes::LoadCatalogue() {
    // Reads the catalogue, then each lesson file it names. Trouble with the catalogue itself ends
    // the work with an empty list, while trouble with one lesson or one intro kind costs that
    // piece alone.
    std::vector<std::shared_ptr<LessonSection>> sections;
    auto text = ReadDataFile(CatalogueFile);
    if (!text) return sections;
    auto catalogue = engine::JsonUtility::FromJson<CatalogueRecord>(*text);
    if (!catalogue) {
        engine::Debug::LogError("Sample content: the lesson catalogue cannot be read: " + catalogue.error());
        return sections;
    }
    for (const SectionFile& file : catalogue.value().Sections) {
        auto section = std::make_shared<LessonSection>(file.Name);
        // Any number can be cast to the enum, including one that names no kind, so the result is
        // checked before use. A bad number is replaced by Message, which keeps the section and its
        // text.
        auto kind = static_cast<PopupKind>(file.Intro.Kind);
        if (!IsValidPopupKind(kind)) {
            engine::Debug::LogError("Sample content: section " + file.Name + " has no popup kind " +
                                    std::to_string(file.Intro.Kind) + "; it shows as a message.");
            kind = PopupKind::Message;
        }
        section->Intro = {file.Intro.Title, file.Intro.Body, kind, nullptr};
        for (const std::string& lessonFile : file.Lessons) {
            auto lessonText = ReadDataFile(lessonFile);
            // The graph is given its file name before loading, so it can be told apart by it even
            // if its content turns out to be unreadable.
            auto lesson = std::make_shared<LessonGraph>(lessonFile);
            // A lesson that cannot be read is left out rather than played half-made.
            if (!lessonText || !lesson->Load(*lessonText)) continue;
            // Lessons left out do not hold a place: if the second of three fails, the section has
            // two and the third moves up to index 1. Code that stores a lesson's position has to
            // allow for that.
            section->Lessons.push_back(std::move(lesson));
        }
        // The section is added even when none of its lessons could be loaded, so whoever uses the
        // list must be ready for a section with an intro and no lessons.
        sections.push_back(std::move(section));
    }
    return sections;
}

} // namespace lh::app
