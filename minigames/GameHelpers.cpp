/*
 * Stateless helpers: nothing is kept between calls, though some read or change live scene objects,
 * the screen or the random generator. The lookups and rectangle helpers test the object they are
 * given with IsAlive and answer a missing one with null, an empty result or no action. The two
 * parsers log what they reject and still return a value: a bad colour is rejected whole, while an
 * integer list loses only its bad parts.
 */
#include "minigames/GameHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/log/Debug.h"
#include "platform/math/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/text/StringUtil.h"

namespace lh {

using engine::Color;
using engine::GameObject;
using engine::StringUtil;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// Pads but never cuts: 7 gives 07, 10 stays 10 and 123 keeps its three digits.
std::string GameHelpers::TwoDigits(int n) {
    if (n < 10) return std::string(TwoDigitsLead) + std::to_string(n);
    return std::to_string(n);
}

std::string GameHelpers::FormatColor(const Color& c) {
    const std::array<float, 4> parts{c.r, c.g, c.b, c.a};
    return StringUtil::JoinFloats(parts, ColorSeparator);
}

Color GameHelpers::ParseColor(std::string_view text) {
    Color result(0.f, 0.f, 0.f, 0.f);
    if (text.empty()) return result;
    std::vector<std::string> parts = StringUtil::Split(text, ',');
    std::array<float, 4> values{};
    // Parts after the fourth are ignored. Too few parts, or one that does not parse, rejects the
    // whole text, so a half-read colour is never returned.
    bool ok = parts.size() >= 4;
    for (size_t i = 0; ok && i < 4; ++i) ok = StringUtil::TryParseFloat(parts[i], values[i]);
    if (!ok) {
        engine::Debug::LogWarning(StringUtil::Format(BadColorLog, std::string(text)));
        return result;
    }
    return Color(values[0], values[1], values[2], values[3]);
}

engine::Gradient GameHelpers::GradientFromColour(const Color& c) {
    engine::Gradient gradient;
    // Equal colour keys at times 0 and 1 make the gradient constant. The alpha keys are 1 whatever
    // c.a is.
    gradient.SetKeys({{c, 0.f}, {c, 1.f}}, {{1.f, 0.f}, {1.f, 1.f}});
    return gradient;
}

Color GameHelpers::GetFirstColor(const engine::Gradient* gradient) {
    // The test for no keys must come before front(), which is undefined on an empty list.
    if (!gradient || gradient->colorKeys().empty()) return White;
    return gradient->colorKeys().front().color;
}

Color GameHelpers::RandomColor() {
    float r = static_cast<float>(engine::Random::Range(0, 255)) / 255.f;
    float g = static_cast<float>(engine::Random::Range(0, 255)) / 255.f;
    float b = static_cast<float>(engine::Random::Range(0, 255)) / 255.f;
    return Color(r, g, b, 1.f);
}

Vector2 GameHelpers::GetCentroid(const std::vector<Vector3>& points) {
    // Without this the division below would be 0 / 0 and give NaN. For (0,0), (2,0) and (1,3) the
    // result is (1,1); z plays no part.
    if (points.empty()) return Vector2::zero();
    float x = 0.f;
    float y = 0.f;
    for (const Vector3& p : points) {
        x += p.x;
        y += p.y;
    }
    const float n = static_cast<float>(points.size());
    return Vector2(x / n, y / n);
}

std::vector<GameObject*> GameHelpers::FindSortedByTag(std::string_view tag) {
    std::vector<GameObject*> found = GameObject::FindGameObjectsWithTag(tag);
    // The stable sort keeps objects of equal name in the order the tag lookup returned them.
    std::stable_sort(found.begin(), found.end(),
                     [](const GameObject* a, const GameObject* b) { return CompareByName(a, b) < 0; });
    return found;
}

int GameHelpers::CompareByName(const GameObject* a, const GameObject* b) {
    // A missing object sorts first, as a null string does.
    if (!engine::IsAlive(a) || !engine::IsAlive(b)) return engine::IsAlive(a) ? 1 : (engine::IsAlive(b) ? -1 : 0);
    // Compares characters, not numbers: "Item10" sorts before "Item2". Names that must sort by
    // number need padding, as TwoDigits gives.
    return a->name().compare(b->name());
}

// Looks at direct children only, not deeper ones, and returns the first match in child order.
GameObject* GameHelpers::FindChildWithTag(const Transform* parent, std::string_view tag) {
    if (tag.empty() || !engine::IsAlive(parent)) return nullptr;
    for (Transform* child : parent->children())
        if (child->gameObject()->tag() == tag) return child->gameObject();
    return nullptr;
}

std::vector<GameObject*> GameHelpers::FindChildrenWithTag(const Transform* parent, std::string_view tag) {
    std::vector<GameObject*> found;
    if (tag.empty() || !engine::IsAlive(parent)) return found;
    for (Transform* child : parent->children())
        if (child->gameObject()->tag() == tag) found.push_back(child->gameObject());
    return found;
}

void GameHelpers::SetChildrenActive(const Transform* parent, bool active) {
    if (!engine::IsAlive(parent)) return;
    // A child's OnEnable/OnDisable may reorder the children.
    std::vector<Transform*> children = parent->children();
    // An earlier child's callback may also destroy a later one, so each is tested just before its
    // turn.
    for (Transform* child : children)
        if (engine::IsAlive(child)) child->gameObject()->SetActive(active);
}

void GameHelpers::ShowChildren(const Transform* parent) { SetChildrenActive(parent, true); }
void GameHelpers::HideChildren(const Transform* parent) { SetChildrenActive(parent, false); }

// Copies the four values that place the rectangle; the target's size delta, rotation and scale are
// left as they are.
void GameHelpers::CopyRectTransform(const engine::RectTransform* from, engine::RectTransform* to) {
    if (!engine::IsAlive(from) || !engine::IsAlive(to)) return;
    to->setAnchoredPosition(from->anchoredPosition());
    to->setAnchorMax(from->anchorMax());
    to->setAnchorMin(from->anchorMin());
    to->setPivot(from->pivot());
}

void GameHelpers::SetSize(engine::RectTransform* rect, const Vector2& size) {
    if (!engine::IsAlive(rect)) return;
    const engine::Rect current = rect->rect();
    // Taken before either offset is written, since the first write already changes rect(). Growing
    // the width from 100 to 200 gives d.x = 100: with pivot.x 0.5 the left edge moves 50 left and
    // the right edge 50 right; with pivot.x 0 only the right edge moves, by 100.
    const Vector2 d = size - Vector2(current.width, current.height);
    const Vector2 pivot = rect->pivot();
    rect->setOffsetMin(rect->offsetMin() - Vector2(d.x * pivot.x, d.y * pivot.y));
    rect->setOffsetMax(rect->offsetMax() + Vector2(d.x * (1.f - pivot.x), d.y * (1.f - pivot.y)));
}

engine::Rect GameHelpers::GetScreenRect(const engine::RectTransform* rect) {
    if (!engine::IsAlive(rect)) return engine::Rect();
    const Vector3 position = rect->position();
    const Vector3 scale = rect->lossyScale();
    const engine::Rect r = rect->rect();
    // Flips y to count from the top of the screen: on a height of 1080 a position.y of 300 becomes
    // 780. The rectangle's x and y are the pivot's point, so they are a corner only if the pivot
    // is one.
    return engine::Rect(position.x, static_cast<float>(engine::Screen::height()) - position.y, r.width * scale.x,
                        r.height * scale.y);
}

float GameHelpers::GetScreenScale() {
    int width = engine::Screen::width();
    int height = engine::Screen::height();
    if (engine::Camera* camera = engine::Camera::main()) {
        width = camera->pixelWidth();
        height = camera->pixelHeight();
    }
    // A 1920 by 1080 picture gives 1.92, and so does 1080 by 1920.
    return static_cast<float>(std::max(width, height)) / 1000.f;
}

float GameHelpers::GetCameraAspect() {
    if (auto* camera = engine::FindObjectOfType<engine::Camera>()) return camera->aspect();
    // The lower bound of 1 keeps a screen height of 0 from dividing by zero.
    return static_cast<float>(engine::Screen::width()) / static_cast<float>(std::max(1, engine::Screen::height()));
}

GameObject* GameHelpers::PlayClipAt(engine::AudioClip* clip, const Vector3& position, float volume) {
    if (!engine::IsAlive(clip) || volume == 0.f) return nullptr;
    GameObject* holder = GameObject::Create(std::string(OneShotObjectName));
    holder->transform()->setPosition(position);
    auto* source = holder->AddComponent<engine::AudioSource>();
    source->setClip(clip);
    source->setVolume(volume);
    source->setLoop(false);
    source->setRolloffMode(engine::AudioRolloffMode::Linear);
    source->Play();
    // The destruction is delayed, so the returned holder is still alive, but a caller must not use
    // the plain pointer once the clip's length has passed.
    engine::Object::Destroy(holder, clip->length());
    return holder;
}

bool GameHelpers::EitherMissing(const engine::Object* a, const engine::Object* b) {
    return !engine::IsAlive(a) || !engine::IsAlive(b);
}

// Maps min to (1 - k) * s and max to s. With range 0..10, k = 0.25 and s = 8, x = 5 gives 0.5 *
// 0.25 * 8 + 6 = 7. min and max must differ, as their difference is the divisor.
float MathHelpers::RemapRising(float min, float max, float k, float s, float x) {
    const float t = (x - min) / (max - min);
    return t * k * s + (1.f - k) * s;
}

// The mirror of RemapRising: min gives s and max gives (1 - k) * s, so with the same numbers x = 0
// gives 8 and x = 10 gives 6.
float MathHelpers::RemapFalling(float min, float max, float k, float s, float x) {
    const float t = (x - min) / (max - min);
    return (1.f - t) * k * s + (1.f - k) * s;
}

// The angle is in radians and turns counterclockwise with y up: (1, 0) by pi / 2 gives (0, 1).
Vector2 MathHelpers::Rotate(const Vector2& v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Vector2(v.x * c - v.y * s, v.y * c + v.x * s);
}

// The sign of the cross product: for a = (0, 1) and b = (1, 0), 1 > 0 gives -1.
int MathHelpers::Side(const Vector2& a, const Vector2& b) { return b.x * a.y > b.y * a.x ? -1 : 1; }

float MathHelpers::RandomSignedUnit() { return engine::Random::Range(-1.f, 1.f); }

int MathHelpers::RandomSign() { return engine::Random::Range(0, 2) == 0 ? -1 : 1; }

std::vector<int> MathHelpers::ParseIntList(std::string_view text) {
    std::vector<int> values;
    if (text.empty()) return values;
    // "3,x,5" gives 3 and 5, so a value's index in the result need not be its place in the text.
    for (const std::string& part : StringUtil::Split(text, ',')) {
        int32_t value = 0;
        if (StringUtil::TryParseInt(part, value)) values.push_back(value);
        else engine::Debug::LogWarning("MathHelpers: \"" + part + "\" is not an integer; skipped.");
    }
    return values;
}

std::vector<std::string> MathHelpers::SplitByComma(std::string_view text) { return StringUtil::Split(text, ','); }

} // namespace lh
