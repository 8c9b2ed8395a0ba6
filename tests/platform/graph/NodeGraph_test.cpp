// Graph files, port connections and node lifetime of the node-graph kit.
#include <gtest/gtest.h>

#include "platform/graph/NodeGraph.h"
#include "tests/support/EngineTest.h"

using namespace engine;

namespace {

// The ports are made in the constructor, so they exist before a load links connections by port
// name.
struct StepNode : Node {
    StepNode() {
        AddInputPort("enter");
        AddOutputPort("exit");
    }
};

struct InfoNode : StepNode {
    std::string Message;
    int ListKind = 0;
    // Stops at the first field that fails, so the error names that one. An absent field is no
    // failure: node b in kLesson has no ListKind and still loads.
    bool ReadFields(const JsonValue& fields, std::string& error) override {
        return ReadField(fields, "Message", Message, error) && ReadField(fields, "ListKind", ListKind, error);
    }
    // The order of these calls is the order in the saved file, and the names must match those in
    // ReadFields for a round trip to work.
    void WriteFields(JsonValue& fields) const override {
        WriteField(fields, "Message", Message);
        WriteField(fields, "ListKind", ListKind);
    }
};

struct PassNode : StepNode {};

struct LessonLikeGraph : NodeGraph {
    bool KeepNodes = false;
    // The base call is what destroys the nodes, so skipping it lets them outlive the graph.
    void OnDestroy() override {
        if (!KeepNodes) NodeGraph::OnDestroy();
    }
    // The graph's own fields are read like a node's, and a value of the wrong type fails the whole
    // load.
    bool ReadFields(const JsonValue& fields, std::string& error) override {
        return ReadField(fields, "KeepNodes", KeepNodes, error);
    }
    void WriteFields(JsonValue& fields) const override { WriteField(fields, "KeepNodes", KeepNodes); }
};

class NodeGraphTest : public lh::test::EngineTest {
protected:
    // Files store a kind name, not a type. Loading looks the name up here to make the node, and
    // saving uses the same factory to write it. A kind that is not registered fails the load.
    NodeGraphTest() {
        factory.Register<InfoNode>("InfoNode");
        factory.Register<PassNode>("PassNode");
    }
    NodeFactory factory;
};

// Start node = first with an unconnected input; then connection 0 of each output.
std::vector<std::string> Walk(const NodeGraph& g) {
    std::vector<std::string> out;
    // Stays null when the graph is empty or every node has an incoming connection, and the walk
    // then returns an empty list.
    Node* current = nullptr;
    for (Node* n : g.nodes())
        if (!n->GetInputPort("enter")->IsConnected()) {
            current = n;
            break;
        }
    // The cap ends the walk when connections lead back into a ring.
    while (current && out.size() < 100) {
        out.push_back(current->name());
        // GetConnection gives null for an unconnected port, which ends the chain. Further
        // connections of the same output are not followed.
        NodePort* next = current->GetOutputPort("exit")->GetConnection(0);
        current = next ? next->node() : nullptr;
    }
    return out;
}

// The file lists c, a, b while the connections run a, b, c, so list order and chain order can be
// told apart. It also holds text beyond ASCII, a node without a position and a field that its kind
// does not know.
constexpr const char* kLesson = R"({
  "name": "Lesson A",
  "fields": {"KeepNodes": false},
  "nodes": [
    {"id": "c", "kind": "PassNode", "name": "third"},
    {"id": "a", "kind": "InfoNode", "name": "first", "position": {"x": 1.5, "y": -2}, "fields": {"Message": "héllo", "ListKind": 1}},
    {"id": "b", "kind": "InfoNode", "name": "second", "fields": {"Message": "", "Unknown": 3}}
  ],
  "connections": [
    {"from": "a", "fromPort": "exit", "to": "b", "toPort": "enter"},
    {"from": "b", "fromPort": "exit", "to": "c", "toPort": "enter"}
  ]
})";

} // namespace

