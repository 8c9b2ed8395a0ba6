// Port connections: both sides kept in step, dead ends dropped as they are read.
#include "platform/graph/NodePort.h"

#include <algorithm>

#include "platform/graph/Node.h"
#include "platform/log/Debug.h"

namespace engine {

// Stores each link as two records, one per port, each naming the other side by node handle and
// port name. Connect runs the checks and lets Link write both records; Disconnect takes both away
// again. Reads turn records back into ports through Resolve, and Prune drops those that no longer
// lead anywhere, so counts and indexes can shrink between two reads.
NodePort::NodePort(std::string name, IO direction, Node* node)
    : name_(std::move(name)), direction_(direction), node_(node) {}

NodePort* NodePort::Resolve(const Connection& c) const {
    Node* other = c.node.get();
    if (!other) return nullptr;
    // Links join opposite directions, so an input's partner is looked up among the other node's
    // outputs, and an output's among its inputs.
    return IsInput() ? other->GetOutputPort(c.port) : other->GetInputPort(c.port);
}

void NodePort::Prune() const {
    std::erase_if(connections_, [this](const Connection& c) { return Resolve(c) == nullptr; });
}

bool NodePort::Connect(NodePort* other) {
    std::string here = (node_ ? node_->name() : std::string()) + "." + name_;
    if (!other) {
        Debug::LogError("Cannot connect port " + here + " to nothing.");
        return false;
    }
    if (other == this) {
        Debug::LogError("Cannot connect port " + here + " to itself.");
        return false;
    }
    if (other->direction_ == direction_) {
        Debug::LogError("Cannot connect two " + std::string(IsInput() ? "input" : "output") + " ports: " + here +
                        " and " + other->name_ + ".");
        return false;
    }
    // Must come before the duplicate check, whose message reads other->node_ without a null test.
    if (!engine::IsAlive(node_) || !engine::IsAlive(other->node_)) {
        Debug::LogError("Cannot connect port " + here + ": a node is destroyed.");
        return false;
    }
    if (IsConnectedTo(other)) {
        Debug::LogError("Port " + here + " is already connected to " + other->node_->name() + "." + other->name_ + ".");
        return false;
    }
    Link(other);
    return true;
}

void NodePort::Link(NodePort* other) {
    connections_.push_back({Ref<Node>(other->node_), other->name_});
    other->connections_.push_back({Ref<Node>(node_), name_});
}

void NodePort::RemoveLinkTo(const NodePort* other) {
    std::erase_if(connections_, [&](const Connection& c) {
        NodePort* p = Resolve(c);
        // Records that no longer resolve go too, whichever port was asked for.
        return p == nullptr || p == other;
    });
}

void NodePort::Disconnect(NodePort* other) {
    if (!other) return;
    RemoveLinkTo(other);
    other->RemoveLinkTo(this);
}

// An index out of range gives null, which the pointer overload ignores.
void NodePort::Disconnect(int index) { Disconnect(GetConnection(index)); }

void NodePort::ClearConnections() {
    // GetConnections returns a copy, so Disconnect can erase from connections_ during the walk.
    for (NodePort* other : GetConnections()) Disconnect(other);
    connections_.clear();
}

int NodePort::ConnectionCount() const {
    Prune();
    return static_cast<int>(connections_.size());
}

NodePort* NodePort::GetConnection(int index) const {
    Prune();
    if (index < 0 || index >= static_cast<int>(connections_.size())) return nullptr;
    return Resolve(connections_[static_cast<size_t>(index)]);
}

std::vector<NodePort*> NodePort::GetConnections() const {
    Prune();
    std::vector<NodePort*> out;
    out.reserve(connections_.size());
    for (const auto& c : connections_) out.push_back(Resolve(c));
    return out;
}

bool NodePort::IsConnectedTo(const NodePort* other) const {
    if (!other) return false;
    // Needs no Prune: a dead record resolves to null, and `other` is not null here.
    return std::any_of(connections_.begin(), connections_.end(),
                       [&](const Connection& c) { return Resolve(c) == other; });
}

} // namespace engine
