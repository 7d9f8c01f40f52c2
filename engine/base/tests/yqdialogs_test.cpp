// The common dialogs answered through the seam: what each dialog is shown, what a choice changes,
// that a cancel changes nothing, and that answers that do not fit the caller's buffers are refused.
#include "engine/base/yqdialogs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the file, folder and colour dialogs with scripted answers in place of windows. A test
// queues a result and a function; the dialog call hands its data to that function, which plays the
// user: it sees what would be shown and writes the choice. The test then checks which arguments
// the call changed. A result of 0 is a cancel. The custom colours outlive a single dialog, so the
// constructor blackens them before each test, and the destructor checks that no queued answer was
// left unused.
class Dialogs : public ::testing::Test {
protected:
    Dialogs()
    {
        answers.SetUnexpectedHandler([](const YqQuestion& q) {
            ADD_FAILURE() << "unexpected question: " << std::string(q.text.begin(), q.text.end());
        });
        yqCustomColors().fill(0);
    }
    ~Dialogs() override { EXPECT_EQ(answers.PendingAnswers(), 0u); }
    // Built before the scope that installs it and destroyed after it.
    CYqScriptedAnswers answers;
    YqAnswersScope scope{answers};
};

TEST_F(Dialogs, SaveDialogIsShownItsArgumentsAndAChoiceSetsPathFolderAndFilter)
{
    YqFileDialogData shown;
    answers.ExpectDialog(1, [&shown](void* data) {
        auto& d = *static_cast<YqFileDialogData*>(data);
        // Copied before the choice is written, so that it holds what the dialog was given.
        shown = d;
        d.fileName = u"C:\\work\\out\\plan.zvd";
        d.filterIndex = 2;
    });
    std::u16string folder = u"C:\\work";
    std::u16string name = u"untitled.zvd";
    int32_t index = 0;
    ASSERT_TRUE(yqSaveFileDialog(u"Drawings|*.zvd|All|*.*", folder, 77, u"zvd", name, &index));
    EXPECT_TRUE(shown.save);
    EXPECT_EQ(shown.owner, 77u);
    EXPECT_EQ(shown.filter, u"Drawings|*.zvd|All|*.*");
    EXPECT_EQ(shown.folder, u"C:\\work");
    EXPECT_EQ(shown.defaultExt, u"zvd");
    EXPECT_EQ(shown.fileName, u"untitled.zvd");
    // The caller's filter index was 0, but filters count from 1, so the dialog starts on the
    // first.
    EXPECT_EQ(shown.filterIndex, 1);
    EXPECT_EQ(name, u"C:\\work\\out\\plan.zvd");
    // The folder is the chosen path up to and including its last backslash.
    EXPECT_EQ(folder, u"C:\\work\\out\\");
    EXPECT_EQ(index, 2);
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_EQ(answers.Questions()[0].text, kDlgSaveFileName);
}

TEST_F(Dialogs, OpenDialogStartsOnTheGivenFilterAndReportsThePickedOne)
{
    struct Case {
        int32_t given;
        int32_t shown;
        int32_t picked;
        int32_t result;
    };
    // Indices below 1 are raised to 1 both ways: 0 and -4 are shown as 1, and a picked 0 is
    // reported as 1.
    const Case cases[] = {{0, 1, 3, 3}, {-4, 1, 1, 1}, {2, 2, 2, 2}, {2, 2, 0, 1}};
    for (const Case& c : cases) {
        int32_t shown = 0;
        // The function runs inside the dialog call of the same round, so the captured references
        // are still alive.
        answers.ExpectDialog(1, [&shown, &c](void* data) {
            auto& d = *static_cast<YqFileDialogData*>(data);
            EXPECT_FALSE(d.save);
            shown = d.filterIndex;
            d.fileName = u"D:\\in\\a.dxf";
            d.filterIndex = c.picked;
        });
        std::u16string folder;
        std::u16string name;
        int32_t index = c.given;
        ASSERT_TRUE(yqOpenFileDialog(folder, 0, u"A|*.a", u"", name, index));
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(index, c.result);
        EXPECT_EQ(folder, u"D:\\in\\");
    }
}

TEST_F(Dialogs, CancelledOrRefusedChoicesLeaveEveryArgumentAsItWas)
{
    // Three units longer than kFileDialogNameUnits, so it cannot fit.
    const std::u16string tooLong = u"C:\\" + std::u16string(kFileDialogNameUnits, u'x');
    // Only the first case is a cancel; the others end with 1 and are refused for their name. The
    // last name gives its length of 10 because it holds a zero unit, which would otherwise end it
    // after "C:\a".
    const struct {
        const char* what;
        intptr_t result;
        std::u16string chosen;
    } cases[] = {
        {"cancelled", 0, u"C:\\x\\y.zvd"},
        {"no file", 1, u""},
        {"longer than the name buffer", 1, tooLong},
        {"a zero unit in the name", 1, std::u16string(u"C:\\a\0b.zvd", 10)},
    };
    for (const auto& c : cases) {
        // Even the cancelled dialog writes a file name, which shows that the result decides and
        // not the data.
        answers.ExpectDialog(c.result, [&c](void* data) { static_cast<YqFileDialogData*>(data)->fileName = c.chosen; });
        // Values unlike anything a dialog would set, so that a single changed argument is noticed.
        std::u16string folder = u"F";
        std::u16string name = u"N";
        int32_t index = 5;
        EXPECT_FALSE(yqSaveFileDialog(u"", folder, 0, u"", name, &index)) << c.what;
        EXPECT_EQ(folder, u"F") << c.what;
        EXPECT_EQ(name, u"N") << c.what;
        EXPECT_EQ(index, 5) << c.what;
    }
}

