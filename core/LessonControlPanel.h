// The tester's control panel of the hub, for accounts with full access on a mobile player: skip a
// step or the rest of a lesson, skip or clear popups, two preset tunings, and the button that
// leaves a content scene. It also starts the run's stand-alone content helper.
#pragma once

#include "core/IntFieldTable.h"
#include "platform/log/Debug.h"
#include "platform/object/GameObject.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace lh {

class HubMenuController;
class LessonController;
class PlayerController;
class SectionedInfoPanel;

class LessonControlPanel : public engine::MonoBehaviour {
public:
    static constexpr std::string_view TesterUnlockWarning = "Tester key: the video's close button is unlocked.";
    static constexpr std::string_view NoExitButtonLog = "The control panel's exit button prefab holds no button.";
    static constexpr std::string_view UnknownFieldLog = "The preset names a field its target does not offer: ";
    static constexpr std::string_view FieldCountLog = "The preset's names and values differ in number; nothing set.";
    static constexpr std::string_view NoPresetTargetLog = "The preset's target is not in the scene; nothing set.";

    // Preset A: the info panel's typing delays, 0 when on, these (milliseconds) when off.
    static constexpr std::array<std::string_view, 4> PresetAFields{"CharDelay", "EndDelay", "SentenceDelay",
                                                                   "CommaDelay"};
    // Preset B: the hub player's speeds when on and when off.
    static constexpr std::array<std::string_view, 3> PresetBFields{"MoveSpeed", "TurnSpeed", "JumpSpeed"};

    engine::Ref<engine::GameObject> PanelRoot;
    engine::Ref<engine::Button> ToggleButton;
    std::shared_ptr<engine::Prefab> ExitButtonPrefab;
    engine::Ref<engine::Toggle> PresetToggleA;
    engine::Ref<engine::Toggle> SkipPopupsToggle;
    engine::Ref<engine::Toggle> PresetToggleB;
    engine::Ref<engine::Toggle> EscapeToggle;
    engine::Ref<engine::Button> SkipStepButton;
    engine::Ref<engine::Button> SkipLessonButton;
    engine::Ref<engine::Button> ClearPopupsButton;
    // Made from ExitButtonPrefab in Awake (or set by the scene); kept across loads.
    engine::Ref<engine::Button> ExitButton;

    std::array<int32_t, 4> PresetAOffValues{20, 1000, 300, 150};
    std::array<int32_t, 3> PresetBOnValues{8, 360, 10};
    std::array<int32_t, 3> PresetBOffValues{4, 180, 5};

    // Full access on a mobile player.
    static bool IsAvailable();
    static LessonController* Lessons();

    void Awake() override;
    void Start() override;
    // The keys act only while the account has full access.
    void Update() override;

    void SkipStep();
    void SkipLesson();
    void SetSkipPopups(bool value);
    void ClearPopups();
    // Scene travel's call on entering and leaving a content scene; only where the panel is available.
    void SetExitButtonVisible(bool visible);
    void ApplyPresetA(bool on);
    void ApplyPresetB(bool on);

    // Sets, for each i, the field names[i] of the target's table to values[i]. A name the table does
    // not hold, or counts that differ, log a warning and set nothing at all.
    template <class T>
    static void SetIntFields(T* target, std::span<const std::string_view> names, std::span<const int32_t> values) {
        if (!target) {
            engine::Debug::LogWarning(NoPresetTargetLog);
            return;
        }
        if (names.size() != values.size()) {
            engine::Debug::LogWarning(FieldCountLog);
            return;
        }
        const IntFieldTable<T> table = T::IntFields();
        auto find = [&](std::string_view name) {
            return std::find_if(table.begin(), table.end(), [&](const IntField<T>& f) { return f.Name == name; });
        };
        for (std::string_view name : names) {
            if (find(name) == table.end()) {
                engine::Debug::LogWarning(std::string(UnknownFieldLog) + std::string(name));
                return;
            }
        }
        for (size_t i = 0; i < names.size(); ++i) find(names[i])->Set(*target, values[i]);
    }

private:
    static HubMenuController* Menu();
    static void SwitchOffStepMarkers();
    // The curriculum moves one unit on when the current node is a unit node.
    static void AdvanceCurriculumForUnit();
    void FlipPanel();
};

} // namespace lh
