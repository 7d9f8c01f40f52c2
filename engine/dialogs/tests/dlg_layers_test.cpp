// The Layers dialog without a window: line widths typed and shown, deletion with its refusals and
// message, the current layer, the clicks that act on the selection, the viewport mode's overrides,
// hidden layers, the columns, and the entry on the scripted answer (OK purges, Cancel puts back).
#include "engine/annotations/ann_vport.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_tables.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_layers.h"
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(DlgLayerWidth, TypedWidthsGiveThousandthsOrTheDefault)
{
    // Widths are stored in thousandths of a millimetre, with -3 for the default. "def" and
    // "default" are matched in any case, and numbers outside 0 to 32.75 also give the default. The
    // rest are rounded to the nearest thousandth, halves up: 1.2345 gives 1235 and 0.0004 gives 0.
    // Text that is no number reads as 0, so "de" is 0 and not the default.
    const struct {
        const char16_t* typed;
        int32_t stored;
    } cases[] = {
        {u"def", -3},  {u"DEFAULT", -3}, {u"Default", -3}, {u"dEf", -3},  {u"40", -3},   {u"-0.1", -3},
        {u"32.76", -3}, {u"0.25", 250},  {u"32.75", 32750}, {u"0", 0},    {u"0.0004", 0}, {u"0.0005", 1},
        {u"1.2345", 1235}, {u"junk", 0}, {u"de", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dlgLayerWidthFromText(c.typed), c.stored) << std::u16string_view(c.typed).size();
}

// Gives the tests four layers with different standing: zero is layer 0, b holds one line and is
// therefore in use, and a and c are empty. The dialog's functions work on these through
// DlgLayersData without a window of the dialog.
class DlgLayersFixture : public PaintDrawingFixture {
protected:
    DlgLayersFixture()
    {
        yqLangClear();
        yqLangAddDefaults();
        ZvDbLayerTable& layers = drw.Layers();
        zero = layers.FirstLayer();
        a = layers.AddLayer(u"A");
        b = layers.AddLayer(u"B");
        c = layers.AddLayer(u"C");
        // One entity on B is enough to make it undeletable and to show 1 in its objects column.
        ZvDbLine* line = entAddLine(*model, {0.0, 0.0}, {1.0, 1.0});
        line->SetLayer(b);
        // Deletion and the status icons depend on use counts, so the line has to be counted before
        // a test begins.
        drw.CountRecordUsage();
    }
    ~DlgLayersFixture() override { yqLangClear(); }
    std::u16string Cell(ZvDbLayer* layer, int32_t column)
    {
        CLayRow row(data, layer->id);
        std::u16string text;
        return row.GetCellText(nullptr, column, text) ? text : u"<none>";
    }

    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
    // The second member is the viewport; null means the dialog edits the layers themselves.
    DlgLayersData data{&drw, nullptr};
    ZvDbLayer* zero = nullptr;
    ZvDbLayer* a = nullptr;
    ZvDbLayer* b = nullptr;
    ZvDbLayer* c = nullptr;
};

TEST_F(DlgLayersFixture, TheWidthColumnShowsDefaultOrMillimetresAndTakesTypedText)
{
    ASSERT_TRUE(a->SetLineweight(250));
    // Just the number is compared, leaving out whatever follows it in the cell.
    EXPECT_EQ(Cell(a, kDlgLayColWidth).substr(0, 4), u"0.25");
    EXPECT_EQ(Cell(c, kDlgLayColWidth), u"Default");
    CLayRow row(data, c->id);
    EXPECT_TRUE(row.SetCellText(nullptr, kDlgLayColWidth, u"0.35"));
    EXPECT_EQ(c->Lineweight(), 350);
    // "def" must undo the typed 0.35 and store the default's -3 again.
    EXPECT_TRUE(row.SetCellText(nullptr, kDlgLayColWidth, u"def"));
    EXPECT_EQ(c->Lineweight(), -3);
    EXPECT_EQ(Cell(b, kDlgLayColObjects), u"1");
    EXPECT_EQ(Cell(a, kDlgLayColOsnap), std::u16string(yqLangText(u"PROP_YES")));
    a->SetOsnap(false);
    EXPECT_EQ(Cell(a, kDlgLayColOsnap), std::u16string(yqLangText(u"PROP_NO")));
}

TEST_F(DlgLayersFixture, DeletingThreeLayersWithTheCurrentAndAUsedOneMarksOneAndNamesTwoRefused)
{
    // This gives a refusal of its own kind: a is current, b is in use, and c alone can be marked.
    ASSERT_TRUE(drw.Layers().SetCurrent(a));
    std::vector<ZvDbLayer*> selected{a, b, c};
    // Deleting here only marks the layer. The count pairs the refused with the selected, 2 of 3,
    // for the message below.
    const DlgDeleteCount count = dlgLayersDelete(drw, selected);
    EXPECT_EQ(count.refused, 2);
    EXPECT_EQ(count.selected, 3);
    EXPECT_TRUE(c->IsDeleted());
    EXPECT_FALSE(a->IsDeleted());
    EXPECT_FALSE(b->IsDeleted());
    EXPECT_EQ(dlgNotDeletedText(kDlgLayNotDeleted, count.refused, count.selected),
              std::u16string(u"2 of the 3 selected layers was not deleted.") + std::u16string(yqLangText(u"DG_LAY_NODEL3")));
    // Layer 0 and a fixed layer are refused too; a marked one comes back without a word.
    b->flags |= kDlgLayFixedFlag;
    drw.CountRecordUsage();
    // c is already marked, so deleting it again takes the mark back and is not counted as refused;
    // the one refusal is layer 0.
    std::vector<ZvDbLayer*> more{zero, c};
    const DlgDeleteCount second = dlgLayersDelete(drw, more);
    EXPECT_EQ(second.refused, 1);
    EXPECT_FALSE(c->IsDeleted());
    // With c unmarked the three icons are distinct: a is current, b holds the line, c is unused.
    EXPECT_EQ(CLayRow(data, a->id).Icon(kDlgLayColStatus), kDlgLayIconCurrent);
    EXPECT_EQ(CLayRow(data, b->id).Icon(kDlgLayColStatus), kDlgLayIconInUse);
    EXPECT_EQ(CLayRow(data, c->id).Icon(kDlgLayColStatus), kDlgLayIconUnused);
    // A language text whose conversions are not the built-in ones is not used as the format.
    const PaintLangText odd(u"DG_LAY_NODEL2", u"%s of %s");
    EXPECT_EQ(dlgNotDeletedText(kDlgLayNotDeleted, 2, 3).substr(0, 10), u"2 of the 3");
}

TEST_F(DlgLayersFixture, OkPurgesTheMarkedLayersAndCancelTakesTheMarkBack)
{
    dlgInstallLayerDialogs();
    // The purge removes the layer and undo makes it again, so from here it is looked up by id and
    // the pointer c is not relied on.
    const uint64_t cId = c->id;
    // Plays the user's part while the dialog is open: it gets the dialog's own data and marks C in
    // the drawing itself. Both runs use it, so the button alone makes the difference.
    const auto markC = [](void* d) {
        auto& shown = *static_cast<DlgLayersData*>(d);
        std::vector<ZvDbLayer*> chosen{static_cast<ZvDbLayer*>(shown.drawing->Layers().FindByName(u"C"))};
        dlgLayersDelete(*shown.drawing, chosen);
    };
    answers.ExpectDialog(kIdCancel, markC);
    WndOneShotDialogRecord record{&drw, model, nullptr, 0, nullptr};
    // Cancel gives 0 and must remove the mark, which was already set in the drawing.
    EXPECT_EQ(wndDialogs().Open(kWndLayersDialog, *window, record, 0), 0);
    ASSERT_NE(drw.Layers().FindById(cId), nullptr);
    EXPECT_FALSE(drw.Layers().FindById(cId)->IsDeleted());
    answers.ExpectDialog(kDlgIdGridOk, markC);
    // The grid's own OK id is turned into kIdOk for the caller, and the marked layer leaves the
    // table.
    EXPECT_EQ(wndDialogs().Open(kWndLayersDialog, *window, record, 0), kIdOk);
    EXPECT_EQ(drw.Layers().FindById(cId), nullptr);
    // The purge is one undo step, and the layer returns with its id and without the mark.
    EXPECT_TRUE(drw.UndoManager().Undo(*model));
    ASSERT_NE(drw.Layers().FindById(cId), nullptr) << "undo makes the purged layer again";
    EXPECT_EQ(drw.Layers().FindById(cId)->Name(), u"C");
    EXPECT_FALSE(drw.Layers().FindById(cId)->IsDeleted());
}

TEST_F(DlgLayersFixture, TheCurrentLayerIsRefusedWhenMarkedOrFixedAndAskedOnWhenOff)
{
    c->SetVisible(false);
    int asked = 0;
    // The comma expression counts the question and answers No. The call still succeeds: the answer
    // decides whether the layer is turned on, not whether it becomes current.
    EXPECT_TRUE(dlgLayersMakeCurrent(drw, *c, [&] { return ++asked, false; }));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(c->IsVisible()) << "No leaves it off";
    EXPECT_EQ(drw.Layers().CurrentLayer(), c);
    EXPECT_TRUE(dlgLayersMakeCurrent(drw, *c, [] { return true; }));
    EXPECT_TRUE(c->IsVisible());
    // Marked and fixed layers are refused outright. Both are visible, so no question arises and an
    // empty callback will do.
    a->flags |= kRecFlagDeleted;
    EXPECT_FALSE(dlgLayersMakeCurrent(drw, *a, {}));
    b->flags |= kDlgLayFixedFlag;
    EXPECT_FALSE(dlgLayersMakeCurrent(drw, *b, {}));
    // Neither refusal has moved the current layer away from c.
    EXPECT_EQ(drw.Layers().CurrentLayer(), c);
    EXPECT_EQ(dlgLayersCurrentLine(drw), u"Current layer : C");
    // The description is appended after another " : " once there is one; without it the line ends
    // at the name.
    c->SetDescription(u"notes");
    EXPECT_EQ(dlgLayersCurrentLine(drw), u"Current layer : C : notes");
}

TEST_F(DlgLayersFixture, ClicksOnOnLockAndPrintActOnEverySelectedLayer)
{
    ASSERT_TRUE(drw.Layers().SetCurrent(a));
    // b and c start off while a is on, so Yes is seen to bring the others into line with a rather
    // than flip each.
    b->SetVisible(false);
    c->SetVisible(false);
    std::vector<ZvDbLayer*> selected{a, b, c};
    // The current layer on, answered Yes: it stays on and every other selected one goes on.
    dlgLayersClickOn(data, *a, selected, [] { return true; });
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_TRUE(c->IsVisible());
    // Answered No: all go off.
    dlgLayersClickOn(data, *a, selected, [] { return false; });
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(c->IsVisible());
    // A click on one row acts on the whole selection, here with b as the clicked layer and below
    // with c.
    dlgLayersClickLock(*b, selected);
    EXPECT_TRUE(a->IsLocked() && b->IsLocked() && c->IsLocked());
    dlgLayersClickPrint(*c, selected);
    EXPECT_FALSE(a->IsPrintable() || b->IsPrintable() || c->IsPrintable());
    // The flag true picks the fill colour; the layer's other colour must stay as it was.
    dlgLayersSetColor(data, true, dbRgb(1, 2, 3), *a, selected);
    EXPECT_EQ(c->FillColor(), dbRgb(1, 2, 3));
    EXPECT_NE(c->Color(), dbRgb(1, 2, 3));
}

TEST_F(DlgLayersFixture, HiddenLayersAreNotListedAndUnlockAndViewAllLeaveThemAlone)
{
    // b is hidden from the dialog, and both it and a are locked and off, so the two commands have
    // one layer to change and one to leave alone.
    b->flags |= kLayerBitNoDialog;
    b->SetLocked(true);
    b->SetVisible(false);
    a->SetLocked(true);
    a->SetVisible(false);
    // Four layers exist and three are listed.
    EXPECT_EQ(dlgLayerRows(data).size(), 3u);
    dlgLayersUnlockAll(drw);
    dlgLayersViewAll(drw);
    EXPECT_FALSE(a->IsLocked());
    EXPECT_TRUE(a->IsVisible());
    EXPECT_TRUE(b->IsLocked());
    EXPECT_FALSE(b->IsVisible());
    // Setting the first argument adds one column, and with both set the list opens with the
    // viewport column.
    EXPECT_EQ(dlgLayerColumns(false, false).size(), 12u);
    EXPECT_EQ(dlgLayerColumns(true, false).size(), 13u);
    EXPECT_EQ(dlgLayerColumns(true, true)[0].titleKey, u"DG_LAY_H_VP");
    EXPECT_EQ(dlgLayersCaption(data, 3), std::u16string(yqLangText(u"DG_LAYERS")) + u"  (3)");
}

TEST_F(DlgLayersFixture, TheViewportModeEditsTheOverridesAndSortsByTheLayersOwnValues)
{
    ZvDbBlock* paper = drw.Blocks().AddLayout(u"Sheet");
    ASSERT_NE(paper, nullptr);
    ZvDbViewport* viewport = annAddViewport(*paper, {0, 0, 10, 10}, {0, 0}, 1.0, 0.0);
    ASSERT_NE(viewport, nullptr);
    // A viewport in the data switches the same functions to viewport mode: a layer with an
    // override there is edited in the override, one without is edited itself.
    const DlgLayersData vp{&drw, viewport};
    EXPECT_EQ(CLayRow(vp, a->id).Icon(kDlgLayColStatus), kDlgLayIconVpPlain);
    // Toggling adds an override where there is none; the last call of this test removes it again.
    dlgLayersToggleOverride(vp, *a);
    ASSERT_NE(viewport->FindVpLayer(*a), nullptr);
    EXPECT_EQ(CLayRow(vp, a->id).Icon(kDlgLayColStatus), kDlgLayIconVpOverride);
    // The selection mixes a, which has an override, with b, which has none, so a single click
    // takes both paths.
    std::vector<ZvDbLayer*> selected{a, b};
    dlgLayersClickOn(vp, *a, selected, {});
    EXPECT_FALSE(viewport->FindVpLayer(*a)->on);
    EXPECT_TRUE(a->IsVisible()) << "the layer itself stays on";
    EXPECT_FALSE(b->IsVisible()) << "without an override the layer itself";
    CLayRow row(vp, a->id);
    row.SetCellText(nullptr, kDlgLayColWidth, u"0.5");
    // The typed 0.5 is stored as 500 in the override, while the layer keeps its default -3.
    EXPECT_EQ(viewport->FindVpLayer(*a)->lineweight, 500);
    EXPECT_EQ(a->Lineweight(), -3);
    // With an empty selection the clicked layer alone is coloured.
    dlgLayersSetColor(vp, false, dbRgb(9, 9, 9), *a, {});
    EXPECT_EQ(CLayRow(vp, a->id).ShownColor(false), dbRgb(9, 9, 9));
    EXPECT_NE(a->Color(), dbRgb(9, 9, 9));
    // Sorting by width reads the layer's own value (-3 below 0).
    ASSERT_TRUE(c->SetLineweight(0));
    EXPECT_LT(CLayRow(vp, a->id).Compare(CLayRow(vp, c->id), kDlgLayColWidth, true), 0);
    EXPECT_EQ(dlgLayersCaption(vp, 4), u"Viewport " + std::u16string(yqLangText(u"DG_LAYERS")) + u"  (4)");
    dlgLayersToggleOverride(vp, *a);
    EXPECT_EQ(viewport->FindVpLayer(*a), nullptr);
}

TEST_F(DlgLayersFixture, RenamesAreRefusedForLayerZeroAndForANameTakenInAnotherCase)
{
    // The cases run in order on the same layers, so the accepted rename to "Walls" comes last. "b"
    // is refused because layer B differs only in case, layer 0 keeps its name, and an empty name
    // is refused.
    const struct {
        ZvDbLayer* layer;
        const char16_t* typed;
        const char16_t* after;
    } cases[] = {
        {a, u"b", u"A"}, {zero, u"Z", u"0"}, {a, u"", u"A"}, {a, u"Walls", u"Walls"},
    };
    for (const auto& t : cases) {
        CLayRow renamed(data, t.layer->id);
        renamed.SetCellText(nullptr, kDlgLayColName, t.typed);
        EXPECT_EQ(t.layer->Name(), t.after);
    }
    CLayRow row(data, a->id);
    // An overlong description is cut to the limit, not refused.
    row.SetCellText(nullptr, kDlgLayColDescription, std::u16string(2000, u'x'));
    EXPECT_EQ(a->Description().size(), kDlgLayDescriptionChars);
    EXPECT_NE(dlgLayersNew(drw), nullptr);
}

} // namespace
