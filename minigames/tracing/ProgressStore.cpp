/*
 * Maps every stored value to its own preferences key and reads or writes it there directly;
 * nothing is cached here, so a getter sees whatever was stored last. Keys of a level are built by
 * LevelKey plus a suffix, while the puzzle-wide ones hang straight under Prefix. Integer setters
 * pass through SetIntAndSave, colours are stored as text, and ClearAll finds all of them again by
 * the common prefix.
 */
#include "minigames/tracing/ProgressStore.h"

#include "minigames/GameHelpers.h"
#include "minigames/tracing/LevelSet.h"
#include "platform/prefs/PlayerPrefs.h"

namespace lh {

using engine::PlayerPrefs;

// With SaveName "A" and level 3 this gives "TracingPuzzle.A.Level3". Two sets with the same
// SaveName would share their progress. The suffixes added later start with a dot, which keeps
// level 1 apart from level 12.
std::string ProgressStore::LevelKey(int level, const LevelSet& set) {
    return std::string(Prefix) + set.SaveName + std::string(LevelSeparator) + std::to_string(level);
}

std::string ProgressStore::GetLockKey(int level, const LevelSet& set) {
    return LevelKey(level, set) + std::string(LockSuffix);
}

std::string ProgressStore::GetStarsKey(int level, const LevelSet& set) {
    return LevelKey(level, set) + std::string(StarsSuffix);
}

// Extends the level key: group 0 with numbers 1 and 2 ends in ".Group0.Piece1_2". The order of the
// numbers counts, so 2 and 1 name another entry, and the underscore keeps 1, 12 apart from 11, 2.
std::string ProgressStore::GetColorKey(int level, int group, int firstNumber, int secondNumber, const LevelSet& set) {
    return LevelKey(level, set) + std::string(GroupSeparator) + std::to_string(group) +
           std::string(FirstNumberSeparator) + std::to_string(firstNumber) + std::string(SecondNumberSeparator) +
           std::to_string(secondNumber);
}

std::string ProgressStore::GetHintsKey() { return std::string(Prefix) + std::string(HintsSuffix); }
std::string ProgressStore::GetMusicMutedKey() { return std::string(Prefix) + std::string(MusicSuffix); }
std::string ProgressStore::GetEffectsMutedKey() { return std::string(Prefix) + std::string(EffectsSuffix); }
std::string ProgressStore::GetDrawOptionKey() { return std::string(Prefix) + std::string(DrawOptionSuffix); }

void ProgressStore::SetIntAndSave(const std::string& key, int value) {
    PlayerPrefs::SetInt(key, value);
    PlayerPrefs::Save();
}

// The HasKey test comes first so that a level never stored counts as locked, whatever GetInt gives
// for a missing key. A stored value other than 1 unlocks.
bool ProgressStore::IsLocked(int level, const LevelSet& set) {
    const std::string key = GetLockKey(level, set);
    return !PlayerPrefs::HasKey(key) || PlayerPrefs::GetInt(key) == 1;
}

void ProgressStore::SetLocked(int level, bool locked, const LevelSet& set) {
    SetIntAndSave(GetLockKey(level, set), GameHelpers::BoolToInt(locked));
}

int ProgressStore::GetStars(int level, const LevelSet& set) {
    const std::string key = GetStarsKey(level, set);
    if (!PlayerPrefs::HasKey(key)) return 0;
    return GameHelpers::StarsFromInt(PlayerPrefs::GetInt(key));
}

// Overwrites without comparing, so a lower result replaces a higher one. A count of 5 is stored as
// -1 and then reads back as 0.
void ProgressStore::SetStars(int level, int stars, const LevelSet& set) {
    SetIntAndSave(GetStarsKey(level, set), GameHelpers::ToStarCount(stars));
}

// Uses the position in set.Levels as the level number. Stored stars of 3, none and 2 add up to 5.
int ProgressStore::GetTotalStars(const LevelSet& set) {
    int total = 0;
    const int count = static_cast<int>(set.Levels.size());
    for (int i = 0; i < count; ++i) {
        const std::string key = GetStarsKey(i, set);
        if (PlayerPrefs::HasKey(key)) total += GameHelpers::StarsFromInt(PlayerPrefs::GetInt(key));
    }
    return total;
}

engine::Color ProgressStore::LoadColor(int level, int group, int firstNumber, int secondNumber, const LevelSet& set) {
    const std::string key = GetColorKey(level, group, firstNumber, secondNumber, set);
    if (!PlayerPrefs::HasKey(key)) return GameHelpers::White;
    return GameHelpers::ParseColor(PlayerPrefs::GetString(key));
}

void ProgressStore::SaveColor(int level, int group, int firstNumber, int secondNumber, const engine::Color& color,
                              const LevelSet& set) {
    PlayerPrefs::SetString(GetColorKey(level, group, firstNumber, secondNumber, set), GameHelpers::FormatColor(color));
    PlayerPrefs::Save();
}

// The -1 default keeps "never stored" distinct from a stored 0.
int ProgressStore::GetHints() { return PlayerPrefs::GetInt(GetHintsKey(), -1); }
void ProgressStore::SetHints(int hints) { SetIntAndSave(GetHintsKey(), hints); }
// Only a stored 1 mutes. The setters below store the number as given, so a 2 would read as not
// muted.
bool ProgressStore::IsMusicMuted() { return PlayerPrefs::GetInt(GetMusicMutedKey(), 0) == 1; }
bool ProgressStore::IsEffectsMuted() { return PlayerPrefs::GetInt(GetEffectsMutedKey(), 0) == 1; }
void ProgressStore::SetMusicMuted(int muted) { SetIntAndSave(GetMusicMutedKey(), muted); }
void ProgressStore::SetEffectsMuted(int muted) { SetIntAndSave(GetEffectsMutedKey(), muted); }
int ProgressStore::GetDrawOption() { return PlayerPrefs::GetInt(GetDrawOptionKey(), 1); }
void ProgressStore::SetDrawOption(int option) { SetIntAndSave(GetDrawOptionKey(), option); }

// Afterwards the getters fall back to their defaults: levels locked, no stars, white pieces, hints
// -1, draw option 1.
void ProgressStore::ClearAll() {
    for (const std::string& key : PlayerPrefs::Keys())
        if (key.starts_with(Prefix)) PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
}

} // namespace lh
