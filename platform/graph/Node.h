// A node of a node graph: owned by its graph, with the named input and output ports its type
// declares (in its constructor) and the fields its type reads from a graph file.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graph/NodePort.h"
#include "platform/json/JsonUtility.h"
#include "platform/json/JsonValue.h"
#include "platform/math/Vector2.h"
#include "platform/object/Object.h"

namespace engine {

class NodeGraph;

class Node : public Object {
public:
    Node() = default;
    explicit Node(std::string name) : Object(std::move(name)) {}
    ~Node() override;

    // The graph that owns the node; null until the node is added to one.
    NodeGraph* graph() const { return graph_; }
    // Where the node sits on the canvas; kept for round trips only.
    Vector2 position;

    NodePort* GetInputPort(std::string_view name) const;
    NodePort* GetOutputPort(std::string_view name) const;
    // The input of that name, else the output of that name.
    NodePort* GetPort(std::string_view name) const;
    bool HasPort(std::string_view name) const { return GetPort(name) != nullptr; }
    std::vector<NodePort*> Ports() const;
    std::vector<NodePort*> Inputs() const;
    std::vector<NodePort*> Outputs() const;
    void ClearConnections();

    // Null when the node is not a T (the caller decides whether that is a malformed asset).
    template <class T> T* As() { return dynamic_cast<T*>(this); }
    template <class T> const T* As() const { return dynamic_cast<const T*>(this); }

    // The node type's own fields in a graph file. A missing key keeps the field as it is; a value
    // of the wrong type fails with `error` naming the field.
    virtual bool ReadFields(const JsonValue& fields, std::string& error);
    virtual void WriteFields(JsonValue& fields) const;

    // Reads one field with the JSON utility's rules; absent (or null) keeps `out` unchanged.
    template <class T>
    static bool ReadField(const JsonValue& fields, std::string_view key, T& out, std::string& error) {
        JsonElement found;
        if (!fields.Find(key, found) || found.IsNull()) return true;
        JsonReadContext ctx;
        T value = out;
        if (!JsonTraits<T>::Read(found, value, ctx)) {
            ctx.PushKey(key);
            error = ctx.Describe();
            return false;
        }
        out = std::move(value);
        return true;
    }
    // Writes one field as the JSON utility would.
    template <class T> static void WriteField(JsonValue& fields, std::string_view key, const T& value) {
        JsonWriter w(false, 64);
        JsonTraits<T>::Write(w, value);
        fields.Set(key, w.Take());
    }

protected:
    // Declared by the node type, normally in its constructor. A second port of the same name and
    // direction is refused with an error and the first one is returned.
    NodePort* AddInputPort(std::string name);
    NodePort* AddOutputPort(std::string name);

private:
    friend class NodeGraph;
    NodePort* AddPort(std::string name, NodePort::IO direction);

    NodeGraph* graph_ = nullptr;
    std::vector<std::unique_ptr<NodePort>> ports_; // declaration order
};

} // namespace engine
