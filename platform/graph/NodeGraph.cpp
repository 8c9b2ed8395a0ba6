// Node ownership of a graph asset and our graph file format.
#include "platform/graph/NodeGraph.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/log/Debug.h"
#include "platform/runtime/World.h"

namespace engine {

// Owns a graph's nodes and reads and writes them as JSON. Nodes taken out of a living graph go
// through Release, which cuts their links and hands them to the world's graveyard. A node
// destroyed elsewhere stays in the list until Sweep, which the queries and SaveToJson run first.
// LoadFromJson checks the file, makes the nodes, reads the graph's fields and links the ports
// before it replaces the old nodes, so a failed load returns with those still in place.
NodeGraph::~NodeGraph() {
    for (auto& n : nodes_) n->graph_ = nullptr;
}

// Takes ownership and returns a plain pointer that stays good while the list grows, since the list
// holds the nodes by pointer. Null, or a node that belongs to another graph, is refused with null.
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

// Ownership moves to the graveyard instead of ending here, so code still holding a plain pointer
// to the node is not left with freed memory on return. Sweep passes in nodes that are already
// dead, hence the check before marking.
void NodeGraph::Release(std::unique_ptr<Node> node) {
    node->ClearConnections();
    node->graph_ = nullptr;
    if (node->IsAlive()) node->MarkDestroyed();
    detail::W().graveyard.push_back(std::move(node));
}

void NodeGraph::RemoveNode(Node* node) {
    auto it = std::find_if(nodes_.begin(), nodes_.end(), [&](const auto& n) { return n.get() == node; });
    if (it == nodes_.end()) return;
    // Taken out of its slot before the erase, which would otherwise delete the node on the spot.
    // The list no longer holds it by the time Release runs.
    std::unique_ptr<Node> owned = std::move(*it);
    nodes_.erase(it);
    Release(std::move(owned));
}

void NodeGraph::Clear() {
    // The list is emptied before the first Release, so nothing that runs during the releases finds
    // a half-cleared graph.
    std::vector<std::unique_ptr<Node>> all = std::move(nodes_);
    nodes_.clear();
    for (auto& n : all) Release(std::move(n));
}

void NodeGraph::Sweep() const {
    // The usual case, with every node alive, ends here without allocating.
    if (std::all_of(nodes_.begin(), nodes_.end(), [](const auto& n) { return n->IsAlive(); })) return;
    std::vector<std::unique_ptr<Node>> dead;
    // Moving a dead node out leaves a null slot, which the erase below closes while keeping the
    // order. With A, dead B and C, the list becomes A, null, C and then A, C, so the index of C
    // drops from 2 to 1.
    for (auto& n : nodes_)
        if (!n->IsAlive()) dead.push_back(std::move(n));
    std::erase(nodes_, nullptr);
    for (auto& n : dead) const_cast<NodeGraph*>(this)->Release(std::move(n));
}

// The result is a separate list, so a caller may add or remove nodes while walking it.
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

// A destroyed node is swept out before the search, so it gives -1 just as a null or foreign one
// does.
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

GraphLoadResult Malformed(std::string error) {
    return Fail(GraphLoadStatus::Malformed, "malformed graph file: " + error);
}

// False when absent; the caller checks the type. A repeated key's last value wins.
bool Member(const JsonElement& obj, const char* key, JsonElement& out) { return obj.Find(key, out); }

// Absent and null both count as success and leave `out` alone, so the caller puts the default
// there first. False means only that the value has the wrong type.
bool OptionalString(const JsonElement& obj, const char* key, std::string& out) {
    JsonElement v;
    if (!Member(obj, key, v) || v.IsNull()) return true;
    if (!v.IsString()) return false;
    out = v.String();
    return true;
}

// One node as the file describes it, held until the whole structure has been checked. An empty
// position means the file gave none, and the made node then keeps its own.
struct NodeEntry {
    std::string id, kind, name;
    JsonValue fields;
    std::optional<Vector2> position;
};

struct LinkEntry {
    std::string from, fromPort, to, toPort;
};

// The standard library has no hash for pairs. The factor makes the order count: hashes 2 and 3
// give 65, while 3 and 2 give 95.
struct PortPairHash {
    size_t operator()(const std::pair<NodePort*, NodePort*>& p) const {
        return std::hash<NodePort*>()(p.first) * 31 + std::hash<NodePort*>()(p.second);
    }
};

// The graph's own name (kept when the file has none) and fields.
GraphLoadResult ReadGraphEntry(const JsonElement& doc, std::string& graphName, JsonValue& graphFields) {
    if (!OptionalString(doc, "name", graphName)) return Malformed("\"name\" is not a string");
    if (JsonElement fields; Member(doc, "fields", fields) && !fields.IsNull()) {
        if (!fields.IsObject()) return Malformed("\"fields\" is not an object");
        graphFields = JsonValue(fields);
    }
    // A default result stands for success, which is what the callers' `!r` tests rely on.
    return {};
}

GraphLoadResult ReadNodeEntries(const JsonElement& doc, std::vector<NodeEntry>& entries) {
    std::unordered_set<std::string_view> seenIds;
    if (JsonElement list; Member(doc, "nodes", list) && !list.IsNull()) {
        if (!list.IsArray()) return Malformed("\"nodes\" is not an array");
        size_t i = 0;
        for (simdjson::dom::element raw : list.Array()) {
            JsonElement item(raw);
            // Counts from 0, so the second node is reported as "nodes[1]".
            std::string where = "nodes[" + std::to_string(i++) + "]";
            if (!item.IsObject()) return Malformed(where + " is not an object");
            NodeEntry e;
            JsonElement id, kind;
            if (!Member(item, "id", id) || !id.IsString() || id.String().empty())
                return Malformed(where + " has no \"id\" text");
            if (!Member(item, "kind", kind) || !kind.IsString()) return Malformed(where + " has no \"kind\" text");
            e.id = id.String();
            e.kind = kind.String();
            // Preset so that a node without a name is called after its kind.
            e.name = e.kind;
            if (!OptionalString(item, "name", e.name)) return Malformed(where + ".name is not a string");
            if (JsonElement fields; Member(item, "fields", fields) && !fields.IsNull()) {
                if (!fields.IsObject()) return Malformed(where + ".fields is not an object");
                e.fields = JsonValue(fields);
            }
            if (JsonElement pos; Member(item, "position", pos) && !pos.IsNull()) {
                Vector2 p;
                std::string error;
                JsonValue coordinates(pos);
                // The object test comes first, and the two reads run only if it passes. ReadField
                // accepts a missing key, so {"x": 5} is valid and y keeps the default of Vector2.
                if (!pos.IsObject() || !Node::ReadField(coordinates, "x", p.x, error) ||
                    !Node::ReadField(coordinates, "y", p.y, error))
                    return Malformed(where + ".position is not {\"x\": number, \"y\": number}");
                e.position = p;
            }
            // The id's text lives in the parsed document for the whole load.
            if (!seenIds.insert(id.String()).second) return Malformed("the node id '" + e.id + "' is used twice");
            entries.push_back(std::move(e));
        }
    }
    return {};
}

GraphLoadResult ReadLinkEntries(const JsonElement& doc, std::vector<LinkEntry>& links) {
    if (JsonElement list; Member(doc, "connections", list) && !list.IsNull()) {
        if (!list.IsArray()) return Malformed("\"connections\" is not an array");
        size_t i = 0;
        for (simdjson::dom::element raw : list.Array()) {
            JsonElement item(raw);
            std::string where = "connections[" + std::to_string(i++) + "]";
            if (!item.IsObject()) return Malformed(where + " is not an object");
            LinkEntry l;
            // Pairs each key with the string it fills, so one loop checks all four. A missing one
            // makes the whole file malformed, whereas a name that matches nothing is left to
            // ResolveLinks, which drops only that connection.
            for (auto [key, out] : {std::pair<const char*, std::string*>{"from", &l.from},
                                    {"fromPort", &l.fromPort},
                                    {"to", &l.to},
                                    {"toPort", &l.toPort}}) {
                JsonElement v;
                if (!Member(item, key, v) || !v.IsString()) return Malformed(where + " has no \"" + key + "\" text");
                *out = v.String();
            }
            links.push_back(std::move(l));
        }
    }
    return {};
}

// Every node made apart from the graph, so that on a failure they are thrown away unseen.
GraphLoadResult MakeNodes(const std::vector<NodeEntry>& entries, const NodeFactory& factory,
                          std::vector<std::unique_ptr<Node>>& made, std::unordered_map<std::string, Node*>& byId) {
    for (const auto& e : entries) {
        std::string error;
        // Asked separately because Create returns null for an unknown kind and for bad fields
        // alike, and the two need different statuses.
        if (!factory.Has(e.kind))
            return Fail(GraphLoadStatus::UnknownKind, "node '" + e.id + "': unknown node kind '" + e.kind + "'", e.kind,
                        e.id);
        std::unique_ptr<Node> node = factory.Create(e.kind, e.fields, error);
        if (!node)
            return Fail(GraphLoadStatus::InvalidFields, "node '" + e.id + "' (" + e.kind + "): " + error, e.kind, e.id);
        node->setName(e.name);
        if (e.position) node->position = *e.position;
        // The plain pointer outlives the moves of its owner, first into `made` and later into the
        // graph, because the node itself stays where it is.
        byId[e.id] = node.get();
        made.push_back(std::move(node));
    }
    return {};
}

// The port pairs to link between the made nodes; a connection naming a missing node or port, or
// repeating one, is dropped with a warning in `result`.
std::vector<std::pair<NodePort*, NodePort*>> ResolveLinks(const std::string& graphName,
                                                          const std::vector<LinkEntry>& links,
                                                          const std::unordered_map<std::string, Node*>& byId,
                                                          GraphLoadResult& result) {
    std::vector<std::pair<NodePort*, NodePort*>> pairs;
    std::unordered_set<std::pair<NodePort*, NodePort*>, PortPairHash> linked;
    auto drop = [&](const LinkEntry& l, const std::string& why) {
        std::string text = "Graph " + graphName + ": connection " + l.from + "." + l.fromPort + " -> " + l.to + "." +
                           l.toPort + " dropped: " + why;
        Debug::LogWarning(text);
        // The text is moved away here, so it has to be logged first.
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
        // Direction matters: "from" is looked up among outputs only and "to" among inputs only, so
        // a connection written backwards is dropped unless ports of those names exist that way
        // round too.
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
        // The pair is what must be unique, not the port. Output a may feed inputs b and c, but a
        // second a to b is dropped.
        if (!linked.insert({out, in}).second) {
            drop(l, "listed twice");
            continue;
        }
        pairs.emplace_back(out, in);
    }
    return pairs;
}

} // namespace

