// Node ownership of a graph asset and our graph file format.
#include "platform/graph/NodeGraph.h"

#include <algorithm>
#include <unordered_map>

#include "platform/log/Debug.h"
#include "platform/runtime/World.h"

namespace engine {

NodeGraph::~NodeGraph() {
    for (auto& n : nodes_) n->graph_ = nullptr;
}

Node* NodeGraph::AddNode(std::unique_ptr<Node> node) {
    if (!node) return nullptr;
    if (node->graph_ && node->graph_ != this) {
        Debug::LogError("Node " + node->name() + " already belongs to another graph.");
        return nullptr;
    }
    node->graph_ = this;
    nodes_.push_back(std::move(node));
    return nodes_.back().get();
}

void NodeGraph::Release(std::unique_ptr<Node> node) {
    node->ClearConnections();
    node->graph_ = nullptr;
    if (node->IsAlive()) node->MarkDestroyed();
    detail::W().graveyard.push_back(std::move(node));
}

void NodeGraph::RemoveNode(Node* node) {
    auto it = std::find_if(nodes_.begin(), nodes_.end(), [&](const auto& n) { return n.get() == node; });
    if (it == nodes_.end()) return;
    std::unique_ptr<Node> owned = std::move(*it);
    nodes_.erase(it);
    Release(std::move(owned));
}

void NodeGraph::Clear() {
    std::vector<std::unique_ptr<Node>> all = std::move(nodes_);
    nodes_.clear();
    for (auto& n : all) Release(std::move(n));
}

void NodeGraph::Sweep() const {
    if (std::all_of(nodes_.begin(), nodes_.end(), [](const auto& n) { return n->IsAlive(); })) return;
    std::vector<std::unique_ptr<Node>> dead;
    for (auto& n : nodes_)
        if (!n->IsAlive()) dead.push_back(std::move(n));
    std::erase(nodes_, nullptr);
    for (auto& n : dead) const_cast<NodeGraph*>(this)->Release(std::move(n));
}

std::vector<Node*> NodeGraph::nodes() const {
    Sweep();
    std::vector<Node*> out;
    out.reserve(nodes_.size());
    for (const auto& n : nodes_) out.push_back(n.get());
    return out;
}

int NodeGraph::NodeCount() const {
    Sweep();
    return static_cast<int>(nodes_.size());
}

Node* NodeGraph::GetNode(int index) const {
    Sweep();
    if (index < 0 || index >= static_cast<int>(nodes_.size())) return nullptr;
    return nodes_[static_cast<size_t>(index)].get();
}

int NodeGraph::IndexOf(const Node* node) const {
    Sweep();
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].get() == node) return static_cast<int>(i);
    return -1;
}

bool NodeGraph::ReadFields(const JsonValue&, std::string&) { return true; }
void NodeGraph::WriteFields(JsonValue&) const {}

// ---- graph file ----------------------------------------------------------------------------------

