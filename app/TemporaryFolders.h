// The player's temporary folders (its data folder with the credential file, the local service's
// database): removed at the end of a run, and by a stop signal when the run cannot end itself.
#pragma once

#include <filesystem>

namespace lh::app {

class TemporaryFolders {
public:
    static void Add(const std::filesystem::path& folder);
    // Removes the folder with everything in it and forgets it.
    static void Remove(const std::filesystem::path& folder);
    // Every folder still held; safe from any thread.
    static void RemoveAll();
};

} // namespace lh::app
