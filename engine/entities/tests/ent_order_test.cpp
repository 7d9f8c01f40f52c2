// The order of a block's list: regrouping by layers with its progress box, the travel path of a
// layer against its input order and against an independent greedy tour, erased entities outside
// the path, pattern cells, sequential chains, the orientation of a pair and undo of each order.
#include "ent_test_support.h"

#include "engine/base/progressbox.h"
#include "engine/base/tests/testfiles.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/entities/ent_edit.h"
#include "engine/entities/ent_line.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>

namespace {

// How much longer than the best closed greedy tour the solver's open path may be.
// The solver weighs turns as well as distances (its real parameter 1.0), so its path may be a
// little longer than a tour by distance alone: on random points it stays within this margin.
constexpr double kGreedyMargin = 1.25;

// Copies the linked list into a vector, erased entities included, because a snapshot of pointers
// stays comparable after the block relinks its entities. Callers that want only live ones filter
// for themselves, as PathLength does.
std::vector<ZvDbEntity*> OrderOf(const ZvDbBlock& block)
{
    std::vector<ZvDbEntity*> out;
    for (ZvDbEntity* e = block.FirstEntity(); e; e = e->NextEntity())
        out.push_back(e);
    return out;
}

// The middle of the extents box stands for the entity when travel is measured. A dot drawn from x
// to x + 0.01 has its centre at x + 0.005; the shift is the same for every dot, so the distances
// between dots are those between the points they were made from.
CGePoint TravelCentre(const ZvDbEntity& e)
{
    const CGeRect& r = e.Extents();
    return {(r.left + r.right) / 2, (r.bottom + r.top) / 2};
}

// The path through the centres of the live entities of the layer, summed here on its own.
double PathLength(const ZvDbBlock& block, const ZvDbLayer* layer)
{
    double total = 0;
    // Stays null until the first live entity of the layer is met, so a layer with none or one has
    // length 0. There is no leg back to the start: the path is open.
    const ZvDbEntity* previous = nullptr;
    for (const ZvDbEntity* e : OrderOf(block)) {
        // Skipped entities do not break the path: previous keeps pointing at the last live one,
        // and the next leg starts from there.
        if (e->IsDeleted() || e->Layer() != layer)
            continue;
        if (previous)
            total += std::hypot(TravelCentre(*e).x - TravelCentre(*previous).x, TravelCentre(*e).y - TravelCentre(*previous).y);
        previous = e;
    }
    return total;
}

// Gives the tests short ways to make layers, near-point lines and undo steps on the drawing and
// model block of the base fixture.
class OrderTest : public EntDrawingTest {
protected:
    ZvDbLayer* Layer(std::u16string_view name)
    {
        ZvDbLayer* layer = drw.Layers().AddLayer(name);
        EXPECT_NE(layer, nullptr);
        return layer;
    }
    // A line of length 0.01 acts as a point: against coordinates up to 100 or 1000 it hardly
    // matters at which end it is entered, so only the order decides the travel length.
    ZvDbLine* Dot(ZvDbBlock& block, const CGePoint& p, ZvDbLayer* layer)
    {
        ZvDbLine* line = entAddLine(block, p, {p.x + 0.01, p.y});
        line->StoreLayer(layer);
        return line;
    }
    // Everything the edit records falls into one group, so a single Undo takes all of it back. An
    // edit that records nothing leaves no step behind, which the path test relies on when it
    // counts the records.
    void Step(const std::function<void()>& edit)
    {
        drw.UndoManager().BeginGroup();
        edit();
        drw.UndoManager().EndGroup();
    }
};

TEST_F(OrderTest, RegroupingByLayersKeepsTheOrderWithinALayerAndUndoes)
{
    ZvDbLayer* zero = drw.Layers().FirstLayer();
    ZvDbLayer* one = Layer(u"one");
    ZvDbLayer* two = Layer(u"two");
    ZvDbLine* e1 = Dot(*model, {1, 0}, two);
    ZvDbLine* e2 = Dot(*model, {2, 0}, one);
    ZvDbLine* e3 = Dot(*model, {3, 0}, two);
    ZvDbLine* e4 = Dot(*model, {4, 0}, zero);
    ZvDbLine* e5 = Dot(*model, {5, 0}, one);
    const std::vector<ZvDbEntity*> before = OrderOf(*model);
    // Cleared after the dots are made, so that the flag found set below can only come from the
    // regrouping.
    drw.modified = false;
    Step([&] { model->SortEntities(nullptr, true); });
    // The groups follow the layer table: the first layer holds e4, then "one" holds e2 and e5,
    // then "two" holds e1 and e3. Within each group the order of creation stays.
    EXPECT_EQ(OrderOf(*model), (std::vector<ZvDbEntity*>{e4, e2, e5, e1, e3}));
    EXPECT_TRUE(drw.modified);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(OrderOf(*model), before);

    // By sort key: ascending and stable.
    e1->StoreSortKey(3);
    e2->StoreSortKey(1);
    e3->StoreSortKey(3);
    e4->StoreSortKey(2);
    e5->StoreSortKey(1);
    model->SortEntities(nullptr, false);
    // The keys of e1 to e5 are 3, 1, 3, 2, 1. Key 1 gives e2 and e5, key 2 gives e4 and key 3
    // gives e1 and e3; equal keys keep their order in the list.
    EXPECT_EQ(OrderOf(*model), (std::vector<ZvDbEntity*>{e2, e5, e4, e1, e3}));
}

TEST_F(OrderTest, TheRegroupingShowsItsProgressFromTheTenThousandthEntity)
{
    // The two sizes lie on either side of the threshold, so moving it by a single entity in either
    // direction fails one of the branches.
    for (const int32_t n : {9999, 10000}) {
        ZvDbBlock* block = drw.Blocks().AddBlock(n == 9999 ? u"small" : u"large");
        for (int32_t i = 0; i < n; ++i)
            entAddLine(*block, {double(i), 0}, {double(i), 1});
        ProgressBox progress;
        block->SortEntities(&progress, true);
        if (n < 10000) {
            EXPECT_EQ(progress.Position(), 0) << "never opened";
        } else {
            // The range is twice the entity count, 20000 here. A position beyond 10000 shows that
            // the progress went on past the first half of that range.
            EXPECT_EQ(progress.High(), 2 * n);
            EXPECT_GT(progress.Position(), 10000);
        }
    }
}

TEST_F(OrderTest, ThePathOfALayerIsNoLongerThanItsInputLeavesErasedEntitiesBehindAndUndoes)
{
    ZvDbLayer* cut = Layer(u"cut");
    ZvDbLayer* other = Layer(u"other");
    // A fixed seed repeats the run, but the standard leaves the arithmetic of
    // uniform_real_distribution to the library. The checks therefore compare against lengths
    // measured here and not against literal numbers.
    std::mt19937 random(56);
    std::uniform_real_distribution<double> at(0, 100);
    std::vector<ZvDbLine*> erased;
    for (int i = 0; i < 200; ++i) {
        // Every seventh dot, from i = 3 to i = 199, goes to the other layer: 29 there and 171 on
        // the layer to be cut.
        ZvDbLine* line = Dot(*model, {at(random), at(random)}, i % 7 == 3 ? other : cut);
        // The nine candidates are 5, 28, 51 and so on up to 189. Of these 143 is on the other
        // layer (143 % 7 is 3), so eight dots are erased.
        if (i % 23 == 5 && line->Layer() == cut) {
            // The flag is set directly, so the line stays linked in the block and the sort has to
            // find a place for it.
            line->flags |= kEntFlagDeleted;
            erased.push_back(line);
        }
    }
    const std::vector<ZvDbEntity*> before = OrderOf(*model);
    const double input = PathLength(*model, cut);
    // A length cannot be negative, so an output the sort leaves unwritten fails one of the
    // comparisons with the lengths measured here.
    double lengthBefore = -1;
    double lengthAfter = -1;
    bool applied = false;
    // The last argument is the threshold of improvement: 0.0 lets the path be applied, while 1.1
    // in the second run below refuses one that is no better.
    Step([&] { applied = model->SortTSP(cut, nullptr, nullptr, nullptr, &lengthBefore, &lengthAfter, 0.0); });
    ASSERT_TRUE(applied);
    // The solver's own figure must agree with the independent sum, which also shows that it counts
    // live entities of this layer only. The tolerance is relative to the input length.
    EXPECT_NEAR(lengthBefore, input, 1e-9 * input);
    EXPECT_LE(lengthAfter, lengthBefore);
    EXPECT_NEAR(PathLength(*model, cut), lengthAfter, 1e-9 * input);
    EXPECT_NEAR(model->GetJumpsLength(cut), lengthAfter, 1e-9 * input);
    // Layers in table order, the erased entities of the layer behind its path.
    const std::vector<ZvDbEntity*> after = OrderOf(*model);
    // One index walks the whole list through three stretches: the live path, the erased entities,
    // and the other layer.
    size_t i = 0;
    while (i < after.size() && after[i]->Layer() == cut && !after[i]->IsDeleted())
        ++i;
    // The vector was filled in order of creation, so this also demands that the erased entities
    // keep their order among themselves.
    for (ZvDbLine* e : erased)
        EXPECT_EQ(after[i++], e) << i;
    for (; i < after.size(); ++i)
        EXPECT_EQ(after[i]->Layer(), other);

    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(OrderOf(*model), before);
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(OrderOf(*model), after);

    // Ordered once more with the threshold: nothing better, nothing changes, nothing recorded.
    const size_t records = drw.UndoManager().Records().Count();
    // The group is opened and closed although the sort changes nothing, so the equal record count
    // below covers the empty group as well as the refused sort.
    Step([&] { applied = model->SortTSP(cut, nullptr, nullptr, nullptr, nullptr, nullptr, 1.1); });
    EXPECT_FALSE(applied);
    EXPECT_EQ(OrderOf(*model), after);
    EXPECT_EQ(drw.UndoManager().Records().Count(), records) << "an empty group leaves no step";
}

TEST_F(OrderTest, APickedStartBeginsThePathAndAPickedPairIsLinked)
{
    ZvDbLayer* cut = Layer(u"cut");
    std::vector<ZvDbLine*> dots;
    // Multiplying by 7 modulo 10 visits each x from 0 to 9 once, as 0, 7, 4, 1, 8, 5, 2, 9, 6, 3.
    // The input is scrambled without duplicates.
    for (int i = 0; i < 10; ++i)
        dots.push_back(Dot(*model, {double((i * 7) % 10), 0}, cut));
    // The picked dot lies at x = 1, inside the row and not at an end, so it comes first because it
    // was asked for and not because a short path would begin there anyway.
    ASSERT_TRUE(model->SortTSP(cut, dots[3], nullptr, nullptr, nullptr, nullptr, 0.0));
    EXPECT_EQ(OrderOf(*model).front(), dots[3]);
    const std::vector<ZvDbEntity*> order = OrderOf(*model);
    // Given both entities, the call links the pair. They are taken from positions 2 and 7 of the
    // current order, so they are not neighbours beforehand.
    ASSERT_TRUE(model->SortTSP(cut, order[2], order[7], nullptr, nullptr, nullptr, 0.0));
    EXPECT_EQ(order[2]->NextEntity(), order[7]) << "the second of the pair follows the first";
    EXPECT_EQ(OrderOf(*model)[0], order[0]) << "what stood before the first keeps its place";
}

#ifndef _WIN32
TEST_F(OrderTest, OnRandomPointsThePathIsNoLongerThanAGreedyTourByNetworkX)
{
    // The import is tried in a separate process and its exit status decides. Where it fails, the
    // test is reported as skipped and not as failed.
    if (std::system("python3 -c 'import networkx' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 with networkx is not installed";
    ZvDbLayer* cut = Layer(u"cut");
    const std::filesystem::path folder = testfiles::Scratch().Path();
    // Three sets of 100 random points, one after another in the file, each ended by an empty line;
    // one run of the script answers for all.
    const unsigned seeds[] = {1u, 2u, 3u};
    // Filled in the order of the seeds, which is also the order of the sets in the file, so the
    // k-th answer of the script belongs to the k-th block.
    std::vector<ZvDbBlock*> blocks;
    {
        // The inner scope closes the stream and so flushes the file before the script reads it;
        // the script file below is written in the same way.
        std::ofstream out(folder / "tsp.txt");
        // Seventeen significant digits carry a double through text unchanged, so both sides
        // measure the same points.
        out.precision(17);
        for (const unsigned seed : seeds) {
            ZvDbBlock* block = drw.Blocks().AddBlock(u"set" + std::u16string(1, static_cast<char16_t>(u'0' + seed)));
            blocks.push_back(block);
            std::mt19937 random(seed);
            std::uniform_real_distribution<double> at(0, 1000);
            for (int i = 0; i < 100; ++i) {
                // The centre is written out and not the random point, because the centre is what
                // the travel is measured from.
                const ZvDbLine* dot = Dot(*block, {at(random), at(random)}, cut);
                out << TravelCentre(*dot).x << ' ' << TravelCentre(*dot).y << '\n';
            }
            // The blank line is what the script splits on. The one after the last set leaves an
            // empty chunk, which the script skips.
            out << '\n';
        }
    }
    {
        std::ofstream script(folder / "tsp.py");
        // For each set the script builds a complete graph weighted by distance, runs the greedy
        // tour from points 0, 20, 40, 60 and 80 and prints the shortest. The returned cycle
        // repeats its first node at the end, so the sum includes the closing leg.
        script << "import math, sys, networkx as nx\n"
                  "for chunk in open(sys.argv[1]).read().split('\\n\\n'):\n"
                  "    pts = [tuple(map(float, l.split())) for l in chunk.split('\\n') if l.strip()]\n"
                  "    if not pts:\n"
                  "        continue\n"
                  "    g = nx.complete_graph(len(pts))\n"
                  "    for a, b in g.edges:\n"
                  "        g[a][b]['weight'] = math.dist(pts[a], pts[b])\n"
                  "    best = None\n"
                  "    for s in range(0, len(pts), 20):\n"
                  "        c = nx.approximation.greedy_tsp(g, source=s)\n"
                  "        l = sum(g[c[i]][c[i + 1]]['weight'] for i in range(len(c) - 1))\n"
                  "        best = l if best is None else min(best, l)\n"
                  "    print(repr(best))\n";
    }
    const std::string command = "python3 \"" + (folder / "tsp.py").string() + "\" \"" +
                                (folder / "tsp.txt").string() + "\" > \"" + (folder / "tsp.out").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream answers(folder / "tsp.out");
    for (size_t k = 0; k < blocks.size(); ++k) {
        SCOPED_TRACE(seeds[k]);
        // If an answer is missing or unreadable, the value stays at -1 or becomes 0, and the check
        // below stops the test before the comparison.
        double greedy = -1;
        answers >> greedy;
        ASSERT_GT(greedy, 0);
        double after = 0;
        ASSERT_TRUE(blocks[k]->SortTSP(cut, nullptr, nullptr, nullptr, nullptr, &after, 0.0));
        // The best closed greedy tour over a spread of starts; the open path of the solver may
        // exceed it only by the solver's margin.
        EXPECT_LE(after, greedy * kGreedyMargin) << after / greedy;
    }
}
#endif

TEST_F(OrderTest, PatternCellsRepeatTheOrderOfThePatternAndNeverTouchAUserBlock)
{
    ZvDbLayer* cut = Layer(u"cut");
    // The user's block takes this name before the sort runs, so a sort that used or emptied a
    // block of that name would be caught by the checks on it.
    ZvDbBlock* user = drw.Blocks().AddBlock(u"_tspblock_");
    ZvDbLine* kept = entAddLine(*user, {0, 0}, {1, 1});
    // Two cells of three dots each, at (10, 10) and (50, 10), scrambled.
    const std::vector<CGePoint> dots{{51, 13}, {10, 10}, {52, 11}, {11, 13}, {50, 10}, {12, 11}};
    for (const CGePoint& p : dots)
        Dot(*model, p, cut);
    // Each rectangle holds three dots, and the second cell is the first moved by 40 in x: 10, 11,
    // 12 against 50, 51, 52.
    const CGeRect rects[] = {{5, 5, 20, 20}, {45, 5, 60, 20}};
    std::unique_ptr<ZvDbBlock> pattern;
    // With no pattern passed in, the call makes one and hands its ownership to the caller. It
    // holds the three lines of a single cell.
    ASSERT_TRUE(model->SortTSPInRects(nullptr, cut, rects, &pattern));
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->CountLiveEntities(), 3);
    EXPECT_EQ(drw.Blocks().FindBlock(u"_tspblock_"), user);
    EXPECT_EQ(user->FirstEntity(), kept);
    EXPECT_FALSE(kept->IsDeleted());
    // The order made by hand in the pattern: (12, 11), (10, 10), (11, 13).
    const std::vector<ZvDbEntity*> inPattern = OrderOf(*pattern);
    // Finds a pattern line by the x of its start, within a tolerance. It searches the snapshot, so
    // moving lines in the block does not disturb the next lookup.
    auto at = [&](double x) {
        for (ZvDbEntity* e : inPattern)
            if (std::fabs(static_cast<ZvDbLine*>(e)->start.x - x) < 1e-9)
                return e;
        return static_cast<ZvDbEntity*>(nullptr);
    };
    // Moving all three to the end one after another leaves them in exactly the order of the calls.
    pattern->Entities().MoveToEnd(at(12));
    pattern->Entities().MoveToEnd(at(10));
    pattern->Entities().MoveToEnd(at(11));
    Step([&] { EXPECT_TRUE(model->SortTSPInRects(pattern.get(), cut, rects, nullptr)); });
    std::vector<double> xs;
    for (const ZvDbEntity* e : OrderOf(*model))
        xs.push_back(static_cast<const ZvDbLine*>(e)->start.x);
    // The first cell takes the order of the pattern, 12, 10, 11, and the second repeats it 40
    // further on. The cells follow each other as their rectangles do.
    EXPECT_EQ(xs, (std::vector<double>{12, 10, 11, 52, 50, 51}));
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    xs.clear();
    for (const ZvDbEntity* e : OrderOf(*model))
        xs.push_back(static_cast<const ZvDbLine*>(e)->start.x);
    // One undo leads back to the order of creation, so making the pattern in the first call had
    // not reordered the model.
    EXPECT_EQ(xs, (std::vector<double>{51, 10, 52, 11, 50, 12}));
}

TEST_F(OrderTest, AChainContinuesThroughTouchingContoursTurningThoseThatRunBackwards)
{
    ZvDbLine* a = AddLine({0, 0}, {1, 0});
    ZvDbLine* stray = AddLine({5, 5}, {6, 6});
    ZvDbLine* b = AddLine({2, 0}, {1, 0}); // ends on a's end: reversed
    ZvDbLine* c = AddLine({2, 0}, {2, 3});
    // The first argument is the gap within which ends count as touching. From a's end at (1, 0)
    // the chain takes b, turned to run to (2, 0), then c, which starts there. The last contour
    // reached is returned.
    EXPECT_EQ(model->ChainFrom(0.001, *a), c);
    // The stray line stood between a and b; linking the chain pushes it behind c.
    EXPECT_EQ(OrderOf(*model), (std::vector<ZvDbEntity*>{a, b, c, stray}));
    EXPECT_EQ(b->start.x, 1.0);
    EXPECT_TRUE(b->flags & kEntFlagSequenced);
    EXPECT_TRUE(model->HasUnsequenced(c)) << "the stray one";
    // Setting the flag by hand turns the answer to false, which shows that the stray line was what
    // the query had found.
    stray->flags |= kEntFlagSequenced;
    EXPECT_FALSE(model->HasUnsequenced(c));
}

TEST_F(OrderTest, APairIsOrientedByWhereItsEndsMeet)
{
    // With fixed set, A may not be turned. The result tells whether the pair could be oriented,
    // and the two After lines are the ends expected once the call returns.
    struct Case {
        const char* name;
        CGeLine a;
        CGeLine b;
        bool fixed;
        bool hasReference;
        bool result;
        CGeLine aAfter;
        CGeLine bAfter;
    };
    const CGeLine a{{0, 0}, {1, 0}};
    // When both lines start at (0, 0), A is turned so that it ends where B begins; if A is fixed
    // this is not possible and both stay as they are. In the last row the reference is (0, 4): B's
    // end lies 0.5 from it and its start about 5.1, so B is turned to start at the nearer end.
    const std::vector<Case> cases{
        {"B starts at A's end", a, {{1, 0}, {2, 0}}, false, false, true, a, {{1, 0}, {2, 0}}},
        {"B ends at A's end: B only", a, {{2, 0}, {1, 0}}, false, false, true, a, {{1, 0}, {2, 0}}},
        {"B ends at A's start", a, {{2, 0}, {0, 0}}, false, false, true, {{1, 0}, {0, 0}}, {{0, 0}, {2, 0}}},
        {"B ends at A's start, A fixed", a, {{2, 0}, {0, 0}}, true, false, true, a, {{0, 0}, {2, 0}}},
        {"B starts at A's start", a, {{0, 0}, {3, 3}}, false, false, true, {{1, 0}, {0, 0}}, {{0, 0}, {3, 3}}},
        {"B starts at A's start, A fixed", a, {{0, 0}, {3, 3}}, true, false, false, a, {{0, 0}, {3, 3}}},
        {"apart, no reference", a, {{5, 5}, {6, 6}}, false, false, false, a, {{5, 5}, {6, 6}}},
        {"apart, B's end nearer the reference", a, {{5, 5}, {0.5, 4}}, true, true, true, a, {{0.5, 4}, {5, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case adds lines of its own, because the call turns them in place.
        ZvDbLine* la = AddLine(c.a.start, c.a.end);
        ZvDbLine* lb = AddLine(c.b.start, c.b.end);
        const CGePoint reference{0, 4};
        EXPECT_EQ(editOrientPair(*la, c.hasReference ? &reference : nullptr, c.fixed, 0.001, *lb), c.result);
        // The ends of each line in the table differ in x, so comparing x at the start is enough to
        // tell a turned line from one left alone.
        EXPECT_EQ(la->start.x, c.aAfter.start.x);
        EXPECT_EQ(la->end.x, c.aAfter.end.x);
        EXPECT_EQ(lb->start.x, c.bAfter.start.x);
        EXPECT_EQ(lb->end.y, c.bAfter.end.y);
    }
}

} // namespace