namespace {

GraphLoadResult Fail(GraphLoadStatus status, std::string error, std::string kind = {}, std::string nodeId = {}) {
    GraphLoadResult r;
    r.status = status;
    r.error = std::move(error);
    r.kind = std::move(kind);
    r.nodeId = std::move(nodeId);
    return r;
}

GraphLoadResult Malformed(std::string error) { return Fail(GraphLoadStatus::Malformed, "malformed graph file: " + error); }

// Nullptr when absent; the caller checks the type.
const JsonValue* Member(const JsonValue& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

bool OptionalString(const JsonValue& obj, const char* key, std::string& out) {
    const JsonValue* v = Member(obj, key);
    if (!v || v->is_null()) return true;
    if (!v->is_string()) return false;
    out = v->get<std::string>();
    return true;
}

struct NodeEntry {
    std::string id, kind, name;
    const JsonValue* fields = nullptr;
    std::optional<Vector2> position;
};

struct LinkEntry {
    std::string from, fromPort, to, toPort;
};

} // namespace

GraphLoadResult NodeGraph::LoadFromJson(std::string_view text, const NodeFactory& factory) {
    JsonValue doc;
    std::string parseError;
    if (!json_detail::Parse(text, doc, parseError)) return Malformed(parseError);
    if (!doc.is_object()) return Malformed("the top level is not an object");

    // Check the whole structure before anything is made.
    std::string graphName = name();
    if (!OptionalString(doc, "name", graphName)) return Malformed("\"name\" is not a string");
    const JsonValue* graphFields = Member(doc, "fields");
    if (graphFields && !graphFields->is_null() && !graphFields->is_object()) return Malformed("\"fields\" is not an object");

    std::vector<NodeEntry> entries;
    if (const JsonValue* list = Member(doc, "nodes"); list && !list->is_null()) {
        if (!list->is_array()) return Malformed("\"nodes\" is not an array");
        for (size_t i = 0; i < list->size(); ++i) {
            const JsonValue& item = (*list)[i];
            std::string where = "nodes[" + std::to_string(i) + "]";
            if (!item.is_object()) return Malformed(where + " is not an object");
            NodeEntry e;
            const JsonValue* id = Member(item, "id");
            const JsonValue* kind = Member(item, "kind");
            if (!id || !id->is_string() || id->get_ref<const std::string&>().empty())
                return Malformed(where + " has no \"id\" text");
            if (!kind || !kind->is_string()) return Malformed(where + " has no \"kind\" text");
            e.id = id->get<std::string>();
            e.kind = kind->get<std::string>();
            e.name = e.kind;
            if (!OptionalString(item, "name", e.name)) return Malformed(where + ".name is not a string");
            e.fields = Member(item, "fields");
            if (e.fields && !e.fields->is_null() && !e.fields->is_object()) return Malformed(where + ".fields is not an object");
            if (const JsonValue* pos = Member(item, "position"); pos && !pos->is_null()) {
                Vector2 p;
                std::string error;
                if (!pos->is_object() || !Node::ReadField(*pos, "x", p.x, error) || !Node::ReadField(*pos, "y", p.y, error))
                    return Malformed(where + ".position is not {\"x\": number, \"y\": number}");
                e.position = p;
            }
            for (const auto& other : entries)
                if (other.id == e.id) return Malformed("the node id '" + e.id + "' is used twice");
            entries.push_back(std::move(e));
        }
    }

    std::vector<LinkEntry> links;
    if (const JsonValue* list = Member(doc, "connections"); list && !list->is_null()) {
        if (!list->is_array()) return Malformed("\"connections\" is not an array");
        for (size_t i = 0; i < list->size(); ++i) {
            const JsonValue& item = (*list)[i];
            std::string where = "connections[" + std::to_string(i) + "]";
            if (!item.is_object()) return Malformed(where + " is not an object");
            LinkEntry l;
            for (auto [key, out] : {std::pair<const char*, std::string*>{"from", &l.from}, {"fromPort", &l.fromPort},
                                    {"to", &l.to}, {"toPort", &l.toPort}}) {
                const JsonValue* v = Member(item, key);
                if (!v || !v->is_string()) return Malformed(where + " has no \"" + key + "\" text");
                *out = v->get<std::string>();
            }
            links.push_back(std::move(l));
        }
    }

    // Make every node apart from the graph; on a failure they are thrown away unseen.
    static const JsonValue noFields = JsonValue::object();
    std::vector<std::unique_ptr<Node>> made;
    std::unordered_map<std::string, Node*> byId;
    for (const auto& e : entries) {
        std::string error;
        if (!factory.Has(e.kind))
            return Fail(GraphLoadStatus::UnknownKind, "node '" + e.id + "': unknown node kind '" + e.kind + "'", e.kind, e.id);
        const JsonValue& fields = e.fields && e.fields->is_object() ? *e.fields : noFields;
        std::unique_ptr<Node> node = factory.Create(e.kind, fields, error);
        if (!node) return Fail(GraphLoadStatus::InvalidFields, "node '" + e.id + "' (" + e.kind + "): " + error, e.kind, e.id);
        node->setName(e.name);
        if (e.position) node->position = *e.position;
        byId[e.id] = node.get();
        made.push_back(std::move(node));
    }
    {
        std::string error;
        const JsonValue& fields = graphFields && graphFields->is_object() ? *graphFields : noFields;
        if (!ReadFields(fields, error)) return Fail(GraphLoadStatus::InvalidFields, "graph fields: " + error);
    }

    GraphLoadResult result;
    auto drop = [&](const LinkEntry& l, const std::string& why) {
        std::string text = "Graph " + graphName + ": connection " + l.from + "." + l.fromPort + " -> " + l.to + "." +
                           l.toPort + " dropped: " + why;
        Debug::LogWarning(text);
        result.warnings.push_back(std::move(text));
    };
    for (const auto& l : links) {
        auto from = byId.find(l.from);
        auto to = byId.find(l.to);
        if (from == byId.end()) {
            drop(l, "no node '" + l.from + "'");
            continue;
        }
        if (to == byId.end()) {
            drop(l, "no node '" + l.to + "'");
            continue;
        }
        NodePort* out = from->second->GetOutputPort(l.fromPort);
        NodePort* in = to->second->GetInputPort(l.toPort);
        if (!out) {
            drop(l, "node '" + l.from + "' has no output port '" + l.fromPort + "'");
            continue;
        }
        if (!in) {
            drop(l, "node '" + l.to + "' has no input port '" + l.toPort + "'");
            continue;
        }
        if (out->IsConnectedTo(in)) {
            drop(l, "listed twice");
            continue;
        }
        out->Connect(in);
    }

    Clear();
    setName(graphName);
    for (auto& n : made) AddNode(std::move(n));
    return result;
}

std::string NodeGraph::SaveToJson(const NodeFactory& factory, bool prettyPrint) const {
    Sweep();
    JsonValue doc = JsonValue::object();
    doc["name"] = name();
    JsonValue graphFields = JsonValue::object();
    WriteFields(graphFields);
    if (!graphFields.empty()) doc["fields"] = std::move(graphFields);

    std::unordered_map<const Node*, std::string> ids;
    JsonValue list = JsonValue::array();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = *nodes_[i];
        std::string id = "n" + std::to_string(i + 1);
        ids[&n] = id;
        std::string kind = factory.KindOf(n);
        if (kind.empty()) Debug::LogWarning("Graph " + name() + ": node " + n.name() + " has no registered kind.");
        JsonValue item = JsonValue::object();
        item["id"] = id;
        item["kind"] = kind;
        item["name"] = n.name();
        JsonValue position = JsonValue::object();
        Node::WriteField(position, "x", n.position.x);
        Node::WriteField(position, "y", n.position.y);
        item["position"] = std::move(position);
        JsonValue fields = JsonValue::object();
        n.WriteFields(fields);
        item["fields"] = std::move(fields);
        list.push_back(std::move(item));
    }
    doc["nodes"] = std::move(list);

    JsonValue links = JsonValue::array();
    for (const auto& n : nodes_) {
        for (NodePort* out : n->Outputs()) {
            for (NodePort* in : out->GetConnections()) {
                auto it = ids.find(in->node());
                if (it == ids.end()) continue; // a node of another graph
                links.push_back({{"from", ids[n.get()]}, {"fromPort", out->name()}, {"to", it->second}, {"toPort", in->name()}});
            }
        }
    }
    doc["connections"] = std::move(links);
    return doc.dump(prettyPrint ? 4 : -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace engine