TEST_F(Dialogs, ANameWithoutFolderKeepsTheShownFolderWithItsSeparator)
{
    answers.ExpectDialog(1, [](void* data) { static_cast<YqFileDialogData*>(data)->fileName = u"plan.zvd"; });
    std::u16string folder = u"C:\\d";
    std::u16string name;
    int32_t index = 1;
    ASSERT_TRUE(yqOpenFileDialog(folder, 0, u"", u"", name, index));
    // The choice names no folder, so the one shown is kept and only gains its closing backslash.
    EXPECT_EQ(folder, u"C:\\d\\");
    EXPECT_EQ(name, u"plan.zvd");
}

TEST_F(Dialogs, FolderBrowserPreselectsAndReturnsTheChosenFolder)
{
    answers.ExpectDialog(1, [](void* data) {
        auto& d = *static_cast<YqFolderDialogData*>(data);
        EXPECT_EQ(d.folder, u"C:\\old");
        EXPECT_EQ(d.title, u"Pick one");
        d.folder = u"C:\\new folder";
    });
    // A cancel that still writes a folder; the write must not reach the caller.
    answers.ExpectDialog(0, [](void* data) { static_cast<YqFolderDialogData*>(data)->folder = u"C:\\ignored"; });
    // A folder of kFolderUnits units is already too long, so the third call fails although its
    // result is 1.
    answers.ExpectDialog(1, [](void* data) {
        static_cast<YqFolderDialogData*>(data)->folder = std::u16string(kFolderUnits, u'a');
    });
    std::u16string folder = u"C:\\old";
    EXPECT_TRUE(yqBrowseFolder(folder, 3, u"Pick one"));
    EXPECT_EQ(folder, u"C:\\new folder");
    EXPECT_FALSE(yqBrowseFolder(folder, 3, u"Pick one"));
    EXPECT_FALSE(yqBrowseFolder(folder, 3, u"Pick one"));
    // Still the folder of the first call, after one cancel and one refusal.
    EXPECT_EQ(folder, u"C:\\new folder");
}

TEST_F(Dialogs, ColourDialogStartsOnTheColourAndKeepsCustomColoursForLaterDialogs)
{
    answers.ExpectDialog(1, [](void* data) {
        auto& d = *static_cast<YqColorDialogData*>(data);
        EXPECT_EQ(d.color, 0x00123456u);
        EXPECT_TRUE(d.hasPosition);
        EXPECT_EQ(d.position.x, 40);
        EXPECT_EQ(d.position.y, 50);
        // A fatal check leaves only this function, not the test, but it keeps the lines below from
        // using a null pointer.
        ASSERT_NE(d.customColors, nullptr);
        EXPECT_EQ((*d.customColors)[3], 0u) << "all black at the start";
        (*d.customColors)[3] = 0x0000FF00u;
        d.color = 0xFF00FF00u; // the high byte is no part of a colour
    });
    // The second dialog is cancelled, yet it must see the custom colour that the first one stored.
    answers.ExpectDialog(0, [](void* data) {
        auto& d = *static_cast<YqColorDialogData*>(data);
        EXPECT_FALSE(d.hasPosition);
        EXPECT_EQ((*d.customColors)[3], 0x0000FF00u) << "the custom colour of the first dialog";
        d.color = 0x00ABCDEFu;
    });
    uint32_t color = 0x00123456u;
    const YqScreenPoint at{40, 50};
    ASSERT_TRUE(yqChooseColor(&at, 0, color));
    // Of the chosen 0xFF00FF00 only the low 24 bits are kept.
    EXPECT_EQ(color, 0x0000FF00u);
    // Without a point the dialog is told that it has no position.
    EXPECT_FALSE(yqChooseColor(nullptr, 0, color));
    EXPECT_EQ(color, 0x0000FF00u) << "a cancel keeps the colour";
    EXPECT_EQ(yqCustomColors()[3], 0x0000FF00u);
}

// Uses no fixture, so the calls reach the platform's own answerer with nothing scripted.
TEST(DialogsWithoutAnswer, NoDialogShowsNativelyAndTheCallIsCancelled)
{
#ifdef _WIN32
    GTEST_SKIP() << "the platform's dialogs would show";
#else
    std::u16string folder = u"F";
    std::u16string name = u"N";
    int32_t index = 1;
    uint32_t color = 5;
    // An unanswered dialog counts as cancelled, so the arguments checked below keep their values.
    EXPECT_FALSE(yqOpenFileDialog(folder, 0, u"", u"", name, index));
    EXPECT_FALSE(yqBrowseFolder(folder, 0, u""));
    EXPECT_FALSE(yqChooseColor(nullptr, 0, color));
    EXPECT_EQ(folder, u"F");
    EXPECT_EQ(color, 5u);
#endif
}

} // namespace
