// How many hints the learner has left: three on a fresh install, kept in the preferences unless the
// counter is transient (then it starts at 0 and never touches them).
#pragma once

#include <string_view>

#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/ui/Text.h"

namespace lh {

class HintCounter : public engine::MonoBehaviour {
public:
    static constexpr int FullCount = 3;
    static constexpr std::string_view BadStoredCountWarning =
        "HintCounter: the stored hint count {0} is not a count; the counter starts full.";

    engine::Ref<engine::Text> CountText;
    // 0 keeps the count in the preferences; any other value makes the counter transient.
    int Transient = 0;
    int Count = 0;

    void Start() override;
    // Nothing at 0.
    void UseHint();
    void Refill();
    void UpdateText();
    // 0 for a transient counter; -1 when nothing is stored.
    int GetStoredCount() const;
    void SaveCount() const;

private:
    bool IsTransient() const { return Transient != 0; }
};

} // namespace lh