GraphLoadResult NodeGraph::LoadFromJson(std::string_view text, const NodeFactory& factory) {
    JsonDocument parsed;
    std::string parseError;
    if (!json_detail::Parse(text, parsed, parseError)) return Malformed(parseError);
    JsonElement doc = parsed.Root();

    // Check the whole structure before anything is made.
    std::string graphName = name();
    JsonValue graphFields;
    std::vector<NodeEntry> entries;
    std::vector<LinkEntry> links;
    if (auto r = ReadGraphEntry(doc, graphName, graphFields); !r) return r;
    if (auto r = ReadNodeEntries(doc, entries); !r) return r;
    if (auto r = ReadLinkEntries(doc, links); !r) return r;

    // Owns the new nodes until they join the graph; each early return below destroys them with it.
    std::vector<std::unique_ptr<Node>> made;
    std::unordered_map<std::string, Node*> byId;
    if (auto r = MakeNodes(entries, factory, made, byId); !r) return r;
    {
        std::string error;
        // Runs before Clear, so fields that the graph type refuses do not cost the graph its
        // present nodes.
        if (!ReadFields(graphFields, error)) return Fail(GraphLoadStatus::InvalidFields, "graph fields: " + error);
    }

    GraphLoadResult result;
    // Links join ports, not graph members, so they can be made before the nodes are added. Dropped
    // connections do not fail the load; they are reported in the result's warnings.
    for (auto [out, in] : ResolveLinks(graphName, links, byId, result))
        out->Link(in); // both nodes are new and alive, the directions and the pair checked there

    // No failure is returned from here on. The old nodes must go before the new ones are added, or
    // Clear would release both.
    Clear();
    setName(graphName);
    for (auto& n : made) AddNode(std::move(n));
    return result;
}

