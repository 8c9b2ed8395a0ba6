// Built-in assets by path, as the engine's resources folders: the player and tests register
// them, the system loads them. A wrong type reads as missing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Object.h"

namespace engine {

// Base of data assets authored once and shared.
class ScriptableObject : public Object {
public:
    using Object::Object;
    // Called once when the asset is destroyed with Destroy/DestroyImmediate; it already reads as dead.
    virtual void OnDestroy() {}
};

class TextAsset : public Object {
public:
    TextAsset(std::string name, std::string text) : Object(std::move(name)), text_(std::move(text)) {}
    const std::string& text() const { return text_; }
    std::vector<uint8_t> bytes() const { return {text_.begin(), text_.end()}; }

private:
    std::string text_;
};

class Resources {
public:
    // `path` is relative to the resources root, without extension: "Config/Environments".
    // Registering a path again replaces its asset. Assets outlive scene loads, not the runtime reset.
    static void Register(std::string path, std::shared_ptr<Object> asset);
    static void Unregister(std::string_view path);
    static void Clear();

    // Null when nothing of type T is registered at `path`, or when that asset was destroyed.
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<T>(Find(path));
    }
    // Every asset of type T directly or deeper under `folder`, in registration order.
    template <class T> static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<T>> out;
        for (auto& a : FindAll(folder))
            if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(std::move(t));
        return out;
    }

    // The path `asset` is registered under (the first, when several), or empty when it is not.
    static std::string PathOf(const Object& asset);

    // Assets nothing references are freed by their shared pointers already; the request is only
    // counted (since the runtime reset), so callers can be seen asking.
    static void UnloadUnusedAssets();
    static int UnloadUnusedAssetsCount();

private:
    static std::shared_ptr<Object> Find(std::string_view path);
    static std::vector<std::shared_ptr<Object>> FindAll(std::string_view folder);
};

} // namespace engine
