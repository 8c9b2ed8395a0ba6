// The sign-in's test bed: the real local web service with a fresh database, and a start scene
// built as the app's holds the settings, the form, its three panels, the cover and the flow.
#pragma once

#include "core/AppSettings.h"
#include "core/CourseEntryView.h"
#include "core/CoursePicker.h"
#include "core/LoginFlow.h"
#include "core/LoginForm.h"
#include "core/MessagePanel.h"
#include "core/NamePanel.h"
#include "core/RecordDatabase.h"
#include "lessons/ContentConfigCache.h"
#include "lessons/UserDataStore.h"
#include "platform/content/ContentHash.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/SceneRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/Toggle.h"
#include "server/Service.h"
#include "tests/core/CoreTest.h"
#include "tests/core/LocalServiceFixture.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace lh::test {

// Stands up what a sign-in test needs: a local service with two accounts and a content folder, and
// a start scene whose form, panels and flow are wired to each other. SetUp only registers the
// scene; its objects are made when a test calls OpenStartScene, and the fixture's pointers to them
// are null until then. From there a test types and presses through the helpers, steps frames while
// requests run, and looks at the panels or at the links that were opened.
inline const std::string Password = "Secret-pass-41";
inline const std::string EmptyCatalog = R"({"entries":[]})";

