// Key-value entries in the order they were first set, looked up by key in constant time.
//
// A file read into them and written back keeps its order.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

template <class V> class OrderedEntries {
public:
    using Entry = std::pair<std::string, V>;

    const V* Find(std::string_view key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool Contains(std::string_view key) const { return index_.find(key) != index_.end(); }
    // A key set again keeps its place.
    void Set(std::string key, V value) {
        if (auto it = index_.find(key); it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(std::move(key), std::move(value));
    }
    bool Erase(std::string_view key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [name, position] : index_)
            if (position > at) --position;
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    bool Empty() const { return entries_.empty(); }
    size_t Size() const { return entries_.size(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t, Hash, std::equal_to<>> index_;
};

} // namespace engine
