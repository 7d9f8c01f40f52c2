// The Drawing's Parameters rows without a window: each editable row at and beyond its bounds, the
// switches and colours stored at once (and kept after Cancel), and the view limits put in order
// and applied only on OK.
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_undo.h"
#include "engine/dialogs/dlg_drawing_params.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/tests/wnd_paintdrawing_test_support.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_state.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Runs the parameters dialog by script on a drawing and window from the base fixture. The language
// texts and the window state are shared between tests, so the former are cleared again at the end
// and the latter is held in a settings scope.
class DrawingParamsFixture : public PaintDrawingFixture {
protected:
    DrawingParamsFixture()
    {
        // Cleared first, so that texts left by another test cannot mix with the defaults.
        yqLangClear();
        yqLangAddDefaults();
        dlgInstallWindowHooks();
    }
    ~DrawingParamsFixture() override { yqLangClear(); }
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
    const WndSettingsScope keptState;

    // Runs one whole dialog: the edit is made while it is open, then the given result closes it.
    // The edit is held by reference, which is enough because the dialog ends before this returns.
    intptr_t Open(const std::function<void(DlgDrawingParams&)>& edit, intptr_t result)
    {
        answers.ExpectDialog(result, [&edit](void* data) { edit(*static_cast<DlgDrawingParams*>(data)); });
        WndOneShotDialogRecord record{&drw, model, nullptr, 0, nullptr};
        return wndDialogs().Open(kWndDrawingInfoDialog, *window, record, 0);
    }
};

TEST_F(DrawingParamsFixture, EditableRowsTakeOnlyValuesInsideTheirRanges)
{
    // The cases share one object and run in order, so a refused entry shows what the last accepted
    // one left: 64 is taken, then 1024 leaves 64. The ends 3 and 50 of row 3003 are allowed, while
    // 2 and 51 are not. Row 3002 is no plain range, as it refuses 100 but takes 16 and 64.
    const struct {
        int32_t row;
        std::u16string_view typed;
        std::u16string_view shownAfter;
    } cases[] = {
        {3002, u"100", u"128"}, {3002, u"16", u"16"},   {3002, u"64", u"64"},     {3002, u"1024", u"64"},
        {3002, u"abc", u"64"},  {3003, u"2", u"20"},    {3003, u"3", u"3"},       {3003, u"50", u"50"},
        {3003, u"51", u"50"},   {3001, u"0", u"3"},     {3001, u"10", u"10"},     {3001, u"11", u"10"},
        {7002, u"3", u"0"},     {7002, u"2", u"2"},     {7002, u"-1", u"2"},
        {7003, u"5 - 8", u"2 - 50"},  {7003, u"5 - 20", u"5 - 20"}, {7003, u"0 - 20", u"5 - 20"},
        {5001, u"0.000001", u"0.001"}, {5001, u"0.000002", u"0.000002"},
        {7005, u"12.5", u"12.5"}, {7005, u"x", u"12.5"},
        {1001, u"Site plan", u"Site plan"},
    };
    // Gives row 7003 a known start, "2 - 50", which it must still show after the refused "5 - 8".
    window->ltRange = WndLtRange{2, 50};
    DlgDrawingParams params(*window);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed.begin(), c.typed.end()));
        params.SetText(c.row, c.typed);
        EXPECT_EQ(params.Text(c.row), c.shownAfter) << c.row;
    }
    EXPECT_EQ(wndState().ltRangeDefault, (WndLtRange{5, 20})) << "also the default of new windows";
    // Rows that only show take nothing.
    params.SetText(1005, u"99");
    EXPECT_EQ(params.Text(1005), u"0");
}

TEST_F(DrawingParamsFixture, TheViewLimitsArePutInOrderOnOkAndCancelPutsEveryChangeOfTheDrawingBack)
{
    drw.maxView = {0.0, 0.0, 100.0, 100.0};
    drw.maxViewOn = false;
    const bool snapBefore = drw.limits.snap;
    const uint32_t backBefore = drw.settings.backColorModel;
    drw.modified = false;
    // Covers the different ways of changing a value, typed limits, clicked switches and a colour,
    // because some act at once and Cancel has to undo those too.
    EXPECT_EQ(Open([](DlgDrawingParams& p) {
                  p.SetText(5002, u"10");
                  p.SetText(5004, u"0");
                  p.Click(5006);
                  p.Click(6001);
                  p.SetColour(2001, 0x112233);
              },
              0),
              0);
    EXPECT_EQ(drw.maxView, (std::array<double, 4>{0.0, 0.0, 100.0, 100.0}));
    EXPECT_FALSE(drw.maxViewOn);
    EXPECT_EQ(drw.limits.snap, snapBefore) << "flipped at once, put back by Cancel";
    EXPECT_EQ(drw.settings.backColorModel, backBefore);
    EXPECT_FALSE(drw.modified);

    // The window's terrain-in-extents switch flips at once.
    const bool terrain = window->tinInExtents;
    // The grid's own OK identifier closes the dialog, and the caller gets the ordinary kIdOk for
    // it.
    EXPECT_EQ(Open([](DlgDrawingParams& p) { EXPECT_TRUE(p.Click(7008)); }, kDlgIdGridOk), kIdOk);
    EXPECT_NE(window->tinInExtents, terrain);

    // Rows 5002 and 5004 are one pair and 5003 and 5005 the other, each sorted by itself: 10 and 0
    // become 0 and 10, -5 and -20 become -20 and -5. The stored order is both lower values, then
    // both upper ones.
    EXPECT_EQ(Open([](DlgDrawingParams& p) {
                  p.SetText(5002, u"10");
                  p.SetText(5004, u"0");
                  p.SetText(5003, u"-5");
                  p.SetText(5005, u"-20");
                  p.Click(5006);
              },
              kDlgIdGridOk),
              kIdOk);
    EXPECT_EQ(drw.maxView, (std::array<double, 4>{0.0, -20.0, 10.0, -5.0}));
    EXPECT_TRUE(drw.maxViewOn);
    EXPECT_TRUE(drw.modified);
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(drw.maxView, (std::array<double, 4>{0.0, 0.0, 100.0, 100.0})) << "OK is one step of undo";
    EXPECT_FALSE(drw.maxViewOn);
}

TEST(DrawingParamsRows, EveryRowIsInOneCategoryOnceAndTheCategoriesAreTheSevenInOrder)
{
    std::set<int32_t> seen;
    std::vector<int32_t> categories;
    for (const DlgDprCategory& c : dlgDprCategories()) {
        categories.push_back(c.id);
        for (const DlgDprRow& r : c.rows) {
            // A set refuses a second insert of the same identifier, so a row listed twice fails
            // here, in whichever category it is.
            EXPECT_TRUE(seen.insert(r.id).second) << r.id;
            // The thousands tie a row to its category: 3002 / 1000 is 3, as is 3000 / 1000.
            EXPECT_EQ(r.id / 1000, c.id / 1000) << r.id;
        }
    }
    EXPECT_EQ(categories, (std::vector<int32_t>{1000, 2000, 3000, 4000, 5000, 6000, 7000}));
    EXPECT_EQ(seen.count(2006), 0u);
    // The rows follow the order of display, not of their numbers, so 3002 may stand before 3001.
    EXPECT_EQ(dlgDprCategory(3000)->rows[0].id, 3002) << "circle resolution first";
}

} // namespace
