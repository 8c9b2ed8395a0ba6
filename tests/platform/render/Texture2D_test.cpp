// Texture pixels and PNG: round trips, orientation in the file, and broken input.
#include "platform/render/Texture2D.h"

#include "platform/log/Debug.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <atomic>
#include <memory>
#include <span>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (its header does not come with every compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

using engine::Color32;
using engine::Texture2D;
using engine::TextureFormat;

namespace {

// Textures are engine objects and do not move: the gradient comes on the heap.
std::unique_ptr<Texture2D> Gradient(int w, int h, TextureFormat format) {
    auto tex = std::make_unique<Texture2D>(w, h, format);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex->SetPixel(x, y,
                          Color32(static_cast<uint8_t>(x * 17), static_cast<uint8_t>(y * 29),
                                  static_cast<uint8_t>((x + y) * 7), static_cast<uint8_t>(255 - x * 3)));
    return tex;
}

// Rewrites the header's size and its checksum.
std::vector<uint8_t> WithSize(std::vector<uint8_t> png, uint32_t width, uint32_t height) {
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) png[at + i] = static_cast<uint8_t>(v >> (24 - 8 * i));
    };
    put(16, width);
    put(20, height);
    uint32_t crc = static_cast<uint32_t>(crc32(0, png.data() + 12, 17)); // chunk type + 13 data bytes
    put(29, crc);
    return png;
}

TEST(Texture2D, PixelsWrapOnReadAndIgnoreWritesOutside) {
    Texture2D tex(4, 3);
    EXPECT_EQ(tex.format(), TextureFormat::RGBA32);
    tex.SetPixel(3, 2, Color32(1, 2, 3, 4));
    tex.SetPixel(4, 0, Color32(9, 9, 9, 9));
    tex.SetPixel(-1, 0, Color32(9, 9, 9, 9));
    EXPECT_EQ(tex.GetPixel(3, 2), Color32(1, 2, 3, 4));
    EXPECT_EQ(tex.GetPixel(-1, -1), Color32(1, 2, 3, 4));
    EXPECT_EQ(tex.GetPixel(7, 5), Color32(1, 2, 3, 4));
    auto all = tex.GetPixels32();
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all[2 * 4 + 3], Color32(1, 2, 3, 4));
    EXPECT_EQ(std::count(all.begin(), all.end(), Color32(9, 9, 9, 9)), 0);

    Texture2D rgb(2, 2, TextureFormat::RGB24);
    rgb.SetPixel(0, 0, Color32(10, 20, 30, 40));
    EXPECT_EQ(rgb.GetPixel(0, 0), Color32(10, 20, 30, 255));

    engine::LogCapture cap;
    std::vector<Color32> wrongCount(3);
    tex.SetPixels32(wrongCount);
    EXPECT_EQ(cap.Count(engine::LogType::Error), 1);
    EXPECT_EQ(tex.GetPixel(3, 2), Color32(1, 2, 3, 4));
}

TEST(Texture2D, PngRoundTripKeepsEveryPixel) {
    for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB24}) {
        SCOPED_TRACE(static_cast<int>(format));
        auto source = Gradient(13, 7, format);
        std::vector<uint8_t> png = source->EncodeToPNG();
        ASSERT_GT(png.size(), 8u);

        Texture2D loaded(2, 2);
        ASSERT_TRUE(loaded.LoadImage(png));
        EXPECT_EQ(loaded.width(), 13);
        EXPECT_EQ(loaded.height(), 7);
        EXPECT_EQ(loaded.format(), TextureFormat::ARGB32);
        EXPECT_EQ(loaded.GetPixels32(), source->GetPixels32());
    }
}

TEST(Texture2D, PngFileRunsTopRowFirst) {
    Texture2D tex(2, 2, TextureFormat::RGB24);
    tex.SetPixel(0, 1, Color32(255, 0, 0, 255)); // top-left in the texture's bottom-up rows
    std::vector<uint8_t> bytes = tex.EncodeToPNG();

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()));
    EXPECT_EQ(image.format & PNG_FORMAT_FLAG_ALPHA, 0u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    EXPECT_EQ(rgb[0], 255); // first pixel of the file is the top-left
    EXPECT_EQ(rgb[6], 0);   // bottom-left
}

