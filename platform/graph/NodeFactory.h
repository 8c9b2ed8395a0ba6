// Maps the node kinds named in graph files to the node types that stand for them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/graph/Node.h"

namespace engine {

class NodeFactory {
public:
    // Makes a node and reads its fields; null with `error` set when the fields are unusable.
    using Creator = std::function<std::unique_ptr<Node>(const JsonValue& fields, std::string& error)>;

    // T is made with its default constructor and reads its fields through Node::ReadFields.
    template <class T> void Register(std::string kind) {
        Register(std::move(kind), std::type_index(typeid(T)),
                 [](const JsonValue& fields, std::string& error) -> std::unique_ptr<Node> {
                     auto node = std::make_unique<T>();
                     if (!node->ReadFields(fields, error)) return nullptr;
                     return node;
                 });
    }
    // A kind registered twice keeps the later creator.
    void Register(std::string kind, std::type_index type, Creator creator);

    bool Has(std::string_view kind) const { return FindKind(kind) != nullptr; }
    // Null when the kind is unknown (`error` says so) or its fields are unusable.
    std::unique_ptr<Node> Create(std::string_view kind, const JsonValue& fields, std::string& error) const;
    // The kind name a node of this dynamic type is saved under; empty when none is registered.
    std::string KindOf(const Node& node) const;

private:
    struct Entry {
        std::string kind;
        std::type_index type;
        Creator creator;
    };
    const Entry* FindKind(std::string_view kind) const;

    std::vector<Entry> entries_;
};

} // namespace engine
