// The settings file: what the writer writes, the reader reads back, and what a damaged or foreign
// file leaves.
#include "engine/api/api_settings.h"

#include "engine/api/api_folders.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The characters become bytes unchanged, with no encoding step, so a test can also pass sequences
// that are not valid UTF-8.
std::vector<uint8_t> SettingsBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// The start settings are taken by value: the caller's copy stays as it was, and whatever the text
// does not set shows through from the start.
ApiSettings ReadText(std::string_view text, ApiSettings start = {})
{
    apiSettingsRead(SettingsBytes(text), start);
    return start;
}

// The reading starts from default settings, so a field that the writer leaves out comes back as
// its default and not as the value in s.
ApiSettings RoundTrip(const ApiSettings& s)
{
    return ReadText(apiSettingsWrite(s));
}

// Compares field by field so that a failure names the field. A field added to the settings has to
// be added here too, or the round trips will not check it.
void ExpectSame(const ApiSettings& a, const ApiSettings& b)
{
    EXPECT_EQ(a.lastDir, b.lastDir);
    EXPECT_EQ(a.pointsDir, b.pointsDir);
    EXPECT_EQ(a.printRaster, b.printRaster);
    EXPECT_EQ(a.printRasterSave, b.printRasterSave);
    EXPECT_EQ(a.printRasterFile, b.printRasterFile);
    EXPECT_EQ(a.gerberBitmapFile, b.gerberBitmapFile);
    EXPECT_EQ(a.clipDibFile, b.clipDibFile);
    EXPECT_EQ(a.clipDibNumber, b.clipDibNumber);
    EXPECT_EQ(a.clipDibExt, b.clipDibExt);
    EXPECT_EQ(a.ltViewMin, b.ltViewMin);
    EXPECT_EQ(a.ltViewMax, b.ltViewMax);
    EXPECT_EQ(a.orderSeqAuto, b.orderSeqAuto);
    EXPECT_EQ(a.dialog, b.dialog);
    EXPECT_EQ(a.textStyleSample, b.textStyleSample);
    EXPECT_EQ(a.pointStyleSample, b.pointStyleSample);
}

} // namespace

TEST(ApiSettings, TheWriterWritesEveryKeyInItsOrderWithLineBreaks)
{
    ApiSettings s;
    s.lastDir = u"C:\\Work";
    *apiSettingsDialogValue(s, u"DGLAY_COLW12") = 77;
    // The checks sample the start, the joins between groups of keys and the end. The last line
    // also ends in a line break, which matters because the reader ignores a line without one.
    const std::string text = apiSettingsWrite(s);
    EXPECT_TRUE(text.starts_with("LASTDIR=C:\\Work\r\nPNTSDIR=\r\nPRNRAS_ON=0\r\n"));
    EXPECT_NE(text.find("\r\nLTYPEVIEWMIN=0\r\nLTYPEVIEWMAX=0\r\nORDSEQ_AUTO=0\r\nDGAPER_X=0\r\n"), std::string::npos);
    EXPECT_NE(text.find("DGLAY_COLW12=77\r\nLAYORD_X=0\r\n"), std::string::npos);
    EXPECT_NE(text.find("DGTS_COLW10=0\r\nDGTS_TEXT=\r\nDGPS_X=0\r\n"), std::string::npos);
    EXPECT_NE(text.find("DGDPR_H=0\r\nDGDPR_FW=0\r\nDGDPR_COLW0=0\r\n"), std::string::npos);
    EXPECT_TRUE(text.ends_with("DGPLUG_COLW3=0\r\n"));
    EXPECT_EQ(text.find("CBDIB"), std::string::npos) << "no clipboard keys while the number is 0";
}

