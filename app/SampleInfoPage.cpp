// The sample hub's info and links page: a button on the hub canvas shows it; its two tables (read
// from the data folder) hold a link and a content entry, whose tour scene the page's slot loads
// over the hub and unloads again on back. The tour is a content scene built from its bundle.
#include "app/SampleScenes.h"
#include "app/SampleUi.h"

#include <cctype>
#include <memory>
#include <string>

#include "hub/AdditiveSceneSlot.h"
#include "lessons/InfoLinksPage.h"
#include "lessons/RecordItemView.h"
#include "platform/content/ContentBundle.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/prefs/Files.h"
#include "platform/runtime/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace lh::app {

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;

constexpr Vector2 RowSize{560.f, 50.f};

// Names a row after the record it shows ("info-" and its title in lower case, words joined by
// dashes), so a script finds "info-town-tour" rather than the second row clone.
class InfoRowNamer : public engine::MonoBehaviour {
public:
    void LateUpdate() override {
        if (!view_) view_ = GetComponent<RecordItemView>();
        RecordItemView* view = view_.get();
        if (!view || view->Record.get() == named_) return;
        named_ = view->Record.get();
        const auto* info = dynamic_cast<const InfoLinkRecord*>(named_);
        if (!info) return;
        std::string name = "info-";
        for (char c : info->Title)
            name += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        gameObject()->setName(name);
    }

private:
    engine::Ref<RecordItemView> view_;
    const CellRecord* named_ = nullptr;
};

engine::TextLabel* Label(const std::string& name, Transform* parent) {
    auto* label = GameObject::CreateUI(name, parent)->AddComponent<engine::TextLabel>();
    label->raycastTarget = false; // the row under it takes the pointer
    return label;
}

std::shared_ptr<engine::Prefab> RowPrefab() {
    return std::make_shared<engine::Prefab>("InfoRow", [](GameObject& root) {
        root.AddComponent<engine::RectTransform>()->setSizeDelta(RowSize);
        root.AddComponent<engine::Image>();
        auto* view = root.AddComponent<RecordItemView>();
        view->TitleLabel = Label("Title", root.transform());
        view->BodyLabel = Label("Body", root.transform());
        view->Icon = GameObject::CreateUI("Icon", root.transform())->AddComponent<engine::Image>();
        view->Icon->raycastTarget = false;
        view->Button = root.AddComponent<engine::Button>();
        root.AddComponent<InfoRowNamer>();
    });
}

// A table of the data folder as a text asset; a missing one is logged and left out.
std::shared_ptr<engine::TextAsset> Table(std::string_view relative) {
    auto path = engine::Path::SafeCombine(engine::Application::dataPath(), relative);
    std::optional<std::string> text = path ? engine::File::ReadAllText(*path) : std::nullopt;
    if (!text) {
        engine::Debug::LogError("Sample content: cannot read the info table " + std::string(relative));
        return nullptr;
    }
    return std::make_shared<engine::TextAsset>(std::string(relative), std::move(*text));
}

// Shows the page's root (the page itself stays awake, so its tables are parsed at the hub's start).
class InfoPageButton : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Button> Button;
    engine::Ref<GameObject> PageRoot;
    void Start() override {
        if (Button) Button->onClick.AddListener(engine::Action<>(this, &InfoPageButton::Show));
    }
    void Show() {
        if (PageRoot) PageRoot->SetActive(true);
    }
};

} // namespace

void SampleScenes::AddInfoPage(Transform& canvas) {
    auto* pageGo = GameObject::CreateUI("InfoPage", &canvas);
    auto* page = pageGo->AddComponent<InfoLinksPage>();
    page->SceneSlot = GameObject::Create("InfoSceneSlot", pageGo->transform())->AddComponent<AdditiveSceneSlot>();
    page->TableAsset1 = Table(InfoLinksTable);
    page->TableAsset2 = Table(InfoContentTable);
    page->TableAsset3 = std::make_shared<engine::TextAsset>("InfoNoTable", ""); // two tabs only
    page->IconTable[0].sprite = std::make_shared<engine::Sprite>("info-icon");

    GameObject* pageRoot = SampleUi::Box("InfoPageRoot", pageGo->transform(), {0, 0}, {800, 700});
    page->PageRoot = pageRoot;
    page->TabButton1 = SampleUi::MakeButton("InfoLinksTab", pageRoot->transform(), {-150, 280}, {240, 60});
    page->TabButton2 = SampleUi::MakeButton("InfoContentTab", pageRoot->transform(), {150, 280}, {240, 60});

    auto* listGo = GameObject::CreateUI("InfoList", pageRoot->transform());
    auto* listRect = static_cast<engine::RectTransform*>(listGo->transform());
    listRect->setSizeDelta({600, 400});
    listRect->setAnchoredPosition({0, -50});
    auto* list = listGo->AddComponent<RecyclingScrollRect>();
    list->content =
        static_cast<engine::RectTransform*>(GameObject::CreateUI("InfoListContent", listGo->transform())->transform());
    list->Prototype = RowPrefab();
    list->PrototypeSize = RowSize;
    list->Spacing = 10.f;
    page->RecordList = list;

    GameObject* overlay = GameObject::CreateUI("InfoOverlay", pageGo->transform());
    page->BackButton = SampleUi::MakeButton("InfoBackButton", overlay->transform(), {820, 480}, {240, 60});
    overlay->SetActive(false);
    page->ContentOverlay = overlay;
    pageRoot->SetActive(false);

    auto* opener = SampleUi::MakeButton("InfoButton", &canvas, {-300, 480}, {240, 60});
    auto* show = opener->gameObject()->AddComponent<InfoPageButton>();
    show->Button = opener;
    show->PageRoot = pageRoot;
}

void SampleScenes::BuildInfoTour(engine::Scene&, const engine::ContentBundle& bundle) {
    std::string title;
    if (bundle.isJson() && bundle.json.is_object() && bundle.json.contains("title") && bundle.json["title"].is_string())
        title = bundle.json["title"].get<std::string>();
    if (title.empty()) engine::Debug::LogError("Sample content: the tour bundle " + bundle.name + " has no title.");
    auto* canvasGo = GameObject::CreateUI("InfoTourCanvas");
    canvasGo->AddComponent<engine::Canvas>()->sortingOrder = 1; // over the hub's own canvas
    canvasGo->AddComponent<engine::GraphicRaycaster>();
    Label("InfoTourTitle", canvasGo->transform())->setText(title);
}

} // namespace lh::app
