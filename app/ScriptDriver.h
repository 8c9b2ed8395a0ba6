// Plays the learner's script: one command at a time, through the same virtual mouse, keys and
// axes a person's input would reach, each command bounded in game time.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/LearnerScript.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"
#include "platform/object/GameObject.h"

namespace lh::app {

class ScriptDriver : public engine::MonoBehaviour {
public:
    static constexpr float CommandTimeout = 120.f; // seconds of game time per command
    static constexpr float ArriveDistance = 1.5f;  // how close `walk` gets
    static constexpr int DragSteps = 10;
    static constexpr int TraceSteps = 10; // frames per stretch between two waypoints

    void Load(std::vector<ScriptCommand> commands, std::map<std::string, std::string> values);

    bool finished() const { return index_ >= commands_.size() || failed(); }
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    size_t completedCommands() const { return index_; }
    size_t commandCount() const { return commands_.size(); }
    // The command being played; none once the script ran to its end.
    const ScriptCommand* current() const { return index_ < commands_.size() ? &commands_[index_] : nullptr; }

    void Update() override;

private:
    bool Begin(const ScriptCommand& c);   // false on failure
    bool Advance(const ScriptCommand& c); // true when the command is done
    bool Fail(const ScriptCommand& c, const std::string& why);
    bool PointerGesture(int steps);
    bool TraceGesture();
    void Next();

    std::vector<ScriptCommand> commands_;
    std::map<std::string, std::string> values_;
    size_t index_ = 0;
    bool begun_ = false;
    int phase_ = 0;
    float elapsed_ = 0.f;
    std::string text_;
    engine::Ref<engine::GameObject> target_, second_;
    float fromX_ = 0, fromY_ = 0, toX_ = 0, toY_ = 0;
    std::vector<engine::Vector2> tracePoints_; // screen points of the traced shape's waypoints
    std::string error_;
    int signInFailuresSeen_ = 0;
    std::optional<engine::KeyCode> held_; // by a hold under way
};

} // namespace lh::app
