// A CPU-side texture: pixels in memory, PNG encode and decode through libpng.
#pragma once

#include "platform/math/Color32.h"
#include "platform/render/Texture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

struct Rect;

// The engine's numbers.
enum class TextureFormat : int32_t {
    RGB24 = 3,
    RGBA32 = 4,
    ARGB32 = 5,
};

class Texture2D : public Texture {
public:
    static constexpr int MaxDimension = 16384;
    // Decoding refuses images beyond this many pixels (a small file can announce a huge one).
    static constexpr int64_t MaxDecodedPixels = 64LL * 1024 * 1024;

    // Sizes outside 1..MaxDimension are logged and clamped. New pixels are transparent black
    // (opaque black for RGB24).
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    int width() const override { return width_; }
    int height() const override { return height_; }
    TextureFormat format() const { return format_; }
    bool hasAlpha() const { return format_ != TextureFormat::RGB24; }

    // (0, 0) is the bottom-left pixel. Reads outside the texture wrap around (the default repeat
    // mode); writes outside it are ignored.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Color32 color);
    // Row by row from the bottom, left to right.
    std::vector<Color32> GetPixels32() const;
    // The count must be width * height; otherwise an error is logged and nothing changes.
    void SetPixels32(std::span<const Color32> colors);
    // Copies the block `source` of the active render texture to (destX, destY) of this texture,
    // bottom-left origin in both; the parts outside either are skipped. Without an active render
    // texture (the screen, which headless has no pixels) it logs an error and changes nothing.
    void ReadPixels(const Rect& source, int destX, int destY, bool recalculateMipMaps = true);
    // Nothing to upload headless; counted so that callers' habits can be checked.
    void Apply() { ++applyCount_; }
    int applyCount() const { return applyCount_; }

    // 8-bit RGB (RGB24) or RGBA PNG, top row first as image files are.
    std::vector<uint8_t> EncodeToPNG() const;
    // Replaces size and pixels with the image's; a PNG loads as ARGB32, as in the engine. A broken,
    // truncated or oversized file logs an error, returns false and leaves the texture as it was.
    bool LoadImage(std::span<const uint8_t> bytes);

private:
    Color32 Stored(Color32 c) const;

    int width_;
    int height_;
    TextureFormat format_;
    std::vector<Color32> pixels_;
    int applyCount_ = 0;
};

} // namespace engine
