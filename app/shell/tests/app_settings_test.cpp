// The settings file: the reader and writer, every default, the exit's order, and what the file
// holds after a start without one.
#include "app/shell/app_settings.h"

#include "app/shell/common_utils.h"
#include "app/shell/ks_password.h"
#include "ks_test_folder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Runs the settings unit's start for the test and its end unless the test ended it.
class SettingsUnit {
public:
    SettingsUnit() { KsSettingsInitialize(); }
    ~SettingsUnit() { KsSettingsFinalize(); }
    // A copy would run the unit's end a second time, so copying is ruled out.
    SettingsUnit(const SettingsUnit&) = delete;
    SettingsUnit& operator=(const SettingsUnit&) = delete;
};

TEST(KsIniFile, ValuesRoundTripThroughTheFileWhateverTheyHold)
{
    const KsTestFolder folder;
    const KsQuickPasswords quick;
    const std::u16string name = folder.Ini().u16string();
    // The text with the NUL is built with its length of 10, because a plain literal would end at
    // the NUL. The others cover blanks at the ends, percent signs, line breaks, a surrogate pair,
    // a very long value and the file's own punctuation.
    const std::u16string values[] = {
        u"",
        u"plain",
        u"data\\Templates\\origin.zvd",
        u" leading and trailing ",
        u"%%looks escaped",
        u"100%",
        std::u16string(u"nul\0inside", 10),
        u"line\r\nbreak",
        u"\u00e9\u4e2d\U0001F600 non-ASCII",
        std::u16string(100000, u'w'),
        u"a=b;c[d]",
    };
    {
        TKsIniFile ini(name);
        for (size_t i = 0; i < std::size(values); ++i)
            ini.WriteString(u"Section", u"Key" + cuIntToStr(static_cast<int64_t>(i)), values[i]);
    }
    ksWriteFuzzSeed("values.ini", folder.ReadIni());
    const TKsIniFile again(name);
    // Section and key are asked for in another case than they were written, so this also checks
    // that lookup ignores case. The fallback "?" is none of the values, so a lost key cannot pass,
    // not even for the empty value.
    for (size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(again.ReadString(u"section", u"KEY" + cuIntToStr(static_cast<int64_t>(i)), u"?"), values[i]) << i;
    EXPECT_EQ(again.ReadString(u"Section", u"Missing", u"dflt"), u"dflt");
    EXPECT_EQ(again.ReadString(u"Other", u"Key0", u"dflt"), u"dflt");
}

TEST(KsIniFile, NumbersThatAreNoNumbersReadAsTheDefault)
{
    TKsIniFile ini(u"");
    // The text is parsed straight from memory, so no file is needed. The default 5 differs from
    // every number stored here, which shows whether a value or the default came back.
    ini.Parse(u"[S]\r\nA=12\r\nB=abc\r\nC=\r\nD=-3\r\nE=0\r\nF=99999999999\r\nG= 7 \r\nH=1x\r\n");
    EXPECT_EQ(ini.ReadInteger(u"S", u"A", 5), 12);
    EXPECT_EQ(ini.ReadInteger(u"S", u"B", 5), 5);
    EXPECT_EQ(ini.ReadInteger(u"S", u"C", 5), 5);
    EXPECT_EQ(ini.ReadInteger(u"S", u"D", 5), -3);
    // 99999999999 lies above the 32-bit limit of 2147483647 and reads as the default instead of
    // being cut to size.
    EXPECT_EQ(ini.ReadInteger(u"S", u"F", 5), 5);
    EXPECT_EQ(ini.ReadInteger(u"S", u"G", 5), 7);
    EXPECT_EQ(ini.ReadInteger(u"S", u"H", 5), 5);
    EXPECT_TRUE(ini.ReadBool(u"S", u"A", false));
    // Any number but zero is true, negative ones included.
    EXPECT_TRUE(ini.ReadBool(u"S", u"D", false));
    EXPECT_FALSE(ini.ReadBool(u"S", u"E", true));
    // "abc" is asked for with both defaults, since one alone could not tell the default from a
    // fixed answer.
    EXPECT_TRUE(ini.ReadBool(u"S", u"B", true));
    EXPECT_FALSE(ini.ReadBool(u"S", u"B", false));
}

TEST(KsIniFile, KeepsOtherLinesAndAddsKeysToTheirSection)
{
    TKsIniFile ini(u"");
    ini.Parse(u"; a note\n[A]\nx=1\n\n[B]\ny=2\n");
    // The new key goes straight after x=1, before the blank line that separates the sections, and
    // "a" finds [A].
    ini.WriteString(u"a", u"z", u"3");
    ini.WriteString(u"C", u"w", u"4");
    // Y finds the existing y: its value is replaced and the file's own spelling of the key stays.
    ini.WriteString(u"B", u"Y", u"5");
    // The comment line and blank line survive, the unknown section C is appended at the end, and
    // the line ends read as LF are written as CR LF.
    EXPECT_EQ(ini.Serialise(), "; a note\r\n[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=5\r\n[C]\r\nw=4\r\n");
}

TEST(KsIniFile, ReadsUtf16AndEightBitFiles)
{
    // The length is passed because the bytes contain NULs: two for the byte order mark and two for
    // each of the three characters make 8.
    EXPECT_EQ(iniDecodeBytes(std::string("\xFF\xFE[\0S\0]\0", 8)), u"[S]");
    // The UTF-8 mark is dropped from the result, and the bytes C3 A9 become one character.
    EXPECT_EQ(iniDecodeBytes("\xEF\xBB\xBFk=\xC3\xA9"), u"k=\u00e9");
    EXPECT_EQ(iniDecodeBytes("k=\xE9"), u"k=\u00e9"); // no UTF-8: the 8-bit code page
}

TEST(KsSettings, FoldersLieUnderTheProgramFolder)
{
    const KsTestFolder folder;
    const KsQuickPasswords quick;
    const std::u16string root = folder.Prefix();
    const std::u16string s(1, kKsPathSep);
    EXPECT_EQ(AppPath(), root);
    EXPECT_EQ(DataPath(), root + u"data" + s);
    EXPECT_EQ(SystemPath(), root + u"data" + s + u"system" + s);
    EXPECT_EQ(ApplicationsPath(), root + u"data" + s + u"Applications" + s);
    EXPECT_EQ(DbPath(), root + u"data" + s + u"db" + s);
    EXPECT_EQ(TemplatesPath(), root + u"data" + s + u"Templates" + s);
    EXPECT_EQ(DrawingsPath(), root + u"data" + s + u"Drawings" + s);
    EXPECT_EQ(ImagesPath(), root + u"images" + s);
    EXPECT_EQ(TempPath(), root + u"Temp" + s);
    EXPECT_EQ(SettingsFileName(), root + u"Kelvaro.ini");
    // The folder goes as well as the extension, and only the last dot counts, so "part.v2.zvd"
    // keeps ".v2".
    EXPECT_EQ(StripFileExt(u"C:\\Drawings\\part.v2.zvd"), u"part.v2");
    EXPECT_EQ(StripFileExt(u"Noname1"), u"Noname1");
    // The dot in the folder name "d.x" must not be taken for the start of an extension.
    EXPECT_EQ(StripFileExt(u"C:\\d.x\\plan"), u"plan");
}

TEST(KsSettings, NoFileGivesEveryDefaultAndWritesTheTemplateKeyAtOnce)
{
    const KsTestFolder folder;
    const KsQuickPasswords quick;
    {
        // The inner block ends the unit before the file is compared, so the expected text below
        // includes what the exit writes.
        const SettingsUnit unit;
        EXPECT_EQ(AdminPwd, u"");
        EXPECT_TRUE(LoginPromt);
        EXPECT_FALSE(KelvaroMode);
        EXPECT_EQ(ConnectionStringFile, u"");
        EXPECT_EQ(LastFileName, u"");
        EXPECT_FALSE(LeftPanelVisible);
        EXPECT_EQ(TraceON, u"1");
        EXPECT_EQ(TraceFileName, SystemPath() + u"TraceFile.txt");
        EXPECT_EQ(Language, u"default");
        EXPECT_EQ(DefaultTemplate, TemplatesPath() + u"origin.zvd");
        // A fresh reader looks at the disk while the unit still runs: the template key is there
        // already, but LoginPromt is not, since the exit writes that one.
        const TKsIniFile onDisk(SettingsFileName());
        EXPECT_EQ(onDisk.ReadString(u"GlobalOptions", u"DefaultTemplate", u""), TemplatesPath() + u"origin.zvd");
        EXPECT_FALSE(onDisk.ValueExists(u"Admin", u"LoginPromt"));
    }
    // The exit writes its six keys, in its order, after the template key the start wrote.
    const std::string expected = "[GlobalOptions]\r\nDefaultTemplate=" + folder.Path().string() + "/data/Templates/origin.zvd\r\n"
                                 "[Admin]\r\nLoginPromt=1\r\nTraceFileName=" + folder.Path().string() +
                                 "/data/system/TraceFile.txt\r\nTraceON=1\r\n[DB]\r\nConnectionStringFile=\r\n"
                                 "[UserInterface]\r\nLanguage=default\r\n";
#ifndef _WIN32
    // The expected text is built with forward slashes, so it is compared only where the path
    // separator is one.
    EXPECT_EQ(folder.ReadIni(), expected);
#endif
}

TEST(KsSettings, StoredValuesAreReadAndAnExistingTemplateStays)
{
    const KsTestFolder folder;
    const KsQuickPasswords quick;
    // The file has to exist, because a template that is missing on disk is replaced by the default
    // at the start.
    std::ofstream(folder.Path() / "mine.zvd") << "x";
    const std::string templ = (folder.Path() / "mine.zvd").string();
    // Written before the unit is made, as its constructor runs the start that reads these values.
    // Each one differs from the default, apart from LeftPanelVisible, whose "yes" is no number.
    folder.WriteIni("[Admin]\nLoginPromt=0\nKelvaroMode=1\nTraceON=0\nTraceFileName=t.txt\n[DB]\nConnectionStringFile=c.def\n"
                    "[OnAppStart]\nLastFileName=\xC3\xA9.zvd\nLeftPanelVisible=yes\n[UserInterface]\nLanguage=German\n"
                    "[GlobalOptions]\nDefaultTemplate=" + templ + "\n");
    const SettingsUnit unit;
    EXPECT_FALSE(LoginPromt);
    EXPECT_TRUE(KelvaroMode);
    EXPECT_EQ(TraceON, u"0");
    EXPECT_EQ(TraceFileName, u"t.txt");
    EXPECT_EQ(ConnectionStringFile, u"c.def");
    EXPECT_EQ(LastFileName, u"\u00e9.zvd");
    EXPECT_FALSE(LeftPanelVisible); // not a number: the default
    EXPECT_EQ(Language, u"German");
    EXPECT_EQ(DefaultTemplate, (folder.Path() / "mine.zvd").u16string());
}

TEST(KsSettings, ADeletedTemplateIsReplacedAtTheNextStart)
{
    const KsTestFolder folder;
    const KsQuickPasswords quick;
    // The file gone.zvd is never created, so the stored path leads nowhere when the unit starts.
    folder.WriteIni("[GlobalOptions]\nDefaultTemplate=" + (folder.Path() / "gone.zvd").string() + "\n");
    const SettingsUnit unit;
    EXPECT_EQ(DefaultTemplate, TemplatesPath() + u"origin.zvd");
    // Read from the disk while the unit still runs, which shows that the start stores the
    // replacement and does not leave it to the exit.
    EXPECT_EQ(TKsIniFile(SettingsFileName()).ReadString(u"GlobalOptions", u"DefaultTemplate", u""), DefaultTemplate);
}

TEST(KsSettings, TheOldScrambledPasswordIsTakenOnceAndStoredAsAHash)
{
    const KsTestFolder folder;
    const KsQuickPasswords quick;
    {
        TKsIniFile ini(SettingsFileName());
        // Puts the password into the file in the older, reversible form, before the unit starts
        // and converts it.
        ini.WriteString(u"Admin", u"Pwd", EncodeStr(u"secret1"));
    }
    {
        const SettingsUnit unit;
        EXPECT_TRUE(ksIsPasswordRecord(AdminPwd));
        EXPECT_TRUE(ksPasswordMatches(u"secret1", AdminPwd));
    }
    // Read after the unit has ended, so it checks what remains on disk and not just the value in
    // memory. The plain password must not appear in it.
    const std::string text = folder.ReadIni();
    EXPECT_EQ(text.find("secret1"), std::string::npos);
    const std::u16string stored = TKsIniFile(SettingsFileName()).ReadString(u"Admin", u"Pwd", u"");
    EXPECT_TRUE(ksIsPasswordRecord(stored));
    EXPECT_TRUE(ksPasswordMatches(u"secret1", stored));
    // Decoding the stored record must not give the password back, which would mean that it was
    // still only scrambled.
    EXPECT_NE(DecodeStr(stored), u"secret1");
}

TEST(KsSettings, ScrambledTextsWithANulSurviveTheFileForEveryByteValue)
{
    const KsTestFolder folder;
    const KsQuickPasswords quick;
    std::vector<std::u16string> texts;
    {
        TKsIniFile ini(SettingsFileName());
        // Each byte from 1 to 255, followed by an "x", is scrambled under its own key, so one file
        // carries all the values at once.
        for (int b = 1; b < 256; ++b) {
            texts.push_back(ksFromAnsi(std::string(1, static_cast<char>(b))) + u"x");
            ini.WriteString(u"Scripts", u"K" + cuIntToStr(b), EncodeStr(texts.back()));
        }
    }
    const TKsIniFile again(SettingsFileName());
    for (int b = 1; b < 256; ++b) {
        // The loop starts at 1 but the vector at 0, so the text for byte 1 is at index 0.
        const std::u16string& text = texts[static_cast<size_t>(b - 1)];
        // Leaves out characters that the code page cannot carry there and back in two bytes, since
        // the scrambled form could not return them. With the native table none is skipped: byte
        // 0x80 becomes U+20AC and returns as 0x80.
        if (ksToAnsi(text).size() != 2 || ksFromAnsi(ksToAnsi(text)) != text)
            continue;
        EXPECT_EQ(DecodeStr(again.ReadString(u"Scripts", u"K" + cuIntToStr(b), u"")), text) << b;
    }
}

} // namespace
