// The lesson catalogue of the data folder and the graph files it names: a named file is read only
// from inside the data folder.
#include "fuzz/entries/FuzzEntries.h"

#include "app/SampleScenes.h"
#include "lessons/LessonGraph.h"
#include "lessons/LessonSection.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Runtime.h"

#include <filesystem>
#include <fstream>

namespace lh::fuzz {

namespace fs = std::filesystem;

namespace {

// data/ with the sample's lesson files, and a good lesson file just outside it.
const fs::path& CatalogueFolder() {
    // Built once per process, on the first input; later inputs replace only catalogue.json.
    static const fs::path data = [] {
        const fs::path root = fs::path(ScratchFolder()) / "catalogue";
        fs::create_directories(root / "data" / "lessons");
        for (const char* name : {"first-steps.json", "next-steps.json"}) {
            fs::copy_file(fs::path(LH_SOURCE_DIR) / "app/content/lessons" / name, root / "data/lessons" / name,
                          fs::copy_options::overwrite_existing);
        }
        // A valid lesson outside the folder makes an escape visible: a path such as
        // "../outside.json" would load properly and reach the check, instead of failing as a
        // missing file.
        fs::copy_file(root / "data/lessons/first-steps.json", root / "outside.json",
                      fs::copy_options::overwrite_existing);
        // Inside compares against a resolved path, so the folder must be resolved too, or a
        // symbolic link above it would make every lesson look outside.
        return fs::canonical(root / "data");
    }();
    return data;
}

// Compares whole path components. For folder /s/data, "lessons/a.json" matches up to the folder's
// end and is inside, while "../outside.json" resolves to /s/outside.json and differs at "data". A
// path that cannot be resolved counts as outside.
bool Inside(const fs::path& folder, const std::string& relative) {
    std::error_code ec;
    const fs::path resolved = fs::weakly_canonical(folder / relative, ec);
    if (ec) return false;
    auto [end, ignored] = std::mismatch(folder.begin(), folder.end(), resolved.begin(), resolved.end());
    return end == folder.end();
}

} // namespace

void Catalogue(Input input) {
    QuietLog();
    const fs::path& data = CatalogueFolder();
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the catalogue is loaded.
    std::ofstream(data / "lessons" / "catalogue.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
    engine::Application::SetDataPath(data.string());
    {
        // The inner scope releases the sections before the runtime is reset.
        auto sections = app::SampleScenes::LoadCatalogue();
        for (const auto& section : sections) {
            Check(section != nullptr, "catalogue", "a null section");
            for (const auto& lesson : section->Lessons)
                Check(Inside(data, lesson->name()), "catalogue",
                      "a lesson was read from outside the data folder: " + lesson->name());
        }
    }
    engine::Runtime::Reset();
}

} // namespace lh::fuzz
