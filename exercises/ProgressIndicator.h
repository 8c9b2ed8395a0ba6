// The row of wrong-answer marks of an exercise: three marks lose the exercise's points.
#pragma once

#include "exercises/StepIcon.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <cstdint>
#include <vector>

namespace lh {

class ProgressIndicator : public engine::MonoBehaviour {
public:
    static constexpr int32_t MarkLimit = 3;

    std::vector<engine::Ref<StepIcon>> Icons;
    // Awarded when the exercise ends with fewer than MarkLimit marks.
    int32_t Points = 10;
    int32_t Marks = 0;

    static inline engine::Ref<ProgressIndicator> Instance;
    static inline engine::ResetWithRuntime instanceReset_{Instance};

    // The fixed limit decides, not the number of icons.
    bool IsComplete() const { return Marks >= MarkLimit; }

    void Awake() override { Instance = this; }
    void OnDestroy() override {
        if (Instance.get() == this) Instance = nullptr;
    }
    // Marks the next icon; past the last icon nothing changes.
    void Advance();
};

} // namespace lh