TEST(ApiSettings, DialogKeysAreKnownByTheirNames)
{
    ApiSettings s;
    // The names sit at the edges of what is known, for example DGAPER_COLW9 here against
    // DGAPER_COLW10 in the refused list. The refused dgaper_x shows that this lookup respects
    // case, although the reader accepts keys such as lastdir in any case.
    for (const char16_t* key : {u"DGAPER_X", u"DGAPER_COLW9", u"DGLAY_COLW12", u"LAYORD_H", u"DGIMG_COLW5",
                                u"DGTS_COLW10", u"DGPS_COLW9", u"DGDPR_FW", u"DGDPR_COLW1", u"DGPLUG_COLW3"})
        EXPECT_NE(apiSettingsDialogValue(s, key), nullptr) << std::string(key, key + std::char_traits<char16_t>::length(key));
    for (const char16_t* key : {u"DGAPER_COLW10", u"DGPLUG_X", u"LAYORD_COLW0", u"dgaper_x", u"LASTDIR"})
        EXPECT_EQ(apiSettingsDialogValue(s, key), nullptr);
}

TEST(ApiSettings, RandomSettingsSurviveAWriteAndARead)
{
    // The fixed seed gives the same sequence in each run, so a failing round number can be
    // repeated.
    std::mt19937 random(4711);
    const std::u16string alphabet = u"abcXYZ09 \\:._-\u00E4\u00DF\u0416\u4E2D\U0001F600=#;";
    // Makes a text of 1 to max UTF-16 units. It is never empty, because an empty folder in the
    // file would leave the folder of the start settings.
    const auto text = [&](size_t max) {
        std::u16string t;
        const size_t n = 1 + random() % max;
        while (t.size() < n) {
            const size_t i = random() % alphabet.size();
            // One character of the alphabet takes two units. Hitting its first half appends the
            // pair, and hitting its second half draws again, so no lone half gets into a text.
            if (alphabet[i] >= 0xD800 && alphabet[i] <= 0xDBFF)
                t += alphabet.substr(i, 2);
            else if (!(alphabet[i] >= 0xDC00 && alphabet[i] <= 0xDFFF))
                t += alphabet[i];
        }
        // A pair added at max - 1 units makes max + 1. With max 40, 39 + 2 gives 41, and cutting
        // to 39 removes the whole pair instead of splitting it.
        if (t.size() > max)
            t.resize(max - 1);
        return t;
    };
    for (int round = 0; round < 200; ++round) {
        ApiSettings s;
        s.lastDir = text(kSettingsTextMax);
        s.pointsDir = text(kSettingsTextMax);
        s.printRaster = random() % 2;
        s.printRasterSave = random() % 2;
        s.printRasterFile = text(40);
        s.gerberBitmapFile = text(kSettingsTextMax);
        s.clipDibFile = text(40);
        // Runs from 1 to 1000 and never 0, since with 0 the writer leaves out the clipboard keys
        // and the base and extension would be lost.
        s.clipDibNumber = static_cast<int32_t>(random() % 1000) + 1;
        s.clipDibExt = text(kSettingsDibExtMax);
        // The 32 random bits are taken as a signed number, so negative values are covered as well.
        s.ltViewMin = static_cast<int32_t>(random());
        s.ltViewMax = -static_cast<int32_t>(random() % 100000);
        s.orderSeqAuto = random() % 2;
        for (int32_t& v : s.dialog)
            v = static_cast<int32_t>(random());
        s.textStyleSample = text(kSettingsTextMax);
        s.pointStyleSample = text(80);
        SCOPED_TRACE(round);
        ExpectSame(RoundTrip(s), s);
    }
}

TEST(ApiSettings, LongFoldersOutsideTheCodePageSurvive)
{
    ApiSettings s;
    // Three characters and 252 more make 255 units, which still survive whole. In UTF-8 each of
    // the 252 takes three bytes, 756 in all.
    s.lastDir = u"C:\\" + std::u16string(252, u'\u4E2D');
    s.pointsDir = std::u16string(127, u'\u00E4') + u"\U0001F600";
    const std::string text = apiSettingsWrite(s);
    EXPECT_GT(text.find("\r\n"), 310u) << "a line far longer than a 310-byte line buffer";
    ExpectSame(RoundTrip(s), s);
}

