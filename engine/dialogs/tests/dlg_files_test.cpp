// The drawing-file dialogs through the answer seam: what they show, the file chosen, a cancel or
// an empty choice, and the engine's last file folder they start in and keep.
#include "engine/base/yqanswer.h"
#include "engine/base/yqdialogs.h"
#include "engine/dialogs/dlg_file_host.h"
#include "engine/dialogs/dlg_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One scripted outcome. The text in chosen is written into the dialog's fileName whatever result
// is, so taken has to come from both together: a result of 1 with an empty name is refused just
// like a cancel.
struct FileDialogCase {
    const char* what;
    intptr_t result;
    const char16_t* chosen;
    bool taken;
};

const FileDialogCase kFileCases[] = {
    {"a file chosen", 1, u"C:\\drawings\\a.zvd", true},
    {"cancelled", 0, u"C:\\drawings\\b.zvd", false},
    {"confirmed without a file", 1, u"", false},
};

TEST(DlgFiles, OpenAndSaveGiveTheChosenFileAndOnlySaveLeavesTheNameAloneOtherwise)
{
    for (const bool save : {false, true}) {
        for (const FileDialogCase& c : kFileCases) {
            // A new answerer for each round, so the count of one question checked below belongs to
            // this dialog alone. The scope is declared after the answers it refers to and is
            // therefore destroyed before them.
            CYqScriptedAnswers answers;
            YqAnswersScope scope(answers);
            std::u16string offered;
            // The callback plays the user: it runs with the dialog's own data, notes the name
            // offered before overwriting it, and leaves the choice there for the caller to judge.
            answers.ExpectDialog(c.result, [&](void* data) {
                auto* d = static_cast<DlgDrawingFileData*>(data);
                offered = d->fileName;
                EXPECT_EQ(d->owner, YqWindowRef{7});
                EXPECT_EQ(d->filter, u"Drawings|*.zvd|");
                d->fileName = c.chosen;
            });
            std::u16string name = u"kept";
            const bool taken = save ? dlgSaveDrawing(u"current.zvd", 7, u"Drawings|*.zvd|", name)
                                    : dlgOpenDrawing(7, u"Drawings|*.zvd|", name);
            EXPECT_EQ(taken, c.taken) << c.what;
            // The open dialog empties the name before it runs; the save dialog keeps it.
            EXPECT_EQ(name, c.taken ? std::u16string(c.chosen) : save ? u"kept" : u"") << c.what;
            // The save dialog offers its first argument and not the caller's name. The open dialog
            // offers nothing, although name still held "kept" when it was called.
            EXPECT_EQ(offered, save ? u"current.zvd" : u"") << c.what;
            ASSERT_EQ(answers.Questions().size(), 1u);
            EXPECT_EQ(answers.Questions()[0].text, save ? kDlgSaveDrawingName : kDlgOpenDrawingName);
        }
    }
}

// Lets the drawing dialogs show and answers the common file dialogs they run: the folder each
// was shown in is recorded, then the scripted result and path are given.
class CommonFileAnswers final : public IYqAnswers {
public:
    int32_t AskMessageBox(YqWindowRef, std::u16string_view, std::u16string_view, uint32_t) override { return 0; }
    int32_t AskPopupMenu(YqWindowRef, std::span<const YqMenuItem>, int32_t, int32_t) override { return 0; }
    std::optional<intptr_t> AskDialog(std::u16string_view name, void* data, intptr_t) override
    {
        // Returning no answer lets the drawing dialog run its real code, which then asks again
        // under one of these two names. The test has to come before the cast, because only those
        // two pass a YqFileDialogData.
        if (name != kDlgOpenFileName && name != kDlgSaveFileName)
            return std::nullopt;
        auto& file = *static_cast<YqFileDialogData*>(data);
        shownIn.push_back(file.folder);
        // The path is filled in even when result is 0, so a cancelled case also shows that the
        // path left behind is ignored.
        file.fileName = chosen;
        return result;
    }
    // Confirms unless a test sets 0. Both result and chosen are read when the dialog is asked, so
    // they must be set before the call under test.
    intptr_t result = 1;
    std::u16string chosen;
    std::vector<std::u16string> shownIn;
};

