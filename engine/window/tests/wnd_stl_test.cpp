// The window's STL model: the load with its report, slice layer, corner marks and zoom; a second
// load, failed and cancelled ones; the Z dialog refusing the ends; sections of simple solids on
// the slice layer; the stepping rules and the slice keys; the caption; the one-shots.
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/base/tests/scratch_folder.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/database/db_layer_table.h"
#include "engine/geometry/tests/ge_stl_files.h"
#include "engine/window/wnd_cmdmaker.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_stl.h"
#include "include/zorvik.h"

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using StlFacet = stltest::Facet;

// A box from (x0, y0, z0) to (x1, y1, z1), two triangles a face.
std::vector<StlFacet> StlBox(const CGe3dVertex& lo, const CGe3dVertex& hi)
{
    // The bits of i pick the coordinates: bit 0 takes x from hi, bit 1 y, bit 2 z. Corner 5,
    // binary 101, is (hi.x, lo.y, hi.z).
    const auto v = [&](int i) {
        return CGe3dVertex{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
    };
    // A row walks round its face, so neighbouring entries differ in one bit and entries 0 and 2
    // are opposite corners. The split below into (0, 1, 2) and (0, 2, 3) needs that order; in a
    // crossed order the two triangles would overlap and leave part of the face open.
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    std::vector<StlFacet> out;
    for (const auto& f : faces) {
        out.push_back({v(f[0]), v(f[1]), v(f[2])});
        out.push_back({v(f[0]), v(f[2]), v(f[3])});
    }
    return out;
}

// A pyramid on the square base side x side at z 0 with its apex at height over the base's centre.
std::vector<StlFacet> StlPyramid(double side, double height)
{
    const CGe3dVertex apex{side / 2, side / 2, height};
    const CGe3dVertex c[4] = {{0, 0, 0}, {side, 0, 0}, {side, side, 0}, {0, side, 0}};
    std::vector<StlFacet> out{{c[0], c[2], c[1]}, {c[0], c[3], c[2]}};
    // The modulo closes the ring: the last side runs from c[3] back to c[0]. With the two base
    // triangles this gives six facets.
    for (int i = 0; i < 4; ++i)
        out.push_back({c[i], c[(i + 1) % 4], apex});
    return out;
}

// count is the number of facets the file announces, passed separately from the facets themselves
// so that a test can make them disagree: the failed loads below announce 10 and hold 9.
std::string StlBinary(const std::vector<StlFacet>& facets, int64_t count = -1)
{
    return stltest::Binary(facets, "mesh", count);
}

bool StlNear(const CGePoint& a, const CGePoint& b)
{
    return std::abs(a.x - b.x) < 1e-12 && std::abs(a.y - b.y) < 1e-12;
}

double StlLineLength(const ZvDbLine& line)
{
    return std::hypot(line.end.x - line.start.x, line.end.y - line.start.y);
}

class StlWindow : public PaintDrawingFixture {
protected:
    StlWindow()
    {
        // The commands go into the shared hooks before a test body runs; the one-shot test looks
        // its handlers up there.
        wndInstallStlCommands(wndHooks());
        wndDialogs().Register<WndInputValueRecord>(kWndInputValueDialog, [this](CBaseWnd&, WndInputValueRecord& r) {
            // The record is copied before its text is overwritten, so asked holds the title,
            // prompt and default value that the dialog offered, not the answer given.
            asked.push_back(r);
            // With no answers left the dialog counts as cancelled. A caller that keeps asking
            // after a refused value therefore ends instead of looping for good.
            if (typed.empty())
                return 0;
            const std::optional<std::u16string> text = typed.front();
            typed.erase(typed.begin());
            if (!text)
                return 0;
            r.text = *text;
            return kIdOk;
        });
    }

    std::u16string Write(const char* name, const std::string& bytes)
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the name is handed to a load. Binary mode keeps the bytes of the mesh
        // from being changed as line ends.
        std::ofstream(scratch.Path() / name, std::ios::binary | std::ios::trunc) << bytes;
        return scratch.File(name);
    }

    // The file dialog picks the file (none: cancelled) and the report is answered.
    void Pick(const std::optional<std::u16string>& file)
    {
        // The answers are queued in the order the load asks: first the file dialog, then the
        // message box. The lambda keeps its own copy of the name because it runs later, when the
        // load opens the dialog.
        if (file)
            answers.ExpectDialog(1, [f = *file](void* data) { static_cast<YqFileDialogData*>(data)->fileName = f; });
        else
            answers.ExpectDialog(0);
        // A box is expected after a cancelled pick too, since that load also reports that nothing
        // could be loaded.
        answers.ExpectMessageBox(kIdOk);
    }

    bool Load(const std::optional<std::u16string>& file)
    {
        // Dropping the earlier questions lets a test read this load's dialog at index 0 and its
        // report at index 1.
        answers.Clear();
        Pick(file);
        return window->LoadStlModel();
    }

    // Looked up by name at each call rather than kept, so the result is null before the first load
    // and again once the layer has been deleted.
    ZvDbLayer* SliceLayer() { return static_cast<ZvDbLayer*>(drw.Layers().FindByName(kWndSliceLayer)); }

    // Lines come in the model's entity order. Tests rely on it: the eight corner marks of a load
    // come first and the section's lines follow from index 8. Deleted entities are still met on
    // the walk and have to be skipped.
    std::vector<ZvDbLine*> LinesOn(const ZvDbLayer* layer) const
    {
        std::vector<ZvDbLine*> out;
        for (ZvDbEntity* e = model->FirstEntity(); e; e = e->NextEntity())
            if (!e->IsDeleted() && e->TypeCode() == kEntTypeLine && e->Layer() == layer)
                out.push_back(static_cast<ZvDbLine*>(e));
        return out;
    }

    // The questions' texts of the message boxes asked since the last clear.
    std::vector<YqQuestion> Messages() const
    {
        std::vector<YqQuestion> out;
        for (const YqQuestion& q : answers.Questions())
            if (q.kind == YqAskKind::Message)
                out.push_back(q);
        return out;
    }

    ScratchFolder scratch{"wnd_stl"};
    CYqScriptedAnswers answers;
    // Declared after answers, which it refers to, so it is destroyed first and the scope ends
    // while the answers still exist.
    YqAnswersScope answersScope{answers};
    std::vector<WndInputValueRecord> asked;
    // Replies for the Z dialog, used from the front; nullopt stands for cancelling.
    std::vector<std::optional<std::u16string>> typed;
};

} // namespace

