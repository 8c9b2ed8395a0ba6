// The courses in their fixed order: a course's position is its course index (and the index of
// its lesson section); each names the hub scene a new course starts in.
#pragma once

#include "lessons/SceneId.h"

#include <array>
#include <optional>
#include <string_view>

namespace lh {

class CourseTable {
public:
    static constexpr std::string_view DefaultCourseKey = "course-a";
    static constexpr std::string_view CourseKey2 = "course-b";
    static constexpr std::string_view CourseKey3 = "course-c";
    static constexpr std::string_view CourseKey4 = "course-d";
    static constexpr std::string_view CourseKey5 = "course-e";
    static constexpr std::string_view CourseKey6 = "course-f";
    static constexpr std::string_view CourseKey7 = "course-g";

    struct Course {
        std::string_view Key;
        SceneId StartScene;
    };
    static constexpr std::array<Course, 7> Courses{{
        {DefaultCourseKey, SceneId::HubTown},
        {CourseKey2, SceneId::HubIsland},
        {CourseKey3, SceneId::HubIsland},
        {CourseKey4, SceneId::HubTown},
        {CourseKey5, SceneId::HubTown},
        {CourseKey6, SceneId::HubTown},
        {CourseKey7, SceneId::HubTown},
    }};

    // -1 for a key the table does not hold.
    static int IndexOf(std::string_view key) {
        for (size_t i = 0; i < Courses.size(); ++i)
            if (Courses[i].Key == key) return static_cast<int>(i);
        return -1;
    }
    static std::optional<SceneId> StartSceneOf(std::string_view key) {
        int index = IndexOf(key);
        if (index < 0) return std::nullopt;
        return Courses[static_cast<size_t>(index)].StartScene;
    }
};

} // namespace lh
