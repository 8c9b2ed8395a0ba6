// A named input or output of a graph node and its connections to ports of other nodes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/object/Object.h"

namespace engine {

class Node;

class NodePort {
public:
    enum class IO { Input, Output };

    NodePort(std::string name, IO direction, Node* node);
    NodePort(const NodePort&) = delete;
    NodePort& operator=(const NodePort&) = delete;

    const std::string& fieldName() const { return name_; }
    const std::string& name() const { return name_; }
    IO direction() const { return direction_; }
    bool IsInput() const { return direction_ == IO::Input; }
    bool IsOutput() const { return direction_ == IO::Output; }
    Node* node() const { return node_; }

    // Links both sides. Refused (false, an error logged) for a null port, itself, a port of the same
    // direction, a port of a dead node, or a port already connected to this one.
    bool Connect(NodePort* other);
    // Removes the link on both sides; nothing happens when they are not connected.
    void Disconnect(NodePort* other);
    void Disconnect(int index);
    void ClearConnections();

    // Reading drops entries whose node was destroyed or no longer has the port, so the counts
    // and indexes below always speak of live connections only.
    int ConnectionCount() const;
    NodePort* GetConnection(int index) const; // null when out of range
    std::vector<NodePort*> GetConnections() const;
    bool IsConnected() const { return ConnectionCount() > 0; }
    bool IsConnectedTo(const NodePort* other) const;

private:
    friend class NodeGraph;
    // Connect without its checks, for a loader that made both nodes and checked the pair itself.
    void Link(NodePort* other);

    // Kept by node handle and port name, not by pointer, so a destroyed node can never dangle here.
    struct Connection {
        Ref<Node> node;
        std::string port;
    };

    NodePort* Resolve(const Connection& c) const;
    void Prune() const;
    void RemoveLinkTo(const NodePort* other);

    std::string name_;
    IO direction_;
    Node* node_; // the owner; a port never outlives its node
    mutable std::vector<Connection> connections_;
};

} // namespace engine