TEST_F(StlWindow, ALoadReportsTheModelMakesTheSliceLayerCurrentMarksTheCornersAndZooms)
{
    const std::u16string file = Write("box.stl", StlBinary(StlBox({0, 0, 2}, {40, 20, 12.25})));
    ASSERT_EQ(SliceLayer(), nullptr);
    ASSERT_TRUE(Load(file));

    ASSERT_EQ(answers.Questions().size(), 2u);
    EXPECT_EQ(answers.Questions()[0].text, kDlgOpenFileName);
    const YqQuestion& report = answers.Questions()[1];
    EXPECT_EQ(report.text, u"3D model has been loaded\nHas 12 triangles\nZmin=2.0  Zmax=12.25  dZ=10.25");
    EXPECT_EQ(report.style, kMbOk | kMbIconInformation);
    // Appending an empty name to the path adds the trailing separator that the stored folder is
    // expected to have.
    EXPECT_EQ(window->stl.folder, (scratch.Path() / "").u16string()) << "the next pick starts in the file's folder";

    ZvDbLayer* layer = SliceLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(drw.Layers().CurrentLayer(), layer);
    EXPECT_EQ(layer->Color(), kWndSliceColour);
    EXPECT_EQ(layer->Lineweight(), kWndSliceLineweight);
    EXPECT_EQ(drw.color, kWndCornerMarkColour);

    // h = 20 / 20 = 1, l = 0.2: each mark runs along an edge's extension from h to l outside.
    const std::vector<ZvDbLine*> marks = LinesOn(layer);
    ASSERT_EQ(marks.size(), 8u);
    // Two marks for a corner, first along x and then along y, with the corners in the order (0,
    // 0), (0, 20), (40, 20), (40, 0).
    const CGeLine expected[] = {{{-1, 0}, {-0.2, 0}},   {{0, -1}, {0, -0.2}},   {{-1, 20}, {-0.2, 20}},
                                {{0, 21}, {0, 20.2}},   {{41, 20}, {40.2, 20}}, {{40, 21}, {40, 20.2}},
                                {{41, 0}, {40.2, 0}},   {{40, -1}, {40, -0.2}}};
    for (size_t i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(StlNear(marks[i]->start, expected[i].start));
        EXPECT_TRUE(StlNear(marks[i]->end, expected[i].end));
        EXPECT_EQ(marks[i]->Color(), kWndCornerMarkColour);
    }
    // The model grown by h on every side fills the view in one direction.
    const CGeRect& v = window->View().visible;
    EXPECT_LE(v.left, -1 + 1e-9);
    EXPECT_GE(v.right, 41 - 1e-9);
    EXPECT_LE(v.bottom, -1 + 1e-9);
    EXPECT_GE(v.top, 21 - 1e-9);
    // The grown model is 40 + 2 * 1 = 42 wide and 20 + 2 * 1 = 22 high. Which of the two fills the
    // view depends on the window's proportions, so either one will do.
    const bool tight = std::abs(v.right - v.left - 42) < 1e-6 || std::abs(v.top - v.bottom - 22) < 1e-6;
    EXPECT_TRUE(tight) << v.left << " " << v.bottom << " " << v.right << " " << v.top;
}

