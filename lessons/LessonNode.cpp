/*
 * Loads and saves the authored fields of lesson steps as JSON. Each kind's ReadFields runs the
 * base read first and then its own fields, stopping at the first failure with the reason in error;
 * WriteFields mirrors it under the same keys. Popups and targets go through shared helpers, which
 * check the popup kind and turn asset paths into objects and back. A missing asset is an error
 * only where the step could not complete without it; elsewhere it is logged and the load goes on.
 */
#include "lessons/LessonNode.h"

#include "lessons/LessonGraph.h"
#include "platform/log/Debug.h"
#include "platform/object/Resources.h"

namespace lh {

namespace {

// The stored form of a popup. Kind is a plain integer here, so a number outside the enum can still
// be read and then quoted in the error.
struct PopupFields {
    std::string Title;
    std::string Body;
    int32_t Kind = 0;
    LH_JSON_FIELDS(PopupFields, Title, Body, Kind)
};

bool ReadPopupFields(const engine::JsonValue& fields, std::string_view key, PopupSpec& out, std::string& error) {
    // Works on a copy that starts from the current values of out. Since out is assigned only after
    // the kind has passed, a refused popup leaves the node's popup as it was.
    PopupFields popup{out.Title, out.Body, static_cast<int32_t>(out.Kind)};
    if (!engine::Node::ReadField(fields, key, popup, error)) return false;
    // Refused here, with the node named by the loader, rather than by the hub menu when the step
    // completes into it.
    if (!IsValidPopupKind(static_cast<PopupKind>(popup.Kind))) {
        error = std::string(key) + ": " + std::to_string(popup.Kind) + " is not a popup kind the hub menu shows";
        return false;
    }
    out.Title = popup.Title;
    out.Body = popup.Body;
    out.Kind = static_cast<PopupKind>(popup.Kind);
    return true;
}

void WritePopupFields(engine::JsonValue& fields, std::string_view key, const PopupSpec& popup) {
    engine::Node::WriteField(fields, key, PopupFields{popup.Title, popup.Body, static_cast<int32_t>(popup.Kind)});
}

// A target is written as the resources path it is read from, so a saved graph loads again.
std::string PathOfTarget(const LessonTargetPtr& target) {
    // A null target also ends up here as a null object and is written as an empty path, which
    // ReadTarget takes as no target.
    auto* object = dynamic_cast<const engine::Object*>(target.get());
    if (!object) return {};
    std::string path = engine::Resources::PathOf(*object);
    // An object without a resources path is written by its name instead, so the field still tells
    // which target was meant.
    return path.empty() ? object->name() : path;
}

} // namespace

// The step kinds declare no constructor of their own, so each gets its two ports here, under the
// names LessonGraph defines.
LessonNode::LessonNode() {
    AddInputPort(std::string(LessonGraph::InputPortName));
    AddOutputPort(std::string(LessonGraph::OutputPortName));
}

bool LessonNode::ReadFields(const engine::JsonValue& fields, std::string& error) {
    // The chain stops at the first field that fails, so error describes that field. Fields read
    // before it keep their new values, which means a node whose read returned false is only partly
    // filled.
    return ReadField(fields, "AuthorValue1", AuthorValue1, error) &&
           ReadField(fields, "AuthorValue2", AuthorValue2, error) && ReadField(fields, "ListKind", ListKind, error) &&
           ReadPopup(fields, "Popup", Popup, error) &&
           ReadField(fields, "CompletionMessage", CompletionMessage, error) &&
           ReadField(fields, "AuthorObject", AuthorObject, error);
}

void LessonNode::WriteFields(engine::JsonValue& fields) const {
    WriteField(fields, "AuthorValue1", AuthorValue1);
    WriteField(fields, "AuthorValue2", AuthorValue2);
    WriteField(fields, "ListKind", ListKind);
    WritePopup(fields, "Popup", Popup);
    WriteField(fields, "CompletionMessage", CompletionMessage);
    WriteField(fields, "AuthorObject", AuthorObject);
}

bool LessonNode::ReadPopup(const engine::JsonValue& fields, std::string_view key, PopupSpec& out, std::string& error) {
    return ReadPopupFields(fields, key, out, error);
}

void LessonNode::WritePopup(engine::JsonValue& fields, std::string_view key, const PopupSpec& popup) {
    WritePopupFields(fields, key, popup);
}

bool LessonNode::ReadTarget(const engine::JsonValue& fields, std::string_view key, LessonTargetPtr& out,
                            std::string& error, TargetUse use) {
    std::string path;
    if (!ReadField(fields, key, path, error)) return false;
    // The cast makes an asset that exists but is no ILessonTarget count the same as one that was
    // not found.
    auto target = path.empty()
                      ? nullptr
                      : std::dynamic_pointer_cast<ILessonTarget>(engine::Resources::Load<engine::Object>(path));
    // A step that completes only when its target is used would wait for good without one.
    if (!target && use == TargetUse::Required) {
        // The key leads the message: an empty required field called Target gives "Target: the step
        // has no target", and a bad path is quoted instead.
        error = std::string(key) +
                (path.empty() ? std::string(": the step has no target") : ": no lesson target at " + path);
        return false;
    }
    // Elsewhere a missing asset leaves the step without a target, as an unset scene field would.
    if (!target && !path.empty()) engine::Debug::LogWarning("Lesson target not found: " + path);
    // Reached with a null target only for optional use; out is then cleared, so no earlier target
    // survives the read.
    out = std::move(target);
    return true;
}

void LessonNode::WriteTarget(engine::JsonValue& fields, std::string_view key, const LessonTargetPtr& target) {
    WriteField(fields, key, PathOfTarget(target));
}

bool InfoPanelNode::ReadFields(const engine::JsonValue& fields, std::string& error) {
    // Required, because the run opens the panel only from the callback published with this target.
    return LessonNode::ReadFields(fields, error) && ReadTarget(fields, "Target", Target, error, TargetUse::Required) &&
           ReadField(fields, "Content", Content, error);
}

void InfoPanelNode::WriteFields(engine::JsonValue& fields) const {
    LessonNode::WriteFields(fields);
    WriteTarget(fields, "Target", Target);
    WriteField(fields, "Content", Content);
}

bool TargetNode::ReadFields(const engine::JsonValue& fields, std::string& error) {
    return LessonNode::ReadFields(fields, error) && ReadTarget(fields, "Target", Target, error, TargetUse::Required);
}

void TargetNode::WriteFields(engine::JsonValue& fields) const {
    LessonNode::WriteFields(fields);
    WriteTarget(fields, "Target", Target);
}

bool SignalNode::ReadFields(const engine::JsonValue& fields, std::string& error) {
    // Optional here: the run completes this step on the message in Id, and the target is only
    // published alongside.
    return LessonNode::ReadFields(fields, error) && ReadTarget(fields, "Target", Target, error) &&
           ReadField(fields, "Id", Id, error);
}

void SignalNode::WriteFields(engine::JsonValue& fields) const {
    LessonNode::WriteFields(fields);
    WriteTarget(fields, "Target", Target);
    WriteField(fields, "Id", Id);
}

bool SceneNode::ReadFields(const engine::JsonValue& fields, std::string& error) {
    return LessonNode::ReadFields(fields, error) && ReadField(fields, "Scene", Scene, error);
}

void SceneNode::WriteFields(engine::JsonValue& fields) const {
    LessonNode::WriteFields(fields);
    WriteField(fields, "Scene", Scene);
}

bool UnitNode::ReadFields(const engine::JsonValue& fields, std::string& error) {
    if (!LessonNode::ReadFields(fields, error) || !ReadTarget(fields, "Target", Target, error)) return false;
    std::string path;
    if (!ReadField(fields, "Element", path, error)) return false;
    // An empty path is valid and leaves Element untouched, which is null on a new node.
    if (path.empty()) return true;
    Element = engine::Resources::Load<CurriculumUnit>(path);
    // Only a warning: the node still loads, with a null Element.
    if (!Element) engine::Debug::LogWarning("Curriculum unit not found: " + path);
    return true;
}

void UnitNode::WriteFields(engine::JsonValue& fields) const {
    LessonNode::WriteFields(fields);
    WriteTarget(fields, "Target", Target);
    WriteField(fields, "Element", Element ? Element->name() : std::string());
}

} // namespace lh
