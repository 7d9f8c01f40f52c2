// The linetype dialogs without a window: the manager's cells, sorting and edits, deletion and the
// current linetype with their refusals, read-only drawings, loading a file's definitions with the
// reload question, the picker's rows, the preview line and the entries on the scripted answer.
#include "engine/annotations/ann_register.h"
#include "engine/base/yqanswer.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block_ask.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_layer_table.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_tables.h"
#include "engine/dialogs/dlg_linetypes.h"
#include "engine/dialogs/dlg_yesnoall.h"
#include "engine/entities/ent_line.h"
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the linetype dialog code mostly by direct calls on rows, delete, load and preview
// functions against an in-memory drawing, with no dialog open. The first fixture holds a drawing
// with four added linetypes, each in a different position towards deletion: free, later made
// current, referenced by a layer, and flagged as fixed. Most tests change a linetype, then read it
// back through a row or the record itself. The second fixture opens the dialogs through the
// registry and the picker's entry function, where a scripted answer edits the dialog's data in
// place of a user and then supplies the closing id.
class DlgLinetypesFixture : public ::testing::Test {
protected:
    DlgLinetypesFixture()
    {
        // Classes and language texts are set up before the drawing is initialised. The layer gets
        // its linetype before CountRecordUsage runs, because the usage counts read by the tests
        // come from that pass; assigned later, USED would still count 0.
        annRegisterClasses();
        yqLangClear();
        yqLangAddDefaults();
        drw.InitNew();
        dashed = drw.Linetypes().AddLinetype(u"DASHED", u"A,.5,-.25", u"Dashed __ __");
        hidden = drw.Linetypes().AddLinetype(u"HIDDEN", u"A,.25,-.125", u"Hidden");
        used = drw.Linetypes().AddLinetype(u"USED", u"A,1,-1", nullptr);
        fixed = drw.Linetypes().AddLinetype(u"FIXED", u"A,1,-1", nullptr);
        // Nothing refers to FIXED, so this flag alone is what makes delete and make-current refuse
        // it.
        fixed->flags |= kDlgLtFixedFlag;
        drw.Layers().FirstLayer()->SetLinetype(used);
        drw.CountRecordUsage();
    }
    // The language table is shared by the process, so it is emptied again rather than left filled
    // for the next test.
    ~DlgLinetypesFixture() override { yqLangClear(); }

    // Finds a built-in linetype by its kind number, walking the table in record order; null when
    // no record has that kind. The linetypes added by the constructor are of kind 0.
    ZvDbLinetype* Reserved(uint32_t kind) const
    {
        for (ZvDbTableRecord* r = drw.Linetypes().FirstRecord(); r; r = r->NextRecord())
            if (static_cast<ZvDbLinetype*>(r)->LinetypeKind() == kind)
                return static_cast<ZvDbLinetype*>(r);
        return nullptr;
    }
    std::u16string Cell(ZvDbLinetype* lt, int32_t column)
    {
        CLtRow row(drw, lt->id);
        std::u16string text;
        return row.GetCellText(nullptr, column, text) ? text : u"<none>";
    }

    // Mutable because Reserved is const yet hands out pointers through which the tests change the
    // linetypes.
    mutable ZvDbDrawing drw;
    ZvDbLinetype* dashed = nullptr;
    ZvDbLinetype* hidden = nullptr;
    ZvDbLinetype* used = nullptr;
    ZvDbLinetype* fixed = nullptr;
    CYqScriptedAnswers answers;
    // Declared after the answers it refers to: members are destroyed in reverse order, so the
    // scope ends while the answers still exist.
    YqAnswersScope scope{answers};
};