TEST_F(NodeGraphTest, LoadsNodesFieldsAndConnectionsAndWalksFromTheStart) {
    LessonLikeGraph g;
    auto r = g.LoadFromJson(kLesson, factory);
    ASSERT_TRUE(r.ok()) << r.error;
    // The unknown field on node b is passed over without a warning.
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_EQ(g.name(), "Lesson A");
    ASSERT_EQ(g.NodeCount(), 3);
    // List order is the file's; the chain follows connections only.
    EXPECT_EQ(g.GetNode(0)->name(), "third");
    EXPECT_EQ(Walk(g), (std::vector<std::string>{"first", "second", "third"}));

    auto* first = g.GetNode(1)->As<InfoNode>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Message, "héllo");
    EXPECT_EQ(first->ListKind, 1);
    EXPECT_EQ(first->position, Vector2(1.5f, -2.f));
    EXPECT_EQ(first->graph(), &g);
    // As checks the real type: a PassNode is no InfoNode, although both derive from StepNode.
    EXPECT_EQ(g.GetNode(0)->As<InfoNode>(), nullptr);

    // Both sides of a connection see each other.
    NodePort* in = g.GetNode(2)->GetInputPort("enter");
    ASSERT_EQ(in->ConnectionCount(), 1);
    EXPECT_EQ(in->GetConnection(0), first->GetOutputPort("exit"));
    // An index past the end gives null and is no error.
    EXPECT_EQ(in->GetConnection(1), nullptr);
    EXPECT_EQ(first->GetPort("exit")->direction(), NodePort::IO::Output);
    EXPECT_EQ(first->Ports().size(), 2u);
}

TEST_F(NodeGraphTest, SaveAndLoadRoundTrip) {
    LessonLikeGraph g;
    ASSERT_TRUE(g.LoadFromJson(kLesson, factory).ok());
    // The file says false, so finding true in the copy shows that the graph's own field was saved.
    g.KeepNodes = true;
    std::string saved = g.SaveToJson(factory);

    LessonLikeGraph copy;
    auto r = copy.LoadFromJson(saved, factory);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(copy.KeepNodes);
    EXPECT_EQ(Walk(copy), Walk(g));
    // Saving the copy gives the same text, so node ids and order are stable from one save to the
    // next.
    EXPECT_EQ(copy.SaveToJson(factory), saved);
}

TEST_F(NodeGraphTest, FieldsAreWrittenInTheirDeclaredOrderAndIndentedOnRequest) {
    NodeGraph g;
    // ListKind comes before Message here, and Message comes twice. The last value wins, and the
    // output follows the order of WriteFields.
    auto r = g.LoadFromJson(
        R"({"name":"G","nodes":[{"id":"a","kind":"InfoNode","fields":{"ListKind":2,"Message":"x","Message":"y \"q\""}}]})",
        factory);
    ASSERT_TRUE(r.ok()) << r.error;
    // The id from the file is replaced by n1, and a node without a name takes its kind. A plain
    // NodeGraph writes no fields of its own, so the graph has no "fields" part.
    EXPECT_EQ(g.SaveToJson(factory),
              R"({"name":"G","nodes":[{"id":"n1","kind":"InfoNode","name":"InfoNode",)"
              R"("position":{"x":0,"y":0},"fields":{"Message":"y \"q\"","ListKind":2}}],"connections":[]})");
    EXPECT_EQ(g.SaveToJson(factory, true),
              "{\n    \"name\": \"G\",\n    \"nodes\": [\n        {\n            \"id\": \"n1\",\n"
              "            \"kind\": \"InfoNode\",\n            \"name\": \"InfoNode\",\n"
              "            \"position\": {\n                \"x\": 0,\n                \"y\": 0\n            },\n"
              "            \"fields\": {\n                \"Message\": \"y \\\"q\\\"\",\n"
              "                \"ListKind\": 2\n            }\n        }\n    ],\n"
              "    \"connections\": []\n}");
}

