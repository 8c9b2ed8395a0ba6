// Parameter commands from scene events, parsed and logged with the invariant rules so that a
// machine's locale never turns "Speed,0.5" into 5.
#include "scene_components/lod/AnimatorParameterRelay.h"

#include <cstdint>

#include "platform/log/Debug.h"
#include "platform/text/StringUtil.h"

namespace lh {

using engine::StringUtil;

void AnimatorParameterRelay::ToggleActive(engine::GameObject* target) {
    if (!engine::IsAlive(target)) return;
    target->SetActive(!target->activeSelf());
}

// Built anew for each command, so animators that have gone since the last one drop out. The raw
// pointers are meant for immediate use, not for keeping.
std::vector<engine::Animator*> AnimatorParameterRelay::Targets() const {
    std::vector<engine::Animator*> out;
    for (const auto& a : animators)
        if (a) out.push_back(a.get());
    return out;
}

// The text in what completes the sentence: "Speed" sent to SetFloat on an object named Door logs
// that "Speed" is not a name and a float value (Door).
void AnimatorParameterRelay::Refuse(std::string_view command, const char* what) const {
    engine::Debug::LogError("AnimatorParameterRelay: \"" + std::string(command) + "\" is not a name and " + what +
                            " value (" + gameObject()->name() + ")");
}

// An empty result means the refusal is already logged, so callers just return. "Speed," passes
// with an empty second piece, which is left to the caller's parsing, and pieces after the second
// are ignored.
std::vector<std::string> AnimatorParameterRelay::Pieces(std::string_view command, const char* what) const {
    std::vector<std::string> pieces = StringUtil::SplitAny(command, Separators);
    if (pieces.size() < 2) {
        Refuse(command, what);
        return {};
    }
    return pieces;
}

void AnimatorParameterRelay::SetFloat(std::string_view command) {
    std::vector<std::string> p = Pieces(command, "a float");
    double read = 0;
    if (p.empty()) return;
    if (!StringUtil::TryParseDouble(p[1], read)) return Refuse(command, "a float");
    // Parsed as a double and then narrowed, so the log shows the float that the animators receive.
    const float value = static_cast<float>(read);
    engine::Debug::Log(p[0] + std::string(LogSeparator) + StringUtil::FormatFloatInvariant(value));
    for (engine::Animator* a : Targets()) a->SetFloat(p[0], value);
}

void AnimatorParameterRelay::SetInt(std::string_view command) {
    std::vector<std::string> p = Pieces(command, "an integer");
    int32_t value = 0;
    if (p.empty()) return;
    if (!StringUtil::TryParseInt(p[1], value)) return Refuse(command, "an integer");
    // Logged before the targets are gathered, so a valid command shows up even when the list holds
    // no animator.
    engine::Debug::Log(p[0] + std::string(LogSeparator) + std::to_string(value));
    for (engine::Animator* a : Targets()) a->SetInteger(p[0], value);
}

void AnimatorParameterRelay::SetBool(std::string_view command) {
    std::vector<std::string> p = Pieces(command, "a true or false");
    bool value = false;
    if (p.empty()) return;
    // The value is parsed before anything is logged or set, so a refused command reaches none of
    // the animators.
    if (!StringUtil::TryParseBool(p[1], value)) return Refuse(command, "a true or false");
    engine::Debug::Log(p[0] + std::string(LogSeparator) + StringUtil::BoolToString(value));
    for (engine::Animator* a : Targets()) a->SetBool(p[0], value);
}

void AnimatorParameterRelay::SetTrigger(std::string_view command) {
    // No value is needed, so this bypasses Pieces and its refusal: "Open;true" fires Open and
    // drops the rest. Taking the front relies on the split giving at least one piece even for
    // empty text.
    const std::string name = StringUtil::SplitAny(command, Separators).front();
    engine::Debug::Log(name);
    for (engine::Animator* a : Targets()) a->SetTrigger(name);
}

} // namespace lh