TEST_F(DlgLinetypesFixture, TheCellsShowScaleLengthReferencesAndTheDefinitionWithAPoint)
{
    ASSERT_NE(Reserved(1), nullptr);
    ASSERT_TRUE(dashed->SetScale(2.5));
    ASSERT_GT(used->usageCount, 0) << "a layer uses it";
    // Length is the scale times the sum of the dash and gap sizes without their signs: .5 + .25 =
    // 0.75 for DASHED and .25 + .125 = 0.375 for HIDDEN. Lengths show three decimals, while a
    // scale drops trailing zeros but keeps one decimal, as in 1.0.
    const struct {
        ZvDbLinetype* lt;
        int32_t column;
        std::u16string shown;
    } cases[] = {
        {dashed, kDlgLtColName, u"DASHED"},
        {dashed, kDlgLtColScale, u"2.5"},
        {dashed, kDlgLtColLength, u"1.875"}, // 2.5 x 0.75
        {hidden, kDlgLtColScale, u"1.0"},
        {hidden, kDlgLtColLength, u"0.375"},
        {used, kDlgLtColRefs, u"1"},
        {dashed, kDlgLtColRefs, u"0"},
        {dashed, kDlgLtColDescription, u"Dashed __ __"},
        {dashed, kDlgLtColFormat, u"A,.5,-.25"},
        {dashed, kDlgLtColStatus, u"<none>"},
        {Reserved(1), kDlgLtColName, std::u16string(yqLangText(u"PROP_CONTINUOUS"))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cell(c.lt, c.column), c.shown) << c.column;
    // The scale outlives a new definition: 2.5 x .5 gives 1.250.
    ASSERT_TRUE(hidden->SetScale(2.5));
    ASSERT_TRUE(hidden->SetDefinition(u"A,.5"));
    EXPECT_EQ(Cell(hidden, kDlgLtColLength), u"1.250");
    EXPECT_EQ(dlgLtScaleText(0.25), u"0.25");
    EXPECT_EQ(dlgLtCaption(7), u"Linetypes  (7)");

    // A row whose linetype went away shows nothing and sorts equal.
    CLtRow gone(drw, 987654321);
    std::u16string text;
    EXPECT_FALSE(gone.GetCellText(nullptr, kDlgLtColName, text));
    EXPECT_EQ(gone.Compare(CLtRow(drw, dashed->id), kDlgLtColName, true), 0);
}

TEST_F(DlgLinetypesFixture, TypedScalesNamesAndDescriptionsAreTakenOrLeaveTheLinetypeAsItWas)
{
    // Zero is taken as 1.0 and a million is still accepted, while two million, a negative and
    // plain junk leave the 3.0 set before each edit. Reading stops at the first character that
    // doesn't fit, so "2,5" gives 2, and leading blanks are skipped.
    const struct {
        const char16_t* typed;
        double scale;
    } scales[] = {
        {u"2.5", 2.5}, {u"0", 1.0}, {u"1000000", 1000000.0}, {u"2000000", 3.0}, {u"-1", 3.0}, {u"junk", 3.0},
        {u"2,5", 2.0}, {u"  7", 7.0},
    };
    for (const auto& c : scales) {
        // Reset on each pass to a value that no accepted entry produces, so a refusal can be told
        // from the 1.0 that "0" gives.
        ASSERT_TRUE(dashed->SetScale(3.0));
        CLtRow row(drw, dashed->id);
        row.SetCellText(nullptr, kDlgLtColScale, c.typed);
        EXPECT_EQ(dashed->Scale(), c.scale) << std::u16string_view(c.typed).size();
    }

    const struct {
        ZvDbLinetype* lt;
        const char16_t* typed;
        bool taken;
    } names[] = {
        {dashed, u"hidden", false}, // another linetype's name in another case
        {dashed, u"", false},
        {Reserved(1), u"SOLID", false},
        {dashed, u"LONGDASH", true},
    };
    for (const auto& c : names) {
        // A copy, since the edit may change the name it is compared with afterwards.
        const std::u16string before = c.lt->Name();
        CLtRow row(drw, c.lt->id);
        EXPECT_EQ(row.SetCellText(nullptr, kDlgLtColName, c.typed), c.taken);
        EXPECT_EQ(c.lt->Name(), c.taken ? std::u16string(c.typed) : before);
    }
    CLtRow row(drw, hidden->id);
    // An overlong description is cut to the limit instead of being refused, and an empty one is
    // accepted, unlike an empty name.
    row.SetCellText(nullptr, kDlgLtColDescription, std::u16string(1500, u'd'));
    EXPECT_EQ(hidden->Description().size(), kDlgLtDescriptionChars);
    row.SetCellText(nullptr, kDlgLtColDescription, u"");
    EXPECT_TRUE(hidden->Description().empty());
}

TEST_F(DlgLinetypesFixture, DeleteMarksWhatMayGoRefusesTheRestAndUnmarksMarkedOnes)
{
    ASSERT_TRUE(drw.Linetypes().SetCurrent(hidden));
    // Given a nonzero priority so that the reset to 0 on deletion can be seen.
    dashed->priority = 5;
    // Only DASHED may go. HIDDEN is current, USED is referenced by the layer, FIXED carries the
    // flag and the last two are built in, which makes 5 refusals out of 6.
    std::vector<ZvDbLinetype*> selected{dashed, hidden, used, fixed, Reserved(1), Reserved(3)};
    const DlgDeleteCount count = dlgLtDelete(drw, selected);
    EXPECT_EQ(count.selected, 6);
    EXPECT_EQ(count.refused, 5);
    EXPECT_TRUE(dashed->IsDeleted());
    EXPECT_EQ(dashed->priority, 0);
    for (ZvDbLinetype* kept : {hidden, used, fixed, Reserved(1), Reserved(3)})
        EXPECT_FALSE(kept->IsDeleted());
    // With several selected the text carries both counts; a single refused linetype gets its own
    // sentence without numbers. The same explanation is appended to both.
    EXPECT_EQ(dlgNotDeletedText(kDlgLtNotDeleted, count.refused, count.selected),
              std::u16string(u"5 of the 6 selected linetypes was not deleted.") + std::u16string(yqLangText(u"DG_LT_NODEL3")));
    EXPECT_EQ(dlgNotDeletedText(kDlgLtNotDeleted, 1, 1),
              std::u16string(yqLangText(u"DG_LT_NODEL")) + std::u16string(yqLangText(u"DG_LT_NODEL3")));

    // A marked linetype shows so, cannot be made current, and Delete again brings it back.
    EXPECT_EQ(CLtRow(drw, dashed->id).Icon(), kDlgLtIconDeleted);
    EXPECT_EQ(CLtRow(drw, hidden->id).Icon(), kDlgLtIconCurrent);
    EXPECT_EQ(CLtRow(drw, used->id).Icon(), kDlgLtIconInUse);
    // The icon goes by use and not by whether deletion is allowed, so the protected FIXED still
    // shows as unused.
    EXPECT_EQ(CLtRow(drw, fixed->id).Icon(), kDlgLtIconUnused);
    EXPECT_FALSE(dlgLtMakeCurrent(drw, *dashed));
    EXPECT_FALSE(dlgLtMakeCurrent(drw, *fixed));
    EXPECT_EQ(drw.Linetypes().CurrentRecord(), hidden);
    // Deleting only marked the record, so the pointer is still good. The same call on a marked
    // linetype clears the mark, counts no refusal and makes it eligible as current again.
    std::vector<ZvDbLinetype*> again{dashed};
    EXPECT_EQ(dlgLtDelete(drw, again).refused, 0);
    EXPECT_FALSE(dashed->IsDeleted());
    EXPECT_TRUE(dlgLtMakeCurrent(drw, *dashed));
    EXPECT_EQ(drw.Linetypes().CurrentRecord(), dashed);
}

TEST_F(DlgLinetypesFixture, TheStatusColumnSortsTheCurrentLinetypeFirstThenByUse)
{
    ASSERT_TRUE(drw.Linetypes().SetCurrent(hidden));
    const CLtRow current(drw, hidden->id);
    const CLtRow inUse(drw, used->id);
    const CLtRow unused(drw, dashed->id);
    // Ascending order is current, in use, unused. Both argument orders are tried for the first
    // pair, because a comparison must change sign when its sides are swapped.
    EXPECT_LT(current.Compare(inUse, kDlgLtColStatus, true), 0);
    EXPECT_GT(inUse.Compare(current, kDlgLtColStatus, true), 0);
    EXPECT_GT(inUse.Compare(unused, kDlgLtColStatus, true), 0);
    EXPECT_LT(inUse.Compare(unused, kDlgLtColStatus, false), 0) << "descending negates";
    // The name column ignores status: here the unused row comes before the current one.
    EXPECT_LT(unused.Compare(current, kDlgLtColName, true), 0) << "DASHED before HIDDEN";
}

TEST_F(DlgLinetypesFixture, AReadOnlyDrawingIsShownButNothingChanges)
{
    drw.readOnly = true;
    const double scale = dashed->Scale();
    // Built after the drawing was made read-only, since the row carries a readOnly flag of its
    // own.
    CLtRow row(drw, dashed->id);
    EXPECT_TRUE(row.readOnly);
    EXPECT_FALSE(row.SetCellText(nullptr, kDlgLtColScale, u"4"));
    EXPECT_FALSE(row.SetCellText(nullptr, kDlgLtColName, u"OTHER"));
    EXPECT_FALSE(row.SetCellText(nullptr, kDlgLtColDescription, u"x"));
    std::vector<ZvDbLinetype*> selected{dashed};
    // A read-only drawing reports 0 selected, not one refusal, so the linetype passed in isn't
    // counted at all.
    EXPECT_EQ(dlgLtDelete(drw, selected).selected, 0);
    EXPECT_FALSE(dlgLtMakeCurrent(drw, *dashed));
    const DbLtFileDefinition definition{u"NEW", u"n", u"A,1,-1"};
    const DbLtFileDefinition* chosen[] = {&definition};
    // An empty question function is enough here: NEW matches no loaded name, so there would be
    // nothing to ask about.
    EXPECT_EQ(dlgLoadLtApply(drw, chosen, {}).count, 0);
    EXPECT_EQ(drw.Linetypes().FindByName(u"NEW"), nullptr);
    EXPECT_EQ(dashed->Scale(), scale);
    EXPECT_EQ(dashed->Name(), u"DASHED");
    EXPECT_FALSE(dashed->IsDeleted());
}

TEST_F(DlgLinetypesFixture, LoadingAddsNewNamesAndRedefinesExistingOnesAsTheQuestionAnswers)
{
    const DbLtFileDefinition newOne{u"CENTER", u"Center", u"A,1.25,-.25,.25,-.25"};
    const DbLtFileDefinition oldDashed{u"dashed", u"other", u"A,2,-1"};
    const DbLtFileDefinition oldHidden{u"HIDDEN", u"other", u"A,3,-1"};
    const DbLtFileDefinition reserved{u"Continuous", u"", u"A,3,-1"};
    // CENTER is new and always adds 1 to the count; each accepted reload adds another, so yes to
    // all gives 3. Reloaded lengths are 2 + 1 = 3 and 3 + 1 = 4, against 0.75 and 0.375 when kept.
    // The reserved name is neither asked about nor counted. Both ways of closing the question
    // refuse just the one name, so the next is still asked.
    const struct {
        const char* what;
        std::vector<intptr_t> answers;
        size_t asked;
        double dashedLength;
        double hiddenLength;
        int32_t count;
    } cases[] = {
        {"yes to all at the first asks no more", {kAskYesToAll}, 1, 3.0, 4.0, 3},
        {"yes then no", {kAskYes, kAskNo}, 2, 3.0, 0.375, 2},
        {"no to all", {kAskNoToAll}, 1, 0.75, 0.375, 1},
        {"escape is no", {kIdCancel, kDlgYesNoAllClosed}, 2, 0.75, 0.375, 1},
    };
    for (const auto& c : cases) {
        // Each case needs untouched definitions, since an accepted reload changes the linetypes
        // for good.
        ZvDbDrawing fresh;
        fresh.InitNew();
        fresh.Linetypes().AddLinetype(u"DASHED", u"A,.5,-.25", u"Dashed");
        fresh.Linetypes().AddLinetype(u"HIDDEN", u"A,.25,-.125", u"Hidden");
        std::vector<std::u16string> asked;
        size_t next = 0;
        // The reserved entry sits between the two existing names, so an answer for all has to
        // carry across a skipped definition.
        const DbLtFileDefinition* chosen[] = {&newOne, &oldDashed, &reserved, &oldHidden};
        const DlgLoadLtResult result = dlgLoadLtApply(fresh, chosen, [&](std::u16string_view name) {
            asked.emplace_back(name);
            // Running out of answers counts as no, so a surplus question shows up as a wrong
            // number asked instead of reading past the list.
            return next < c.answers.size() ? c.answers[next++] : kAskNo;
        });
        EXPECT_EQ(asked.size(), c.asked) << c.what;
        EXPECT_EQ(result.count, c.count) << c.what;
        const auto* center = static_cast<ZvDbLinetype*>(fresh.Linetypes().FindByName(u"CENTER"));
        ASSERT_NE(center, nullptr) << c.what;
        EXPECT_EQ(center->Description(), u"Center");
        const auto* d = static_cast<ZvDbLinetype*>(fresh.Linetypes().FindByName(u"DASHED"));
        const auto* h = static_cast<ZvDbLinetype*>(fresh.Linetypes().FindByName(u"HIDDEN"));
        EXPECT_DOUBLE_EQ(d->PatternLength(), c.dashedLength) << c.what;
        EXPECT_DOUBLE_EQ(h->PatternLength(), c.hiddenLength) << c.what;
        // The file spells it "dashed": names match regardless of case, and a reload replaces the
        // definition but keeps the loaded spelling.
        EXPECT_EQ(d->Name(), u"DASHED") << "the name stays";
        // The count includes CENTER, so only a value above 1 means that an existing linetype was
        // replaced.
        EXPECT_EQ(result.redefined, c.count > 1) << c.what;
    }
    EXPECT_EQ(dlgLoadLtQuestion(u"DASHED"), u"Linetype \"DASHED\" is already loaded. Reload it?");
}

TEST_F(DlgLinetypesFixture, ThePickerListsNoByBlockOrByLayerAndOkWithoutAClickKeepsThePreselection)
{
    std::vector<std::u16string> names;
    for (const auto& row : dlgSelLtRows(drw)) {
        std::u16string text;
        ASSERT_TRUE(row->GetCellText(nullptr, 0, text));
        names.push_back(text);
        const ZvDbLinetype* lt = static_cast<CSltRow&>(*row).Linetype();
        EXPECT_NE(lt->LinetypeKind(), 2u);
        EXPECT_NE(lt->LinetypeKind(), 3u);
    }
    // The manager's list has exactly two more rows, the kinds 2 and 3 ruled out above.
    EXPECT_EQ(names.size(), dlgLinetypeRows(drw).size() - 2);
}

TEST_F(DlgLinetypesFixture, ThePreviewDrawsEightPatternsInItsOwnDrawingAndNeverTouchesTheShownOne)
{
    const int32_t before = drw.Linetypes().CountLive();
    ASSERT_TRUE(dashed->SetScale(2.0));
    DlgLtPreview preview;
    ASSERT_NE(preview.Line(), nullptr);
    EXPECT_DOUBLE_EQ(preview.Line()->Length(), kDlgLtPreviewLength);
    // The line is eight pattern lengths long: 8 x 2.0 x 0.75 = 12 for DASHED and 8 x 0.375 = 3 for
    // HIDDEN. A built-in linetype without a pattern, or null, falls back to a length of 1.
    const struct {
        ZvDbLinetype* shown;
        double length;
    } cases[] = {{dashed, 8 * 2.0 * 0.75}, {Reserved(1), 1.0}, {hidden, 8 * 0.375}, {nullptr, 1.0}};
    for (const auto& c : cases) {
        preview.Show(c.shown);
        EXPECT_DOUBLE_EQ(preview.Line()->Length(), c.length);
        if (c.shown && c.shown->LinetypeKind() == 0) {
            ASSERT_NE(preview.Line()->Linetype(), nullptr);
            EXPECT_EQ(preview.Line()->Linetype()->Name(), c.shown->Name());
            // Compares addresses: the line must use a linetype belonging to the preview's drawing,
            // not the one passed in, even though the names agree.
            EXPECT_EQ(&preview.Line()->Linetype()->Drawing(), &preview.Drawing());
        }
    }
    // A later change of the shown linetype shows the next time.
    ASSERT_TRUE(dashed->SetScale(1.0));
    // DASHED was already shown at scale 2.0, so the preview has to refresh what it holds under
    // that name: the length falls from 12 to 6.
    preview.Show(dashed);
    EXPECT_DOUBLE_EQ(preview.Line()->Length(), 8 * 0.75);
    EXPECT_EQ(drw.Linetypes().CountLive(), before);
    EXPECT_EQ(preview.Drawing().settings.backColorModel, 0u);
}

// The drawing, model block and window used below come from the base fixture; this class adds only
// the scripted answers, again declared before the scope that refers to them.
class DlgLinetypeEntries : public PaintDrawingFixture {
protected:
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
};

TEST_F(DlgLinetypeEntries, OkPurgesTheMarkedLinetypesAndCancelTakesTheMarksBack)
{
    dlgInstallLinetypeDialogs();
    ZvDbLinetype* gone = drw.Linetypes().AddLinetype(u"GONE", u"A,1,-1");
    ASSERT_NE(gone, nullptr);
    // The id is kept because OK removes the record, after which the pointer must not be followed.
    const uint64_t goneId = gone->id;
    // The callback does the user's work on the dialog's data, here marking GONE, and the id given
    // with it is how the dialog then closes.
    answers.ExpectDialog(kIdCancel, [](void* data) {
        ZvDbDrawing& shown = *static_cast<DlgLinetypesData*>(data)->drawing;
        ZvDbLinetype* lt = static_cast<ZvDbLinetype*>(shown.Linetypes().FindByName(u"GONE"));
        std::vector<ZvDbLinetype*> selected{lt};
        dlgLtDelete(shown, selected);
    });
    WndOneShotDialogRecord record{&drw, model, nullptr, 0, nullptr};
    EXPECT_EQ(wndDialogs().Open(kWndLinetypesDialog, *window, record, 0), 0);
    ASSERT_NE(drw.Linetypes().FindById(goneId), nullptr) << "Cancel keeps the linetype";
    EXPECT_FALSE(drw.Linetypes().FindById(goneId)->IsDeleted()) << "and takes its mark back";
    answers.ExpectDialog(kDlgIdGridOk, [](void* data) {
        ZvDbDrawing& shown = *static_cast<DlgLinetypesData*>(data)->drawing;
        std::vector<ZvDbLinetype*> selected{static_cast<ZvDbLinetype*>(shown.Linetypes().FindByName(u"GONE"))};
        dlgLtDelete(shown, selected);
    });
    // The scripted grid button comes back from the registry as kIdOk, where Cancel came back as 0.
    EXPECT_EQ(wndDialogs().Open(kWndLinetypesDialog, *window, record, 0), kIdOk);
    EXPECT_EQ(drw.Linetypes().FindById(goneId), nullptr) << "OK removes it";
}

TEST_F(DlgLinetypeEntries, ThePickerGivesTheChosenLinetypeOnOkOnly)
{
    ZvDbLinetype* dashed = drw.Linetypes().AddLinetype(u"DASHED", u"A,.5,-.25");
    ZvDbLinetype* other = drw.Linetypes().AddLinetype(u"OTHER", u"A,1,-1");
    // Passed by reference as both the preselection and the result, so each step below starts from
    // what the one before left.
    ZvDbLinetype* chosen = dashed;
    answers.ExpectDialog(kDlgIdGridOk);
    EXPECT_TRUE(dlgSelectLinetype(*window, 0, drw, chosen));
    EXPECT_EQ(chosen, dashed) << "OK without a click keeps the preselection";
    answers.ExpectDialog(kDlgIdGridOk, [other](void* data) { static_cast<DlgSelLtData*>(data)->chosenId = other->id; });
    EXPECT_TRUE(dlgSelectLinetype(*window, 0, drw, chosen));
    EXPECT_EQ(chosen, other);
    // Picks a linetype other than the current choice, so a cancelled dialog that still wrote its
    // result would be noticed.
    answers.ExpectDialog(kIdCancel, [dashed](void* data) { static_cast<DlgSelLtData*>(data)->chosenId = dashed->id; });
    EXPECT_FALSE(dlgSelectLinetype(*window, 0, drw, chosen));
    EXPECT_EQ(chosen, other);
    // No record has this id: even on OK the call returns false and the earlier choice stays.
    answers.ExpectDialog(kDlgIdGridOk, [](void* data) { static_cast<DlgSelLtData*>(data)->chosenId = 424242; });
    EXPECT_FALSE(dlgSelectLinetype(*window, 0, drw, chosen)) << "a linetype that is not there";
    EXPECT_EQ(chosen, other);
}

} // namespace
