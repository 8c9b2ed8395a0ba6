// The curriculum tree's index (element to four-level position and back), the learner's place in
// it, and the three status-report commands it forwards from the message signal.
#pragma once

#include "core/GameSignal.h"
#include "core/SingletonBehaviour.h"
#include "lessons/CurriculumElement.h"
#include "lessons/CurriculumLevels.h"
#include "lessons/UserData.h"
#include "lessons/UserDataStore.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lh {

class CurriculumIndex : public SingletonBehaviour<CurriculumIndex> {
public:
    static constexpr std::string_view CurriculumLevel1DownMessage =
        "The curriculum position moves back to an earlier course.";
    static constexpr std::string_view CurriculumLevel2DownMessage =
        "The curriculum position moves back to an earlier tab.";
    static constexpr std::string_view CurriculumLevel3DownMessage =
        "The curriculum position moves back to an earlier unit.";
    static constexpr std::string_view CurriculumLevel4DownMessage =
        "The curriculum position moves back to an earlier item.";
    static constexpr std::string_view DuplicateElementMessage =
        "A curriculum element occurs twice in the tree; the later place is skipped: ";
    static constexpr std::string_view ReportValueCommand = "report-value";
    static constexpr std::string_view ReportFirstFlagCommand = "report-first";
    static constexpr std::string_view ReportSecondFlagCommand = "report-second";
    static constexpr std::string_view ReportWithoutArgumentLog =
        "A status report command came without its argument and was ignored: ";

    // Set in the scene.
    std::vector<std::shared_ptr<CurriculumCourse>> Roots;
    // Any element (course, tab, unit, or an item record of a unit) to its place, and back.
    std::unordered_map<const void*, CurriculumLevels> Index;
    std::unordered_map<CurriculumLevels, const void*, CurriculumLevelsHash> ByPosition;

    void Awake() override;
    void OnDestroy() override;

    // Builds both dictionaries from Roots (Awake does it; call again after changing Roots).
    void BuildIndex();

    // The element's place; none when it is not in the tree.
    std::optional<CurriculumLevels> FindIndex(const void* element) const;
    // The element's place; the element must be in the tree (std::out_of_range otherwise).
    CurriculumLevels GetIndex(const void* element) const;

    // The current course's curriculum position (writes change the record); none before a course is chosen.
    static CurriculumPosition* PositionRecord() {
        if (!UserDataStore::Data) return nullptr;
        CourseProgress* current = UserDataStore::Data->Current();
        return current ? &current->Curriculum : nullptr;
    }
    // The learner's four levels; all -1 without a current course.
    static CurriculumLevels GetPosition();
    // Stores the position with every level clamped to at least 0; a move back is logged (once) and made.
    static void SetPosition(CurriculumLevels position);
    // Stores the four levels as they are.
    static void WritePosition(CurriculumLevels position);
    static bool PositionEquals(CurriculumLevels position);
    // True when the learner's record of that course lies beyond the position.
    static bool IsPassed(CurriculumLevels position);

    void OnMessage(std::string message);

private:
    void Add(const void* element, CurriculumLevels position, const std::string& name);

    std::shared_ptr<GameSignal<std::string>> subscribedSignal_;
    GameSignalHandler<std::string> onMessage_;
};

} // namespace lh
