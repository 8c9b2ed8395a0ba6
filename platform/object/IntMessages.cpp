// Messages with an int argument sent to every behaviour of an object.
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"

namespace engine {

void MonoBehaviour::RegisterIntMessage(std::string name, std::function<void(int)> method) {
    for (auto& [bound, fn] : intMessages_) {
        if (bound == name) {
            fn = std::move(method);
            return;
        }
    }
    intMessages_.emplace_back(std::move(name), std::move(method));
}

int MonoBehaviour::SendMessageInt(GameObject* target, std::string_view name, int value) {
    if (!target) return 0;
    int received = 0;
    for (MonoBehaviour* behaviour : target->GetComponents<MonoBehaviour>()) {
        for (const auto& [bound, fn] : behaviour->intMessages_) {
            if (bound != name) continue;
            ++received;
            // A copy: the method may rebind its own name.
            std::function<void(int)> method = fn;
            method(value);
            break;
        }
    }
    return received;
}

} // namespace engine
