/*
 * Holds string secrets by key in one process-wide state that mirrors a JSON object on disk. Get,
 * Has, Set and Delete first go through Load, which reads the file once and reads again only if the
 * data folder's path has changed. A change is built on a copy of the entries, written out, and
 * swapped into memory after the write succeeds. The log filter that Load registers reads the same
 * state, so it follows later changes without being registered again.
 */
#include "platform/prefs/CredentialStore.h"

#include "platform/json/JsonDocument.h"
#include "platform/json/JsonWriter.h"
#include "platform/json/Utf8.h"
#include "platform/log/Debug.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/Files.h"
#include "platform/prefs/OrderedEntries.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

using Entries = OrderedEntries<std::string>; // the file's order, new keys last

// Shorter values could mask ordinary words in unrelated lines.
constexpr size_t MinMaskedLength = 4;

struct CredentialState {
    bool loaded = false;
    std::string path;
    Entries values;
    int filterId = 0;
};

CredentialState& S() {
    static CredentialState s;
    return s;
}
const ResetWithRuntime stateReset{&CredentialStore::ReloadForTests};

std::string MaskSecrets(std::string line) {
    for (auto& [key, value] : S().values) {
        if (value.size() < MinMaskedLength) continue;
        // The search resumes after the inserted mask. A value such as "hidden" occurs inside
        // "[hidden]", so resuming at the same spot would find it again without end.
        for (size_t at = line.find(value); at != std::string::npos;
             at = line.find(value, at + CredentialStore::Mask.size()))
            line.replace(at, value.size(), CredentialStore::Mask);
    }
    return line;
}

// Reads the file without following a link, and tightens an owner-only file that was widened.
std::optional<std::string> ReadProtected(const std::string& path, bool& missing) {
    missing = false;
    // A link as the last path component makes the open fail with an error other than ENOENT, so it
    // counts as unreadable and not as missing.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) {
            missing = true;
            return std::nullopt;
        }
        Debug::LogError("Could not open the credential file '" + path + "': " + std::strerror(errno));
        return std::nullopt;
    }
    struct stat st {};
    // The check is made on the open descriptor, so it describes the very file that is read below,
    // even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        Debug::LogError("The credential file '" + path + "' is not a regular file");
        return std::nullopt;
    }
    // 077 selects the group and other bits: 0644 leaves 044 and is tightened, 0600 leaves 0. A
    // failed fchmod is logged but does not stop the read.
    if ((st.st_mode & 077) != 0) {
        if (::fchmod(fd, 0600) == 0)
            Debug::LogWarning("The credential file '" + path + "' was readable by others; it is now owner-only");
        else
            Debug::LogError("The credential file '" + path +
                            "' is readable by others and could not be tightened: " + std::strerror(errno));
    }
    // ReadOpenFile takes over the descriptor and closes it, so there is no close here.
    return File::ReadOpenFile(fd, "the credential file '" + path + "'", static_cast<size_t>(st.st_size));
}

// No exception text is used: the parser's messages quote the input, which is secret.
bool Parse(const std::string& text, Entries& out) {
    JsonDocument doc;
    std::string error;
    if (!doc.Parse(text, error) || !doc.Root().IsObject()) return false;
    // A repeated key counts once, with its last value, where it first stood.
    OrderedEntries<JsonElement> members;
    // Collecting first means that only a key's last value is type-checked: {"a":1,"a":"x"} is
    // accepted and gives "x".
    for (auto member : doc.Root().Object()) members.Set(std::string(member.key), JsonElement(member.value));
    for (const auto& [key, value] : members) {
        if (!value.IsString()) return false;
        out.Set(key, std::string(value.String()));
    }
    return true;
}

void Load() {
    auto& s = S();
    std::string path = Path::Combine(Application::persistentDataPath(), CredentialStore::FileName);
    if (s.loaded && s.path == path) return;
    if (s.loaded) CredentialStore::ReloadForTests(); // the data folder moved: the old values stay in the old file
    // Set before the read, so a missing or unreadable file is not tried again on each access.
    s.loaded = true;
    s.path = std::move(path);
    s.values.Clear();
    // Registered before the file is read, so the filter is in place by the time there are values
    // to mask.
    if (s.filterId == 0) s.filterId = Debug::AddFilter(MaskSecrets);
    bool missing = false;
    auto text = ReadProtected(s.path, missing);
    // No file yet is the normal first run: the store is empty, with no error and nothing to move
    // aside.
    if (missing) return;
    if (text && Parse(*text, s.values)) return;
    s.values.Clear();
    auto aside = AtomicFile::MoveAside(s.path);
    Debug::LogError("The credential file '" + s.path + "' could not be read" +
                    (aside ? "; it was moved to '" + *aside + "'" : std::string()) + " and the store starts empty");
}

// Writes to the path kept in the state, so Load must have run before.
bool WriteEntries(const Entries& entries) {
    JsonWriter w(false, 64 + entries.Size() * 64);
    w.BeginObject();
    for (const auto& [key, value] : entries) {
        w.KeyString(key);
        w.String(value);
    }
    w.EndObject();
    return AtomicFile::Write(S().path, w.Take() + "\n", 0600);
}

// Commits `next` only once it is on disk, so memory and file never disagree.
bool Commit(Entries next, std::string_view key) {
    if (!WriteEntries(next)) {
        Debug::LogError("The credential '" + Utf8::Sanitize(key) + "' was not changed: the store could not be written");
        return false;
    }
    S().values = std::move(next);
    return true;
}

// Stores and lookups both use this form, so a key with invalid UTF-8 still finds what was stored
// under it.
std::string CleanKey(std::string_view key) { return Utf8::IsValid(key) ? std::string(key) : Utf8::Sanitize(key); }

} // namespace

std::optional<std::string> CredentialStore::Get(std::string_view key) {
    Load();
    const std::string* value = S().values.Find(CleanKey(key));
    if (!value) return std::nullopt;
    return *value;
}

bool CredentialStore::Has(std::string_view key) {
    Load();
    return S().values.Contains(CleanKey(key));
}

bool CredentialStore::Set(std::string_view key, std::string_view value) {
    if (value.empty()) return Delete(key);
    Load();
    if (!Utf8::IsValid(value)) {
        Debug::LogError("The credential '" + CleanKey(key) + "' was not stored: its value is not valid UTF-8");
        return false;
    }
    const std::string* found = S().values.Find(CleanKey(key));
    // An unchanged value counts as success without touching the disk.
    if (found && *found == value) return true;
    Entries next = S().values;
    next.Set(CleanKey(key), std::string(value));
    return Commit(std::move(next), key);
}

bool CredentialStore::Delete(std::string_view key) {
    Load();
    if (!S().values.Contains(CleanKey(key))) return true;
    Entries next = S().values;
    next.Erase(CleanKey(key));
    return Commit(std::move(next), key);
}

void CredentialStore::ReloadForTests() {
    auto& s = S();
    // The id lives in the state that is overwritten next. Without this removal the old filter
    // would stay registered and the next Load would add another.
    if (s.filterId) Debug::RemoveFilter(s.filterId);
    s = CredentialState{};
}

} // namespace engine
