// Lesson graph files, the learner script and PNG images: refused inputs change nothing, and what
// is accepted survives the system's own write and read.
#include "fuzz/entries/FuzzEntries.h"

#include "app/LearnerScript.h"
#include "app/SampleContent.h"
#include "lessons/LessonGraph.h"
#include "platform/prefs/Files.h"
#include "platform/render/Texture2D.h"
#include "platform/runtime/Runtime.h"

#include <map>
#include <memory>

namespace lh::fuzz {

// Loads the input over a graph that already holds the sample, so a refusal is checked against real
// content and not an empty graph.
void Graph(Input input) {
    QuietLog();
    // Target steps need their targets: a graph naming a missing one is refused.
    app::RegisterSampleContent();
    const auto& factory = LessonGraph::Factory();
    static const std::string sample =
        engine::File::ReadAllText(LH_SOURCE_DIR "/app/content/lessons/first-steps.json").value_or("{}");
    {
        auto graph = std::make_shared<LessonGraph>("Fuzzed");
        Check(graph->LoadFromJson(sample, factory).ok(), "graph", "the sample lesson graph does not load");
        // The graph's own saved text, not the sample file's, is the baseline: both sides of the
        // comparison then come from SaveToJson.
        const std::string before = graph->SaveToJson(factory);

        engine::GraphLoadResult result = graph->LoadFromJson(AsText(input), factory);
        const std::string after = graph->SaveToJson(factory);
        if (!result.ok()) {
            Check(!result.error.empty(), "graph", "a graph file was refused without an error");
            Check(after == before, "graph", "a refused graph file changed the graph");
        } else {
            // A new graph, so what it saves can only come from the text just loaded.
            auto copy = std::make_shared<LessonGraph>("Copy");
            engine::GraphLoadResult again = copy->LoadFromJson(after, factory);
            if (!again.ok()) Broken("graph", "a graph's own file is refused: " + again.error + "\n" + after);
            Check(copy->SaveToJson(factory) == after, "graph", "a graph read back from its own file differs");
            // Warnings from loading the input are tolerated; a file the graph wrote itself must
            // give none.
            Check(again.warnings.empty(), "graph", "a graph's own file has connections it drops");
        }
    }
    // Comes after the inner block, which has by then let go of its graphs; the next call registers
    // the sample content again.
    engine::Runtime::Reset();
}

// Parse and Fill each get the raw text, so Fill is tried even on a script that Parse refused.
void Script(Input input) {
    QuietLog();
    const std::string_view text = AsText(input);
    app::ScriptParseResult parsed = app::LearnerScript::Parse(text);
    if (!parsed.ok()) { Check(parsed.commands.empty(), "script", "a refused script still hands on commands"); }
    int lastLine = 0;
    for (const app::ScriptCommand& command : parsed.commands) {
        Check(command.line > lastLine, "script", "commands are not in line order");
        lastLine = command.line;
        // NaN fails both comparisons, as it is unequal even to itself; positive infinity passes.
        Check(command.seconds >= 0.f && command.seconds == command.seconds, "script",
              "a wait of negative or NaN seconds");
    }
    const std::map<std::string, std::string> values = {{"password", "secret-value"}, {"login", "ann"}};
    std::string error;
    auto filled = app::LearnerScript::Fill(text, values, error);
    // A name outside the map may make Fill fail, which is fine: exactly one of a filled text and
    // an error message must come back.
    Check(filled.has_value() == error.empty(), "script", "Fill's result and its error disagree");
}

void Png(Input input) {
    QuietLog();
    // Unequal sides, so a refused image that swapped or replaced the size is noticed.
    engine::Texture2D texture(2, 3);
    const auto blank = texture.GetPixels32();
    if (!texture.LoadImage(input)) {
        Check(texture.width() == 2 && texture.height() == 3 && texture.GetPixels32() == blank, "png",
              "a refused image changed the texture");
        return;
    }
    Check(texture.width() >= 1 && texture.width() <= engine::Texture2D::MaxDimension && texture.height() >= 1 &&
              texture.height() <= engine::Texture2D::MaxDimension,
          "png", "an image outside the size limits was loaded");
    // Two sides within their limit can still multiply past the pixel limit. The product is taken
    // in 64 bits: 65536 x 65536 is 4294967296, too large for a 32-bit int.
    Check(int64_t{texture.width()} * texture.height() <= engine::Texture2D::MaxDecodedPixels, "png",
          "an image beyond the pixel limit was loaded");
    const std::vector<uint8_t> encoded = texture.EncodeToPNG();
    // Starts at 1x1, so a larger size must come from the encoded image. PNG is lossless, so the
    // pixels must match exactly.
    engine::Texture2D copy(1, 1);
    Check(copy.LoadImage(encoded), "png", "a texture's own PNG is refused");
    Check(copy.width() == texture.width() && copy.height() == texture.height() &&
              copy.GetPixels32() == texture.GetPixels32(),
          "png", "a texture read back from its own PNG differs");
}

} // namespace lh::fuzz
