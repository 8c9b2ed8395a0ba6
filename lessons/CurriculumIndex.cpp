/*
 * Walks the authored curriculum tree to give its elements a four-level place, with -1 for the
 * levels below an element, and reads and writes the learner's place in the same form. Awake builds
 * the maps and then subscribes to the message signal; OnDestroy undoes the subscription. The
 * static position methods work on the records in UserDataStore and need neither the maps nor an
 * instance.
 */
#include "lessons/CurriculumIndex.h"

#include "core/GameSignals.h"
#include "core/ServerRequests.h"
#include "platform/log/Debug.h"

#include <algorithm>
#include <stdexcept>

namespace lh {

namespace {

CurriculumLevels LevelsOf(const CurriculumPosition& p) { return {p.Level1, p.Level2, p.Level3, p.Level4}; }

void Store(CurriculumPosition& record, const CurriculumLevels& p) {
    record.Level1 = p.Level1;
    record.Level2 = p.Level2;
    record.Level3 = p.Level3;
    record.Level4 = p.Level4;
}

} // namespace

void CurriculumIndex::Awake() {
    SingletonBehaviour::Awake();
    BuildIndex();
    // The signal itself is kept, so that OnDestroy removes the handler from the very signal it was
    // added to, even if GameSignals::Message has been replaced by then.
    subscribedSignal_ = GameSignals::Message;
    onMessage_ = GameSignalHandler<std::string>(this, &CurriculumIndex::OnMessage);
    subscribedSignal_->AddListener(onMessage_);
}

void CurriculumIndex::OnDestroy() {
    if (subscribedSignal_) subscribedSignal_->RemoveListener(onMessage_);
    subscribedSignal_.reset();
    SingletonBehaviour::OnDestroy();
}

// Rejects the element only, not what lies below it: BuildIndex goes on into a repeated unit, and
// its items are then logged and skipped as well.
void CurriculumIndex::Add(const void* element, CurriculumLevels position, const std::string& name) {
    // A repeated element is a malformed tree; keeping its first place keeps both maps inverse.
    if (!element || Index.count(element)) {
        engine::Debug::LogError(std::string(DuplicateElementMessage) + name);
        return;
    }
    Index.emplace(element, position);
    ByPosition.emplace(position, element);
}

void CurriculumIndex::BuildIndex() {
    Index.clear();
    ByPosition.clear();
    for (size_t i = 0; i < Roots.size(); ++i) {
        const auto& course = Roots[i];
        // Missing entries are skipped but still count: after an empty slot 1 the next course is 2,
        // so a place can be used directly as indices into the lists.
        if (!course) continue;
        const int32_t ci = static_cast<int32_t>(i);
        Add(course.get(), {ci, -1, -1, -1}, course->name());
        for (size_t j = 0; j < course->Tabs.size(); ++j) {
            const auto& tab = course->Tabs[j];
            if (!tab) continue;
            const int32_t tj = static_cast<int32_t>(j);
            Add(tab.get(), {ci, tj, -1, -1}, tab->name());
            for (size_t k = 0; k < tab->Units.size(); ++k) {
                const auto& unit = tab->Units[k];
                if (!unit) continue;
                const int32_t uk = static_cast<int32_t>(k);
                Add(unit.get(), {ci, tj, uk, -1}, unit->name());
                for (size_t l = 0; l < unit->Items.size(); ++l) {
                    const CurriculumItem& item = unit->Items[l];
                    // Items are keyed by their address inside the unit's vector. A copy of an item
                    // is not found, and after a change to Items the entries may be stale until
                    // BuildIndex runs again.
                    Add(&item, {ci, tj, uk, static_cast<int32_t>(l)}, item.Key);
                }
            }
        }
    }
}

std::optional<CurriculumLevels> CurriculumIndex::FindIndex(const void* element) const {
    auto it = Index.find(element);
    if (it == Index.end()) return std::nullopt;
    return it->second;
}

CurriculumLevels CurriculumIndex::GetIndex(const void* element) const {
    auto found = FindIndex(element);
    if (!found) throw std::out_of_range("The element is not in the curriculum index.");
    return *found;
}

CurriculumLevels CurriculumIndex::GetPosition() {
    const CurriculumPosition* record = PositionRecord();
    return record ? LevelsOf(*record) : CurriculumLevels{};
}

void CurriculumIndex::SetPosition(CurriculumLevels position) {
    CurriculumPosition* record = PositionRecord();
    if (!record) return;
    // Clamping comes before the comparison, so a unit's own place (0, 2, 3, -1) is compared and
    // stored as that of its first item, (0, 2, 3, 0).
    position.Level1 = std::max(position.Level1, 0);
    position.Level2 = std::max(position.Level2, 0);
    position.Level3 = std::max(position.Level3, 0);
    position.Level4 = std::max(position.Level4, 0);
    const CurriculumLevels current = LevelsOf(*record);
    // Only a move back as a whole is reported, named by the level that decides it.
    if (position < current) {
        static constexpr std::string_view messages[] = {CurriculumLevel1DownMessage, CurriculumLevel2DownMessage,
                                                        CurriculumLevel3DownMessage, CurriculumLevel4DownMessage};
        const int32_t now[] = {current.Level1, current.Level2, current.Level3, current.Level4};
        const int32_t next[] = {position.Level1, position.Level2, position.Level3, position.Level4};
        // The first differing level names the move: going from (0, 2, 5, 1) to (0, 2, 3, 4) logs
        // the unit message, although the last level rises.
        for (int level = 0; level < 4; ++level) {
            if (now[level] == next[level]) continue;
            engine::Debug::LogError(std::string(messages[level]));
            break;
        }
    }
    Store(*record, position);
}

void CurriculumIndex::WritePosition(CurriculumLevels position) {
    if (CurriculumPosition* record = PositionRecord()) Store(*record, position);
}

bool CurriculumIndex::PositionEquals(CurriculumLevels position) {
    const CurriculumPosition* record = PositionRecord();
    return record && LevelsOf(*record) == position;
}

bool CurriculumIndex::IsPassed(CurriculumLevels position) {
    if (!UserDataStore::Data) return false;
    for (const CourseProgress& course : UserDataStore::Data->Courses) {
        if (course.CourseIndex != position.Level1) continue;
        // Strictly beyond: with the record at (0, 2, 5, 1), item (0, 2, 5, 0) is passed and (0, 2,
        // 5, 1) is not. The first record of the course decides.
        return LevelsOf(course.Curriculum) > position;
    }
    return false;
}

void CurriculumIndex::OnMessage(std::string message) {
    const auto colon = message.find(':');
    // Without a colon the whole message is the command, since substr takes npos as the rest of the
    // string.
    const std::string command = message.substr(0, colon);
    const bool isReport =
        command == ReportValueCommand || command == ReportFirstFlagCommand || command == ReportSecondFlagCommand;
    if (!isReport) return;
    if (colon == std::string::npos) {
        engine::Debug::LogWarning(std::string(ReportWithoutArgumentLog) + command);
        return;
    }
    const auto next = message.find(':', colon + 1);
    // The argument ends at a second colon: "report-value:7:x" forwards "7", and "report-value:"
    // forwards an empty string.
    const std::string argument =
        message.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
    if (command == ReportValueCommand) ServerRequests::ReportValue(argument);
    else if (command == ReportFirstFlagCommand) ServerRequests::ReportFirstFlag(argument);
    else ServerRequests::ReportSecondFlag(argument);
}

} // namespace lh
