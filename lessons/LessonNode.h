// A step of a lesson: the base node of a lesson graph (one input and one output port, the popup
// queued when it starts, the message raised when it completes) and its six kinds.
#pragma once

#include "lessons/CurriculumElement.h"
#include "lessons/ILessonTarget.h"
#include "lessons/InfoSection.h"
#include "lessons/PopupSpec.h"
#include "platform/graph/Node.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

class LessonNode : public engine::Node {
public:
    LessonNode();

    // Authored data the lesson flow does not interpret.
    int32_t AuthorValue1 = 0;
    int32_t AuthorValue2 = 0;
    // 1: a main step of the lesson list; 2: a sub-step under the preceding main step; else unlisted.
    int32_t ListKind = 0;
    PopupSpec Popup;
    // Raised on the message signal when the step completes, unless empty or blank.
    std::string CompletionMessage;
    std::string AuthorObject;

    bool ReadFields(const engine::JsonValue& fields, std::string& error) override;
    void WriteFields(engine::JsonValue& fields) const override;

    // Whether a step kind cannot complete without its target (one that must be used).
    enum class TargetUse { Optional, Required };
    // A target field of a graph file names the target asset by its resources path; a required one
    // that is empty or names no target is an error.
    static bool ReadTarget(const engine::JsonValue& fields, std::string_view key, LessonTargetPtr& out,
                           std::string& error, TargetUse use = TargetUse::Optional);
    static void WriteTarget(engine::JsonValue& fields, std::string_view key, const LessonTargetPtr& target);
    // A popup field: title, body and kind (the payload is set in code, never from a file).
    static bool ReadPopup(const engine::JsonValue& fields, std::string_view key, PopupSpec& out, std::string& error);
    static void WritePopup(engine::JsonValue& fields, std::string_view key, const PopupSpec& popup);
};

class InfoPanelNode : public LessonNode {
public:
    LessonTargetPtr Target;
    std::vector<InfoSection> Content;
    bool ReadFields(const engine::JsonValue& fields, std::string& error) override;
    void WriteFields(engine::JsonValue& fields) const override;
};

class TargetNode : public LessonNode {
public:
    LessonTargetPtr Target;
    bool ReadFields(const engine::JsonValue& fields, std::string& error) override;
    void WriteFields(engine::JsonValue& fields) const override;
};

class SignalNode : public LessonNode {
public:
    LessonTargetPtr Target;
    // Colon-separated segments; the step completes on exactly this message.
    std::string Id;
    bool ReadFields(const engine::JsonValue& fields, std::string& error) override;
    void WriteFields(engine::JsonValue& fields) const override;
};

class SceneNode : public LessonNode {
public:
    // A SceneId value.
    int32_t Scene = 0;
    bool ReadFields(const engine::JsonValue& fields, std::string& error) override;
    void WriteFields(engine::JsonValue& fields) const override;
};

class UnitNode : public LessonNode {
public:
    LessonTargetPtr Target;
    // A unit of the curriculum tree, named in a graph file by its resources path.
    std::shared_ptr<CurriculumUnit> Element;
    bool ReadFields(const engine::JsonValue& fields, std::string& error) override;
    void WriteFields(engine::JsonValue& fields) const override;
};

class PassNode : public LessonNode {};

} // namespace lh
