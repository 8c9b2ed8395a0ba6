// The smallest MP4 the video player reads: a file type box and a movie box with its header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lh::test {

inline void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<uint8_t>(v >> shift));
}

inline void PutBox(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& payload) {
    PutU32(out, static_cast<uint32_t>(8 + payload.size()));
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), payload.begin(), payload.end());
}

// A version-0 movie header of `duration` units at `timeScale` units per second.
inline std::vector<uint8_t> Mp4Bytes(uint32_t duration, uint32_t timeScale = 1000) {
    std::vector<uint8_t> ftyp{'i', 's', 'o', 'm', 0, 0, 2, 0, 'i', 's', 'o', 'm'};
    std::vector<uint8_t> mvhd;
    PutU32(mvhd, 0); // version 0, no flags
    PutU32(mvhd, 0); // created
    PutU32(mvhd, 0); // modified
    PutU32(mvhd, timeScale);
    PutU32(mvhd, duration);
    mvhd.resize(100, 0); // rate, volume, matrix, next track id: not read
    std::vector<uint8_t> moov;
    PutBox(moov, "mvhd", mvhd);
    std::vector<uint8_t> out;
    PutBox(out, "ftyp", ftyp);
    PutBox(out, "moov", moov);
    return out;
}

inline std::string Mp4Text(uint32_t duration, uint32_t timeScale = 1000) {
    const auto bytes = Mp4Bytes(duration, timeScale);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace lh::test
