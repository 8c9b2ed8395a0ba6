// A graph asset: the ordered list of nodes it owns, and its load from (and save to) our graph file:
//   {"name": "...", "fields": {...},
//    "nodes": [{"id": "n1", "kind": "InfoNode", "name": "...", "position": {"x": 0, "y": 0}, "fields": {...}}],
//    "connections": [{"from": "n1", "fromPort": "exit", "to": "n2", "toPort": "enter"}]}
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/graph/Node.h"
#include "platform/graph/NodeFactory.h"
#include "platform/object/Resources.h"

namespace engine {

enum class GraphLoadStatus { Ok, Malformed, UnknownKind, InvalidFields };

// The outcome of NodeGraph::LoadFromJson. On any failure the graph is left exactly as it was.
struct [[nodiscard]] GraphLoadResult {
    GraphLoadStatus status = GraphLoadStatus::Ok;
    std::string error;                 // what went wrong, with the node id where there is one
    std::string kind;                  // the unknown kind (UnknownKind) or the kind whose fields failed (InvalidFields)
    std::string nodeId;                // the node entry that failed
    std::vector<std::string> warnings; // connections dropped, also logged as warnings

    bool ok() const { return status == GraphLoadStatus::Ok; }
    explicit operator bool() const { return ok(); }
};

class NodeGraph : public ScriptableObject {
public:
    using ScriptableObject::ScriptableObject;
    ~NodeGraph() override;

    // A default-made T, named `name` when one is given.
    template <class T> T* AddNode(std::string name = {}) {
        auto node = std::make_unique<T>();
        if (!name.empty()) node->setName(std::move(name));
        T* raw = node.get();
        AddNode(std::unique_ptr<Node>(std::move(node)));
        return raw;
    }
    // The graph owns the node from now on. Null for null, and (with an error) for a node of another
    // graph.
    Node* AddNode(std::unique_ptr<Node> node);
    // Disconnects and destroys the node. Its memory is released at the end of the frame, so a
    // caller walking a snapshot of nodes() never touches freed memory.
    void RemoveNode(Node* node);
    // Removes and destroys every node.
    void Clear();

    // The live nodes in list order (a snapshot: adding or removing while walking it is safe). A node
    // destroyed some other way (Object::Destroy) leaves the list at the next read.
    std::vector<Node*> nodes() const;
    int NodeCount() const;
    Node* GetNode(int index) const;      // null when out of range
    int IndexOf(const Node* node) const; // -1 when not a live node of this graph

    // Destroying the graph clears it, as the node-graph kit does; a graph type that keeps its
    // nodes overrides this.
    void OnDestroy() override { Clear(); }

    // Replaces the graph's content with the file's. Malformed text or structure, an unknown kind
    // or unusable node fields fail and change nothing; a connection naming a missing node or port
    // (or repeating one) is dropped with a warning. Failures are returned, not logged.
    GraphLoadResult LoadFromJson(std::string_view text, const NodeFactory& factory);
    // Node ids are written as "n1", "n2"... in list order. A node whose type has no registered
    // kind is written with an empty kind (and a warning).
    std::string SaveToJson(const NodeFactory& factory, bool prettyPrint = false) const;

    // The graph type's own fields (the file's top-level "fields").
    virtual bool ReadFields(const JsonValue& fields, std::string& error);
    virtual void WriteFields(JsonValue& fields) const;
    template <class T>
    static bool ReadField(const JsonValue& fields, std::string_view key, T& out, std::string& error) {
        return Node::ReadField(fields, key, out, error);
    }
    template <class T> static void WriteField(JsonValue& fields, std::string_view key, const T& value) {
        Node::WriteField(fields, key, value);
    }

private:
    void Sweep() const;
    void Release(std::unique_ptr<Node> node);

    mutable std::vector<std::unique_ptr<Node>> nodes_;
};

} // namespace engine
