// The window's clip-rectangle operations: which rectangles take the drawing's colour, deleting
// the selected ones with either answer and undo, the question from hostile language texts, the
// framed polyline block on the clipboard, and picking in clip-rectangle edit mode.
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/annotations/ann_crect.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_selection.h"
#include "engine/database/db_undo.h"
#include "engine/geometry/ge_plineset.h"
#include "engine/window/tests/wnd_fuzz_seed_support.h"
#include "engine/window/tests/wnd_window_test_access.h"
#include "engine/window/wnd_clipboard.h"
#include "engine/window/wnd_cliprects.h"
#include "engine/window/wnd_cmdtable.h"

#include <algorithm>
#include <memory>

namespace {

class ClipRectsFixture : public PaintDrawingFixture {
protected:
    ClipRectsFixture()
    {
        // Without the probe for this entity type, Probes() would have no clip rectangles to
        // report.
        InstallProbe(kEntTypeClipRect);
        wndInstallViewportHooks(wndHooks());
        answersScope = std::make_unique<YqAnswersScope>(answers);
    }

    ZvDbClipRect* AddRect(const CGePoint& centre, double size)
    {
        ZvDbClipRect* rect = annAddClipRect(*model, centre, size, size, 0.0);
        EXPECT_NE(rect, nullptr);
        return rect;
    }

    std::vector<const ZvDbEntity*> Painted() const
    {
        // Keeps the probes' order, so a comparison checks the order of painting as well as the
        // set.
        std::vector<const ZvDbEntity*> out;
        for (const PaintProbe& p : Probes())
            out.push_back(p.entity);
        return out;
    }

    // Declaration order matters here: the pointer is initialised from the scope above it, and the
    // answers outlive the scope that refers to them because members are destroyed in reverse.
    const WndInstallScope<WndStandInClipboard> clipboardScope;
    WndStandInClipboard* clipboard = &clipboardScope.Get();
    CYqScriptedAnswers answers;
    std::unique_ptr<YqAnswersScope> answersScope;
};

} // namespace

TEST_F(ClipRectsFixture, UnselectedShownRectanglesTakeTheDrawingsColourAndSelectedOnesAreCounted)
{
    // The top byte is set on purpose: 0x7F3366CC has to reach the pen as 0x3366CC, so a colour
    // passed on unmasked would show.
    drw.settings.clipRectColor = 0x7F3366CCu;
    ZvDbClipRect* plain = AddRect({50.0, 50.0}, 20.0);
    ZvDbClipRect* selected = AddRect({100.0, 50.0}, 20.0);
    ZvDbClipRect* hidden = AddRect({150.0, 50.0}, 20.0);
    // Far out along x, this one stays unpainted although nothing on the rectangle itself hides it.
    ZvDbClipRect* away = AddRect({5000.0, 50.0}, 20.0);
    ZvDbClipRect* offLayer = AddRect({200.0, 50.0}, 20.0);
    // Centre 410 and size 20 put its left edge at 400, and it is still expected among the painted
    // ones.
    ZvDbClipRect* touching = AddRect({410.0, 150.0}, 20.0);
    ZvDbLayer* off = drw.Layers().AddLayer(u"Off");
    ASSERT_NE(off, nullptr);
    off->SetVisible(false);
    ASSERT_TRUE(offLayer->SetLayer(off));
    hidden->flags |= kEntFlagHidden;
    ASSERT_TRUE(model->SelectEnt(*selected, true));

    struct Case {
        bool editMode;
        int32_t style;
    };
    // The mode changes the pen style alone: dotted outside the edit mode, solid inside it. The
    // painted rectangles and the returned count stay the same.
    for (const Case c : {Case{false, kWndPsDot}, Case{true, kWndPsSolid}}) {
        SCOPED_TRACE(c.editMode);
        ZvWindowTestAccess::StoreClipRectsEdit(*window, c.editMode);
        Probes().clear();
        // The result counts the selected rectangles, not the painted ones: 1 here, while two are
        // painted.
        EXPECT_EQ(window->ColourClipRects(canvas), 1);
        EXPECT_EQ(Painted(), (std::vector<const ZvDbEntity*>{plain, touching}));
        (void)away;
        for (const PaintProbe& p : Probes()) {
            EXPECT_EQ(p.pen.colour, 0x3366CCu) << "the low 24 bits";
            EXPECT_EQ(p.pen.style, c.style);
        }
    }
}

