// The content menu's index: scene names by folder, folders in the order they were first seen.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lh {

class ContentIndex {
public:
    using Entry = std::pair<std::string, std::vector<std::string>>;

    // The folder's list is created on its first name.
    void Add(std::string_view folder, std::string sceneName) {
        for (auto& [name, scenes] : entries_) {
            if (name == folder) {
                scenes.push_back(std::move(sceneName));
                return;
            }
        }
        entries_.push_back({std::string(folder), {std::move(sceneName)}});
    }
    // Null for a folder with no scene.
    const std::vector<std::string>* Find(std::string_view folder) const {
        for (auto& [name, scenes] : entries_)
            if (name == folder) return &scenes;
        return nullptr;
    }
    const std::vector<Entry>& Entries() const { return entries_; }
    size_t Count() const { return entries_.size(); }

private:
    std::vector<Entry> entries_;
};

} // namespace lh
