// Laying out and regenerating texts: one wrapped multi-line text of 8,000 characters, 1,000
// single-line texts and 1,000 arc texts into the regen buffer, with a font of curved glyphs made
// in memory.
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_arctext.h"
#include "engine/entities/ent_mtext.h"
#include "engine/entities/ent_register.h"
#include "engine/entities/ent_text.h"
#include "engine/fonts/tests/fontbuilder.h"
#include "engine/fonts/yqfont.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_regen.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Letters a to z as diamonds of four quadratic pieces, and the blank.
std::vector<uint8_t> BenchFontBytes()
{
    fontbuilder::Font font;
    font.name = "benchfont";
    font.filled = true;
    font.pointFlags = true;
    font.glyphs.push_back({u' ', 50, 50, "space", {}});
    // The third number is 1 at the middles of the box's sides, where two pieces meet, and 0 at its
    // four corners, the control points. The last point repeats the first, which closes the
    // outline.
    for (char16_t c = u'a'; c <= u'z'; ++c)
        font.glyphs.push_back({c, 80, 100, "g", {{{0, 50, 1}, {0, 0, 0}, {40, 0, 1}, {80, 0, 0}, {80, 50, 1},
                                                 {80, 100, 0}, {40, 100, 1}, {0, 100, 0}, {0, 50, 1}}}});
    return fontbuilder::Build(font);
}

// A new drawing whose first text style holds the font made in memory, so that no font file is
// needed. style and model point into drw and live no longer than it.
struct TextBenchDrawing {
    TextBenchDrawing()
    {
        entRegisterClasses();
        drw.InitNew();
        style = static_cast<ZvDbTextStyle*>(drw.TextStyles().FirstRecord());
        style->Font().LoadMemory(BenchFontBytes());
        model = drw.Blocks().FirstBlock();
    }
    ZvDbDrawing drw;
    ZvDbTextStyle* style = nullptr;
    ZvDbBlock* model = nullptr;
};

// k counts the letters alone, and a blank follows each seventh: length 20 gives "abcdefg hijklmn
// opqr". The blank can overshoot by one, as for length 7, where the loop ends with 8 characters;
// the resize cuts it off.
std::u16string BenchWords(size_t length)
{
    std::u16string s;
    size_t k = 0;
    while (s.size() < length) {
        s.push_back(static_cast<char16_t>(u'a' + k % 26));
        if (++k % 7 == 0)
            s.push_back(u' ');
    }
    s.resize(length);
    return s;
}

// The 8,000 characters are 1,000 words of seven letters, each with its blank. Update stands inside
// the loop, so that each round pays for the layout as well as the regeneration.
void MTextWrappedLayoutAndRegen(benchmark::State& state)
{
    TextBenchDrawing bench;
    auto* m = dynamic_cast<ZvDbMText*>(bench.model->NewEntity(kEntTypeMText, true));
    m->style = bench.style;
    m->wrapWidth = 60.0;
    m->StoreCurveResolution(2);
    // Held directly: the stored string of a drawing's text is shorter, the block is not.
    m->text = BenchWords(8000);
    CYqList items;
    for (auto _ : state) {
        m->Update();
        m->Regen(items, nullptr, {});
        benchmark::DoNotOptimize(items.First());
        // With no target in the context the polylines come back in the list. They are freed in
        // each round, and that is timed too.
        gePlineListDestroy(items);
    }
    state.counters["lines"] = m->LineCount();
    state.counters["chars"] = static_cast<double>(m->Chars().size());
}
BENCHMARK(MTextWrappedLayoutAndRegen)->Unit(benchmark::kMillisecond);

// Lengths run from 20 to 39 and alignments from 0 to 8. The texts stand in 40 columns and 25 rows;
// i / 40 is an integer division, so text 41 sits at (10, 2).
void TextThousandLayoutAndRegen(benchmark::State& state)
{
    TextBenchDrawing bench;
    std::vector<ZvDbText*> texts;
    for (int i = 0; i < 1000; ++i) {
        auto* t = dynamic_cast<ZvDbText*>(bench.model->NewEntity(kEntTypeText, true));
        t->SetText(BenchWords(20 + i % 20));
        t->SetAlign(i % 9);
        t->SetAngle(i * 0.01);
        t->SetResolution(2);
        t->SetPos({double(i % 40) * 10.0, double(i / 40) * 2.0});
        texts.push_back(t);
    }
    CRegenBuffer buffer;
    buffer.Alloc();
    CRegenBuffer* const regenTarget = &buffer;
    CYqList items;
    for (auto _ : state) {
        for (ZvDbText* t : texts) {
            // Emptied before each text, so the count read after the inner loop is that of the last
            // text alone.
            buffer.Reset();
            t->Update();
            t->Regen(items, nullptr, {.target = regenTarget});
        }
        benchmark::DoNotOptimize(buffer.pointCount);
    }
}
BENCHMARK(TextThousandLayoutAndRegen)->Unit(benchmark::kMillisecond);

// Radii run from 5 to 21, so the circles are at most 42 across and centres 50 apart keep them
// clear of each other. Texts of even index run clockwise.
void ArcTextThousandExtentsAndRegen(benchmark::State& state)
{
    TextBenchDrawing bench;
    std::vector<ZvDbArcText*> texts;
    for (int i = 0; i < 1000; ++i) {
        auto* t = dynamic_cast<ZvDbArcText*>(bench.model->NewEntity(kEntTypeArcText, true));
        t->SetText(BenchWords(20 + i % 20));
        t->SetAlign(i % 3);
        t->SetClockwise(i % 2 == 0);
        t->SetAngle(i * 0.01);
        t->SetRadius(5.0 + i % 17);
        t->SetResolution(2);
        t->SetCenter({double(i % 40) * 50.0, double(i / 40) * 50.0});
        texts.push_back(t);
    }
    CRegenBuffer buffer;
    buffer.Alloc();
    CRegenBuffer* const regenTarget = &buffer;
    CYqList items;
    for (auto _ : state) {
        for (ZvDbArcText* t : texts) {
            buffer.Reset();
            t->Update();
            t->Regen(items, nullptr, {.target = regenTarget});
        }
        benchmark::DoNotOptimize(buffer.pointCount);
    }
}
BENCHMARK(ArcTextThousandExtentsAndRegen)->Unit(benchmark::kMillisecond);

} // namespace