// The host's last folder for the time of a test.
class LastFolderScope {
public:
    explicit LastFolderScope(std::u16string start) : folder(std::move(start))
    {
        // The host gets the address of folder, so the dialogs read and write this object directly.
        // That is why it can't be copied and must outlive the calls made through the host.
        dlgFileHost().lastFolder = [this] { return &folder; };
    }
    // Puts the whole host record back, not just lastFolder, so a defaultFolder that a test set
    // after making the scope is undone too.
    ~LastFolderScope() { dlgFileHost() = kept; }
    LastFolderScope(const LastFolderScope&) = delete;
    LastFolderScope& operator=(const LastFolderScope&) = delete;

    std::u16string folder;

private:
    // Initialised before the constructor body replaces lastFolder, so it holds the host as it was
    // before the test.
    const DlgFileHost kept = dlgFileHost();
};

TEST(DlgFiles, TheOpenDialogStartsInTheLastFolderAndKeepsTheChosenFilesFolder)
{
    // A null chosen asks for a path longer than the name can hold. folderAfter keeps its trailing
    // separator when a file was taken and equals the starting folder when none was.
    struct Case {
        const char* what;
        intptr_t result;
        const char16_t* chosen;
        const char16_t* folderAfter;
        const char16_t* nameAfter;
    };
    const Case cases[] = {
        {"a file in another folder", 1, u"D:\\plans\\house.zvd", u"D:\\plans\\", u"D:\\plans\\house.zvd"},
        {"a file in a drive's root", 1, u"E:\\top.zvd", u"E:\\", u"E:\\top.zvd"},
        {"a file with forward slashes", 1, u"/home/u/a.zvd", u"/home/u/", u"/home/u/a.zvd"},
        {"cancelled", 0, u"D:\\plans\\house.zvd", u"C:\\work", u""},
        {"a path too long for the name", 1, nullptr, u"C:\\work", u""},
    };
    for (const Case& c : cases) {
        // Made anew for each row, because a row that takes a file changes the folder the next one
        // would start in.
        LastFolderScope last(u"C:\\work");
        CommonFileAnswers answers;
        YqAnswersScope scope(answers);
        answers.result = c.result;
        // The long path has kFileDialogNameUnits letters plus three units for the drive and four
        // for the extension, so it is seven units over that count.
        answers.chosen = c.chosen ? c.chosen : u"D:\\" + std::u16string(kFileDialogNameUnits, u'x') + u".zvd";
        std::u16string name = u"C:\\work\\previous.zvd";
        // The long path is confirmed with result 1 and still has to give false, with neither the
        // folder changed nor a shortened name handed out.
        EXPECT_EQ(dlgOpenDrawing(7, u"Drawings|*.zvd|", name), c.result != 0 && c.chosen) << c.what;
        ASSERT_EQ(answers.shownIn.size(), 1U) << c.what;
        EXPECT_EQ(answers.shownIn[0], u"C:\\work") << c.what;
        EXPECT_EQ(last.folder, c.folderAfter) << c.what;
        EXPECT_EQ(name, c.nameAfter) << c.what;
    }
}

TEST(DlgFiles, TheSaveDialogStartsInTheLastFolderAndLeavesIt)
{
    // The file is saved under D:\plans, away from the starting folder, so a save that recorded its
    // folder would show in the last check.
    LastFolderScope last(u"C:\\work");
    CommonFileAnswers answers;
    YqAnswersScope scope(answers);
    answers.chosen = u"D:\\plans\\house.zvd";
    std::u16string name;
    ASSERT_TRUE(dlgSaveDrawing(u"house.zvd", 7, u"Drawings|*.zvd|", name));
    EXPECT_EQ(name, u"D:\\plans\\house.zvd");
    ASSERT_EQ(answers.shownIn.size(), 1U);
    EXPECT_EQ(answers.shownIn[0], u"C:\\work");
    EXPECT_EQ(last.folder, u"C:\\work");
}

