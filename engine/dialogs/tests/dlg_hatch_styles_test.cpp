// The Hatch Styles dialog: browsing the fillings at any precision leaves every stored value as it
// was (the saved records byte for byte), a changed field is stored, a refused one keeps its value
// and is named, Add, Delete refused while used, Rename with the duplicate check, the enabling by
// kind, and the filling current before the dialog current again after it.
#include "engine/base/yqanswer.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/dialogs/dlg_hatch_styles.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_register.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// The saved records of every filling, one after another.
std::vector<uint8_t> SavedFillings(ZvDbDrawing& drw)
{
    std::vector<uint8_t> all;
    for (const ZvDbFilling* f = drw.Fillings().FirstFilling(); f; f = static_cast<const ZvDbFilling*>(f->NextRecord())) {
        // Each record is saved through a buffer of its own, which is then cut to the length Close
        // gives. The comparison therefore covers what Save wrote and not the zeros behind it. The
        // records follow one another in table order, so a changed order would show as well as a
        // changed value.
        std::vector<uint8_t> bytes(4096);
        CYqStream out;
        out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
        EXPECT_TRUE(f->Save(out));
        bytes.resize(out.Close());
        all.insert(all.end(), bytes.begin(), bytes.end());
    }
    return all;
}

class HatchStyles : public WindowFixture {
protected:
    HatchStyles()
    {
        entRegisterClasses();
        drw.InitNew();
        window = MakeWindow();
        window->SetBlock(drw.Blocks().FirstBlock(), false);
        user = drw.Fillings().Add(u"Fine", kFillLines);
        ZvFillLine first;
        first.enabled = true;
        // These values have more digits than a coarse precision shows. Were the shown text read
        // back into the record, 0.3 or 0.123456789 would come back changed, and the tests would
        // see it.
        first.distance = 0.3;
        first.angle = 0.123456789;
        first.borderGap = 0.25;
        first.startOffset = 0.1;
        first.endOffset = 0.07;
        ZvFillLine second = first;
        second.distance = 1.0 / 3.0;
        second.angle = -2.5;
        EXPECT_TRUE(user->StoreLine(0, first));
        EXPECT_TRUE(user->StoreLine(1, second));
        other = drw.Fillings().Add(u"Coarse", kFillLines);
    }
    // Runs the dialog with a host answer that acts on its state.
    bool Run(intptr_t answer, std::function<void(DlgHatchStyles&)> act)
    {
        // The answer must be queued before the dialog opens, because it is taken during the call
        // below. The cast holds only for dlgHatchStyles, which hands its DlgHatchStyles state to
        // the host as a plain pointer.
        answers.ExpectDialog(answer, [act = std::move(act)](void* data) { act(*static_cast<DlgHatchStyles*>(data)); });
        return dlgHatchStyles(*window);
    }
    // Declared before the window, so it is destroyed after it: the window shows a block of this
    // drawing.
    ZvDbDrawing drw;
    std::unique_ptr<ZvWindow> window;
    // Both point at records of the drawing's table and own nothing. A test that deletes a filling
    // works with serial numbers taken beforehand.
    ZvDbFilling* user = nullptr;
    ZvDbFilling* other = nullptr;
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
};

TEST_F(HatchStyles, BrowsingEveryFillingAtAnyPrecisionLeavesEveryStoredValueAsItWas)
{
    struct Case {
        int32_t precision;
        int32_t angleUnit;
    };
    // Precision 0 is the hardest case, since a distance of a third is then shown as 0. The other
    // rows vary the digits and the angle unit, so the angle texts change too.
    for (const Case c : {Case{0, 0}, Case{4, 0}, Case{0, 1}, Case{2, 3}}) {
        SCOPED_TRACE(c.precision);
        drw.settings.linearPrecision = c.precision;
        drw.settings.angleUnit = c.angleUnit;
        // Taken after the settings are changed and anew for each case, so a difference can come
        // only from the browsing.
        const std::vector<uint8_t> before = SavedFillings(drw);
        EXPECT_TRUE(Run(kDlgIdGridOk, [](DlgHatchStyles& s) {
            // The second pass comes back to fillings that were already shown and left once. Going
            // to family 1 and back leaves both families with untouched texts, the moment at which
            // typed values are stored.
            for (int pass = 0; pass < 2; ++pass) {
                for (const int32_t serial : s.Listed()) {
                    s.Select(serial);
                    s.SelectFamily(1);
                    s.SelectFamily(0);
                }
            }
        }));
        EXPECT_EQ(SavedFillings(drw), before);
    }
}

