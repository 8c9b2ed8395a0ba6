// The table of entries, the abort that reports a broken property, and the shared scratch folder.
#include "fuzz/entries/FuzzEntries.h"

#include "platform/log/Debug.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace lh::fuzz {

const std::vector<Entry>& Entries() {
    static const std::vector<Entry> entries = {
        {"record", Record, "fuzz/corpus/record"},
        {"prefs", Prefs, "fuzz/corpus/prefs"},
        {"credentials", Credentials, "fuzz/corpus/credentials"},
        {"catalog", Catalog, "app/content/server/remote/windows/catalog.json"},
        {"catalog_hash", CatalogHash, "app/content/server/remote/windows/catalog.hash"},
        {"bundle", Bundle, "app/content/server/remote/windows/match_fruit.bundle"},
        {"graph", Graph, "app/content/lessons/first-steps.json;app/content/lessons/next-steps.json"},
        {"catalogue", Catalogue, "app/content/lessons/catalogue.json"},
        {"script", Script, "app/content/main-road.script"},
        {"png", Png, "fuzz/corpus/png"},
        {"service_request", ServiceRequest, "fuzz/corpus/service_request"},
        {"web_response", WebResponse, "fuzz/corpus/web_response"},
    };
    return entries;
}

EntryFunction FindEntry(std::string_view name) {
    for (const Entry& e : Entries())
        if (e.name == name) return e.run;
    return nullptr;
}

namespace {
struct Scratch {
    static inline Scratch* made = nullptr;
    std::string path;
    pid_t owner = ::getpid();
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lh-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) Broken("scratch", "no temporary folder can be made");
        path = pattern;
        made = this;
    }
    void Remove() const {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ~Scratch() {
        // Only the process that made it removes it (a forked child shares this object).
        if (::getpid() != owner) return;
        Remove();
    }
};
} // namespace

void Broken(std::string_view harness, std::string_view what) {
    std::fprintf(stderr, "fuzz %.*s: %.*s\n", static_cast<int>(harness.size()), harness.data(),
                 static_cast<int>(what.size()), what.data());
    std::fflush(stderr);
    // The fuzzer's fork mode keeps no log of its workers: the reason also goes where asked.
    if (const char* reasons = std::getenv("LH_FUZZ_REASONS")) {
        if (std::FILE* f = std::fopen(reasons, "a")) {
            std::fprintf(f, "%.*s\n", static_cast<int>(what.size()), what.data());
            std::fclose(f);
        }
    }
    // An abort runs no destructors: the scratch folder goes now.
    if (Scratch::made && ::getpid() == Scratch::made->owner) Scratch::made->Remove();
    std::abort();
}

const std::string& ScratchFolder() {
    static Scratch scratch;
    return scratch.path;
}

void QuietLog() {
    static bool done = [] {
        if (!std::getenv("LH_FUZZ_LOG")) engine::Debug::ClearSinks();
        return true;
    }();
    (void)done;
}

} // namespace lh::fuzz
