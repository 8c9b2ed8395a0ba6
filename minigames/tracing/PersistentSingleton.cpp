/*
 * Keeps one cue router alive across scene loads and passes a played cue to the handler of each
 * enabled group whose entry for that key is active. SyncAll adds entries as inactive, so a freshly
 * filled router passes nothing on until entries are switched on.
 */
#include "minigames/tracing/PersistentSingleton.h"

#include <algorithm>
#include <iterator>

#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/runtime/Application.h"

namespace lh {

engine::Coroutine CueHandlerC::CueRoutine() { co_await engine::NextFrame{}; }

void PersistentSingleton::Awake() {
    if (!engine::Application::isPlaying()) return;
    Register();
}

void PersistentSingleton::Register() {
    // The registered instance itself stays: only a newcomer gives way.
    if (Instance && Instance.get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    engine::Object::DontDestroyOnLoad(gameObject());
    // Handlers assigned beforehand are kept; only empty ones are looked up on this object.
    if (!handlerA) handlerA = GetComponent<CueHandlerA>();
    if (!handlerB) handlerB = GetComponent<CueHandlerB>();
    if (!handlerC) handlerC = GetComponent<CueHandlerC>();
}

void PersistentSingleton::SyncAll() {
    // A wrong count drops the whole list with its settings: two groups where three kinds exist are
    // both discarded, and three enabled groups with inactive entries take their place. The entry
    // lists below follow the same rule.
    if (groups.size() != std::size(AllCueGroupKinds)) groups.clear();
    for (CueGroupKind kind : AllCueGroupKinds)
        if (std::none_of(groups.begin(), groups.end(), [kind](const CueGroup& g) { return g.kind == kind; })) {
            CueGroup group;
            group.kind = kind;
            groups.push_back(group);
        }
    for (CueGroup& group : groups) {
        if (!group.entries) group.entries.emplace();
        std::vector<CueEntry>& entries = *group.entries;
        if (entries.size() != std::size(AllCueKeys)) entries.clear();
        for (CueKey key : AllCueKeys)
            if (std::none_of(entries.begin(), entries.end(), [key](const CueEntry& e) { return e.key == key; }))
                entries.push_back(CueEntry{key, false});
    }
}

void PersistentSingleton::Play(CueKey key) {
    for (const CueGroup& group : groups) {
        // Tested before the list, so a disabled group without one is skipped and does not end the
        // lookup.
        if (!group.enabled) continue;
        if (!group.entries) return;
        const auto& entries = *group.entries;
        auto entry = std::find_if(entries.begin(), entries.end(), [key](const CueEntry& e) { return e.key == key; });
        if (entry == entries.end() || !entry->active) continue;
        switch (group.kind) {
        case CueGroupKind::HandlerA:
            if (CueHandlerA* handler = handlerA.get()) handler->OnCue(key);
            break;
        case CueGroupKind::HandlerB:
            if (CueHandlerB* handler = handlerB.get()) handler->OnCue(key);
            break;
        case CueGroupKind::HandlerC:
            if (CueHandlerC* handler = handlerC.get()) handler->OnCue(key);
            else engine::Debug::LogWarning(NoHandlerCWarning);
            break;
        }
    }
}

} // namespace lh