// Until a dialog chose a folder the last folder is still the engine's own: the dialogs start in
// the process's current folder then (the platform's own), where the host put them; once a file
// was opened, in its folder.
TEST(DlgFiles, BeforeAnyChoiceTheDialogsStartInTheCurrentFolderThenInTheLastOne)
{
    // The same folder as the default below, spelled with other case, other slashes and a trailing
    // separator. The two must still count as equal, or the first dialogs would be shown in it and
    // not with an empty folder.
    LastFolderScope last(u"C:\\Program\\Kelvaro\\");
    dlgFileHost().defaultFolder = [] { return std::u16string(u"c:/program/kelvaro"); };
    CommonFileAnswers answers;
    YqAnswersScope scope(answers);
    answers.chosen = u"C:\\Program\\Kelvaro\\data\\Drawings\\part.zvd";
    std::u16string name;
    // The order matters. The save chooses a file but records no folder, so the first open still
    // starts with an empty one; that open records data\Drawings, and the last two dialogs start
    // there.
    ASSERT_TRUE(dlgSaveDrawing(u"Noname1", 7, u"Drawings|*.zvd|", name));
    ASSERT_TRUE(dlgOpenDrawing(7, u"Drawings|*.zvd|", name));
    ASSERT_TRUE(dlgOpenDrawing(7, u"Drawings|*.zvd|", name));
    ASSERT_TRUE(dlgSaveDrawing(u"Noname2", 7, u"Drawings|*.zvd|", name));
    EXPECT_EQ(answers.shownIn, (std::vector<std::u16string>{u"", u"", u"C:\\Program\\Kelvaro\\data\\Drawings\\",
                                                             u"C:\\Program\\Kelvaro\\data\\Drawings\\"}));
}

TEST(DlgFiles, WithoutAHostsFolderTheDialogsStartInThePlatformsOwn)
{
    const DlgFileHost kept = dlgFileHost();
    dlgFileHost().lastFolder = nullptr;
    CommonFileAnswers answers;
    YqAnswersScope scope(answers);
    answers.chosen = u"D:\\plans\\house.zvd";
    std::u16string name;
    // EXPECT and not ASSERT from here on: a failed ASSERT would leave the function before the host
    // is put back at the end, and later tests would run without a last folder.
    EXPECT_TRUE(dlgOpenDrawing(7, u"Drawings|*.zvd|", name));
    EXPECT_TRUE(dlgSaveDrawing(u"house.zvd", 7, u"Drawings|*.zvd|", name));
    EXPECT_EQ(answers.shownIn, (std::vector<std::u16string>{u"", u""}));
    // Still empty after an open that chose a file, since there is no place to keep its folder.
    EXPECT_EQ(dlgLastFileFolder(), u"");
    dlgFileHost() = kept;
}

TEST(DlgFiles, TheRecentFilesGiveOkOnlyWithAFile)
{
    struct Case {
        const char* what;
        bool answered;
        intptr_t result;
        const char16_t* chosen;
        intptr_t expected;
    };
    const Case cases[] = {
        {"a file chosen", true, kIdOk, u"x.zvd", kIdOk},
        {"closed", true, kIdCancel, u"x.zvd", kIdCancel},
        {"ok without a file", true, kIdOk, u"", kIdCancel},
        {"nobody answers", false, 0, u"", kIdCancel},
    };
    for (const Case& c : cases) {
        CYqScriptedAnswers answers;
        YqAnswersScope scope(answers);
        // The last row scripts nothing, so the dialog goes unanswered; the caller has to see that
        // as a cancel.
        if (c.answered) {
            answers.ExpectDialog(c.result, [&](void* data) {
                auto* d = static_cast<DlgRecentFilesData*>(data);
                EXPECT_EQ(d->smallIcon, 101);
                d->fileName = c.chosen;
            });
        }
        std::u16string name = u"kept";
        EXPECT_EQ(dlgRecentFiles(name, 0, 101, 0), c.expected) << c.what;
        // The caller's name changes only together with kIdOk. An OK with an empty file is turned
        // into kIdCancel and leaves "kept" in place.
        EXPECT_EQ(name, c.expected == kIdOk ? std::u16string(c.chosen) : u"kept") << c.what;
    }
}

} // namespace
