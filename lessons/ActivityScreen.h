// The shape shared by the stand-alone word activities a run screen starts: a pass starts with
// Begin, every answer raises Answered (right or wrong), the end of the pass raises Finished.
#pragma once

#include "platform/events/Event.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Transform.h"
#include "platform/runtime/Coroutine.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lh {

class ActivityScreen : public engine::MonoBehaviour {
public:
    // true: a right answer.
    engine::Event<bool> Answered;
    engine::Event<> Finished;

    // Starts a pass; may run again after Finished (a restart).
    virtual void Begin() = 0;
    // Makes every answer item unusable.
    virtual void LockAnswers() = 0;

protected:
    // Finished, `seconds` of scaled time from now (the routine dies with the screen's object).
    engine::Coroutine FinishAfter(float seconds);
    // The mark at `position`, shown and hidden again `seconds` later.
    engine::Coroutine ShowMarkFor(engine::Ref<engine::Transform> mark, engine::Vector3 position, float seconds);
};

// A pair of texts of a matching activity: the first labels the target, the second the item.
using TextPair = std::pair<std::string, std::string>;

} // namespace lh