std::string NodeGraph::SaveToJson(const NodeFactory& factory, bool prettyPrint) const {
    // Dead nodes are released first, which also cuts their links, so neither they nor their
    // connections reach the file.
    Sweep();
    JsonWriter w(false, 256 + nodes_.size() * 128);
    auto writeFields = [&w](const JsonValue& fields) {
        w.BeginObject();
        for (const auto& [key, json] : fields.Written()) {
            w.Key(key);
            // Node::WriteField stores each value as finished JSON text, so it goes in as it is;
            // writing it as a string would quote it a second time.
            w.Raw(json);
        }
        w.EndObject();
    };
    w.BeginObject();
    w.Key("name");
    w.String(name());
    JsonValue graphFields;
    WriteFields(graphFields);
    // The graph's "fields" is left out when empty, while each node below gets one even if it is
    // {}.
    if (!graphFields.Empty()) {
        w.Key("fields");
        writeFields(graphFields);
    }

    std::unordered_map<const Node*, std::string> ids;
    w.Key("nodes");
    w.BeginArray();
    for (size_t i = 0; i < nodes_.size(); ++i) {
        const Node& n = *nodes_[i];
        // Ids are made afresh from the position, "n1" for index 0, so those of a loaded file are
        // not kept.
        std::string id = "n" + std::to_string(i + 1);
        std::string kind = factory.KindOf(n);
        if (kind.empty()) Debug::LogWarning("Graph " + name() + ": node " + n.name() + " has no registered kind.");
        w.BeginObject();
        w.Key("id");
        w.String(id);
        w.Key("kind");
        w.String(kind);
        w.Key("name");
        w.String(n.name());
        w.Key("position");
        w.BeginObject();
        w.Key("x");
        JsonTraits<float>::Write(w, n.position.x);
        w.Key("y");
        JsonTraits<float>::Write(w, n.position.y);
        w.EndObject();
        JsonValue fields;
        n.WriteFields(fields);
        w.Key("fields");
        writeFields(fields);
        w.EndObject();
        // Each node needs its id before the connections are written, since a link may lead to a
        // node later in the list. That is why nodes and connections take two separate loops.
        ids[&n] = std::move(id);
    }
    w.EndArray();

    w.Key("connections");
    w.BeginArray();
    for (const auto& n : nodes_) {
        // Only outputs are walked, so each link is written from its output end and not again from
        // its input.
        for (NodePort* out : n->Outputs()) {
            for (NodePort* in : out->GetConnections()) {
                auto it = ids.find(in->node());
                if (it == ids.end()) continue; // a node of another graph
                w.BeginObject();
                // These four keys are the ones ReadLinkEntries requires, so the two tables must
                // change together.
                for (auto [key, value] : {std::pair<const char*, const std::string*>{"from", &ids[n.get()]},
                                          {"fromPort", &out->name()},
                                          {"to", &it->second},
                                          {"toPort", &in->name()}}) {
                    w.Key(key);
                    w.String(*value);
                }
                w.EndObject();
            }
        }
    }
    w.EndArray();
    w.EndObject();
    return prettyPrint ? JsonWriter::Indent(w.Text()) : w.Take();
}

} // namespace engine
