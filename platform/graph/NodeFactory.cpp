// Kind names of graph files and the node types behind them.
#include "platform/graph/NodeFactory.h"

#include <exception>

namespace engine {

// Keeps a flat list of kinds with their types and creators, searched by kind when a node is made
// and by type when its kind name is wanted. Registering a known kind overwrites its entry in
// place, so each kind is listed once.
void NodeFactory::Register(std::string kind, std::type_index type, Creator creator) {
    for (auto& e : entries_) {
        if (e.kind == kind) {
            e.type = type;
            e.creator = std::move(creator);
            return;
        }
    }
    entries_.push_back({std::move(kind), type, std::move(creator)});
}

const NodeFactory::Entry* NodeFactory::FindKind(std::string_view kind) const {
    for (const auto& e : entries_)
        if (e.kind == kind) return &e;
    return nullptr;
}

std::unique_ptr<Node> NodeFactory::Create(std::string_view kind, const JsonValue& fields, std::string& error) const {
    const Entry* e = FindKind(kind);
    if (!e) {
        error = "unknown node kind '" + std::string(kind) + "'";
        return nullptr;
    }
    std::string why;
    std::unique_ptr<Node> node;
    try {
        node = e->creator(fields, why);
    } catch (const std::exception& ex) {
        // A node type's own reader must not take the whole load down.
        node = nullptr;
        why = ex.what();
    }
    // `error` is written only on failure; a creator that gives no reason gets a general text.
    if (!node) error = why.empty() ? "the " + std::string(kind) + " node could not be made" : why;
    return node;
}

std::string NodeFactory::KindOf(const Node& node) const {
    // typeid sees the dynamic type and must match exactly: a class derived from a registered type
    // is not found. A type under two kinds yields the earlier entry.
    std::type_index type(typeid(node));
    for (const auto& e : entries_)
        if (e.type == type) return e.kind;
    return {};
}

} // namespace engine
