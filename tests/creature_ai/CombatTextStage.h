// A scene's combat-text service for tests: the manager with its canvas, settings that show texts,
// the text prefab and a main camera 10 units back, plus a look at the texts alive now.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "creature_ai/CreatureTexts.h"
#include "creature_ai/behaviour/CombatTextManager.h"
#include "creature_ai/behaviour/CombatTextSettings.h"
#include "platform/object/GameObject.h"
#include "platform/object/Prefab.h"
#include "platform/object/Resources.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"

namespace lh::test {

// Puts together the scene pieces that combat texts need and finds the texts now alive. Build
// registers the settings and the text prefab before it creates the manager, so both are available
// by the time Start runs. Live searches the scene by name instead of tracking what was spawned, so
// it needs no link to the manager.
struct CombatTextStage {
    static constexpr const char* PrefabName = "CombatText";

    lh::creatures::CombatTextManager* manager = nullptr;
    std::shared_ptr<lh::creatures::CombatTextSettings> settings;
    engine::Camera* camera = nullptr;

    void Build() {
        using T = lh::creatures::CreatureTexts;
        settings = std::make_shared<lh::creatures::CombatTextSettings>();
        settings->showCombatText = 0;
        engine::Resources::Register(std::string(T::CombatTextSettingsResource), settings);
        engine::Resources::Register(std::string(T::CombatTextPrefabResource),
                                    std::make_shared<engine::Prefab>(PrefabName, [](engine::GameObject& root) {
                                        root.AddComponent<engine::Text>();
                                        // Present but switched off, so a test can tell whether the
                                        // code under test enabled it.
                                        root.AddComponent<engine::Shadow>()->setEnabled(false);
                                    }));
        auto* eye = engine::GameObject::Create("Main Camera");
        eye->setTag(engine::Camera::MainCameraTag);
        eye->transform()->setPosition({0.f, 0.f, -10.f});
        camera = eye->AddComponent<engine::Camera>();
        auto* canvas = engine::GameObject::Create("Text Canvas");
        engine::GameObject::Create("Texts", canvas->transform());
        manager = engine::GameObject::Create("Combat Text")->AddComponent<lh::creatures::CombatTextManager>();
        // Assigned before Start, and the canvas already has its child by then.
        manager->textCanvas = canvas;
        // Called by hand, so the manager is started when Build returns, without stepping a frame.
        manager->Start();
    }

    // The combat texts on screen now, oldest first.
    static std::vector<engine::Text*> Live() {
        std::vector<engine::Text*> out;
        // The name only has to begin with the prefab name, so a copy called "CombatText(Clone)"
        // counts, while "Combat Text", with a space, does not.
        for (engine::Text* t : engine::GameObject::FindObjectsOfType<engine::Text>())
            if (t->gameObject()->name().rfind(PrefabName, 0) == 0) out.push_back(t);
        return out;
    }
};

} // namespace lh::test
