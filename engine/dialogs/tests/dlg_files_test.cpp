// The drawing-file dialogs through the answer seam: what they show, the file chosen, and a
// cancel or an empty choice that changes nothing.
#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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

TEST(DlgFiles, OpenAndSaveGiveTheChosenFileOrLeaveTheNameAlone)
{
    for (const bool save : {false, true}) {
        for (const FileDialogCase& c : kFileCases) {
            CYqScriptedAnswers answers;
            YqAnswersScope scope(answers);
            std::u16string offered;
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
            EXPECT_EQ(name, c.taken ? std::u16string(c.chosen) : u"kept") << c.what;
            EXPECT_EQ(offered, save ? u"current.zvd" : u"") << c.what;
            ASSERT_EQ(answers.Questions().size(), 1u);
            EXPECT_EQ(answers.Questions()[0].text, save ? kDlgSaveDrawingName : kDlgOpenDrawingName);
        }
    }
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
        if (c.answered) {
            answers.ExpectDialog(c.result, [&](void* data) {
                auto* d = static_cast<DlgRecentFilesData*>(data);
                EXPECT_EQ(d->smallIcon, 101);
                d->fileName = c.chosen;
            });
        }
        std::u16string name = u"kept";
        EXPECT_EQ(dlgRecentFiles(name, 0, 101, 0), c.expected) << c.what;
        EXPECT_EQ(name, c.expected == kIdOk ? std::u16string(c.chosen) : u"kept") << c.what;
    }
}

} // namespace
