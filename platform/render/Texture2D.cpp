// Texture pixels and PNG through libpng. libpng reports errors by longjmp, so the functions that
// call it hold no C++ objects of their own: state lives in the caller's frame.
#include "platform/render/Texture2D.h"

#include "platform/log/Debug.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <span>
#include <string>

namespace engine {

namespace {

// libpng writes RGBA bytes straight into the texture's pixels.
static_assert(sizeof(Color32) == 4 && offsetof(Color32, r) == 0 && offsetof(Color32, g) == 1 &&
              offsetof(Color32, b) == 2 && offsetof(Color32, a) == 3);

// The encoded bytes and how far libpng has read. offset never passes size, which keeps the
// subtraction in ReadFromMemory from wrapping.
struct ReadSource {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

// rows points into pixels, so pixels must not be resized once rows is filled. message stays
// zero-terminated because copies into it stop one byte short.
struct Decoded {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<Color32> pixels; // the texture's own layout: bottom row first
    std::vector<png_bytep> rows;
    char message[256] = {};
};

// The high byte comes first: 00 00 01 02 gives 256 + 2 = 258. Each byte is widened before its
// shift, since as an int a large top byte would run into the sign bit.
uint32_t ReadBigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// libpng only warns on reading a chunk longer than its limits and then allocates what the chunk
// claims, so a few bytes can ask for gigabytes. Every chunk up to IEND must fit in the bytes given,
// which bounds what decoding allocates by the file's own size; anything else in a chunk (an odd
// ancillary value) stays libpng's to judge. False with a message.
bool ChunksFit(std::span<const uint8_t> bytes, size_t offset, std::string& message) {
    while (offset < bytes.size()) {
        // A chunk opens with 4 bytes of length and 4 of type; both must be there before they are
        // read.
        if (bytes.size() - offset < 8) {
            message = "file is truncated";
            return false;
        }
        const uint32_t length = ReadBigEndian32(bytes.data() + offset);
        const uint8_t* type = bytes.data() + offset + 4;
        const size_t left = bytes.size() - offset - 8; // data and checksum
        // left < 4 is tested before left - 4 is formed, which would otherwise wrap to a huge
        // value. A length of 13 fits when left is 17 and fails at 16. 0x7FFFFFFF is the largest
        // length the PNG format allows.
        if (length > 0x7FFFFFFFu || left < 4 || length > left - 4) {
            std::string name;
            for (int k = 0; k < 4; ++k) name += std::isalpha(type[k]) ? static_cast<char>(type[k]) : '?';
            message = "chunk " + name + " claims " + std::to_string(length) + " bytes where " +
                      std::to_string(left < 4 ? 0 : left - 4) + " are left";
            return false;
        }
        // Length, type and checksum take 12 bytes, so 13 data bytes move offset on by 25. The
        // check above guarantees that this does not pass the end.
        offset += 12 + static_cast<size_t>(length);
        if (std::memcmp(type, "IEND", 4) == 0) return true;
    }
    // Reached when the chunks end exactly with the data but none of them was IEND.
    message = "file is truncated";
    return false;
}

// libpng requires its error handler not to return. The jump lands in DecodePng's setjmp branch,
// which frees the libpng structs and returns false.
void OnPngError(png_structp png, png_const_charp message) {
    if (auto* d = static_cast<Decoded*>(png_get_error_ptr(png))) {
        std::strncpy(d->message, message ? message : "unknown error", sizeof d->message - 1);
    }
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<ReadSource*>(png_get_io_ptr(png));
    // png_error does not return, so the copy below runs only when all the requested bytes are
    // there.
    if (length > src->size - src->offset) png_error(png, "file is truncated");
    std::memcpy(out, src->data + src->offset, length);
    src->offset += length;
}

// Fills `out` with 8-bit RGBA rows, top row first. False on any error.
bool DecodePng(ReadSource& src, Decoded& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &out, OnPngError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Must be set before the calls below, as each of them may jump back here. png and info are not
    // changed after this point, so their values are still valid for the cleanup.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &src, ReadFromMemory);
    png_set_user_limits(png, Texture2D::MaxDimension, Texture2D::MaxDimension);
    png_set_chunk_malloc_max(png, 16 * 1024 * 1024);
    png_read_info(png, info);

    out.width = png_get_image_width(png, info);
    out.height = png_get_image_height(png, info);
    // Multiplied in 64 bits so the product cannot wrap, and checked before any pixel memory is
    // reserved.
    if (static_cast<int64_t>(out.width) * out.height > Texture2D::MaxDecodedPixels) png_error(png, "image too large");
    int colorType = png_get_color_type(png, info);
    // The transforms from here on bring each PNG layout to 8-bit RGBA: 16-bit samples lose their
    // low byte, palette and grey become RGB, tRNS becomes alpha, and the filler supplies opaque
    // alpha where there is none. They must all be requested before png_read_update_info, which
    // applies them to the row size checked below.
    if (png_get_bit_depth(png, info) == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The rows point straight into Color32 pixels, so a longer row would overwrite its neighbour.
    if (png_get_rowbytes(png, info) != static_cast<size_t>(out.width) * 4) png_error(png, "unexpected row layout");

    // Image files run top to bottom; the texture's row 0 is its bottom, so rows land reversed.
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    out.rows.resize(out.height);
    // With height 3, file rows 0, 1 and 2 go to texture rows 2, 1 and 0, so no second pass is
    // needed to flip the picture.
    for (uint32_t row = 0; row < out.height; ++row)
        out.rows[row] =
            reinterpret_cast<png_bytep>(out.pixels.data() + static_cast<size_t>(out.height - 1 - row) * out.width);
    png_read_image(png, out.rows.data());
    // Reads the chunks after the pixels too, so an error there still fails the load.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// The caller fills rows before encoding; bytes grows as libpng hands over its output.
struct Encoded {
    std::vector<uint8_t> bytes;
    std::vector<png_bytep> rows;
    char message[256] = {};
};

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Output goes directly into a vector, so there is nothing to flush.
void FlushNothing(png_structp) {}

void OnPngWriteError(png_structp png, png_const_charp message) {
    if (auto* e = static_cast<Encoded*>(png_get_error_ptr(png)))
        std::strncpy(e->message, message ? message : "unknown error", sizeof e->message - 1);
    png_longjmp(png, 1);
}

// Expects out.rows to hold height pointers to rows of width * 4 bytes with alpha, width * 3
// without. After a failure out.bytes may hold part of a file, which EncodeToPNG discards.
bool EncodePng(uint32_t width, uint32_t height, bool alpha, Encoded& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &out, OnPngWriteError, OnPngWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out.bytes, WriteToMemory, FlushNothing);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, out.rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// A bad size is logged and moved to the nearest limit instead of being refused: 0 or -5 becomes 1.
// A constructed texture therefore has at least one pixel.
int ClampSize(int v, const char* what) {
    if (v >= 1 && v <= Texture2D::MaxDimension) return v;
    Debug::LogError(std::string("Texture2D: ") + what + " " + std::to_string(v) + " is out of range");
    return std::clamp(v, 1, Texture2D::MaxDimension);
}

// The remainder takes the sign of v: with size 4, -1 gives -1 and is lifted to 3, while 5 gives 1.
int Wrap(int v, int size) {
    int m = v % size;
    return m < 0 ? m + size : m;
}

} // namespace

Texture2D::Texture2D(int width, int height, TextureFormat format)
    : width_(ClampSize(width, "width")), height_(ClampSize(height, "height")), format_(format),
      pixels_(static_cast<size_t>(width_) * height_, Stored(Color32{})) {}

// The constructor, SetPixel and SetPixels32 pass colours through here, so an RGB24 texture holds
// only opaque pixels and reads need no check.
Color32 Texture2D::Stored(Color32 c) const {
    if (format_ == TextureFormat::RGB24) c.a = 255;
    return c;
}

// Coordinates outside the texture wrap around, whereas SetPixel ignores them.
Color32 Texture2D::GetPixel(int x, int y) const {
    return pixels_[static_cast<size_t>(Wrap(y, height_)) * width_ + Wrap(x, width_)];
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = Stored(color);
}

std::vector<Color32> Texture2D::GetPixels32() const { return pixels_; }

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    // The count must match exactly before anything is written, so a rejected call leaves the
    // pixels unchanged.
    if (colors.size() != pixels_.size()) {
        Debug::LogError("Texture2D.SetPixels32: " + std::to_string(colors.size()) + " colours given for " +
                        std::to_string(pixels_.size()) + " pixels");
        return;
    }
    std::transform(colors.begin(), colors.end(), pixels_.begin(), [this](Color32 c) { return Stored(c); });
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    const bool alpha = hasAlpha();
    const size_t channels = alpha ? 4 : 3;
    // encoded.rows keeps pointers into raw, so raw gets its full size here and must outlive
    // EncodePng.
    std::vector<uint8_t> raw(pixels_.size() * channels);
    Encoded encoded;
    encoded.rows.resize(height_);
    for (int row = 0; row < height_; ++row) {
        // Image files run top to bottom; the texture's row 0 is its bottom.
        int y = height_ - 1 - row;
        uint8_t* dst = raw.data() + static_cast<size_t>(row) * width_ * channels;
        encoded.rows[row] = dst;
        for (int x = 0; x < width_; ++x) {
            const Color32& c = pixels_[static_cast<size_t>(y) * width_ + x];
            *dst++ = c.r;
            *dst++ = c.g;
            *dst++ = c.b;
            if (alpha) *dst++ = c.a;
        }
    }
    if (!EncodePng(static_cast<uint32_t>(width_), static_cast<uint32_t>(height_), alpha, encoded)) {
        Debug::LogError(std::string("Texture2D.EncodeToPNG failed: ") + encoded.message);
        return {};
    }
    // bytes is a member, not a local, so without the move it would be copied.
    return std::move(encoded.bytes);
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes) {
    static constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The size test comes first so that short input is never compared past its end.
    if (bytes.size() < sizeof PngSignature || std::memcmp(bytes.data(), PngSignature, sizeof PngSignature) != 0) {
        Debug::LogError("Texture2D.LoadImage: the data is not a PNG image");
        return false;
    }
    if (std::string message; !ChunksFit(bytes, sizeof PngSignature, message)) {
        Debug::LogError("Texture2D.LoadImage: broken PNG image (" + message + ")");
        return false;
    }
    // Starts at 0 because libpng reads the signature itself, while ChunksFit began after it.
    ReadSource src{bytes.data(), bytes.size(), 0};
    Decoded decoded;
    if (!DecodePng(src, decoded)) {
        Debug::LogError(std::string("Texture2D.LoadImage: broken PNG image (") + decoded.message + ")");
        return false;
    }
    // The texture changes only once decoding has succeeded, so a failed load keeps the old
    // picture. Size, format and pixels are replaced together; the format becomes ARGB32 whatever
    // it was, since the decoded pixels carry alpha.
    width_ = static_cast<int>(decoded.width);
    height_ = static_cast<int>(decoded.height);
    format_ = TextureFormat::ARGB32;
    pixels_ = std::move(decoded.pixels);
    return true;
}

} // namespace engine
