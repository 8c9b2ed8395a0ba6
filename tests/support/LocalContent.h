// Content scenes for tests without a server: one bundle file and a catalog in a temporary folder,
// each listed scene built by a small builder that makes one root object named after the scene.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/content/ContentHash.h"
#include "platform/content/ContentSceneRegistry.h"
#include "platform/content/ContentSystem.h"
#include "platform/object/GameObject.h"
#include "platform/prefs/Files.h"
#include "platform/runtime/Runtime.h"
#include "tests/support/TempDir.h"

namespace lh::test {

class LocalContent {
public:
    // Writes and loads the catalog, stepping frames until it is in (a failure fails the test).
    explicit LocalContent(const std::vector<std::string>& sceneNames) {
        const std::string bundle = R"({"objects":[]})";
        const std::string bundlePath = dir.str() + "/scenes.bundle";
        engine::File::WriteAllText(bundlePath, bundle);
        std::string entries;
        for (const std::string& name : sceneNames) {
            if (!entries.empty()) entries += ",";
            entries += R"({"keys":[")" + name + R"("],"type":"Scene","internalId":"Assets/Content/)" + name +
                       R"(.scene","bundle":"scenes"})";
            engine::ContentSceneRegistry::Register(name, [name](engine::Scene&, const engine::ContentBundle&) {
                engine::GameObject::Create(name + "Root");
            });
        }
        const std::string catalog = R"({"bundles":[{"name":"scenes","file":"scenes.bundle","hash":")" +
                                    engine::ContentHash::Of(bundle) + R"(","internalId":")" + bundlePath +
                                    R"("}],"entries":[)" + entries + "]}";
        const std::string catalogPath = dir.str() + "/catalog.json";
        engine::File::WriteAllText(catalogPath, catalog);
        auto op = engine::ContentSystem::LoadContentCatalogAsync(catalogPath);
        for (int i = 0; i < 100 && !op->isDone(); ++i) engine::Runtime::StepFrames(1, 1.f / 60.f);
        EXPECT_EQ(op->status(), engine::AsyncOperationStatus::Succeeded) << op->error();
    }

    TempDir dir;
};

} // namespace lh::test
