// One lesson: a node graph whose chain of steps runs from the start node (the first node with an
// unconnected input) along connection 0 of each output port.
#pragma once

#include "lessons/LessonNode.h"
#include "lessons/PopupSpec.h"
#include "platform/graph/NodeFactory.h"
#include "platform/graph/NodeGraph.h"

#include <string>
#include <string_view>
#include <vector>

namespace lh {

class LessonGraph : public engine::NodeGraph {
public:
    static constexpr std::string_view InputPortName = "enter";
    static constexpr std::string_view OutputPortName = "exit";
    static constexpr std::string_view ChainLoopMessage =
        "The lesson's chain returns to an earlier step; it ends before the repeat: ";
    static constexpr std::string_view NotALessonNodeMessage = "A lesson graph holds a node that is not a lesson step: ";

    using engine::NodeGraph::NodeGraph;

    // Authored data the lesson flow does not read.
    std::string AuthorObject;
    PopupSpec Intro;
    // Runtime state: the step being run.
    engine::Ref<LessonNode> CurrentNode;
    bool KeepNodes = false;

    static bool IsStartCandidate(const engine::Node& node);
    // None for an empty graph or one whose every input is connected; a non-lesson node found where
    // a step is expected is a malformed asset: logged, and the chain ends there.
    LessonNode* GetStartNode() const;
    LessonNode* GetNextNode(const LessonNode* node) const;
    // The chain from the start node; a chain that loops stops at the first repeated node (logged).
    std::vector<LessonNode*> EnumerateNodes() const;

    void OnDestroy() override;

    bool ReadFields(const engine::JsonValue& fields, std::string& error) override;
    void WriteFields(engine::JsonValue& fields) const override;

    // The six step kinds under their graph-file names.
    static const engine::NodeFactory& Factory();
    // Loads a lesson graph file; on failure the graph is unchanged and the error logged.
    bool Load(std::string_view text);

private:
    LessonNode* AsLessonNode(engine::Node* node) const;
};

} // namespace lh
