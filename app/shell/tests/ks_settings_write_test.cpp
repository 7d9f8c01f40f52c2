// The settings file under a full disk (the file-size limit lowered): a refused write keeps the old
// file's bytes, is reported once and is tried again later; it is written once per change set.
#include "app/shell/app_settings.h"
#include "app/shell/ks_answers.h"
#include "app/shell/tests/ks_file_limit.h"
#include "ks_test_folder.h"

#include <gtest/gtest.h>

namespace {

constexpr uint64_t kLimit = 1024;

TEST(KsSettingsFile, ARefusedWriteKeepsThePasswordReportsOnceAndIsWrittenLater)
{
    const KsTestFolder folder;
    const KsQuickPasswords quick;
    // A settings file of more than the limit whose password must survive every failed write.
    const std::u16string record = ksMakePasswordRecord(u"secret");
    folder.WriteIni("[Admin]\r\nPwd=" + ksToAnsi(record) + "\r\n[Padding]\r\nText=" + std::string(1200, 'p') + "\r\n");
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    KsSettingsInitialize();
    const std::string old = folder.ReadIni();
    const size_t entries = ksFolderEntryCount(folder.Path());
    {
        const KsFileSizeLimit limit(kLimit);
        if (!limit.Active()) {
            KsSettingsFinalize();
            GTEST_SKIP() << "the file-size limit cannot be lowered here";
        }
        Language = u"deutsch";
        WriteSettings();
        AppIni->WriteString(u"OnAppStart", u"LastFileName", u"C:\\Jobs\\plate.zvd");
        AppIni->WriteBool(u"Admin", u"KelvaroMode", true);
        EXPECT_FALSE(AppIni->Flush());
        EXPECT_TRUE(AppIni->Dirty());
        EXPECT_EQ(folder.ReadIni(), old);
        EXPECT_EQ(ksFolderEntryCount(folder.Path()), entries);
    }
    ASSERT_EQ(answers.Questions().size(), 1u);
    EXPECT_NE(answers.Questions()[0].text.find(u"cannot be written"), std::u16string::npos);
    EXPECT_NE(answers.Questions()[0].text.find(SettingsFileName()), std::u16string::npos);
    // Room again: the next change set writes everything kept in memory.
    EXPECT_TRUE(AppIni->Flush());
    KsSettingsFinalize();
    const TKsIniFile again(SettingsFileName());
    EXPECT_EQ(again.ReadString(u"Admin", u"Pwd", u""), record);
    EXPECT_EQ(again.ReadString(u"UserInterface", u"Language", u""), u"deutsch");
    EXPECT_EQ(again.ReadString(u"OnAppStart", u"LastFileName", u""), u"C:\\Jobs\\plate.zvd");
    EXPECT_TRUE(again.ReadBool(u"Admin", u"KelvaroMode", false));
    EXPECT_EQ(answers.Questions().size(), 1u);
}

TEST(KsSettingsFile, TheWritesOfABatchReachTheFileTogetherAtItsEnd)
{
    const KsTestFolder folder;
    TKsIniFile ini(folder.Ini().u16string());
    {
        const TKsIniBatch batch(ini);
        ini.WriteString(u"A", u"One", u"1");
        ini.WriteString(u"B", u"Two", u"2");
        EXPECT_FALSE(std::filesystem::exists(folder.Ini()));
        EXPECT_TRUE(ini.Dirty());
    }
    EXPECT_FALSE(ini.Dirty());
    EXPECT_EQ(folder.ReadIni(), "[A]\r\nOne=1\r\n[B]\r\nTwo=2\r\n");
    // A single write outside a batch is a change set of its own.
    ini.WriteString(u"A", u"One", u"uno");
    EXPECT_EQ(TKsIniFile(folder.Ini().u16string()).ReadString(u"A", u"One", u""), u"uno");
}

} // namespace
