// The System Parameters dialog without a window: nothing typed is kept, the pan rows show the
// steps the keys use, and choosing a profile file starts in the configuration folder and leaves it
// as it was.
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_options.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/tests/wnd_window_test_support.h"
#include "engine/window/wnd_state.h"

#include <gtest/gtest.h>

namespace {

// Runs the options dialog and its profile chooser on scripted answers, with a configuration folder
// owned by the fixture. The folder source captures the fixture, so the destructor clears it. The
// answers are declared before the scope that refers to them and so are destroyed after it. A test
// queues an answer first and then makes the call that uses it up.
class OptionsFixture : public WindowFixture {
protected:
    OptionsFixture() { dlgConfigFolderSource() = [this] { return configFolder; }; }
    ~OptionsFixture() override { dlgConfigFolderSource() = nullptr; }
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
    std::u16string configFolder = u"C:\\Zorvik\\config\\";
};

// Reading a typed text only returns a value, so the state noted beforehand must be equal after OK.
TEST_F(OptionsFixture, TypedValuesAreReadAndKeptNowhereAndOkChangesNoSetting)
{
    dlgInstallWindowHooks();
    auto window = MakeWindow();
    const double zoom = wndState().zoomFactor;
    const double pan = wndState().panFraction;
    // Row 1003 holds a whole number, so 40.7 is cut to 40 and not rounded to 41. Text that is no
    // number gives no value, which differs from reading 0.
    const struct {
        int32_t row;
        std::u16string_view typed;
        std::optional<double> read;
    } cases[] = {{1006, u"2", 2.0}, {1007, u"0.5", 0.5}, {1008, u"0.25", 0.25}, {1003, u"40.7", 40.0},
                 {1006, u"abc", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(dlgOptReadTyped(c.row, c.typed), c.read) << c.row;
    answers.ExpectDialog(kDlgIdGridOk, [](void*) {});
    WndOneShotDialogRecord record;
    EXPECT_EQ(wndDialogs().Open(kWndOptionsDialog, *window, record, 0), kIdOk);
    EXPECT_DOUBLE_EQ(wndState().zoomFactor, zoom);
    EXPECT_DOUBLE_EQ(wndState().panFraction, pan);
    // Row 1006 shows its old value although 2 was read for it above.
    EXPECT_EQ(dlgOptCellText(*window, 1006), u"1.3");
    // The vertical row shows the up and down keys' own step.
    EXPECT_EQ(dlgOptCellText(*window, 1008), dlgNumberText(wndState().panFraction));
    // This row's value is in its editor while its cell stays empty, so both texts are checked.
    EXPECT_EQ(dlgOptEditorText(*window, 1003), u"100");
    EXPECT_EQ(dlgOptCellText(*window, 1003), u"");
}

TEST_F(OptionsFixture, LoadAndSaveStartInTheConfigurationFolderAndLeaveIt)
{
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save);
        std::u16string shownFolder, shownFilter, shownExt;
        // Starts as the opposite of the expected value, so the check fails if the dialog never
        // ran.
        bool shownSave = !save;
        answers.ExpectDialog(1, [&](void* data) {
            auto* file = static_cast<YqFileDialogData*>(data);
            shownFolder = file->folder;
            shownFilter = file->filter;
            shownExt = file->defaultExt;
            shownSave = file->save;
            file->fileName = u"D:\\profiles\\mine.zvr";
            // The user's move to another folder is written into the dialog's data only; the folder
            // the fixture holds must not follow it.
            file->folder = u"D:\\profiles\\";
        });
        const std::optional<std::u16string> chosen = dlgOptChooseProfile(0, save);
        EXPECT_EQ(chosen, u"D:\\profiles\\mine.zvr");
        EXPECT_EQ(shownFolder, u"C:\\Zorvik\\config\\");
        EXPECT_EQ(shownFilter, kDlgOptProfileFilter);
        EXPECT_EQ(shownExt, u"zvr");
        EXPECT_EQ(shownSave, save);
        EXPECT_EQ(configFolder, u"C:\\Zorvik\\config\\") << "the engine's folder stays";
    }
    // A cancelled dialog gives no name at all, not an empty one.
    answers.ExpectDialog(0, [](void*) {});
    EXPECT_EQ(dlgOptChooseProfile(0, false), std::nullopt);
}

} // namespace
