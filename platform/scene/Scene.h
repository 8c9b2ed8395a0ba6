// A loaded scene as the system sees it: a small value naming one of the runtime's scenes.
#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}

    int handle() const { return handle_; }
    // False once the scene is unloaded; its name then reads empty.
    bool IsValid() const;
    const std::string& name() const;
    const std::string& path() const;
    int buildIndex() const;
    bool isLoaded() const;
    int rootCount() const;
    std::vector<GameObject*> GetRootGameObjects() const;

    bool operator==(const Scene& o) const { return handle_ == o.handle_; }

private:
    int handle_ = 0;
};

} // namespace engine
