// The tracing puzzle's stored state in the preferences: per set and level the lock and the stars,
// per level and piece the traced colour, and the hints, mute flags and draw option. Every write is
// saved at once.
#pragma once

#include <string>
#include <string_view>

#include "platform/math/Color.h"

namespace lh {

class LevelSet;

class ProgressStore {
public:
    // Every key is a plain concatenation under Prefix. These texts are fixed for good: changing
    // one orphans the progress stored with it.
    static constexpr std::string_view Prefix = "TracingPuzzle.";
    static constexpr std::string_view LevelSeparator = ".Level";
    static constexpr std::string_view LockSuffix = ".Locked";
    static constexpr std::string_view StarsSuffix = ".Stars";
    static constexpr std::string_view GroupSeparator = ".Group";
    static constexpr std::string_view FirstNumberSeparator = ".Piece";
    static constexpr std::string_view SecondNumberSeparator = "_";
    static constexpr std::string_view HintsSuffix = "Hints";
    static constexpr std::string_view MusicSuffix = "MusicMuted";
    static constexpr std::string_view EffectsSuffix = "EffectsMuted";
    static constexpr std::string_view DrawOptionSuffix = "DrawOption";

    static std::string GetLockKey(int level, const LevelSet& set);
    static std::string GetStarsKey(int level, const LevelSet& set);
    static std::string GetColorKey(int level, int group, int firstNumber, int secondNumber, const LevelSet& set);
    static std::string GetHintsKey();
    static std::string GetMusicMutedKey();
    static std::string GetEffectsMutedKey();
    static std::string GetDrawOptionKey();

    // Nothing stored, or a stored 1, is locked.
    static bool IsLocked(int level, const LevelSet& set);
    static void SetLocked(int level, bool locked, const LevelSet& set);
    // 1 to 3 as stored; anything else, or nothing, 0.
    static int GetStars(int level, const LevelSet& set);
    // 0 to 3 stored as given, anything else as -1.
    static void SetStars(int level, int stars, const LevelSet& set);
    // Over the set's level positions 0 .. count - 1 that have stars stored.
    static int GetTotalStars(const LevelSet& set);
    // White when nothing is stored.
    static engine::Color LoadColor(int level, int group, int firstNumber, int secondNumber, const LevelSet& set);
    static void SaveColor(int level, int group, int firstNumber, int secondNumber, const engine::Color& color,
                          const LevelSet& set);
    // -1 when never stored.
    static int GetHints();
    static void SetHints(int hints);
    static bool IsMusicMuted();
    static bool IsEffectsMuted();
    static void SetMusicMuted(int muted);
    static void SetEffectsMuted(int muted);
    // 1 when nothing is stored.
    static int GetDrawOption();
    static void SetDrawOption(int option);
    // Back to a fresh install: every key under Prefix goes; other values of the preferences stay.
    static void ClearAll();

private:
    static std::string LevelKey(int level, const LevelSet& set);
    static void SetIntAndSave(const std::string& key, int value);
};

} // namespace lh