TEST(ApiSettings, TextsLongerThanTheFieldAreCutWithoutSplittingACharacter)
{
    ApiSettings s;
    // 254 letters and a pair make 256 units, one more than the 255 that fit. Cutting at 255 would
    // keep half of the pair, so the text must end after the 254 letters.
    s.lastDir = std::u16string(254, u'a') + u"\U0001F600";
    // The extension is only written with a number other than 0, and the number needs a file base
    // as well, so all three are set to test the cut of the extension.
    s.clipDibNumber = 1;
    s.clipDibFile = u"clip";
    s.clipDibExt = u"extension";
    const ApiSettings back = RoundTrip(s);
    EXPECT_EQ(back.lastDir, std::u16string(254, u'a'));
    EXPECT_EQ(back.clipDibExt, u"extensi");
}

TEST(ApiSettings, ReadingAppliesOnlyWhatTheFileHolds)
{
    // The start values differ from those the cases write, so each result tells a kept value from
    // one that was read.
    ApiSettings start;
    start.lastDir = u"/engine";
    start.ltViewMin = 5;
    start.printRaster = true;
    struct Case {
        const char* name;
        std::string text;
        std::u16string lastDir;
        int32_t ltViewMin;
        bool printRaster;
    };
    // Each case lists all three fields, including those its text does not mention. In the case of
    // the overlong line the next line still counts, so the reader has to find the following line
    // break and go on from there.
    const std::vector<Case> cases{
        {"an empty file changes nothing", "", u"/engine", 5, true},
        {"an empty folder leaves the folder", "LASTDIR=\n", u"/engine", 5, true},
        {"keys ignore case", "lastdir=/x\r\nLtypeViewMin=7\r\n", u"/x", 7, true},
        {"a value that is not a number is 0", "LTYPEVIEWMIN=abc\nPRNRAS_ON=yes\n", u"/engine", 0, false},
        {"a number stops at the first other character", "LTYPEVIEWMIN=  -12px\n", u"/engine", -12, true},
        {"numbers beyond 32 bits are clamped", "LTYPEVIEWMIN=99999999999999999999\n", u"/engine", INT32_MAX, true},
        {"the value is everything after the first equals sign", "LASTDIR=a=b\n", u"a=b", 5, true},
        {"the first entry of a key counts", "LASTDIR=/one\nLASTDIR=/two\n", u"/one", 5, true},
        {"a last line without a line break is ignored", "LTYPEVIEWMIN=3\nLASTDIR=/x", u"/engine", 3, true},
        {"a line without an equals sign is ignored", "LASTDIR\nLTYPEVIEWMIN=4\n", u"/engine", 4, true},
        {"a line beyond the longest is skipped whole", "LASTDIR=" + std::string(kSettingsLineBytes, 'x') + "\nLTYPEVIEWMIN=8\n",
         u"/engine", 8, true},
        {"a byte-order mark is skipped", "\xEF\xBB\xBFLASTDIR=/bom\n", u"/bom", 5, true},
        {"an unknown key is ignored", "NOSUCHKEY=1\n", u"/engine", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ApiSettings s = ReadText(c.text, start);
        EXPECT_EQ(s.lastDir, c.lastDir);
        EXPECT_EQ(s.ltViewMin, c.ltViewMin);
        EXPECT_EQ(s.printRaster, c.printRaster);
    }
}

TEST(ApiSettings, TheClipboardNumberNeedsAFileBaseAndAnExtension)
{
    struct Case {
        const char* text;
        int32_t number;
    };
    const std::vector<Case> cases{
        {"CBDIBFIL=clip\nCBDIBNUM=4\nCBDIBEXT=png\n", 4},
        {"CBDIBNUM=4\nCBDIBEXT=png\n", 0},
        {"CBDIBFIL=clip\nCBDIBNUM=4\n", 0},
        {"CBDIBFIL=\nCBDIBNUM=4\nCBDIBEXT=png\n", 0},
        {"CBDIBFIL=clip\nCBDIBNUM=4\nCBDIBEXT=\n", 0},
        // A carriage return ends a value, as the writer ends it there: the base is empty.
        {"CBDIBFIL=\rclip\nCBDIBNUM=4\nCBDIBEXT=png\n", 0},
        {"CBDIBFIL=clip\rx\nCBDIBNUM=4\nCBDIBEXT=png\n", 4},
        // An overlong zero ("\xC0\x80") is no character: it is left out, never read as a zero
        // that ends the value.
        {"CBDIBFIL=\xC0\x80" "clip\nCBDIBNUM=4\nCBDIBEXT=png\n", 4},
        {"", 0},
    };
    for (const Case& c : cases) {
        ApiSettings s;
        // The start value 9 shows that reading sets the number to 0 when the base or the extension
        // is missing, even for an empty text, which leaves the folder and the other fields above
        // alone.
        s.clipDibNumber = 9;
        apiSettingsRead(SettingsBytes(c.text), s);
        EXPECT_EQ(s.clipDibNumber, c.number) << c.text;
        // What was read writes and reads back the same.
        const std::string once = apiSettingsWrite(s);
        ApiSettings again;
        apiSettingsRead(SettingsBytes(once), again);
        // Comparing the two written texts covers every key at once, including whether the
        // clipboard keys are written at all.
        EXPECT_EQ(apiSettingsWrite(again), once) << c.text;
    }
}

TEST(ApiSettings, AtMostAThousandEntriesAreRead)
{
    std::string text;
    // The 999 lines count as entries although they repeat one key. LTYPEVIEWMIN is then the
    // thousandth and is still read, while LTYPEVIEWMAX is one too many and keeps its default.
    for (int i = 0; i < 999; ++i)
        text += "FILLER=1\n";
    text += "LTYPEVIEWMIN=1\nLTYPEVIEWMAX=2\n";
    const ApiSettings s = ReadText(text);
    EXPECT_EQ(s.ltViewMin, 1);
    EXPECT_EQ(s.ltViewMax, 0);
}

TEST(ApiSettings, AMissingFileChangesNothingAndAMissingPrinterFileGetsTheDefault)
{
    ApiSettings s;
    s.lastDir = u"/kept";
    EXPECT_FALSE(apiSettingsLoad(u"/nonexistent/folder/Zorvik.cfg", u"/cfg", s));
    EXPECT_EQ(s.lastDir, u"/kept");
    // The default printer file is not filled in when the settings file could not be loaded.
    EXPECT_TRUE(s.printRasterFile.empty());

    const std::string path = ::testing::TempDir() + "settings_printer.cfg";
    // Each byte becomes one UTF-16 unit, which is right as long as the temporary path is plain
    // ASCII.
    const std::u16string wide(path.begin(), path.end());
    ApiSettings written;
    written.printRasterFile = u"/no/such/file.bmp";
    ASSERT_TRUE(apiSettingsSave(wide, written));
    ApiSettings read;
    ASSERT_TRUE(apiSettingsLoad(wide, u"/cfg", read));
    // The named bitmap does not exist, so the load replaces it with Printer.bmp in the folder
    // passed as the second argument.
    EXPECT_EQ(read.printRasterFile, std::u16string(u"/cfg") + kApiPathSep + u"Printer.bmp");
    // The settings file saved above serves as the existing file; only its presence matters here,
    // not that it is no bitmap.
    written.printRasterFile = wide; // an existing file is kept
    ASSERT_TRUE(apiSettingsSave(wide, written));
    ASSERT_TRUE(apiSettingsLoad(wide, u"/cfg", read));
    EXPECT_EQ(read.printRasterFile, wide);
}
