/*
 * Provides a fixed table of unit vectors spread evenly over the sphere, computed once and then
 * shared by reference.
 */
#include "scene_components/effects/FlockViewDirections.h"

#include <cmath>
#include <numbers>

namespace lh {

namespace {
std::array<engine::Vector3, FlockViewDirections::Count> Build() {
    std::array<engine::Vector3, FlockViewDirections::Count> directions{};
    const float goldenRatio = (1.f + std::sqrt(5.f)) / 2.f;
    const float angleIncrement = std::numbers::pi_v<float> * 2.f * goldenRatio;
    for (int i = 0; i < FlockViewDirections::Count; ++i) {
        // Equal steps in t are equal steps in the cosine, which gives each step the same area of
        // the sphere. Entry 0 points straight ahead; entry 150 has t = 0.5, cosine 0, and points
        // sideways.
        const float t = static_cast<float>(i) / static_cast<float>(FlockViewDirections::Count);
        const float inclination = std::acos(1.f - 2.f * t);
        const float azimuth = angleIncrement * static_cast<float>(i);
        directions[static_cast<size_t>(i)] =
            engine::Vector3(std::sin(inclination) * std::cos(azimuth), std::sin(inclination) * std::sin(azimuth),
                            std::cos(inclination));
    }
    return directions;
}
} // namespace

const std::array<engine::Vector3, FlockViewDirections::Count>& FlockViewDirections::Directions() {
    static const std::array<engine::Vector3, Count> directions = Build();
    return directions;
}

} // namespace lh