TEST_F(ClipRectsFixture, DeletingAsksWithTheCountAndYesErasesInOneUndoStep)
{
    ZvDbClipRect* a = AddRect({50.0, 50.0}, 20.0);
    ZvDbClipRect* b = AddRect({100.0, 50.0}, 20.0);
    ZvDbClipRect* untouched = AddRect({150.0, 50.0}, 20.0);
    window->SetClipRectsEdit(true);
    ASSERT_TRUE(window->ClipRectsEdit());

    struct Case {
        int32_t answer;
        bool erased;
    };
    // No comes first because Yes erases the rectangles that both rounds need.
    for (const Case c : {Case{kIdNo, false}, Case{kIdYes, true}}) {
        SCOPED_TRACE(c.answer);
        // After the No round both rectangles are still selected, so each round starts from an
        // empty selection.
        model->Unselect();
        ASSERT_TRUE(model->SelectEnt(*a, true));
        ASSERT_TRUE(model->SelectEnt(*b, true));
        answers.Clear();
        answers.ExpectMessageBox(c.answer);
        EXPECT_EQ(window->ExeBuiltinCmd(kWndCmdClipDelete, 0), c.erased);
        ASSERT_EQ(answers.Questions().size(), 1u);
        EXPECT_EQ(answers.Questions()[0].text, u"Are you sure to delete 2 rectangles");
        // The mask leaves the button type, so an icon or other style bits do not matter.
        EXPECT_EQ(answers.Questions()[0].style & kMbTypeMask, kMbYesNo);
        EXPECT_EQ(a->IsDeleted(), c.erased);
        EXPECT_EQ(b->IsDeleted(), c.erased);
        EXPECT_FALSE(untouched->IsDeleted());
        EXPECT_EQ(model->Selection().Count(), c.erased ? 0 : 2);
    }
    // A single Undo has to bring both rectangles back, which shows that the deletion was one step.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_FALSE(a->IsDeleted());
    EXPECT_FALSE(b->IsDeleted());
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_TRUE(a->IsDeleted());

    // Nothing selected, or outside the edit mode: no question.
    answers.Clear();
    EXPECT_FALSE(window->DeleteClipRects());
    ASSERT_TRUE(model->SelectEnt(*untouched, true));
    window->SetClipRectsEdit(false);
    EXPECT_FALSE(window->DeleteClipRects());
    EXPECT_TRUE(answers.Questions().empty());
}

// The text serves as a format when its one conversion takes an integer; otherwise the built-in
// question is used. With 7, "%3d (100%%)" pads to width three and gives "  7 (100%)".
TEST(WndClipRectsQuestion, ALanguageTextIsAFormatOnlyWhenItTakesTheOneInteger)
{
    const std::u16string builtIn = u"Are you sure to delete 7 rectangles";
    struct Case {
        std::u16string text;
        std::u16string question;
    };
    // In "%i / %%d" the doubled percent is literal, so the d after it is plain text. "%*d" and
    // "%.*d" are turned down because the star would take a second integer, and "%%d" because it
    // has no conversion to show the count.
    const Case cases[] = {
        {u"Wirklich %d Rechtecke l\u00f6schen?", u"Wirklich 7 Rechtecke l\u00f6schen?"},
        {u"%3d (100%%)", u"  7 (100%)"},
        {u"%i / %%d", u"7 / %d"},
        {u"%ld", u"7"},
        {u"%x", u"7"},
        {u"Delete %s", builtIn},
        {u"%n", builtIn},
        {u"%d %d", builtIn},
        {u"%s%s%s%s%s%s%s%s", builtIn},
        {u"%*d", builtIn},
        {u"%.*d", builtIn},
        {u"%f", builtIn},
        {u"%c", builtIn},
        {u"%p", builtIn},
        {u"%Ld", builtIn},
        {u"No count", builtIn},
        {u"", builtIn},
        {u"Ends with %", builtIn},
        {u"%%d", builtIn},
    };
    int seed = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        // Each text is also handed on as a fuzz seed, numbered from 100 to 118 for the nineteen
        // cases.
        wndWriteFuzzSeed("caption", wndSeedBytes(c.text), seed++);
        EXPECT_EQ(wndClipRectsQuestion(c.text, 7), c.question);
    }
}

TEST_F(ClipRectsFixture, AHostileLanguageTextAsksTheBuiltInQuestion)
{
    // The text contains a %d, but the conversions before it would take arguments that are not
    // passed, so one fitting conversion is not enough.
    const PaintLangText hostile(kWndClipRectsAskKey, u"%s %s %n %d");
    ZvDbClipRect* a = AddRect({50.0, 50.0}, 20.0);
    window->SetClipRectsEdit(true);
    ASSERT_TRUE(model->SelectEnt(*a, true));
    answers.ExpectMessageBox(kIdNo);
    EXPECT_FALSE(window->DeleteClipRects());
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, u"Are you sure to delete 1 rectangles");
}

