// A goal mouth of the table game: a 2D trigger that takes an entering puck and reports the goal.
#pragma once

#include "minigames/table_game/MatchTypes.h"
#include "platform/events/Event.h"
#include "platform/object/MonoBehaviour.h"
#include "platform/physics2d/IPhysicsReceiver2D.h"

namespace lh::table_game {

class MatchGoal : public engine::MonoBehaviour, public engine::ITriggerReceiver2D {
public:
    static constexpr std::string_view InvalidIdLog = "MatchGoal: the goal id must be above 0; this goal never scores.";

    // The side that defends this goal.
    PlayerSide goalId = PlayerSide::None;
    engine::Event<PlayerSide> Scored;

    bool active() const { return active_; }

    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D* other) override;

private:
    bool active_ = false;
};

} // namespace lh::table_game
