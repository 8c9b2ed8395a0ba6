// Secrets kept across runs (the account key), apart from the preferences, in a per-user file
// that only its owner can read (mode 0600). Values never reach the log: lines name keys only,
// and while a value is held, a log filter masks it should any other code try to log it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class CredentialStore {
public:
    static constexpr std::string_view FileName = "credentials.json";
    static constexpr std::string_view Mask = "[hidden]";

    // The first call reads the file; one that cannot be read is moved aside (error log) and the store
    // starts empty.
    static std::optional<std::string> Get(std::string_view key);
    // Stores and writes at once; an empty value deletes. False when the write failed: the
    // file keeps its old contents and so does the store. A value that is not valid UTF-8 is refused
    // (error log, false).
    static bool Set(std::string_view key, std::string_view value);
    // True also for a key that was never there; false when the write failed (nothing changes).
    static bool Delete(std::string_view key);
    static bool Has(std::string_view key);

    // Forgets the in-memory state; the next access reads the file again. Also run at every runtime
    // reset.
    static void ReloadForTests();
};

} // namespace engine
