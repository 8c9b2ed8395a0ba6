// The entry functions the fuzz harnesses call, one per parser of outside input. The same functions
// replay every kept input in tests/fuzz_regressions, so a finding stays fixed without a fuzzer.
// An entry returns normally for any input the system handles soundly (accepted or refused) and
// aborts, naming the broken property, when it does not.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lh::fuzz {

using Input = std::span<const uint8_t>;
using EntryFunction = void (*)(Input);

struct Entry {
    std::string_view name; // the harness (fuzz_<name>) and its folder in tests/fuzz_regressions
    EntryFunction run;
    std::string_view seeds; // seed files below the source tree, ';'-separated (folders take every file)
};

const std::vector<Entry>& Entries();
EntryFunction FindEntry(std::string_view name);

// Aborts with the property that broke; both libFuzzer and a test report the abort as a failure.
[[noreturn]] void Broken(std::string_view harness, std::string_view what);
inline void Check(bool holds, std::string_view harness, std::string_view what) {
    if (!holds) Broken(harness, what);
}

inline std::string_view AsText(Input input) { return {reinterpret_cast<const char*>(input.data()), input.size()}; }

// A folder of this process for files an entry must put on disk (made once, removed at exit).
const std::string& ScratchFolder();
// Quiets the engine log for the rest of the process (parsers log every refusal), unless
// LH_FUZZ_LOG is set.
void QuietLog();

void Record(Input input);
void Prefs(Input input);
void Credentials(Input input);
void Catalog(Input input);
void CatalogHash(Input input);
void Bundle(Input input);
void Graph(Input input);
void Catalogue(Input input);
void Script(Input input);
void Png(Input input);
void ServiceRequest(Input input);
void WebResponse(Input input);

} // namespace lh::fuzz
