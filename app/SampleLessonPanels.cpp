// The sample hub's lesson list (sections, lessons and steps), its progress panel and its video
// screen, wired to the hub menu; and the town's film screen, a video object behind the noticeboard.
#include "app/SampleScenes.h"
#include "app/SampleUi.h"

#include "core/HubMenuController.h"
#include "exercises/VideoInteractable.h"
#include "lessons/LessonListMenu.h"
#include "lessons/ProgressPanel.h"
#include "lessons/VideoScreen.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/RenderTexture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/TextLabel.h"
#include "platform/video/VideoPlayer.h"

#include <memory>
#include <string>

namespace lh::app {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

// Labels start empty and let the pointer through, so a label on a row or button does not take its
// clicks.
engine::TextLabel* Text(const std::string& name, Transform* parent) {
    auto* label = GameObject::CreateUI(name, parent)->AddComponent<engine::TextLabel>();
    label->raycastTarget = false;
    return label;
}

// One builder serves all four row kinds; only the prefab's name differs. The view's references are
// wired inside the builder, so each built row points to its own button, label and marker and not
// to those of another row.
std::shared_ptr<engine::Prefab> RowPrefab(const std::string& name) {
    return std::make_shared<engine::Prefab>(name, [](GameObject& root) {
        root.AddComponent<engine::Image>();
        auto* view = root.AddComponent<LessonRowView>();
        view->Button = root.AddComponent<engine::Button>();
        view->Text = Text("Text", root.transform());
        // The marker has no image or text of its own, so its active state is all it tells.
        view->CompletionMarker = GameObject::CreateUI("Done", root.transform());
    });
}

// The list component lives under the menu and its root under the canvas, so it stays active while
// the root is hidden. Each of the four levels (section, lesson, main step, sub-step) has a row
// prefab and a container of its own; add or remove these in pairs.
void AddLessonList(HubMenuController& menu, Transform* canvas) {
    auto* go = GameObject::CreateUI("LessonListMenu", menu.transform());
    auto* list = go->AddComponent<LessonListMenu>();
    list->Root = SampleUi::Box("LessonListRoot", canvas, {0, 0}, {1200, 700});
    Transform* root = list->Root->transform();
    list->SectionRowPrefab = RowPrefab("SectionRow");
    list->LessonRowPrefab = RowPrefab("LessonRow");
    list->MainStepRowPrefab = RowPrefab("StepRow");
    list->SubStepRowPrefab = RowPrefab("SubStepRow");
    list->SectionContainer = GameObject::CreateUI("Sections", root)->transform();
    list->LessonContainer = GameObject::CreateUI("Lessons", root)->transform();
    list->MainStepContainer = GameObject::CreateUI("Steps", root)->transform();
    list->SubStepContainer = GameObject::CreateUI("SubSteps", root)->transform();
    // Both detail texts are siblings of the row containers, not children, so emptying a container
    // leaves them in place.
    list->DetailText = Text("SectionDetail", root);
    list->StepText = Text("StepDetail", root);
    list->Root->SetActive(false);
    menu.LessonListButton = SampleUi::MakeButton("LessonListButton", canvas, {-300, 480}, {240, 60});
}

void AddProgressPanel(HubMenuController& menu, Transform* canvas) {
    auto* go = GameObject::CreateUI("ProgressPanel", menu.transform());
    auto* panel = go->AddComponent<ProgressPanel>();
    panel->Root = SampleUi::Box("ProgressRoot", canvas, {0, 0}, {900, 500});
    Transform* root = panel->Root->transform();
    panel->Title = Text("ProgressTitle", root);
    panel->CountLabel = Text("ProgressCount", root);
    panel->PointsLabel = Text("ProgressPoints", root);
    // The bar is the Image that comes with the box, so the box's full width of 600 is the bar's
    // size.
    panel->Fill = SampleUi::Box("ProgressFill", root, {0, -100}, {600, 30})->GetComponent<engine::Image>();
    // Names count from 1 while CourseButtons counts from 0: i = 0 gives "CourseButton1" at x =
    // -100 and i = 1 gives "CourseButton2" at x = 100. With a width of 120 that leaves 80 between
    // them.
    for (int i = 0; i < 2; ++i) {
        engine::Button* button =
            SampleUi::MakeButton("CourseButton" + std::to_string(i + 1), root, {-100.f + 200.f * i, 150}, {120, 60});
        // The panel is handed just the button, so the number and the lock can be reached only as
        // its children. The lock takes its name from ProgressPanel's own constant, which keeps the
        // two in step; renaming either child here can break that lookup.
        Text("Number", button->transform());
        GameObject::CreateUI(std::string(ProgressPanel::LockChildPath), button->transform());
        panel->CourseButtons.emplace_back(button);
    }
    panel->Root->SetActive(false);
    menu.ProgressButton = SampleUi::MakeButton("ProgressButton", canvas, {-40, 480}, {240, 60});
}

// Here the root hangs under the screen's own object, and that object stays active. The player sits
// on the root, so it is inactive whenever the screen is hidden.
void AddVideoScreen(HubMenuController& menu, Transform* canvas) {
    auto* go = GameObject::CreateUI("VideoScreen", canvas);
    auto* screen = go->AddComponent<VideoScreen>();
    screen->Root = SampleUi::Box("VideoScreenRoot", go->transform(), {0, 0}, {1920, 1080});
    Transform* root = screen->Root->transform();
    auto* player = screen->Root->AddComponent<engine::VideoPlayer>();
    // The player and the picture share this one texture: what the player draws, the picture shows.
    // It has to be set before the picture copies the pointer below, or the picture would hold
    // null. 1280 by 720 has the same shape as the 1920 by 1080 root, scaled by 1.5, so frames are
    // not stretched.
    player->targetTexture = std::make_shared<engine::RenderTexture>(1280, 720);
    auto* picture = GameObject::CreateUI("VideoPicture", root)->AddComponent<engine::RawImage>();
    picture->texture = player->targetTexture;
    screen->VideoImage = picture;
    screen->Title = Text("VideoTitle", root);
    screen->CloseButton = SampleUi::MakeButton("VideoCloseButton", root, {860, 480}, {120, 60});
    screen->Root->SetActive(false);
    menu.Video = screen;
}

// This is an object in the world, not on the canvas, and it has no link to the menu. It names its
// film by key and holds no clip itself.
void AddFilmScreen() {
    auto* go = GameObject::Create("TownFilm");
    go->transform()->setPosition({-3, 0, 11});
    auto* collider = go->AddComponent<engine::BoxCollider>();
    collider->isTrigger = true;
    // Centre height 1 with size 2 makes the box reach from the ground at 0 up to 2.
    collider->center = {0, 1, 0};
    collider->size = {1, 2, 1};
    auto* film = go->AddComponent<VideoInteractable>();
    film->Label = "Watch the town film";
    film->VideoKey = std::string(SampleScenes::TownFilmKey);
}

} // namespace

void SampleScenes::AddLessonPanels(HubMenuController& menu, Transform& canvas) {
    AddLessonList(menu, &canvas);
    AddProgressPanel(menu, &canvas);
    AddVideoScreen(menu, &canvas);
    AddFilmScreen();
}

} // namespace lh::app
