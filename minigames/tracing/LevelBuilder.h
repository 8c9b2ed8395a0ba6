// Lays out a board of puzzle pieces from a short text: one piece per known character on a grid
// centred on the builder, the pieces taken from the level sets' level objects by the part of their
// name before the first hyphen.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "minigames/tracing/TraceGroup.h"
#include "platform/audio/AudioClip.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/object/Object.h"
#include "platform/object/Prefab.h"

namespace lh {

class LevelBuilder : public engine::MonoBehaviour {
public:
    static constexpr std::string_view DefaultLayout = "ABC";
    static constexpr std::string_view NameSuffix = " (board)";
    static constexpr std::string_view NoFinderError =
        "LevelBuilder: no NamedObjectFinder in the scene; the board has no pieces to place.";
    static constexpr std::string_view NoCameraWarning =
        "LevelBuilder: no camera in the scene; the board uses aspect 1.";
    static constexpr std::string_view NoGroupWarning =
        "LevelBuilder: piece {0} has no TraceGroup; it is not part of the board's groups.";

    float Scale = 0.3f;
    std::vector<engine::Ref<TraceGroup>> Groups;
    std::string Layout{DefaultLayout};
    float CellWidth = 4.5f;
    float CellHeight = 6.f;
    engine::Vector2 Offset{0, 0};
    // Heard at the end of a level whose end is not narrated; may be none.
    std::shared_ptr<engine::AudioClip> CompletionClip;

    // Destroys the old board and every other child at once, then places the layout's pieces. An
    // empty layout changes nothing.
    void Build();
    void SpawnGroup(const std::shared_ptr<engine::Prefab>& prefab, const engine::Vector3& position);
    void ApplyScale();
    void ApplyOffset();
    // True for no groups.
    bool get_AllDone() const;
    int get_FirstPendingIndex() const;
    int IndexOfGroup(int instanceId) const;

private:
    using Palette = std::unordered_map<std::string, std::shared_ptr<engine::Prefab>>;
    static Palette BuildPalette();
    void ClearBoard();
    // The camera's aspect; 1 (with a warning) without a camera.
    static float Aspect();
};

} // namespace lh
