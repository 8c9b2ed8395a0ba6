// The puzzle scenes' one persistent cue router: groups of keyed cue entries, one group per handler
// kind, looked up when a scene plays the cue of its name. The handlers take the cue and do nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

enum class CueKey : int32_t { Menu = 0, Puzzle = 1, Cards = 2, Answers = 3 };
enum class CueGroupKind : int32_t { HandlerA = 0, HandlerB = 1, HandlerC = 2 };

inline constexpr CueKey AllCueKeys[] = {CueKey::Menu, CueKey::Puzzle, CueKey::Cards, CueKey::Answers};
inline constexpr CueGroupKind AllCueGroupKinds[] = {CueGroupKind::HandlerA, CueGroupKind::HandlerB,
                                                    CueGroupKind::HandlerC};

struct CueEntry {
    CueKey key = CueKey::Menu;
    bool active = false;
};

struct CueGroup {
    bool enabled = true;
    // A group without a list (none) ends every lookup that reaches it.
    std::optional<std::vector<CueEntry>> entries{std::in_place};
    CueGroupKind kind = CueGroupKind::HandlerA;
};

// The handlers of the three group kinds: a played cue reaches one and changes nothing.
class CueHandlerA : public engine::MonoBehaviour {
public:
    virtual void OnCue(CueKey) {}
};

class CueHandlerB : public engine::MonoBehaviour {
public:
    virtual void OnCue(CueKey) {}
};

class CueHandlerC : public engine::MonoBehaviour {
public:
    virtual void OnCue(CueKey) {}
    void Stop() {}
    // One frame, then done.
    engine::Coroutine CueRoutine();
};

class PersistentSingleton : public engine::MonoBehaviour {
public:
    static constexpr std::string_view NoHandlerCWarning =
        "PersistentSingleton: a group of the third kind has no handler; its cue is dropped.";

    static inline engine::Ref<PersistentSingleton> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    engine::Ref<CueHandlerA> handlerA;
    engine::Ref<CueHandlerB> handlerB;
    engine::Ref<CueHandlerC> handlerC;
    std::vector<CueGroup> groups;

    // Only in play mode: the first live instance is kept across loads, a later one destroys its object.
    void Awake() override;
    // The same without the play-mode test.
    void Register();
    // Brings the groups in line with the group kinds and every group's entries with the cue keys.
    void SyncAll();
    void Play(CueKey key);
    // A played cue starts nothing, so there is nothing to stop.
    void StopAll() {}
};

} // namespace lh