TEST_F(NodeGraphTest, UnknownKindFailsNamingItAndLeavesTheGraphAsItWas) {
    LessonLikeGraph g;
    ASSERT_TRUE(g.LoadFromJson(kLesson, factory).ok());
    // Watches the node object itself. A graph rebuilt with equal contents would pass the name and
    // count checks but not this one.
    Ref<Node> kept = g.GetNode(0);

    // The first node is valid and the second is not, so the load must finish checking before it
    // changes the graph.
    auto r = g.LoadFromJson(
        R"({"name": "B", "nodes": [{"id": "x", "kind": "PassNode"}, {"id": "y", "kind": "TeleportNode"}]})", factory);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, GraphLoadStatus::UnknownKind);
    EXPECT_EQ(r.kind, "TeleportNode");
    EXPECT_EQ(r.nodeId, "y");
    EXPECT_NE(r.error.find("TeleportNode"), std::string::npos);
    EXPECT_EQ(g.name(), "Lesson A");
    EXPECT_EQ(g.NodeCount(), 3);
    EXPECT_TRUE(kept);
}

TEST_F(NodeGraphTest, BadFieldValueFailsNamingTheField) {
    NodeGraph g;
    // A string where ListKind needs a number. The result names the kind, and the error text names
    // the field.
    auto r = g.LoadFromJson(R"({"nodes": [{"id": "a", "kind": "InfoNode", "fields": {"ListKind": "one"}}]})", factory);
    EXPECT_EQ(r.status, GraphLoadStatus::InvalidFields);
    EXPECT_EQ(r.kind, "InfoNode");
    EXPECT_NE(r.error.find("ListKind"), std::string::npos) << r.error;
    EXPECT_EQ(g.NodeCount(), 0);
}

TEST_F(NodeGraphTest, DanglingConnectionsAreDroppedWithAWarning) {
    NodeGraph g;
    // In order: a missing node, a missing port, an output joined to an output, one good connection
    // and a repeat of it. Four are dropped, one stays, and the load still succeeds.
    auto r =
        g.LoadFromJson(R"({"name": "G", "nodes": [{"id": "a", "kind": "PassNode"}, {"id": "b", "kind": "PassNode"}],
      "connections": [{"from": "a", "fromPort": "exit", "to": "ghost", "toPort": "enter"},
                      {"from": "a", "fromPort": "nope", "to": "b", "toPort": "enter"},
                      {"from": "a", "fromPort": "exit", "to": "b", "toPort": "exit"},
                      {"from": "a", "fromPort": "exit", "to": "b", "toPort": "enter"},
                      {"from": "a", "fromPort": "exit", "to": "b", "toPort": "enter"}]})",
                       factory);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.warnings.size(), 4u);
    // The warnings go to the log as well as into the result.
    EXPECT_EQ(log.Count(LogType::Warning), 4);
    EXPECT_TRUE(log.Contains(LogType::Warning, "ghost"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "nope"));
    EXPECT_EQ(g.GetNode(0)->GetOutputPort("exit")->ConnectionCount(), 1);
}

TEST_F(NodeGraphTest, MalformedFilesAreErrorsAndChangeNothing) {
    // These run from broken text through wrong types and missing or repeated ids to a bad graph
    // field. The last one needs LessonLikeGraph, since only a graph that reads KeepNodes can
    // reject its value.
    const char* cases[] = {
        "",
        "{\"nodes\": [",
        "[1, 2]",
        R"({"name": 3})",
        R"({"nodes": {}})",
        R"({"nodes": [{"kind": "PassNode"}]})",
        R"({"nodes": [{"id": "a"}]})",
        R"({"nodes": [{"id": "a", "kind": "PassNode", "fields": [1]}]})",
        R"({"nodes": [{"id": "a", "kind": "PassNode", "position": [1, 2]}]})",
        R"({"nodes": [{"id": "a", "kind": "PassNode"}, {"id": "a", "kind": "PassNode"}]})",
        R"({"nodes": [{"id": "a", "kind": "PassNode"}], "connections": [{"from": "a"}]})",
        R"({"nodes": [], "connections": 5})",
        R"({"fields": {"KeepNodes": 1}})",
    };
    for (const char* text : cases) {
        LessonLikeGraph g;
        g.setName("before");
        // Gives the graph something to lose, so a load that clears first and fails later would be
        // caught.
        g.AddNode<PassNode>();
        auto r = g.LoadFromJson(text, factory);
        EXPECT_FALSE(r.ok()) << text;
        EXPECT_FALSE(r.error.empty()) << text;
        EXPECT_EQ(g.name(), "before") << text;
        EXPECT_EQ(g.NodeCount(), 1) << text;
    }
}

