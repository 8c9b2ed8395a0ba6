// The skinning weights of one vertex: up to four bones, heaviest first.
#pragma once

#include <cstdint>

namespace engine {

struct BoneWeight {
    float weight0 = 0.f, weight1 = 0.f, weight2 = 0.f, weight3 = 0.f;
    int32_t boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;

    friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

} // namespace engine
