/*
 * Draws one course's progress from three sources: its lesson section gives the title, the
 * curriculum index gives the items and whether they are passed, and the user record gives the
 * points and decides which course buttons are open. Start wires the buttons; after that Open, a
 * button click and Update all lead to ShowCourse, which redraws the title, count and bar. The
 * points are read only in Open and the locks are set only in Start, so a redraw changes neither.
 * Open locks the player's input and Close releases it.
 */
#include "lessons/ProgressPanel.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "lessons/CurriculumIndex.h"
#include "lessons/LessonController.h"
#include "lessons/UserDataStore.h"
#include "platform/log/Debug.h"
#include "platform/text/StringUtil.h"

#include <algorithm>
#include <string>

namespace lh {
namespace {

bool HasRecordOf(int32_t course) {
    if (!UserDataStore::Data) return false;
    const auto& courses = UserDataStore::Data->Courses;
    return std::any_of(courses.begin(), courses.end(),
                       [course](const CourseProgress& c) { return c.CourseIndex == course; });
}

void SetText(const engine::Ref<engine::TextLabel>& label, std::string text) {
    if (label) label->setText(std::move(text));
}

} // namespace

void ProgressPanel::Start() {
    for (size_t i = 0; i < CourseButtons.size(); ++i) {
        engine::Button* button = CourseButtons[i].get();
        if (!button) continue;
        const int32_t course = static_cast<int32_t>(i) + 1;
        if (auto* label = button->GetComponentInChildren<engine::TextLabel>(true))
            label->setText(std::to_string(course));
        // The course number is captured by value, so each button keeps its own after the loop has
        // moved on.
        button->onClick.AddListener(engine::Action<>::Bound(this, [this, course] { ShowCourse(course); }));
        const bool open = HasRecordOf(course);
        button->setInteractable(open);
        if (engine::Transform* lock = button->transform()->Find(LockChildPath)) lock->gameObject()->SetActive(!open);
    }
}

void ProgressPanel::Update() {
    if (!IsOpen()) return;
    if (CurriculumIndex::GetPosition() != Snapshot) ShowCourse(Snapshot.Level1);
}

void ProgressPanel::Open() {
    if (AudioManager* audio = AudioManager::Instance.get()) audio->PlaySound(SoundId::ProgressPanelOpened);
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = true;
    SetText(PointsLabel, std::to_string(UserDataStore::Data ? UserDataStore::Data->Profile.Points : 0));
    if (Root) Root->SetActive(true);
    const CourseProgress* current = UserDataStore::Data ? UserDataStore::Data->Current() : nullptr;
    // Without a current course, -1 fails the range check in ShowCourse and leaves the title, count
    // and bar empty.
    ShowCourse(current ? current->CourseIndex : -1);
}

void ProgressPanel::Close() {
    if (PlayerController* player = GameManager::CurrentPlayer()) player->InputLocked = false;
    if (Root) Root->SetActive(false);
}

void ProgressPanel::ShowCourse(int32_t course) {
    // Taken before the early return below, so that an unknown course also settles the comparison
    // in Update; otherwise it would redraw and log on every frame.
    Snapshot = CurriculumIndex::GetPosition();
    LessonController* lessons = LessonController::Instance.get();
    CurriculumIndex* index = CurriculumIndex::Instance.get();
    const bool known = course >= 0 && lessons && static_cast<size_t>(course) < lessons->Sections.size() &&
                       lessons->Sections[course] && index && static_cast<size_t>(course) < index->Roots.size() &&
                       index->Roots[course];
    if (!known) {
        engine::Debug::LogWarning(std::string(UnknownCourseLog) + std::to_string(course));
        SetText(Title, "");
        SetText(CountLabel, "");
        if (Fill) Fill->setFillAmount(0.f);
        return;
    }
    const PopupSpec& intro = lessons->Sections[course]->Intro;
    SetText(Title, intro.Title + std::string(TitleSeparator) + intro.Body);

    int passedSum = 0, countedSum = 0;
    float fractionSum = 0.f;
    const auto& tabs = index->Roots[course]->Tabs;
    for (size_t a = 0; a < tabs.size(); ++a) {
        int passed = 0, counted = 0;
        // Gives a missing tab an empty list to refer to: it adds nothing to the sums but still
        // counts in tabs.size() for the mean.
        static const std::vector<std::shared_ptr<CurriculumUnit>> noUnits; // outlives resets: constant
        const auto& units = tabs[a] ? tabs[a]->Units : noUnits;
        for (size_t b = 0; b < units.size(); ++b) {
            if (!units[b]) continue;
            const auto& items = units[b]->Items;
            for (size_t d = 0; d < items.size(); ++d) {
                // Skipped here rather than filtered out beforehand, so d stays the item's own
                // index in the position built below. An item without content is counted.
                if (items[d].Content && items[d].Content->Label == VideoKind) continue;
                ++counted;
                const CurriculumLevels at{course, static_cast<int32_t>(a), static_cast<int32_t>(b),
                                          static_cast<int32_t>(d)};
                if (CurriculumIndex::IsPassed(at)) ++passed;
            }
        }
        passedSum += passed;
        countedSum += counted;
        if (counted > 0) fractionSum += static_cast<float>(passed) / static_cast<float>(counted);
    }
    SetText(CountLabel, engine::StringUtil::Format(CountFormat, passedSum, countedSum));
    // The mean of the tabs' fractions, so each tab weighs the same whatever its size: tabs at 1 of
    // 2 and 3 of 3 give (0.5 + 1) / 2 = 0.75, while the label reads 4 / 5.
    const float mean = tabs.empty() ? 0.f : fractionSum / static_cast<float>(tabs.size());
    if (Fill) Fill->setFillAmount(1.1f * mean);
}

} // namespace lh