class SignInTest : public CoreTest, protected WithLocalService {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // This folder lies under the "content/" path that ContentServerUrl is given below, so the
        // two have to change together.
        auto folder = serverDir.path() / "content" / "remote" / "windows";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "catalog.json") << EmptyCatalog;
        // Hashed from the same string that was written, so catalog and hash agree. Each stream is
        // a temporary that closes at the end of its statement, so both files are complete before
        // the service starts.
        std::ofstream(folder / "catalog.hash") << engine::ContentHash::Of(EmptyCatalog);

        StartService([](server::Service& s) {
            // The two accounts differ in the flag alone; both hold course-b, one of the three
            // courses the picker lists.
            s.AddAccount("ann@school.example", Password, false, {"course-b"});
            s.AddAccount("ben@school.example", Password, true, {"course-b"});
        });
        engine::Resources::Register(std::string(ContentConfigCache::ContentConfigPath),
                                    std::make_shared<ContentConfig>("Content"));
        // Has to follow StartService, since the address is asked of the running service.
        AppSettings::ContentServerUrl = service->BaseUrl() + "content/";
        // Links are collected in `opened`, so a test can check them and no browser starts.
        engine::Application::SetUrlHandler([this](const std::string& url) { opened.push_back(url); });
        RegisterStartScene();
    }
    void TearDown() override {
        // The service is stopped while the rest of the test bed still stands, and the base class
        // is torn down last.
        service->Stop();
        CoreTest::TearDown();
    }

    engine::InputField* Field(const char* name, engine::Transform* parent) {
        return engine::GameObject::CreateUI(name, parent)->AddComponent<engine::InputField>();
    }
    engine::Button* MakeButton(const char* name, engine::Transform* parent) {
        auto* go = engine::GameObject::CreateUI(name, parent);
        go->AddComponent<engine::Image>();
        return go->AddComponent<engine::Button>();
    }
    engine::TextLabel* Label(const char* name, engine::Transform* parent) {
        return engine::GameObject::CreateUI(name, parent)->AddComponent<engine::TextLabel>();
    }

    // Registers the builder for scene number 0. The builder runs at each load and overwrites the
    // fixture's pointers, so they refer to the latest start scene and a pointer copied before a
    // reload is stale.
    void RegisterStartScene() {
        // Runs once per clone, with `root` being that clone, so each entry gets its own labels and
        // button. Both lambdas capture the fixture and may run only while it lives.
        entryPrefab = std::make_shared<engine::Prefab>("CourseEntry", [this](engine::GameObject& root) {
            auto* view = root.AddComponent<CourseEntryView>();
            view->NameText = Label("Name", root.transform());
            view->StateText = Label("State", root.transform());
            view->Picture = engine::GameObject::CreateUI("Picture", root.transform())->AddComponent<engine::Image>();
            view->Button = MakeButton("Button", root.transform());
            view->OfferedButtonSprite = offeredSprite;
            view->LockedButtonSprite = lockedSprite;
        });
        engine::SceneRegistry::Register(
            "Start",
            [this](engine::Scene&) {
                engine::GameObject::Create("AppSettings")->AddComponent<AppSettings>();
                auto* formGo = engine::GameObject::CreateUI("Form");
                form = formGo->AddComponent<LoginForm>();
                form->LoginInput = Field("Login", formGo->transform());
                form->PasswordInput = Field("Password", formGo->transform());
                form->SubmitButton = MakeButton("Submit", formGo->transform());
                form->AccountPageButton = MakeButton("AccountPage", formGo->transform());
                form->QuitButton = MakeButton("Quit", formGo->transform());
                form->RememberToggle =
                    engine::GameObject::CreateUI("Remember", formGo->transform())->AddComponent<engine::Toggle>();
                auto* newProfileGo = engine::GameObject::CreateUI("NewProfile", formGo->transform());
                form->NewProfileToggle = newProfileGo->AddComponent<engine::Toggle>();
                // Sets the starting state without telling listeners, so building the scene does
                // not look like a choice by the learner.
                form->RememberToggle->SetIsOnWithoutNotify(false);
                form->NewProfileToggle->SetIsOnWithoutNotify(false);
                newProfileGo->SetActive(false);

                auto* messageGo = engine::GameObject::CreateUI("Message");
                message = messageGo->AddComponent<MessagePanel>();
                message->TitleText = Label("Title", messageGo->transform());
                message->BodyText = Label("Body", messageGo->transform());
                message->CloseButton = MakeButton("Close", messageGo->transform());
                // Hidden only after its parts are wired. The panel's active state is what
                // MessageShown reads, so it must begin inactive.
                messageGo->SetActive(false);

                auto* nameGo = engine::GameObject::CreateUI("Name");
                names = nameGo->AddComponent<NamePanel>();
                names->NameInput = Field("NameInput", nameGo->transform());
                names->ConfirmButton = MakeButton("Confirm", nameGo->transform());
                nameGo->SetActive(false);

                auto* pickerGo = engine::GameObject::CreateUI("Picker");
                picker = pickerGo->AddComponent<CoursePicker>();
                picker->EntryPrefab = entryPrefab;
                picker->EntryParent = engine::GameObject::CreateUI("Entries", pickerGo->transform())->transform();
                // Both accounts hold just the second of these ids, course-b, so a signed-in list
                // has an entry the account holds between two it does not.
                picker->Entries = {{"Town", nullptr, offeredSprite, "course-a"},
                                   {"Island", nullptr, offeredSprite, "course-b"},
                                   {"Castle", nullptr, offeredSprite, "course-c"}};
                pickerGo->SetActive(false);

                auto* cover = engine::GameObject::Create("Cover");
                cover->SetActive(false);

                auto* flowGo = engine::GameObject::Create("Flow");
                // Built last, because it refers to the form, the panels and the cover, which have
                // to exist by then.
                flow = flowGo->AddComponent<LoginFlow>();
                flow->Form = form;
                flow->NamePanel = names;
                flow->MessagePanel = message;
                flow->CoursePicker = picker;
                flow->Cover = cover;
            },
            0);
    }

    void OpenStartScene() {
        engine::SceneManager::LoadScene("Start");
        // Two frames let the load take effect and the new components start before a test uses
        // `form` and the other pointers.
        Step(2);
    }

    // Types into a field as the learner does: each change notifies.
    void Type(engine::InputField* field, const std::string& text) { field->setText(text); }

    void SubmitForm(const std::string& login, const std::string& password) {
        Type(form->LoginInput.get(), login);
        Type(form->PasswordInput.get(), password);
        // The form gets a frame to react to the typed text before the button is pressed. No frame
        // follows the press, so the caller has to step until the answer arrives.
        Step();
        form->SubmitButton->Press();
    }

    // The button of the picker's entry at `index`.
    engine::Button* EntryButton(int index) {
        // Counts every child, destroyed ones included, and expects `index` to be in range; use
        // LiveEntry once the list has been rebuilt.
        auto* child = picker->EntryParent->GetChild(index);
        return child->gameObject()->GetComponent<CourseEntryView>()->Button.get();
    }
    // Finds an entry by its place among the living, because destroyed entries can still be listed
    // under the parent. With children dead, live, live, index 1 gives the third child. Returns
    // null when fewer are alive.
    engine::Transform* LiveEntry(int index) {
        int live = 0;
        for (int i = 0; i < picker->EntryParent->childCount(); ++i) {
            auto* child = picker->EntryParent->GetChild(i);
            if (!child->gameObject()->IsAlive()) continue;
            // Compares first and counts afterwards, so the first live child has index 0.
            if (live++ == index) return child;
        }
        return nullptr;
    }

    // Before the start scene is opened the pointer is null, which counts as not shown.
    bool MessageShown() const { return message && message->gameObject()->activeSelf(); }
    bool PickerShown() const { return picker && picker->gameObject()->activeSelf(); }

    std::shared_ptr<engine::Prefab> entryPrefab;
    // Two separate sprite objects, so a test can tell by pointer which of them a button shows.
    std::shared_ptr<engine::Sprite> offeredSprite = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> lockedSprite = std::make_shared<engine::Sprite>();
    std::vector<std::string> opened;
    // These point at components that belong to the scene's objects; the fixture does not own or
    // delete them.
    LoginForm* form = nullptr;
    MessagePanel* message = nullptr;
    NamePanel* names = nullptr;
    CoursePicker* picker = nullptr;
    LoginFlow* flow = nullptr;
};

} // namespace lh::test
