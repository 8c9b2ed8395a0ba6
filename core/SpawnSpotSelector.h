// The section reward trip: completing the second, third or fourth section of the catalogue takes
// the learner, after a pause, to that section's reward scene for a while and then back to where
// they stood, with a popup naming the section.
#pragma once

#include "lessons/LessonController.h"
#include "lessons/LessonSection.h"
#include "platform/events/Action.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"
#include "platform/runtime/ResetWithRuntime.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace lh {

class SpawnSpotSelector {
public:
    static constexpr std::string_view SectionRewardTitle = "Well done!";
    static constexpr std::string_view SectionRewardFormat = "You have finished part {0} of the course.";
    static constexpr float TripDelay = 6.f;
    static constexpr float RewardStay = 30.f;
    // The reward scenes of the second, third and fourth sections.
    static constexpr std::array<int32_t, 3> RewardScenes{14, 16, 15};

    static inline int32_t ReturnScene = 0;
    static inline engine::Vector3 ReturnPosition{};
    static inline engine::Quaternion ReturnRotation{};

    // Once, however often it is called and however often the hub becomes ready.
    static void Install();
    static void OnHubReady();
    static void OnSectionCompleted(LessonSection* section);
    // The part of the trip after the reward scene has loaded.
    static void PlayRewardScene(std::shared_ptr<LessonSection> section);

    static void Reset();
    static inline engine::ResetWithRuntime runtimeReset_{Reset};

private:
    static int IndexOf(const LessonSection* section);

    static inline engine::Ref<LessonController> subscribedTo_;
};

} // namespace lh