TEST_F(StlWindow, ASecondLoadReplacesTheFirstsLinesAndMarksOnly)
{
    // A line of the user's own, drawn before the slice layer exists; the second load must leave it
    // alone.
    ZvDbLine* own = entAddLine(*model, {500, 500}, {600, 600});
    ASSERT_TRUE(Load(Write("first.stl", StlBinary(StlBox({0, 0, 0}, {10, 10, 10})))));
    ASSERT_TRUE(window->SliceAt(5));
    // Eight marks and eight section lines: the plane crosses four side faces, and the diagonal of
    // a face cuts its line in two.
    EXPECT_EQ(LinesOn(SliceLayer()).size(), 8u + 8u);

    ASSERT_TRUE(Load(Write("second.stl", StlBinary(StlPyramid(100, 50)))));
    const std::vector<ZvDbLine*> left = LinesOn(SliceLayer());
    ASSERT_EQ(left.size(), 8u) << "the second model's corner marks alone";
    // The mark's reach follows the new model: 100 / 20 = 5, where the first box had 10 / 20 = 0.5.
    EXPECT_TRUE(StlNear(left[0]->start, {-5, 0}));
    EXPECT_EQ(window->stl.model->count, 6);
    EXPECT_FALSE(own->IsDeleted());
    EXPECT_EQ(LinesOn(own->Layer()).size(), 1u);
}