TEST_F(HatchStyles, AChangedFieldIsStoredAndTheOthersKeepTheirExactValues)
{
    drw.settings.linearPrecision = 0;
    // A copy, not a reference: it has to keep the values from before the dialog for the exact
    // comparisons below.
    const ZvFillLine was = user->Line(1);
    EXPECT_TRUE(Run(kDlgIdGridOk, [this](DlgHatchStyles& s) {
        s.Select(user->Serial());
        s.SelectFamily(1);
        EXPECT_EQ(s.ShownTexts()[0], u"0"); // a third, as precision 0 shows it
        // Field 0 is the distance. 0.75 is exact in binary, so the stored value can be compared
        // without a tolerance. The other four texts stay as shown and must not be read back.
        s.typed[0] = u"0.75";
    }));
    EXPECT_EQ(user->Line(1).distance, 0.75);
    EXPECT_EQ(user->Line(1).angle, was.angle);
    EXPECT_EQ(user->Line(1).borderGap, was.borderGap);
    EXPECT_EQ(user->Line(1).startOffset, was.startOffset);
    EXPECT_EQ(user->Line(1).endOffset, was.endOffset);

    // Cancelled: what was typed is lost, also when a switch of family stored it meanwhile.
    EXPECT_FALSE(Run(kDlgIdCancel, [this](DlgHatchStyles& s) {
        s.Select(user->Serial());
        s.typed[2] = u"5";
    }));
    EXPECT_EQ(user->Line(0).borderGap, 0.25);
    EXPECT_FALSE(Run(kDlgIdCancel, [this](DlgHatchStyles& s) {
        s.Select(user->Serial());
        s.typed[2] = u"5";
        // The switch of family stores the 5 in the filling while the dialog is open. Cancel must
        // then bring back 0.25, where in the run before it had only a typed text to drop.
        s.SelectFamily(1);
    }));
    EXPECT_EQ(user->Line(0).borderGap, 0.25);
}

