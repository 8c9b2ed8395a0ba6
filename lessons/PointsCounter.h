// The learner's points, kept in the user record's profile.
#pragma once

#include "lessons/UserDataStore.h"
#include "platform/log/Debug.h"

#include <cstdint>
#include <string_view>

namespace lh {

class PointsCounter {
public:
    static constexpr std::string_view NoRecordLog = "No user record is loaded; the points are not kept.";

    // 0 without a record; setting without one is logged and dropped.
    static int32_t Points() { return UserDataStore::Data ? UserDataStore::Data->Profile.Points : 0; }
    static void SetPoints(int32_t value) {
        if (!UserDataStore::Data) {
            engine::Debug::LogWarning(NoRecordLog);
            return;
        }
        UserDataStore::Data->Profile.Points = value;
    }
};

} // namespace lh
