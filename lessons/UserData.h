// The user record: the learner's profile and one progress record per course, sent to and read
// from the web service whole as JSON (the keys are the field names).
#pragma once

#include "platform/json/JsonMath.h"
#include "platform/json/JsonUtility.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

struct ProfileItem {
    std::string Key;
    std::string Value;
    LH_JSON_FIELDS(ProfileItem, Key, Value)
};

struct CompanionRecord {
    static constexpr std::string_view DefaultCompanionId = "companion-default";

    std::vector<std::string> UnlockedIds{std::string(DefaultCompanionId)};
    std::string SelectedId;
    LH_JSON_FIELDS(CompanionRecord, UnlockedIds, SelectedId)
};

struct ChoiceRecord {
    std::vector<std::string> SelectedIds;
    std::vector<ProfileItem> Variants;
    LH_JSON_FIELDS(ChoiceRecord, SelectedIds, Variants)
};

// The eight category options in the customiser's declared order, then one value nothing reads.
struct AvatarSelection {
    int32_t Category0 = 0;
    int32_t Category5 = 0;
    int32_t Category4 = 0;
    int32_t Category1 = 0;
    int32_t Category2 = 0;
    int32_t Category3 = 0;
    int32_t Category6 = 0;
    int32_t Category7 = 0;
    int32_t Reserved = 0;
    LH_JSON_FIELDS(AvatarSelection, Category0, Category5, Category4, Category1, Category2, Category3, Category6,
                   Category7, Reserved)
};

struct UserProfile {
    std::string Id;
    int32_t Points = 0;
    CompanionRecord Companions;
    AvatarSelection Avatar;
    ChoiceRecord Choices;
    std::vector<std::string> Flags;
    LH_JSON_FIELDS(UserProfile, Id, Points, Companions, Avatar, Choices, Flags)
};

struct CurriculumPosition {
    int32_t Level1 = 0;
    int32_t Level2 = 0;
    int32_t Level3 = -1;
    int32_t Level4 = 0;
    int32_t LastExerciseMarks = 0;
    LH_JSON_FIELDS(CurriculumPosition, Level1, Level2, Level3, Level4, LastExerciseMarks)
};

struct LessonPosition {
    int32_t Section = 0;
    int32_t Lesson = 0;
    int32_t Step = 0;
    LH_JSON_FIELDS(LessonPosition, Section, Lesson, Step)
};

struct CourseProgress {
    std::string CourseKey;
    int32_t CourseIndex = 0;
    engine::Vector3 PlayerPosition{0.f, 0.f, 0.f};
    engine::Quaternion PlayerRotation{0.f, 0.f, 0.f, 0.f};
    std::string LastScene;
    CurriculumPosition Curriculum;
    LessonPosition Position;
    std::vector<std::string> Flags;
    LH_JSON_FIELDS(CourseProgress, CourseKey, CourseIndex, PlayerPosition, PlayerRotation, LastScene, Curriculum,
                   Position, Flags)
};

// `Current` is one element of `Courses`, kept as an index so it stays that same element however the
// list grows; it is not written to JSON (the sign-in chooses it again by course key after a load).
struct UserData {
    UserProfile Profile;
    std::vector<CourseProgress> Courses;
    LH_JSON_FIELDS(UserData, Profile, Courses)

    CourseProgress* Current() { return HasCurrent() ? &Courses[static_cast<size_t>(currentIndex_)] : nullptr; }
    const CourseProgress* Current() const {
        return HasCurrent() ? &Courses[static_cast<size_t>(currentIndex_)] : nullptr;
    }
    // -1 (or any index outside the list) clears it.
    void SetCurrent(int index) { currentIndex_ = index; }

    bool IsUnlocked(std::string_view key) const {
        auto has = [key](const std::vector<std::string>& flags) {
            return std::find(flags.begin(), flags.end(), key) != flags.end();
        };
        if (has(Profile.Flags)) return true;
        const CourseProgress* current = Current();
        return current && has(current->Flags);
    }

private:
    bool HasCurrent() const { return currentIndex_ >= 0 && static_cast<size_t>(currentIndex_) < Courses.size(); }
    int currentIndex_ = -1;
};

} // namespace lh