TEST(Texture2D, BrokenOrTruncatedPngIsAnErrorAndLeavesTheTexture) {
    auto source = Gradient(32, 32, TextureFormat::RGBA32);
    std::vector<uint8_t> good = source->EncodeToPNG();

    std::vector<std::vector<uint8_t>> broken;
    broken.push_back({});
    broken.push_back({'G', 'I', 'F', '8', '9', 'a'});
    broken.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 8));               // signature only
    broken.push_back(std::vector<uint8_t>(good.begin(), good.begin() + 40));              // header, no data
    broken.push_back(std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)); // cut in the data
    broken.push_back(std::vector<uint8_t>(good.begin(), good.end() - 12));                // no end chunk
    auto corrupt = good;
    for (size_t i = 60; i < corrupt.size() - 20; i += 7) corrupt[i] ^= 0x5A;
    broken.push_back(corrupt);
    // Headers with a valid checksum announcing images beyond the limits.
    broken.push_back(WithSize(good, 1u << 30, 32));
    broken.push_back(WithSize(good, 16000, 16000));

    for (size_t i = 0; i < broken.size(); ++i) {
        SCOPED_TRACE(i);
        engine::LogCapture cap;
        Texture2D tex(3, 2, TextureFormat::RGB24);
        tex.SetPixel(1, 1, Color32(5, 6, 7, 255));
        EXPECT_FALSE(tex.LoadImage(broken[i]));
        EXPECT_EQ(cap.Count(engine::LogType::Error), 1);
        EXPECT_EQ(tex.width(), 3);
        EXPECT_EQ(tex.height(), 2);
        EXPECT_EQ(tex.format(), TextureFormat::RGB24);
        EXPECT_EQ(tex.GetPixel(1, 1), Color32(5, 6, 7, 255));
    }
}

// A chunk after the header: its length, type, data and checksum.
void AppendChunk(std::vector<uint8_t>& png, const char* type, uint32_t length, std::span<const uint8_t> data,
                 bool goodCrc = true) {
    auto put = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) png.push_back(static_cast<uint8_t>(v >> (24 - 8 * i)));
    };
    put(length);
    const size_t typeAt = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    uint32_t crc = static_cast<uint32_t>(crc32(0, png.data() + typeAt, static_cast<uInt>(4 + data.size())));
    put(goodCrc ? crc : ~crc);
}

#if defined(__SANITIZE_ADDRESS__)
std::atomic<size_t> largestAllocation{0};
void NoteAllocation(const volatile void*, size_t size) {
    size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {}
}
void NoteFree(const volatile void*) {}
#endif

// 41 bytes: a 1x1 header, then a text chunk announcing 2 GiB that never comes. libpng only warns
// about the length and would allocate it all before finding the file short.
TEST(Texture2D, AChunkLongerThanTheFileIsRefusedBeforeDecoding) {
    std::vector<uint8_t> png = Gradient(1, 1, TextureFormat::RGBA32)->EncodeToPNG();
    png.resize(33); // signature and header
    const uint32_t claimed = 0x7FFFFFF0u;
    for (int i = 0; i < 4; ++i) png.push_back(static_cast<uint8_t>(claimed >> (24 - 8 * i)));
    png.insert(png.end(), {'t', 'E', 'X', 't'});
    ASSERT_EQ(png.size(), 41u);

#if defined(__SANITIZE_ADDRESS__)
    ASSERT_TRUE(__sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree));
#endif
    engine::LogCapture cap;
    Texture2D tex(3, 2, TextureFormat::RGB24);
    EXPECT_FALSE(tex.LoadImage(png));
    EXPECT_EQ(cap.Count(engine::LogType::Error), 1);
    EXPECT_TRUE(cap.Contains("tEXt")) << "names the chunk that does not fit";
    EXPECT_EQ(tex.width(), 3);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(largestAllocation.load(), size_t{1} << 20);
#endif
}

// Odd ancillary chunks stay libpng's call: a text chunk with a bad checksum and a time stamp of
// the wrong length are skipped, not fatal.
TEST(Texture2D, SlightlyOffAncillaryChunksStillLoad) {
    auto source = Gradient(4, 3, TextureFormat::RGBA32);
    std::vector<uint8_t> good = source->EncodeToPNG();
    std::vector<uint8_t> png(good.begin(), good.begin() + 33);
    static constexpr uint8_t text[] = {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'};
    AppendChunk(png, "tEXt", sizeof text, text, false);
    static constexpr uint8_t shortTime[] = {0x07, 0xE6, 1};
    AppendChunk(png, "tIME", sizeof shortTime, shortTime);
    png.insert(png.end(), good.begin() + 33, good.end());

    Texture2D loaded(1, 1);
    ASSERT_TRUE(loaded.LoadImage(png));
    EXPECT_EQ(loaded.GetPixels32(), source->GetPixels32());
}

TEST(Texture2D, OutOfRangeSizeIsLoggedAndClamped) {
    engine::LogCapture cap;
    Texture2D tex(0, 20000);
    EXPECT_EQ(tex.width(), 1);
    EXPECT_EQ(tex.height(), Texture2D::MaxDimension);
    EXPECT_EQ(cap.Count(engine::LogType::Error), 2);
}

} // namespace
