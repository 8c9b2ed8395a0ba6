// The learner's progress in one course at a time: a title from the course's lesson section, the
// passed curriculum items over the countable ones, a fill bar, the points, and numbered buttons for
// the courses the learner has a record of. Redrawn while open when the curriculum position moves.
#pragma once

#include "core/RootPanel.h"
#include "lessons/CurriculumLevels.h"
#include "platform/object/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace lh {

class ProgressPanel : public RootPanel<ProgressPanel> {
public:
    static constexpr std::string_view LockChildPath = "Lock";
    static constexpr std::string_view TitleSeparator = ": ";
    static constexpr std::string_view CountFormat = "{0} / {1}";
    // Items whose content label is this are not counted.
    static constexpr std::string_view VideoKind = "Video";
    static constexpr std::string_view UnknownCourseLog = "The progress panel has no course numbered ";

    // Button i stands for course number i + 1.
    std::vector<engine::Ref<engine::Button>> CourseButtons;
    engine::Ref<engine::TextLabel> Title;
    engine::Ref<engine::TextLabel> CountLabel;
    engine::Ref<engine::TextLabel> PointsLabel;
    engine::Ref<engine::Image> Fill;
    // The learner's curriculum position when the course was last shown.
    CurriculumLevels Snapshot;

    void Start() override;
    void Update() override;
    void Open() override;
    void Close() override;
    // A course number without a lesson section or curriculum course shows an empty course (logged).
    void ShowCourse(int32_t course);
};

} // namespace lh
