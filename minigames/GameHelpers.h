// Small helpers the mini-games share: colours and conversions, child and tag lookups, rectangle and
// screen helpers, a positioned one-shot sound (GameHelpers), and plain float maths (MathHelpers).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Gradient.h"
#include "platform/audio/AudioClip.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/ui/RectTransform.h"

namespace lh {

class GameHelpers {
public:
    static constexpr engine::Color LightGreen{181.f / 255.f, 250.f / 255.f, 152.f / 255.f, 1.f};
    static constexpr engine::Color Green{0.f, 1.f, 0.f, 1.f};
    static constexpr engine::Color White{1.f, 1.f, 1.f, 1.f};
    static constexpr engine::Color Yellow{1.f, 235.f / 255.f, 4.f / 255.f, 1.f};
    static constexpr engine::Color Red{1.f, 0.f, 0.f, 1.f};
    static constexpr engine::Color Cyan{0.f, 1.f, 1.f, 1.f};
    static constexpr engine::Color Blue{0.f, 80.f / 255.f, 1.f, 1.f};
    static constexpr engine::Color Orange{1.f, 165.f / 255.f, 0.f, 1.f};
    static constexpr engine::Color Clear{0.f, 0.f, 0.f, 0.f};

    static constexpr std::string_view TwoDigitsLead = "0";
    static constexpr std::string_view ColorSeparator = ",";
    static constexpr std::string_view OneShotObjectName = "OneShotAudio";
    static constexpr std::string_view BadColorLog = "GameHelpers: \"{0}\" is not a colour of four numbers.";

    static int BoolToInt(bool value) { return value ? 1 : 0; }
    static bool IntToBool(int value) { return value == 1; }
    // 0 to 3 kept, anything else -1 (the stored mark of a bad value).
    static int ToStarCount(int stars) { return stars >= 0 && stars <= 3 ? stars : -1; }
    // 1 to 3 kept, anything else 0.
    static int StarsFromInt(int stored) { return stored >= 1 && stored <= 3 ? stored : 0; }
    static std::string TwoDigits(int n);

    // r, g, b, a in the shortest text that reads back the same float, always with '.', joined by
    // ColorSeparator; ParseColor reads it back exactly whatever the process locale.
    static std::string FormatColor(const engine::Color& c);
    // Four comma-separated floats; the zero colour for an empty text, and on failure with one log line.
    static engine::Color ParseColor(std::string_view text);
    static engine::Gradient GradientFromColour(const engine::Color& c);
    static engine::Color GetFirstColor(const engine::Gradient* gradient);
    static engine::Color RandomColor();
    // Mean x and y; zero for no points.
    static engine::Vector2 GetCentroid(const std::vector<engine::Vector3>& points);

    static std::vector<engine::GameObject*> FindSortedByTag(std::string_view tag);
    // Ordinal comparison of the names: negative, zero or positive.
    static int CompareByName(const engine::GameObject* a, const engine::GameObject* b);
    static engine::GameObject* FindChildWithTag(const engine::Transform* parent, std::string_view tag);
    static std::vector<engine::GameObject*> FindChildrenWithTag(const engine::Transform* parent, std::string_view tag);
    static void ShowChildren(const engine::Transform* parent);
    static void HideChildren(const engine::Transform* parent);

    static void CopyRectTransform(const engine::RectTransform* from, engine::RectTransform* to);
    // Resizes around the pivot: the pivot's point stays where it is.
    static void SetSize(engine::RectTransform* rect, const engine::Vector2& size);
    // An empty rectangle for a missing transform.
    static engine::Rect GetScreenRect(const engine::RectTransform* rect);
    // The larger pixel side of the main camera (of the screen without one) over 1000.
    static float GetScreenScale();
    // The first camera's aspect (the screen's without one).
    static float GetCameraAspect();
    // A positioned sound on its own object, destroyed after the clip; nothing for no clip or volume 0.
    static engine::GameObject* PlayClipAt(engine::AudioClip* clip, const engine::Vector3& position, float volume);
    static bool EitherMissing(const engine::Object* a, const engine::Object* b);

private:
    static void SetChildrenActive(const engine::Transform* parent, bool active);
};

class MathHelpers {
public:
    // Unclamped: x outside min..max extrapolates.
    static float RemapRising(float min, float max, float k, float s, float x);
    static float RemapFalling(float min, float max, float k, float s, float x);
    static engine::Vector2 Rotate(const engine::Vector2& v, float angle);
    // -1 when b lies clockwise of a, else +1 (also for parallel vectors).
    static int Side(const engine::Vector2& a, const engine::Vector2& b);
    static float RandomSignedUnit();
    static int RandomSign();
    // Parts that are not integers are skipped with a warning; an empty text gives an empty list.
    static std::vector<int> ParseIntList(std::string_view text);
    static std::vector<std::string> SplitByComma(std::string_view text);
};

} // namespace lh
