// A path through its child points, smoothed by the tracing game's Bezier smoother when it has more
// than two, with its centre; it can also show one child at a time.
#pragma once

#include <string_view>
#include <vector>

#include "minigames/tracing/BezierPathSmoother.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Transform.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace lh {

class MascotController;

class ChildPageSwitcher : public engine::MonoBehaviour {
public:
    static constexpr std::string_view TypeName = "ChildPageSwitcher";
    static constexpr std::string_view PathNamePrefix = "Page ";
    static constexpr std::string_view PathNameInfix = " - ";
    static constexpr std::string_view PathNameCut = "Switcher";

    // Shared by every switcher.
    static inline BezierPathSmoother Smoother;
    static inline engine::ResetWithRuntime smootherReset_{[] { Smoother = BezierPathSmoother(); }};

    std::vector<engine::Ref<engine::Transform>> Points;
    std::vector<engine::Vector3> PathPoints;
    float Smoothing = 0.3f;
    engine::Vector2 Center{0, 0};
    float Progress = 0.f;
    bool Begun = false;

    static MascotController* Mascot();
    void NameAfterIndex();
    void HideAll();
    // Only while the application plays.
    void ShowFirstOnly();
    // An index outside the points is ignored.
    void SetPointActive(bool active, int index);
    // Builds once; later calls do nothing.
    void Begin();
    void Restart();
    void Rebuild();
    bool get_Begun() const { return Begun; }
    int get_PathPointCount() const { return static_cast<int>(PathPoints.size()); }
    engine::Transform* get_FirstPoint() const { return Points.empty() ? nullptr : Points.front().get(); }
    engine::Transform* get_LastPoint() const { return Points.empty() ? nullptr : Points.back().get(); }
};

} // namespace lh
