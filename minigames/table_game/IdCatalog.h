// The AI tuning records of the table game by level, built when the catalogue wakes.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "minigames/table_game/MatchTypes.h"
#include "platform/object/MonoBehaviour.h"

namespace lh::table_game {

class IdCatalog : public engine::MonoBehaviour {
public:
    // Shared, so an AI keeps its settings while the catalogue changes.
    std::vector<std::shared_ptr<AiSettings>> entries;

    void Awake() override { Build(); }
    // A new lookup in array order; a repeated key or an empty entry logs an error and stops there.
    void Build();
    // Null when no entry has the key.
    std::shared_ptr<AiSettings> Get(AiLevel key) const;

private:
    std::map<AiLevel, std::shared_ptr<AiSettings>> lookup_;
};

} // namespace lh::table_game
