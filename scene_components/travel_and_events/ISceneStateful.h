// The extension point for scene objects whose state survives a scene load through the CallbackHub.
#pragma once

#include <any>
#include <string>

namespace lh {

struct SceneStateId;

// Implemented by components (the hub keeps them by handle, so a destroyed one is skipped).
class ISceneStateful {
public:
    virtual ~ISceneStateful() = default;
    // Null when the object has no id: the hub then ignores it.
    virtual const SceneStateId* StateId() const = 0;
    // A readable name for logs and tools; the hub does not use it.
    virtual std::string StateLabel() const { return {}; }
    virtual std::any CaptureState() = 0;
    // Given the state saved under the object's id.
    virtual void RestoreState(const std::any& state) = 0;
};

} // namespace lh
