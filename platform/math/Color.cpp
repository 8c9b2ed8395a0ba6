// Color and Color32: indexing, colour-space conversions and byte quantisation.
#include "platform/math/Color.h"

#include "platform/math/Color32.h"

#include <stdexcept>

namespace engine {

float& Color::operator[](int index) {
    switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw std::out_of_range("Invalid Color index");
    }
}

// Casting const away only reuses the switch above; the channel is read, not written.
float Color::operator[](int index) const { return const_cast<Color&>(*this)[index]; }

Color Color::linear() const {
    return {Mathf::GammaToLinearSpace(r), Mathf::GammaToLinearSpace(g), Mathf::GammaToLinearSpace(b), a};
}

Color Color::gamma() const {
    return {Mathf::LinearToGammaSpace(r), Mathf::LinearToGammaSpace(g), Mathf::LinearToGammaSpace(b), a};
}

Color Color::HSVToRGB(float h, float s, float v, bool hdr) {
    Color result(v, v, v, 1.0f);
    if (s != 0.0f) {
        // Hue is cyclic, so 1.25 means the same as 0.25. Scaled to 0..6, its whole part picks one
        // of six sectors and the fraction blends within it. For h = 0.25, s = v = 1: 1.5 gives
        // sector 1, f = 0.5, p = 0, q = 0.5 and the colour (0.5, 1, 0).
        h = Mathf::Repeat(h, 1.0f) * 6.0f;
        int sector = static_cast<int>(Mathf::Floor(h));
        if (sector >= 6) sector = 0;
        float f = h - static_cast<float>(sector);
        float p = v * (1.0f - s);
        float q = v * (1.0f - s * f);
        float t = v * (1.0f - s * (1.0f - f));
        switch (sector) {
        case 0: result = {v, t, p, 1.0f}; break;
        case 1: result = {q, v, p, 1.0f}; break;
        case 2: result = {p, v, t, 1.0f}; break;
        case 3: result = {p, q, v, 1.0f}; break;
        case 4: result = {t, p, v, 1.0f}; break;
        default: result = {v, p, q, 1.0f}; break;
        }
    }
    if (!hdr) {
        result.r = Mathf::Clamp01(result.r);
        result.g = Mathf::Clamp01(result.g);
        result.b = Mathf::Clamp01(result.b);
    }
    return result;
}

void Color::RGBToHSV(const Color& rgb, float& h, float& s, float& v) {
    float maxC = rgb.maxColorComponent();
    float minC = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    float delta = maxC - minC;
    v = maxC;
    // Greys and black have no hue; returning here also avoids dividing by zero below. v is already
    // set.
    if (delta <= 0.0f || maxC <= 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / maxC;
    float hue;
    // The largest channel picks the third of the colour wheel, and the other two give the offset
    // from its centre. For (0.5, 1, 0) green wins: 2 + (0 - 0.5) / 1 = 1.5, and 1.5 / 6 = 0.25.
    if (rgb.r == maxC) hue = (rgb.g - rgb.b) / delta;
    else if (rgb.g == maxC) hue = 2.0f + (rgb.b - rgb.r) / delta;
    else hue = 4.0f + (rgb.r - rgb.g) / delta;
    hue /= 6.0f;
    // Red with more blue than green comes out negative: (1, 0, 0.5) gives -0.083, wrapped to
    // 0.917.
    if (hue < 0.0f) hue += 1.0f;
    h = hue;
}

// Clamping first keeps the cast within a byte, and rounding lets a byte turned into a Color come
// back unchanged.
static uint8_t ToByte(float channel) { return static_cast<uint8_t>(Mathf::Round(Mathf::Clamp01(channel) * 255.0f)); }

Color32::Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

uint8_t& Color32::operator[](int index) {
    switch (index) {
    case 0: return r;
    case 1: return g;
    case 2: return b;
    case 3: return a;
    default: throw std::out_of_range("Invalid Color32 index");
    }
}

uint8_t Color32::operator[](int index) const { return const_cast<Color32&>(*this)[index]; }

static uint8_t LerpByte(uint8_t x, uint8_t y, float t) {
    // y - x is computed as int, so a falling channel gets a negative step: 200 to 100 at 0.5 gives
    // 150. From 100 to 200 at t = 2 the value is 300, which wraps to 44. The clamp limits below
    // are the largest floats that fit an int32_t, beyond which the cast would be undefined.
    float value = static_cast<float>(x) + static_cast<float>(y - x) * t;
    // True only for NaN, which has no defined conversion to an integer.
    if (value != value) return x;
    // Unclamped t can leave the byte range; wrap as the engine's unchecked byte cast does.
    return static_cast<uint8_t>(static_cast<int32_t>(Mathf::Clamp(value, -2147483520.0f, 2147483520.0f)) & 0xFF);
}

Color32 Color32::LerpUnclamped(const Color32& x, const Color32& y, float t) {
    return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
}

} // namespace engine