TEST_F(HatchStyles, ARefusedFieldKeepsItsValueAndIsNamed)
{
    struct Case {
        size_t field;
        std::u16string text;
    };
    // The distance must be above 0, while the gap and the offset tried here refuse values below 0.
    // Text that is no number is refused, an empty one too, and 1e999 is too large for a double.
    const Case cases[] = {{0, u"0"},  {0, u"-1"}, {0, u"abc"}, {1, u"north"}, {2, u"-0.1"},
                          {3, u"x"},  {4, u"-2"}, {4, u""},    {0, u"1e999"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const std::vector<uint8_t> before = SavedFillings(drw);
        DlgHatchStyles s(*window);
        s.Select(user->Serial());
        s.typed[c.field] = c.text;
        // The next field gets the text it already shows, with the remainder wrapping past the last
        // field to the first. Typing an unchanged text must not count as a change, or the saved
        // bytes would differ.
        s.typed[(c.field + 1) % kDlgHatFields] = s.ShownTexts()[(c.field + 1) % kDlgHatFields];
        // WriteTyped gives the label key of the refused field, or nothing when all were taken. The
        // empty default makes a missing refusal fail here, because it cannot equal a label key.
        EXPECT_EQ(s.WriteTyped().value_or(u""), kDlgHatFieldTable[c.field].labelKey);
        EXPECT_EQ(SavedFillings(drw), before);
    }
    // The others typed with it are taken.
    DlgHatchStyles s(*window);
    s.Select(user->Serial());
    s.typed[0] = u"0";
    s.typed[2] = u"0.5";
    // The refusal of field 0 does not stop the walk: field 2 is stored in the same call, and only
    // the distance keeps its old 0.3.
    EXPECT_EQ(s.WriteTyped().value_or(u""), u"DG_HAT_DIST");
    EXPECT_EQ(user->Line(0).distance, 0.3);
    EXPECT_EQ(user->Line(0).borderGap, 0.5);
}

TEST_F(HatchStyles, AddMakesALineFillingCurrentWhileOpenAndTheOldCurrentComesBack)
{
    // Add makes its own filling current, so another one is made current first to show that it
    // returns.
    drw.Fillings().SetCurrent(other);
    std::u16string addedName;
    EXPECT_TRUE(Run(kDlgIdGridOk, [&](DlgHatchStyles& s) {
        // A failed ASSERT leaves only this lambda, not the test. The checks after Run still
        // execute, which is why the name is copied out into a variable of the test.
        ASSERT_TRUE(s.Add());
        const ZvDbFilling* added = s.Shown();
        ASSERT_NE(added, nullptr);
        addedName = added->Name();
        EXPECT_EQ(drw.Fillings().CurrentRecord(), added);
        EXPECT_TRUE(added->Line(0).enabled);
        EXPECT_EQ(added->Line(0).distance, 0.05);
        EXPECT_EQ(added->Line(0).angle, 0.0);
        EXPECT_FALSE(added->Line(1).enabled);
        EXPECT_EQ(added->Line(1).distance, 0.05);
        EXPECT_TRUE(added->relativeAngle);
        EXPECT_TRUE(s.LineControlsEnabled());
        EXPECT_TRUE(s.LineFieldsEnabled());
        s.SelectFamily(1);
        EXPECT_FALSE(s.LineFieldsEnabled());
    }));
    EXPECT_EQ(addedName, u"HatchStyle1");
    EXPECT_EQ(drw.Fillings().CurrentRecord(), other);
}

TEST_F(HatchStyles, DeleteIsRefusedWhileAFillingIsUsedAndTheKindsEnableTheirControls)
{
    ZvDbLine* line = entAddLine(*drw.Blocks().FirstBlock(), {0.0, 0.0}, {1.0, 1.0});
    ASSERT_NE(line, nullptr);
    // This gives Fine its one reference, which is the 1 in the text below and the reason its
    // deletion is refused.
    ASSERT_TRUE(line->SetFilling(user));
    const int32_t userSerial = user->Serial();
    const int32_t otherSerial = other->Serial();
    EXPECT_TRUE(Run(kDlgIdGridOk, [&](DlgHatchStyles& s) {
        s.Select(userSerial);
        EXPECT_EQ(s.ReferencesText(), std::u16string(yqLangText(u"DG_HAT_REFS")) + u"  1");
        // Delete gives a message key when it refuses and nothing when it has deleted. For Coarse,
        // which nothing uses, the result is therefore empty, and another filling is shown in its
        // place.
        EXPECT_EQ(s.Delete().value_or(u""), u"DG_HAT_NODEL");
        EXPECT_NE(s.Shown(), nullptr);
        s.Select(otherSerial);
        EXPECT_FALSE(s.Delete());
        EXPECT_NE(s.Shown(), nullptr);
        for (const int32_t serial : s.Listed()) {
            s.Select(serial);
            const int32_t kind = s.Shown()->fillKind;
            EXPECT_EQ(s.LineControlsEnabled(), kind == kFillLines) << kind;
            // The button goes by the kind alone. Fine is in use and still has it enabled; the
            // refusal comes from Delete itself.
            EXPECT_EQ(s.DeleteEnabled(), kind != kFillNone && kind != kFillSolid) << kind;
        }
    }));
    EXPECT_NE(user->Name(), u"");
    EXPECT_EQ(drw.Fillings().FindByName(u"Coarse"), nullptr);
    // The list: none and solid first, then by name.
    DlgHatchStyles s(*window);
    const std::vector<int32_t> listed = s.Listed();
    ASSERT_GE(listed.size(), 3u);
    s.Select(listed[0]);
    EXPECT_EQ(s.Shown()->fillKind, kFillNone);
    s.Select(listed[1]);
    EXPECT_EQ(s.Shown()->fillKind, kFillSolid);
}

TEST_F(HatchStyles, RenameAsksAgainWhileAFillingHasTheNameWhateverItsCase)
{
    const int32_t serial = user->Serial();
    // The answers are taken in the order queued: input, message, input, message, input. The first
    // try is the filling's own name in capitals, which also counts as taken; the second meets
    // Coarse in another case; the third is free.
    answers.ExpectDialog(kIdOk, [](void* data) {
        auto* r = static_cast<DlgInputValueData*>(data);
        EXPECT_EQ(r->text, u"Fine");
        r->text = u"FINE";
    });
    answers.ExpectMessageBox(kIdOk);
    answers.ExpectDialog(kIdOk, [](void* data) {
        auto* r = static_cast<DlgInputValueData*>(data);
        // After a refusal the box offers the text just typed, not the stored name.
        EXPECT_EQ(r->text, u"FINE");
        r->text = u"coarse";
    });
    answers.ExpectMessageBox(kIdOk);
    answers.ExpectDialog(kIdOk, [](void* data) { static_cast<DlgInputValueData*>(data)->text = u"Hairline"; });
    DlgHatchStyles s(*window);
    s.Select(serial);
    EXPECT_TRUE(s.Rename(0));
    EXPECT_EQ(user->Name(), u"Hairline");
    const auto& asked = answers.Questions();
    // Three inputs and two messages. The first message stands at index 1, right after the first
    // input.
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked[1].text, yqLangText(u"DG_HAT_DUPNAME"));
    EXPECT_EQ(asked[1].caption, yqLangText(u"DG_HAT_RENAMEDG"));

    answers.Clear();
    answers.ExpectDialog(kIdCancel);
    EXPECT_FALSE(s.Rename(0));
    EXPECT_EQ(user->Name(), u"Hairline");
    // None and solid are not renamed.
    s.Select(s.Listed().front());
    // No answer is queued for this call, as the filling is to be turned down before a name is
    // asked for.
    EXPECT_FALSE(s.Rename(0));
}

TEST_F(HatchStyles, TheWindowsFillingsCommandReachesTheDialog)
{
    dlgInstallWindowHooks();
    answers.ExpectDialog(kDlgIdGridOk);
    WndOneShotDialogRecord record{&drw, drw.Blocks().FirstBlock(), nullptr, 0, nullptr};
    // The dialog ends with its own OK identifier, kDlgIdGridOk, but the window's command gets the
    // general kIdOk.
    EXPECT_EQ(wndDialogs().Open(kWndFillingsDialog, *window, record, 0), kIdOk);
    ASSERT_FALSE(answers.Questions().empty());
    EXPECT_EQ(answers.Questions().back().text, kDlgHatchStylesName);
}

} // namespace
