/*
 * Sends the prefixed key out on the shared message signal, and activates the direct children when
 * handed a text equal to the bare key. Because of the prefix, an announced text never matches in
 * Reveal as it stands.
 */
#include "hub/KeyedChildReveal.h"

#include "core/GameSignals.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"

namespace lh {

void KeyedChildReveal::Announce(int) {
    GameSignals::Message->Raise(std::string(AnnouncePrefix) + Key);
    engine::Debug::Log(std::string(AnnouncedLog) + " (" + name() + ")");
}

void KeyedChildReveal::Reveal(const std::string& message) {
    if (message == Key) {
        engine::Transform* self = transform();
        for (int i = 0; i < self->childCount(); ++i) self->GetChild(i)->gameObject()->SetActive(true);
    }
    engine::Debug::Log(std::string(RevealCheckedLog) + " (" + name() + ")");
}

} // namespace lh
