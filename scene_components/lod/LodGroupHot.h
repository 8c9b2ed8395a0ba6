// What a runtime LOD group's still frame and the activator's marking pass read, in records kept
// beside the group's memory, and the settings field that writes straight into them.
#pragma once

#include <cstdint>

#include "platform/object/Object.h"
#include "platform/render/Camera.h"
#include "scene_components/lod/LodEntry.h"

namespace lh {

// Thousands of groups are walked each frame; their records lie one after another at the head of the
// group's memory block, so a walk reads one line per group, in a stream, and never the group itself
// while nothing moved.
struct alignas(64) LodGroupHot {
    engine::Ref<engine::Camera> cachedCamera;
    // The global transform pose version at the last measure.
    uint64_t measuredPoseVersion = ~uint64_t{0};
    float lastDistance = -1.f;
    float scaledDistance = 0.f;
    // What the last distances were measured with (while distanceKnown).
    int32_t distanceCameraId = 0;
    uint32_t distanceMultiplierBits = 0;
    // The public settings kept here (RuntimeLodGroup's fields of the same names write through).
    LodCameraMode cameraMode = LodCameraMode::ReferenceCamera;
    bool cacheMainCamera = true;
    bool frozen : 1 = false;
    bool measuredOwn : 1 = false; // the last measure was from the group's own transform
    bool hasLodRoot : 1 = false;  // a root was set (it may have been destroyed since)
    bool distanceKnown : 1 = false;
    bool hasEntries : 1 = false;
};
static_assert(sizeof(LodGroupHot) == 64);

// What the activator's marking pass reads of a group, in a row of its own beside the records.
struct alignas(16) LodGroupMarks {
    float cullDistance = 270.f;
    LodCullMode cullMode = LodCullMode::RemoveMesh;
    bool hasEntries = false;
};
static_assert(sizeof(LodGroupMarks) == 16);

// A public setting whose value lives in the group's record: it reads and assigns as the plain field
// it stands for, so what the record holds is never a stale copy.
template <class T> class LodHotField {
public:
    LodHotField(T& at, T value) : at_(&at) { at = value; }
    LodHotField(const LodHotField&) = delete;
    LodHotField& operator=(const LodHotField& other) {
        *at_ = *other.at_;
        return *this;
    }
    LodHotField& operator=(T value) {
        *at_ = value;
        return *this;
    }
    operator T() const { return *at_; }
    LodHotField& operator+=(T value) {
        *at_ += value;
        return *this;
    }
    LodHotField& operator-=(T value) {
        *at_ -= value;
        return *this;
    }
    LodHotField& operator*=(T value) {
        *at_ *= value;
        return *this;
    }

private:
    T* at_;
};

} // namespace lh
