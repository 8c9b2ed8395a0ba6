// The content server's files as the app takes them: the catalog, the hash file beside it, and a
// bundle built into its content scene.
#include "fuzz/entries/FuzzEntries.h"

#include "app/SampleScenes.h"
#include "core/AddressablesService.h"
#include "core/CoroutineRunner.h"
#include "platform/content/ContentHash.h"
#include "platform/content/ContentSceneRegistry.h"
#include "platform/content/ContentSystem.h"
#include "platform/prefs/Files.h"
#include "platform/runtime/Runtime.h"
#include "platform/text/StringUtil.h"

#include <filesystem>
#include <fstream>

namespace lh::fuzz {

namespace {

// The waits below allow 120 of these steps, which is two seconds of simulated time.
constexpr float Frame = 1.f / 60.f;

std::string WriteScratch(std::string_view name, std::string_view bytes) {
    const std::string path = (std::filesystem::path(ScratchFolder()) / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

// Read once and kept for later inputs. If the file cannot be read, an empty JSON object stands in
// for it.
std::string SampleCatalog() {
    static const std::string text =
        engine::File::ReadAllText(LH_SOURCE_DIR "/app/content/server/remote/windows/catalog.json").value_or("{}");
    return text;
}

// CatalogHash and Bundle call this at both ends, so locators, registered scenes and running work
// from one input cannot alter the result of the next. The runner and the address transform are set
// up again after the resets.
void FreshContentSystem() {
    engine::Runtime::Reset();
    engine::ContentSystem::ResetForTests();
    engine::ContentSceneRegistry::Clear();
    AddressablesService::Reset();
    CoroutineRunner::Create();
    // Addresses are used as the catalog writes them.
    engine::ContentSystem::InternalIdTransformFunc = [](const engine::ResourceLocation& l) { return l.InternalId(); };
}

} // namespace

// Parsing must end in one of two ways: a locator with an empty error, or null with an error text.
// The locator is only queried and never added to the content system, so no reset is needed here.
void Catalog(Input input) {
    QuietLog();
    std::string error;
    auto locator = engine::ResourceLocator::FromJson(AsText(input), "fuzz", error);
    Check(locator == nullptr || error.empty(), "catalog", "a catalog was read and an error reported");
    if (!locator) {
        Check(!error.empty(), "catalog", "a catalog was refused without an error");
        return;
    }
    // What the locator lists it must also find: each key has to give at least one location, none
    // of them null.
    for (const std::string& key : locator->Keys()) {
        engine::ResourceLocator::Locations locations;
        Check(locator->Locate(key, locations) && !locations.empty(), "catalog", "a listed key has no location");
        for (const auto& location : locations) Check(location != nullptr, "catalog", "a key has a null location");
    }
}

// The catalog stays fixed and the input serves as its hash file, so the input alone decides
// whether the catalog may load.
void CatalogHash(Input input) {
    QuietLog();
    FreshContentSystem();
    const std::string catalog = SampleCatalog();
    const std::string path = WriteScratch("catalog.json", catalog);
    WriteScratch("catalog.hash", AsText(input));

    bool done = false;
    AddressablesService::LoadCatalog("file://" + path, [&done] { done = true; });
    Check(engine::Runtime::StepUntil([&] { return done; }, 120, Frame), "catalog_hash", "the catalog load never ended");
    // The expected verdict is worked out from the same bytes that were written. Trimming lets a
    // correct hash followed by a line break count as a match.
    const bool matches =
        engine::ContentHash::Matches(engine::StringUtil::Trim(AsText(input)),
                                     std::span(reinterpret_cast<const uint8_t*>(catalog.data()), catalog.size()));
    // Checked both ways: a match that fails to load is as much an error as a mismatch that loads.
    Check((AddressablesService::Locator != nullptr) == matches, "catalog_hash",
          matches ? "a catalog whose hash file matches was not loaded"
                  : "a catalog whose hash file does not match was loaded");
    FreshContentSystem();
}

// The input becomes the bundle, and the small catalog around it is built to fit, so only the
// bundle's bytes vary between inputs.
void Bundle(Input input) {
    QuietLog();
    FreshContentSystem();
    const std::string_view bytes = AsText(input);
    const std::string path = WriteScratch("fuzz.bundle", bytes);
    engine::ContentSceneRegistry::Register(std::string(app::SampleScenes::MatchScene), app::SampleScenes::BuildMatch);

    // The hash is computed from the input itself, so it is right for any bytes and a mismatch
    // cannot be what stops the load.
    const std::string catalog = R"({"bundles":[{"name":"fruit","file":"fuzz.bundle","hash":")" +
                                engine::ContentHash::Of(bytes) + R"(","internalId":")" + path + R"("}],
"entries":[{"keys":["MatchFruit"],"type":"Scene","internalId":"Assets/Content/Fruit/MatchFruit.scene","bundle":"fruit"}]})";
    std::string error;
    auto locator = engine::ResourceLocator::FromJson(catalog, "fuzz", error);
    Check(locator != nullptr, "bundle", "the harness's own catalog was refused: " + error);
    engine::ContentSystem::AddResourceLocator(locator);

    auto op = engine::ContentSystem::LoadSceneAsync(app::SampleScenes::MatchScene);
    // The load has to end, but it may fail, since most inputs are no proper bundle.
    Check(engine::Runtime::StepUntil([&] { return op->isDone(); }, 120, Frame), "bundle", "the scene load never ended");
    // A scene that did load must also unload within the limit, which puts the teardown of
    // input-built scenes under test.
    if (op->status() == engine::AsyncOperationStatus::Succeeded) {
        auto unload = engine::ContentSystem::UnloadSceneAsync(op);
        Check(engine::Runtime::StepUntil([&] { return unload->isDone(); }, 120, Frame), "bundle",
              "the scene unload never ended");
    }
    FreshContentSystem();
}

} // namespace lh::fuzz