TEST_F(NodeGraphTest, ClearAndDestroyingTheGraphDestroyTheNodes) {
    // Held by a shared pointer, so the memory stays readable after the engine has destroyed the
    // graph.
    auto g = std::make_shared<LessonLikeGraph>();
    ASSERT_TRUE(g->LoadFromJson(kLesson, factory).ok());
    std::vector<Ref<Node>> refs;
    for (Node* n : g->nodes()) refs.emplace_back(n);
    g->Clear();
    EXPECT_EQ(g->NodeCount(), 0);
    for (auto& r : refs) EXPECT_FALSE(r);

    // Destroying the asset runs its OnDestroy, which clears unless it keeps its nodes.
    ASSERT_TRUE(g->LoadFromJson(kLesson, factory).ok());
    Ref<Node> one = g->GetNode(0);
    // Set after the load, because loading writes the file's false into it.
    g->KeepNodes = true;
    Object::DestroyImmediate(g.get());
    EXPECT_TRUE(one);
    auto h = std::make_shared<LessonLikeGraph>();
    ASSERT_TRUE(h->LoadFromJson(kLesson, factory).ok());
    Ref<Node> two = h->GetNode(0);
    Object::Destroy(h.get());
    // Destroy is deferred: the graph and its nodes live until the next step, while
    // DestroyImmediate above acted at once.
    EXPECT_TRUE(two);
    Step();
    EXPECT_FALSE(two);
    EXPECT_FALSE(h->IsAlive());
}

TEST_F(NodeGraphTest, ConnectionsToDestroyedNodesReadAsNone) {
    NodeGraph g;
    auto* a = g.AddNode<PassNode>("a");
    auto* b = g.AddNode<PassNode>("b");
    auto* c = g.AddNode<PassNode>("c");
    NodePort* out = a->GetOutputPort("exit");
    ASSERT_TRUE(out->Connect(b->GetInputPort("enter")));
    ASSERT_TRUE(out->Connect(c->GetInputPort("enter")));

    // Destroyed from outside the graph: the graph sweeps it, the port forgets it.
    Object::DestroyImmediate(b);
    EXPECT_EQ(out->ConnectionCount(), 1);
    // The connection to c moves up to index 0 once b is gone.
    EXPECT_EQ(out->GetConnection(0)->node(), c);
    EXPECT_EQ(g.NodeCount(), 2);

    // Removed through the graph while walking a snapshot.
    for (Node* n : g.nodes())
        if (n == c) g.RemoveNode(n);
    // Removing c through the graph also clears the link held by a.
    EXPECT_FALSE(out->IsConnected());
    EXPECT_EQ(out->GetConnection(0), nullptr);
    // Only a is left, now at the front of the list.
    EXPECT_EQ(g.IndexOf(a), 0);
}

TEST_F(NodeGraphTest, ConnectRefusesNonsenseAndDisconnectUpdatesBothSides) {
    NodeGraph g;
    auto* a = g.AddNode<PassNode>("a");
    auto* b = g.AddNode<PassNode>("b");
    NodePort* out = a->GetOutputPort("exit");
    NodePort* in = b->GetInputPort("enter");
    EXPECT_FALSE(out->Connect(nullptr));
    EXPECT_FALSE(out->Connect(out));
    EXPECT_FALSE(out->Connect(b->GetOutputPort("exit")));
    EXPECT_TRUE(out->Connect(in));
    EXPECT_FALSE(in->Connect(out)); // already linked, from either side
    // One error for each refusal: null, the port itself, output to output, and a pair already
    // linked.
    EXPECT_EQ(log.Count(LogType::Error), 4);
    EXPECT_TRUE(in->IsConnectedTo(out));

    // Called on the input side, yet both ports must forget the link.
    in->Disconnect(out);
    EXPECT_FALSE(out->IsConnected());
    EXPECT_FALSE(in->IsConnected());

    // Linking works from the input side too, and the pair can be joined again after a disconnect.
    EXPECT_TRUE(in->Connect(out));
    // Clears the links of a's ports, and the port on b must lose its side as well.
    a->ClearConnections();
    EXPECT_FALSE(in->IsConnected());
}