TEST_F(StlWindow, FailedAndCancelledLoadsKeepTheModelItsSliceAndTheLayerAsTheyWere)
{
    ASSERT_TRUE(Load(Write("kept.stl", StlBinary(StlBox({0, 0, 0}, {10, 10, 10})))));
    ASSERT_TRUE(window->SliceAt(5));
    ZvDbLayer* other = drw.Layers().AddLayer(u"other");
    // Loading made the slice layer current. Switching away first means a failed load that touched
    // the current layer would show up.
    drw.Layers().SetCurrent(other);
    const CGe3dModel* loaded = window->stl.model.get();

    std::vector<StlFacet> nine = StlBox({0, 0, 0}, {99, 99, 99});
    // Three of the box's twelve facets are dropped. Its size of 99 differs from the kept model's
    // 10, so a partly read file taking over would change maxZ.
    nine.resize(9);
    struct Case {
        const char* what;
        std::optional<std::u16string> file;
        std::u16string shown;
    };
    const std::u16string missing = scratch.File("missing.stl");
    const std::u16string shorter = Write("short.stl", StlBinary(nine, 10));
    const std::u16string empty = Write("empty.stl", "solid nothing\nendsolid nothing\n");
    const Case cases[] = {
        {"cancelled", std::nullopt, u""},
        {"missing", missing, missing},
        {"ten facets announced, nine held", shorter, shorter},
        {"text without facets", empty, empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Load(c.file));
        const std::vector<YqQuestion> shown = Messages();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, u"Can not load 3D model\n" + c.shown);
        EXPECT_EQ(shown[0].style, kMbOk | kMbIconError);
        // This has to stop the test on failure: loaded is a plain pointer, and if the window had
        // let the model go, the reads below would use freed memory.
        ASSERT_EQ(window->stl.model.get(), loaded);
        EXPECT_EQ(loaded->count, 12);
        EXPECT_EQ(loaded->maxZ, 10.0);
        EXPECT_EQ(loaded->sliceZ, 5.0);
        EXPECT_EQ(LinesOn(SliceLayer()).size(), 16u);
        EXPECT_EQ(drw.Layers().CurrentLayer(), other);
    }
    // The model kept still slices.
    EXPECT_TRUE(window->SliceAt(2.5));
    // Still 16, because the new section's eight lines take the place of the old eight rather than
    // adding to them.
    EXPECT_EQ(LinesOn(SliceLayer()).size(), 16u);
}

TEST_F(StlWindow, SliceAsksForAHeightStrictlyInsideTheModelUntilOneIsGivenOrCancelled)
{
    answers.Clear();
    EXPECT_FALSE(window->AskSliceZ());
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, yqLangText(kWndStlNotLoaded));
    EXPECT_EQ(Messages()[0].style, kMbOk | kMbIconError);
    EXPECT_TRUE(asked.empty());

    ASSERT_TRUE(Load(Write("ask.stl", StlBinary(StlBox({0, 0, 2}, {10, 10, 12})))));
    // The ends 2 and 12 are refused, as are text that is no number and a value too large for a
    // double. The last is accepted as 4.5, with a comma for the decimal point and blanks around
    // it.
    typed = {u"2", u"12.0", u"x", u"1e400", u" 4,5 "};
    EXPECT_TRUE(window->AskSliceZ());
    ASSERT_EQ(asked.size(), 5u) << "each refused value asks again";
    EXPECT_EQ(asked[0].title, yqLangText(kWndSliceTitle));
    EXPECT_EQ(asked[0].prompt, u"Enter Z value (2.0 ... 12.0) :");
    EXPECT_EQ(asked[0].text, u"7.0") << "the middle while nothing was sliced";
    EXPECT_EQ(window->stl.model->sliceZ, 4.5);

    // The next one offers the last height; cancelling changes nothing.
    asked.clear();
    typed = {std::nullopt};
    const size_t lines = LinesOn(SliceLayer()).size();
    EXPECT_FALSE(window->AskSliceZ());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, u"4.5");
    EXPECT_EQ(window->stl.model->sliceZ, 4.5);
    EXPECT_EQ(LinesOn(SliceLayer()).size(), lines);
}

