// The hub's sound ids. The numbers are fixed: scenes, prefabs and callers store them.
#pragma once

#include <cstdint>

namespace lh {

enum class SoundId : int32_t {
    HubMusic = 0,
    Surface1 = 6,
    Surface2 = 7,
    Surface3 = 8,
    Surface4 = 9,
    Surface5 = 10,
    Surface6 = 11,
    Surface7 = 12,
    AnimationEvent = 13,
    FlightHold = 14,
    SpawnDoor = 15,
    InfoSection = 18,
    InteractableUsed = 19,
    ProfilePanelOpened = 21,
    TravelMenuOpened = 22,
    ProgressPanelOpened = 23,
    LessonListOpened = 24,
    CurriculumBrowserOpened = 28,
    SelectionEntryOpened = 29,
    PurchaseConfirmed = 30,
    TriggerZone = 32,
    PanelOpenedOrEditOff = 34,
    GroundCheck = 35,
    EditModeOn = 36,
    None = 37,
    VideoMusic = 38,
};

} // namespace lh
