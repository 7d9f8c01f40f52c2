// Typing one character into a 200 KB machine script: the whole text coloured again (as the script
// editors did on every key) against the colours kept and only the changed lines coloured again,
// in a line of code and inside a block comment.
#include "app/shell/ks_script_colours.h"

#include "zv_test_paths.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr size_t kKsBenchScriptUnits = 200 * 1024;

// The sample machine script repeated to 200 KB.
const std::u16string& KsBenchScript()
{
    static const std::u16string script = [] {
        std::ifstream in(zvSampleScript, std::ios::binary);
        const std::string sample((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::u16string out;
        while (!sample.empty() && out.size() < kKsBenchScriptUnits)
            for (const char c : sample)
                out.push_back(static_cast<unsigned char>(c));
        return out;
    }();
    return script;
}

// The middle copy's first line of code after its header comment, or a line inside that comment.
TEdPos KsBenchPlace(const TEdBuffer& text, bool inComment)
{
    size_t line = text.LineCount() / 2;
    while (line < text.LineCount() && text.Line(line).rfind(u"uses", 0) != 0)
        ++line;
    return inComment ? TEdPos{line - 4, 2} : TEdPos{line, 0};
}

// Even keys type a letter, odd ones take it back with Backspace, so the text stays the same.
void KsBenchType(TEdBuffer& text, TEdPos at, bool second)
{
    if (second) {
        text.DeleteBack();
    } else {
        text.SetCaret(at);
        text.ReplaceSelection(u"x");
    }
}

void TypeOneCharacterColouringTheWholeText(benchmark::State& state)
{
    TEdBuffer text;
    text.SetText(KsBenchScript());
    const TEdPos at = KsBenchPlace(text, false);
    bool second = false;
    for (auto _ : state) {
        KsBenchType(text, at, second);
        second = !second;
        benchmark::DoNotOptimize(KsScriptColourSpans(text.Text(), TScDialect::Pascal));
    }
}
BENCHMARK(TypeOneCharacterColouringTheWholeText)->Unit(benchmark::kMicrosecond);

void TypeOneCharacterColouringTheChangedLines(benchmark::State& state, bool inComment)
{
    TEdBuffer text;
    text.SetText(KsBenchScript());
    TKsScriptColouring colouring;
    std::vector<TEdSpan> spans = colouring.Colour(text, TScDialect::Pascal);
    const TEdPos at = KsBenchPlace(text, inComment);
    bool second = false;
    for (auto _ : state) {
        KsBenchType(text, at, second);
        second = !second;
        EdPatchSpans(spans, colouring.Update(text, TScDialect::Pascal));
        benchmark::DoNotOptimize(spans.data());
    }
}
BENCHMARK_CAPTURE(TypeOneCharacterColouringTheChangedLines, in_code, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(TypeOneCharacterColouringTheChangedLines, in_block_comment, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
