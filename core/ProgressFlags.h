// The learner's progress flags in the user record: game messages add and remove them, hub objects
// ask whether one is set. One per hub.
#pragma once

#include "platform/events/Event.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <string>
#include <string_view>

namespace lh {

class ProgressFlags : public engine::MonoBehaviour {
public:
    // "AddFlag:<flag>" adds the flag; a message with no ':' after the prefix adds nothing.
    static constexpr std::string_view AddFlagPrefix = "AddFlag";
    // "RemoveFlags:<flag>,<flag>" removes every flag whose text occurs anywhere in the message.
    static constexpr std::string_view RemoveFlagsPrefix = "RemoveFlags";
    static constexpr std::string_view NoRecordLog = "No user record is loaded; the progress flags are not changed.";

    static inline engine::Ref<ProgressFlags> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    // Raised after each handler has seen a message. Multicast: every waiting hub object adds its own
    // handler (and takes it off again when it stops waiting).
    engine::Event<> Changed;
    // The same event, by the name the hub's objects use.
    engine::Event<>& FlagsChanged() { return Changed; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Exact match in the profile's flags; false without a record.
    bool Has(std::string_view flag) const;
    void OnRemoveMessage(std::string message);
    void OnAddMessage(std::string message);
};

} // namespace lh
