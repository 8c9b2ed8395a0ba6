// Replaces a file so that a reader sees either the old bytes or the new ones, never a mix,
// and the new bytes survive a power cut once Write returns true.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace engine {

// The steps of a replacement, in order; tests make one of them fail.
enum class AtomicWriteStep { Open, Write, Sync, Close, Rename, SyncFolder };

class AtomicFile {
public:
    // Writes `bytes` to a fresh temporary file beside `path` (created exclusively with `mode`,
    // so a 0600 file is never readable by others, not even for a moment), syncs it, renames it
    // over `path` and syncs the folder. On failure the old file is untouched, the temporary is
    // removed, an error naming the path is logged and false comes back. The bytes are never logged.
    // A folder that cannot be synced after the rename is only a warning: true comes back.
    static bool Write(const std::string& path, std::string_view bytes, mode_t mode = 0644);

    // Renames an unreadable file to "<path>.corrupt-<n>" (the first free n, from 1) so a fresh
    // one can take its place without losing the evidence. Returns the new name.
    // None (error log) when the rename fails.
    static std::optional<std::string> MoveAside(const std::string& path);

    // Off: Write skips its two syncs. The replacement stays atomic; only surviving a power cut is
    // given up, for folders that are thrown away anyway (a headless run's data folder).
    // Back on at every runtime reset.
    static void SetSyncs(bool on);

    // Makes every following Write fail at `step` (nullopt: no failure).
    // Cleared at every runtime reset.
    static void SetFailureForTests(std::optional<AtomicWriteStep> step);
};

} // namespace engine
