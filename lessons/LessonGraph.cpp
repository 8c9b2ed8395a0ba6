/*
 * Turns a general node graph into an ordered chain of lesson steps. GetStartNode finds the head,
 * GetNextNode follows one connection at a time, and EnumerateNodes repeats this into a list whose
 * indexes serve as saved step numbers; reordering the connections therefore changes what a saved
 * step means. Loading creates the nodes through the factory by their type names.
 */
#include "lessons/LessonGraph.h"

#include "platform/log/Debug.h"

#include <unordered_set>

namespace lh {

// A node with no input port at all also qualifies, as does one whose port has nothing at
// connection 0.
bool LessonGraph::IsStartCandidate(const engine::Node& node) {
    engine::NodePort* input = node.GetInputPort(InputPortName);
    return !input || input->GetConnection(0) == nullptr;
}

LessonNode* LessonGraph::AsLessonNode(engine::Node* node) const {
    if (!node) return nullptr;
    auto* lessonNode = node->As<LessonNode>();
    if (!lessonNode) engine::Debug::LogError(std::string(NotALessonNodeMessage) + name() + "/" + node->name());
    return lessonNode;
}

LessonNode* LessonGraph::GetStartNode() const {
    for (engine::Node* node : nodes()) {
        // The first candidate decides: if it is not a lesson step the result is null, and later
        // candidates are not tried.
        if (IsStartCandidate(*node)) return AsLessonNode(node);
    }
    return nullptr;
}

LessonNode* LessonGraph::GetNextNode(const LessonNode* node) const {
    if (!node) return nullptr;
    engine::NodePort* output = node->GetOutputPort(OutputPortName);
    if (!output) return nullptr;
    engine::NodePort* next = output->GetConnection(0);
    return next ? AsLessonNode(next->node()) : nullptr;
}

// A chain A, B, C that leads back to B gives A, B, C: the second B is not inserted into the set,
// which ends the walk that would otherwise never stop.
std::vector<LessonNode*> LessonGraph::EnumerateNodes() const {
    std::vector<LessonNode*> chain;
    std::unordered_set<const LessonNode*> seen;
    for (LessonNode* node = GetStartNode(); node; node = GetNextNode(node)) {
        if (!seen.insert(node).second) {
            engine::Debug::LogError(std::string(ChainLoopMessage) + name() + "/" + node->name());
            break;
        }
        chain.push_back(node);
    }
    return chain;
}

void LessonGraph::OnDestroy() {
    if (!KeepNodes) Clear();
}

bool LessonGraph::ReadFields(const engine::JsonValue& fields, std::string& error) {
    // The && chain stops at the first field that fails, so the later ones are then not read.
    return ReadField(fields, "AuthorObject", AuthorObject, error) &&
           LessonNode::ReadPopup(fields, "Intro", Intro, error) && ReadField(fields, "KeepNodes", KeepNodes, error);
}

void LessonGraph::WriteFields(engine::JsonValue& fields) const {
    WriteField(fields, "AuthorObject", AuthorObject);
    LessonNode::WritePopup(fields, "Intro", Intro);
    WriteField(fields, "KeepNodes", KeepNodes);
}

const engine::NodeFactory& LessonGraph::Factory() {
    // Built once, on the first call, and shared by all lesson graphs. The names must match those
    // in the graph files, and a new step kind has to be registered here.
    static const engine::NodeFactory factory = [] {
        engine::NodeFactory f;
        f.Register<InfoPanelNode>("InfoPanelNode");
        f.Register<TargetNode>("TargetNode");
        f.Register<SignalNode>("SignalNode");
        f.Register<SceneNode>("SceneNode");
        f.Register<UnitNode>("UnitNode");
        f.Register<PassNode>("PassNode");
        return f;
    }();
    return factory;
}

bool LessonGraph::Load(std::string_view text) {
    engine::GraphLoadResult result = LoadFromJson(text, Factory());
    if (!result.ok()) engine::Debug::LogError("Lesson graph " + name() + " could not be loaded: " + result.error);
    return result.ok();
}

} // namespace lh
