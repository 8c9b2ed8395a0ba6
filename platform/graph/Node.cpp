// Node ports and the default (empty) field set of a node type.
#include "platform/graph/Node.h"

#include "platform/log/Debug.h"

namespace engine {

// Keeps a node's ports in one owned list, inputs and outputs mixed in declaration order, and
// answers each lookup by walking it. AddPort checks for an existing port before it makes one, so a
// name is unique within its direction only. Callers get plain pointers, which stay good as the
// list grows because each port is allocated on its own. The base field hooks accept any input and
// write nothing, so a node type without fields need not override them.
Node::~Node() = default;

NodePort* Node::AddPort(std::string name, NodePort::IO direction) {
    // An input "value" and an output "value" can stand side by side; a second input "value" hands
    // back the first.
    NodePort* existing = direction == NodePort::IO::Input ? GetInputPort(name) : GetOutputPort(name);
    if (existing) {
        Debug::LogError("Node " + this->name() + " already has the " +
                        (direction == NodePort::IO::Input ? "input" : "output") + " port " + name + ".");
        return existing;
    }
    ports_.push_back(std::make_unique<NodePort>(std::move(name), direction, this));
    return ports_.back().get();
}

NodePort* Node::AddInputPort(std::string name) { return AddPort(std::move(name), NodePort::IO::Input); }
NodePort* Node::AddOutputPort(std::string name) { return AddPort(std::move(name), NodePort::IO::Output); }

NodePort* Node::GetInputPort(std::string_view name) const {
    for (const auto& p : ports_)
        if (p->IsInput() && p->name() == name) return p.get();
    return nullptr;
}

NodePort* Node::GetOutputPort(std::string_view name) const {
    for (const auto& p : ports_)
        if (p->IsOutput() && p->name() == name) return p.get();
    return nullptr;
}

NodePort* Node::GetPort(std::string_view name) const {
    if (NodePort* p = GetInputPort(name)) return p;
    return GetOutputPort(name);
}

std::vector<NodePort*> Node::Ports() const {
    std::vector<NodePort*> out;
    for (const auto& p : ports_) out.push_back(p.get());
    return out;
}

std::vector<NodePort*> Node::Inputs() const {
    std::vector<NodePort*> out;
    for (const auto& p : ports_)
        if (p->IsInput()) out.push_back(p.get());
    return out;
}

std::vector<NodePort*> Node::Outputs() const {
    std::vector<NodePort*> out;
    for (const auto& p : ports_)
        if (p->IsOutput()) out.push_back(p.get());
    return out;
}

void Node::ClearConnections() {
    for (const auto& p : ports_) p->ClearConnections();
}

bool Node::ReadFields(const JsonValue&, std::string&) { return true; }
void Node::WriteFields(JsonValue&) const {}

} // namespace engine
