/*
 * Keeps one table of 32 layer names, indexed by layer number, which name lookups, mask building
 * and layer definitions all share. A runtime reset or ResetLayers replaces the table whole, so
 * project layers have to be defined again afterwards.
 */
#include "platform/physics/LayerMask.h"

#include <array>

#include "platform/log/Debug.h"
#include "platform/runtime/ResetWithRuntime.h"

namespace engine {
namespace {

std::array<std::string, 32> BuiltInLayers() {
    std::array<std::string, 32> names{};
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, 32>& Layers() {
    static std::array<std::string, 32> names = BuiltInLayers();
    return names;
}
const ResetWithRuntime layersReset{[] { Layers() = BuiltInLayers(); }};

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Slots without a name hold an empty string, so an empty name would otherwise match slot 3.
    if (name.empty()) return -1;
    auto& names = Layers();
    for (int i = 0; i < 32; ++i)
        if (names[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer > 31) return {};
    return Layers()[layer];
}

int32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        // Unknown names give -1, which must not reach the shift. "Default" and "UI" give 1 | 32 =
        // 33.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int32_t>(mask);
}

bool LayerMask::DefineLayer(int layer, std::string_view name) {
    if (layer < 0 || layer > 31 || name.empty()) {
        Debug::LogError("LayerMask::DefineLayer: a layer needs a number in 0..31 and a name");
        return false;
    }
    Layers()[layer] = std::string(name);
    return true;
}

void LayerMask::ResetLayers() { Layers() = BuiltInLayers(); }

} // namespace engine