TEST_F(StlWindow, SectionsOfSimpleSolidsAreLinesOfTheirLengthOnTheSliceLayer)
{
    struct Case {
        const char* what;
        std::vector<StlFacet> solid;
        double z;
        size_t lines;
        double length;
    };
    // The box's section is its outline, 2 * (40 + 20) = 120. The pyramid's side shrinks with
    // height: 10 * (1 - 5 / 10) = 5 gives 20, and at 9 a side of 1 gives 4. Its sides are single
    // triangles, hence four lines. Just above the box's floor the diagonal leaves pieces as short
    // as 40 * 0.001 / 10 = 0.004, which still count as lines.
    const Case cases[] = {
        {"box", StlBox({0, 0, 0}, {40, 20, 10}), 5.0, 8, 120.0},
        {"box low", StlBox({0, 0, 0}, {40, 20, 10}), 0.001, 8, 120.0},
        {"pyramid halfway", StlPyramid(10, 10), 5.0, 4, 20.0},
        {"pyramid near its apex", StlPyramid(10, 10), 9.0, 4, 4.0},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load(Write(("solid" + std::to_string(serial++) + ".stl").c_str(), StlBinary(c.solid))));
        ZvDbLayer* zero = drw.Layers().FirstLayer();
        ASSERT_NE(zero, SliceLayer());
        // The load left the slice layer current, so without this switch the check that the
        // previous layer comes back would prove nothing.
        drw.Layers().SetCurrent(zero);

        ASSERT_TRUE(window->SliceAt(c.z));
        EXPECT_EQ(drw.Layers().CurrentLayer(), zero) << "the previous layer is current again";
        EXPECT_EQ(drw.color, kWndSliceColour);
        const std::vector<ZvDbLine*> lines = LinesOn(SliceLayer());
        ASSERT_EQ(lines.size(), 8 + c.lines);
        // The first eight lines are the corner marks, so the lengths are summed from index 8.
        double length = 0.0;
        for (size_t i = 8; i < lines.size(); ++i) {
            length += StlLineLength(*lines[i]);
            EXPECT_EQ(lines[i]->Color(), kWndSliceColour);
        }
        EXPECT_NEAR(length, c.length, 1e-5);
        EXPECT_EQ(window->SliceCaption().substr(0, 4), u"Z = ");
    }
}

TEST_F(StlWindow, AMissedPlaneLeavesOnlyTheMarksAndAMissingLayerNothingAtAll)
{
    ASSERT_TRUE(Load(Write("missed.stl", StlBinary(StlBox({0, 0, 2}, {10, 10, 12})))));
    ASSERT_TRUE(window->SliceAt(7));
    // The share is measured from the model's bottom: (7 - 2) / (12 - 2) = 50%.
    EXPECT_EQ(window->SliceCaption(), u"Z = 7.0 (50.0%)");
    // Both ends count as missed, as do heights outside. The first pass also shows that a miss
    // removes the section drawn at 7 and empties the caption.
    for (const double z : {2.0, 12.0, 20.0, -1.0}) {
        SCOPED_TRACE(z);
        EXPECT_FALSE(window->SliceAt(z));
        EXPECT_EQ(LinesOn(SliceLayer()).size(), 8u);
        EXPECT_EQ(window->SliceCaption(), u"");
    }

    // The layer deleted by the user: slicing does nothing.
    ZvDbLayer* layer = SliceLayer();
    // The layer is emptied and stops being the current one before it is deleted; the deletion must
    // succeed for the rest of the test to mean anything.
    model->Clear(layer);
    drw.Layers().SetCurrent(drw.Layers().FirstLayer());
    ASSERT_TRUE(drw.Layers().DeleteLayer(layer));
    ASSERT_EQ(SliceLayer(), nullptr);
    // Counts the live entities on every layer, so a section drawn on some other layer would be
    // noticed too.
    const int32_t before = model->CountLiveEntities();
    EXPECT_FALSE(window->SliceAt(7));
    EXPECT_EQ(model->CountLiveEntities(), before);
    EXPECT_EQ(window->SliceCaption(), u"");
}