TEST_F(ClipRectsFixture, CopyPutsTheFramedPolylineBlockOnTheClipboardOnlyOnceItIsWrittenWhole)
{
    AddLine({40.0, 40.0}, {60.0, 60.0});
    // Starts inside the rectangle, which spans 35 to 65, and leaves it on the right. It still
    // yields a polyline, hence the count of 2 below.
    AddLine({45.0, 40.0}, {300.0, 40.0});
    ZvDbClipRect* rect = AddRect({50.0, 50.0}, 30.0);
    ZvDbClipRect* empty = AddRect({1000.0, 1000.0}, 10.0);
    window->SetClipRectsEdit(true);

    // Nothing inside the only selected rectangle: the clipboard keeps what it held.
    clipboard->blocks[u"Other"] = {1, 2, 3};
    ASSERT_TRUE(model->SelectEnt(*empty, true));
    EXPECT_FALSE(window->ExeBuiltinCmd(kWndCmdClipCopyPlines, 0));
    EXPECT_EQ(clipboard->empties, 0);
    EXPECT_TRUE(clipboard->Has(u"Other"));
    model->Unselect();

    // Another program holds the clipboard: nothing copied, the selection stays.
    ASSERT_TRUE(model->SelectEnt(*rect, true));
    // The refusal must come before anything is emptied, so the other block survives and the user
    // can repeat the copy with the same selection.
    clipboard->refuseOpen = true;
    EXPECT_FALSE(window->ExeBuiltinCmd(kWndCmdClipCopyPlines, 0));
    EXPECT_TRUE(clipboard->Has(u"Other"));
    EXPECT_EQ(model->Selection().Count(), 1);
    clipboard->refuseOpen = false;

    EXPECT_TRUE(window->ExeBuiltinCmd(kWndCmdClipCopyPlines, 0));
    EXPECT_FALSE(clipboard->opened);
    EXPECT_FALSE(clipboard->Has(u"Other")) << "emptied before the block went on";
    EXPECT_EQ(model->Selection().Count(), 0) << "a copy that went through cancels";
    const std::vector<uint8_t> block = clipboard->Get(u"CF_ZVPLINES");
    CPlineSet expected;
    const CGeRect box = rect->Box();
    ASSERT_EQ(model->GetPlines(expected, &box, 0.0), 2);
    // Saving into an empty buffer returns the size needed, slack included. The slack is taken off
    // because the clipboard block holds the content followed by its own zero tail.
    const uint64_t content = gePlinesSaveBlock(expected, {}) - kPlinesBlockSlack;
    ASSERT_EQ(block.size(), content + kYqClipFrameTail);
    EXPECT_TRUE(std::all_of(block.end() - kYqClipFrameTail, block.end(), [](uint8_t b) { return b == 0; }));
    CPlineSet back;
    // The block is loaded with its tail still attached, so the reader has to accept the extra
    // zeros.
    ASSERT_TRUE(gePlinesLoadBlock(back, block));
    ASSERT_EQ(back.Count(), 2u);
    const auto* first = static_cast<const CItemPline*>(back.First());
    const auto* want = static_cast<const CItemPline*>(expected.First());
    ASSERT_EQ(first->Count(), want->Count());
    std::vector<uint8_t> again(static_cast<size_t>(content) + kPlinesBlockSlack);
    ASSERT_EQ(gePlinesSaveBlock(expected, again), content + kPlinesBlockSlack);
    // Compares the content bytes alone, since what follows them differs: slack in the buffer, the
    // frame tail on the clipboard.
    EXPECT_TRUE(std::equal(again.begin(), again.begin() + static_cast<std::ptrdiff_t>(content), block.begin()));
}

TEST_F(ClipRectsFixture, APickInEditModeTakesOnlyClipRectanglesAndTheDrawingRemembersIt)
{
    AddLine({0.0, 50.0}, {100.0, 50.0});
    ZvDbClipRect* rect = AddRect({50.0, 50.0}, 20.0);
    window->SetClipRectsEdit(true);
    // The line runs under the pick box too.
    const CGeRect inside{49.0, 49.0, 51.0, 51.0};
    EXPECT_TRUE(window->PickSelect(inside, false, false));
    EXPECT_TRUE(rect->IsSelected());
    EXPECT_EQ(drw.ActiveClipRect(), rect);
    // Clears the pick, so the count below comes from the box selection alone.
    model->Unselect();
    window->BoxSelect({0.0, 0.0, 200.0, 200.0}, false, false, false);
    EXPECT_EQ(model->Selection().Count(), 1) << "the box takes the rectangle, not the line";
}
