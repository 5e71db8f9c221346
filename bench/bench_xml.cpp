// Parsing speed of the xml library beside two reference parsers, on the same bytes
// in the same run. Two documents of about 1 MB each: a timeline script (nested
// effects with triggers, splines and keys, written as the script saver writes it)
// and a configuration (the runner's elements, repeated). Each parser builds its
// whole tree and frees it in every iteration. The figure is the MB/s counter
// (10^6 bytes per second).
#include "xml.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <tinyxml2.h>

#include <cstdio>
#include <string>

namespace {

// Two XML documents are generated as strings, and each parser is timed turning them into a tree; a
// further benchmark times our own writer turning a tree back into text. The benchmark argument
// picks the document through document(), which is called before the timed loop so that generation
// is not measured. After the loop, report() labels the run and turns the iteration count and text
// size into a rate.
const size_t kTargetBytes = 1000 * 1000;

std::string number(double value) {
    char text[64];
    // With 25 significant digits a float shows its binary value instead of a short decimal: 0.1f
    // becomes 0.1000000014901161193847656, while 12.5 stays 12.5. This makes the long attribute
    // values of the script document. The longest result fits easily in 64 characters.
    snprintf(text, sizeof(text), "%.25g", value);
    return text;
}

void appendEffect(std::string& out, int& counter, int depth) {
    const std::string indent(depth, '\t');
    // The counter is shared by reference through the recursion, so each effect in the document
    // gets its own number, nested ones included.
    int id = counter++;
    float start = id * 0.37f;
    // Effects 0, 5, 10 and so on carry an extra state attribute, so the elements do not all have
    // the same shape.
    out += indent + "<effect name=\"effect" + std::to_string(id) + "\"" +
           (id % 5 == 0 ? " state=\"off\"" : "") + " start=\"" + number(start) + "\" end=\"" +
           number(start + 7.25f) + "\">\n";
    for (int t = 0; t < 4; ++t) {
        out += indent + "\t<trigger start=\"" + number(start + t * 0.1f) + "\" name=\"flash\" value=\"" +
               std::to_string(t) + "\"";
        // Only the last of the four triggers has repeat and delay.
        if (t == 3)
            out += " repeat=\"4\" delay=\"" + number(0.1f) + "\"";
        out += "/>\n";
    }
    for (int s = 0; s < 2; ++s) {
        out += indent + "\t<spline name=\"fade" + std::to_string(s) +
               "\" type=\"smooth\" timescale=\"1\" timeoffset=\"0\" valuescale=\"" + number(0.01f) +
               "\" valueoffset=\"0\">\n";
        for (int k = 0; k < 6; ++k)
            out +=
                indent + "\t\t<key time=\"" + number(k * 0.5f) + "\" value=\"" + number(k * 12.3f) + "\"/>\n";
        out += indent + "\t</spline>\n";
    }
    // Called with depth 1, this gives a chain of three nested effects, at depths 1, 2 and 3. Each
    // child is written before its parent's closing tag.
    if (depth < 3)
        appendEffect(out, counter, depth + 1);
    out += indent + "</effect>\n";
}

std::string scriptDocument() {
    std::string out = "<script>\n";
    int counter = 0;
    // The size is checked only between outermost effects, so the document runs past the target by
    // part of one chain and the closing tag.
    while (out.size() < kTargetBytes)
        appendEffect(out, counter, 1);
    return out + "</script>\n";
}

std::string configurationDocument() {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<demo>\n";
    // The block number goes into the comment and the archive name, so blocks differ slightly. As
    // above, the last block is always finished, which keeps the document well formed.
    for (int i = 0; out.size() < kTargetBytes; ++i) {
        out += "\t<!-- block " + std::to_string(i) + " -->\n";
        out += "\t<time start=\"12.50\"/>\n";
        out += "\t<hud mini=\"off\"/>\n";
        out += "\t<window caption=\"Quenmaravostil\" width=\"800\" height=\"600\" mode=\"windowed\" "
               "type=\"opengl\"/>\n";
        out += "\t<archive file=\"zip://extra" + std::to_string(i) + ".zip\"/>\n";
        out += "\t<music file=\"music.ogg\" mute=\"off\"/>\n";
        out += "\t<script file=\"script.xml\"/>\n";
        out += "\t<videodump name=\"frame.png\" width=\"800\" height=\"600\" fps=\"30\" fpsbase=\"1\" "
               "frameskip=\"2\"/>\n";
    }
    return out + "</demo>\n";
}

const std::string& document(int which) {
    // Both documents are built on the first call, whichever is asked for, and then kept. The
    // returned references stay valid for the rest of the run.
    static const std::string script = scriptDocument();
    static const std::string configuration = configurationDocument();
    return which == 0 ? script : configuration;
}

void report(benchmark::State& state, const std::string& text) {
    state.SetLabel(state.range(0) == 0 ? "script" : "configuration");
    // kIsRate divides the total by the measured time. With 100 iterations over 1,000,000 bytes the
    // total is 100, so 2 seconds give 50 MB/s. It must be called after the loop, when the
    // iteration count is final.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * text.size() / 1e6,
                                                benchmark::Counter::kIsRate);
}

void BM_Parse_Ours(benchmark::State& state) {
    const std::string& text = document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // The parser is a local of the loop body, so its construction and the release of its tree
        // are timed along with the parsing.
        Xml::XmlParser parser;
        parser.parse(text.data(), static_cast<int>(text.size()));
        // Using a result of the parse keeps the compiler from dropping the work.
        benchmark::DoNotOptimize(parser.root.getNumChildren());
    }
    report(state, text);
}

void BM_Parse_Pugixml(benchmark::State& state) {
    const std::string& text = document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document parser;
        // load_buffer parses a private copy and leaves the shared text unchanged for the next
        // iteration. The copying is part of the measured time.
        pugi::xml_parse_result result = parser.load_buffer(text.data(), text.size());
        // A refused document shows up as an error instead of a speed for an incomplete tree.
        if (!result)
            state.SkipWithError("pugixml refused the document");
        benchmark::DoNotOptimize(parser.first_child());
    }
    report(state, text);
}

void BM_Parse_Tinyxml2(benchmark::State& state) {
    const std::string& text = document(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        tinyxml2::XMLDocument parser;
        // tinyxml2 also copies the text before parsing it, so the shared document stays intact.
        if (parser.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
            state.SkipWithError("tinyxml2 refused the document");
        benchmark::DoNotOptimize(parser.FirstChild());
    }
    report(state, text);
}

void BM_Write_Ours(benchmark::State& state) {
    const std::string& text = document(static_cast<int>(state.range(0)));
    Xml::XmlParser parser;
    // Parsed once before the loop, so only the writing is timed.
    parser.parse(text);
    std::string out;
    for (auto _ : state) {
        parser.write(out, "\t");
        benchmark::DoNotOptimize(out.data());
    }
    // The rate is based on the written text, whose length can differ from that of the parsed
    // document. This is why out is declared outside the loop.
    report(state, out);
}

} // namespace

// Argument 0 selects the script and 1 the configuration, so each function runs as two separate
// benchmarks.
BENCHMARK(BM_Parse_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Pugixml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Parse_Tinyxml2)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write_Ours)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