TEST_F(StlWindow, StepsStayAHundredthOfTheStepInsideTheModel)
{
    ASSERT_TRUE(Load(Write("steps.stl", StlBinary(StlBox({0, 0, 2}, {10, 10, 12})))));
    struct Case {
        const char* what;
        double from;
        int32_t mode;
        double step;
        double to;
    };
    // The model spans 2 to 12, so a step of 1 keeps heights within 2.01 and 11.99: 11.5 + 1 = 12.5
    // is held at 11.99. A step of zero or less becomes (12 - 2) / 100 = 0.1. From 0 one step up
    // gives 1, still under the model, and is lifted to 2.01.
    const Case cases[] = {
        {"up", 7, kWndSliceUp, 1, 8},
        {"up past the top", 11.5, kWndSliceUp, 1, 11.99},
        {"up onto the top", 11, kWndSliceUp, 1, 11.99},
        {"to the top", 3, kWndSliceTop, 1, 11.99},
        {"to the bottom", 9, kWndSliceBottom, 1, 2.01},
        {"down", 7, kWndSliceDown, 1, 6},
        {"any other mode is down", 7, 9, 1, 6},
        {"down past the bottom", 2.5, kWndSliceDown, 1, 2.01},
        {"no step: a hundredth of the height", 7, kWndSliceUp, 0, 7.1},
        {"a negative step too", 7, kWndSliceDown, -3, 6.9},
        {"from a height never sliced", 0, kWndSliceUp, 1, 2.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The height is set directly, so a case doesn't depend on where the one before it ended.
        window->stl.model->sliceZ = c.from;
        EXPECT_TRUE(window->StepSlice(c.mode, c.step));
        EXPECT_NEAR(window->stl.model->sliceZ, c.to, 1e-12);
    }
}

TEST_F(StlWindow, TheSliceKeysStepWhileAModelIsLoadedAndNeverReachItsEnds)
{
    // Without a model the keys are the shortcut table's.
    EXPECT_FALSE(window->stl.Loaded());
    ASSERT_TRUE(Load(Write("keys.stl", StlBinary(StlBox({0, 0, 2}, {10, 10, 12})))));
    ASSERT_TRUE(window->SliceAt(7));
    struct Case {
        uint32_t key;
        double to;
    };
    // The cases run on from one another, starting at 7. The keys' step is a hundredth of the
    // height, 0.1, and the margin a hundredth of that, 0.001. 0x21 goes up, 0x22 down, 0x23 to the
    // top and 0x24 to the bottom; repeating a direction at its limit leaves the height there.
    const Case cases[] = {{0x21, 7.1}, {0x21, 7.2}, {0x22, 7.1}, {0x23, 11.999}, {0x21, 11.999},
                          {0x24, 2.001}, {0x22, 2.001}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(window->OnKeyDown(c.key, 0, false, false));
        EXPECT_NEAR(window->stl.model->sliceZ, c.to, 1e-9);
        // More than the eight marks means the plane still cuts the model, even at the two limits.
        EXPECT_GT(LinesOn(SliceLayer()).size(), 8u);
    }
    // Another key goes on to the other steps and leaves the slice alone.
    window->OnKeyDown('Q', 0, false, false);
    EXPECT_NEAR(window->stl.model->sliceZ, 2.001, 1e-9);

    // Showing another block lets the model go; the keys are no longer the slice's.
    ZvDbBlock* other = drw.Blocks().AddBlock(u"other");
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(window->SetBlock(other, false));
    EXPECT_FALSE(window->stl.Loaded());
    EXPECT_FALSE(window->StepSlice(kWndSliceUp, 1));
}

TEST_F(StlWindow, TheOneShotsRunTheCommandsAndThePaintAsksForTheCaption)
{
    ASSERT_NE(wndFindCmdHandler(CAD_CMD_STL), nullptr);
    ASSERT_NE(wndFindCmdHandler(CAD_CMD_STLZ), nullptr);
    answers.Clear();
    // The answers are queued without calling Load, because here the command itself has to start
    // the load.
    Pick(Write("oneshot.stl", StlBinary(StlPyramid(10, 10))));
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_STL, 0));
    typed = {u"2.5"};
    EXPECT_TRUE(window->ExeBuiltinCmd(CAD_CMD_STLZ, 0));
    EXPECT_EQ(window->stl.model->sliceZ, 2.5);
    // Checked before the call, since calling an unset hook would end the test with an exception
    // instead of a plain failure.
    ASSERT_TRUE(wndHooks().paint.sliceCaption);
    EXPECT_EQ(wndHooks().paint.sliceCaption(*window), u"Z = 2.5 (25.0%)");
}
