// The common utilities: texts, indexes from scripts, numbers, angles, file names and listings,
// the scrambler over every byte value, and the dialogs through the answer seam.
#include "app/shell/common_utils.h"

#include "app/shell/ks_platform.h"
#include "ks_test_folder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>

namespace {

// Calls the shell's free helper functions directly, feeding most of them tables of inputs and
// comparing the results with expected values. The file tests first build a KsTestFolder, whose
// prefix is also the program path that the helpers report. The dialog tests install scripted
// answers for the length of a scope and must queue an answer before the helper asks for it. Texts
// go to the engine as null-ended copies. The flag and the current folder, which belong to the
// whole process, are saved and put back by the test that changes them.
constexpr double kPi = std::numbers::pi;

TEST(CommonUtilsText, SubStringClampsEveryIndexToTheText)
{
    struct Case {
        std::u16string_view text;
        int32_t start;
        int32_t end;
        std::u16string_view expected;
    };
    // Positions count from 1 and the end is included: in "abcdef", 0..3 becomes 1..3 and 4..99
    // becomes 4..6. A range left empty after clamping, such as -3..-1, gives ErrSubStr. The
    // INT32_MIN..INT32_MAX row needs clamping before any subtraction, since the raw difference
    // does not fit int32_t.
    const Case cases[] = {
        {u"abcdef", 0, 3, u"abc"},           {u"abcdef", 4, 99, u"def"},        {u"abc", 3, 2, ErrSubStr},
        {u"abc", 5, 9, ErrSubStr},           {u"", 1, 1, ErrSubStr},            {u"", -5, 5, ErrSubStr},
        {u"abc", INT32_MIN, INT32_MAX, u"abc"}, {u"abc", 3, 3, u"c"},           {u"abc", 1, 1, u"a"},
        {u"abc", 4, 4, ErrSubStr},           {u"abc", INT32_MAX, INT32_MAX, ErrSubStr}, {u"abc", -3, -1, ErrSubStr},
        {u"abc", 2, INT32_MIN, ErrSubStr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cuSubString(c.text, c.start, c.end), c.expected) << c.start << ".." << c.end;
}

TEST(CommonUtilsText, CharacterIndexCountAndSign)
{
    // The index counts from 1 and names the first match: the dots are characters 2 and 4, so the
    // answer is 2.
    EXPECT_EQ(cuCharIndex(u"a.b.c", u'.'), 2);
    EXPECT_EQ(cuCharIndex(u"abc", u'.'), ErrCharIdxNotFound);
    EXPECT_EQ(cuCharIndex(u"", u'.'), ErrCharIdxNotFound);
    EXPECT_EQ(cuCharIndex(u"abc.", u'.'), 4);
    EXPECT_EQ(cuCharCount(u"a.b.c", u'.'), 2);
    EXPECT_EQ(cuCharCount(u"", u'.'), 0);
    // Either sign counts and the first one wins, again counted from 1; a text without a sign gives
    // -1, not 0.
    EXPECT_EQ(cuSignIdx(u"X-12+3"), 2);
    EXPECT_EQ(cuSignIdx(u"+1"), 1);
    EXPECT_EQ(cuSignIdx(u"123"), -1);
    EXPECT_EQ(cuSignIdx(u""), -1);
    EXPECT_EQ(cuStrLength(u""), 0);
    // The length is in UTF-16 units, one for each of these characters; the same text takes 6 bytes
    // in UTF-8.
    EXPECT_EQ(cuStrLength(u"a\u00e9\u4e2d"), 3);
}

TEST(CommonUtilsText, ConvStrToIntReadsOnlyWholeDecimalIntegers)
{
    struct Case {
        std::u16string_view text;
        int32_t expected;
    };
    // One step beyond either limit gives ErrStrToInt instead of a wrapped value. The twenty-digit
    // text does not fit 64 bits either, so widening alone would not catch it.
    const Case cases[] = {
        {u"0", 0},         {u"42", 42},          {u"+7", 7},           {u"-999999", -999999},
        {u"-2147483648", INT32_MIN}, {u"2147483647", INT32_MAX}, {u"2147483648", ErrStrToInt},
        {u"-2147483649", ErrStrToInt}, {u"99999999999999999999", ErrStrToInt}, {u"", ErrStrToInt},
        {u"-", ErrStrToInt}, {u"12a", ErrStrToInt}, {u" 12", ErrStrToInt}, {u"0x10", ErrStrToInt},
        {u"1.5", ErrStrToInt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cuConvStrToInt(c.text), c.expected);
    // INT64_MIN has no positive counterpart, so a conversion that negates first would overflow
    // here.
    EXPECT_EQ(cuIntToStr(INT64_MIN), u"-9223372036854775808");
    EXPECT_EQ(cuIntToStr(0), u"0");
    EXPECT_EQ(cuIntToStr(-12), u"-12");
}

TEST(CommonUtilsText, FileIsNamedRefusesBlankAndPlaceholderNames)
{
    // A single blank is refused, yet the two blanks further down pass: the name is not trimmed
    // before the test.
    EXPECT_FALSE(cuFileIsNamed(u" ", u""));
    EXPECT_FALSE(cuFileIsNamed(u"", u"x"));
    // The placeholder is looked for within the name and without regard to case: "NONAME" matches
    // "Noname1".
    EXPECT_FALSE(cuFileIsNamed(u"C:\\x\\Noname1.zvd", u"NONAME"));
    EXPECT_TRUE(cuFileIsNamed(u"C:\\x\\plan.zvd", u"noname"));
    // An empty placeholder must not count as contained in every name, or nothing would be named.
    EXPECT_TRUE(cuFileIsNamed(u"  ", u""));
    EXPECT_TRUE(cuFileIsNamed(u"a", u""));
}

TEST(CommonUtilsNumbers, AnglesLieInEveryQuadrantAndOnTheAxesBelowAFullTurn)
{
    struct Case {
        double x;
        double y;
        double expected;
    };
    // Angles run counter-clockwise from the positive x axis, so straight down is 3/2 pi and not
    // the -1/2 pi of atan2. Two equal points have no direction and give 0.
    const Case cases[] = {
        {1, 0, 0},          {1, 1, kPi / 4},       {0, 1, kPi / 2},     {-1, 1, 3 * kPi / 4}, {-1, 0, kPi},
        {-1, -1, 5 * kPi / 4}, {0, -1, 3 * kPi / 2}, {1, -1, 7 * kPi / 4}, {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(cuGetAngleFromPoints(0, 0, c.x, c.y), c.expected, 1e-15) << c.x << "," << c.y;
    // The direction is taken from the first point to the second: (1,1) to (0,1) is (-1,0), hence
    // pi. Using the second point alone would give pi/2.
    EXPECT_DOUBLE_EQ(cuGetAngleFromPoints(1, 1, 0, 1), kPi);
    // A direction a hair below the x axis: its arctangent plus a full turn rounds to the full turn.
    for (const double dy : {-1e-17, -1e-300, -4.9e-324}) {
        // Doubles near 6.28 lie about 9e-16 apart, so a full turn minus 1e-17 cannot be held. The
        // result has to stay below the full turn without dropping to 0, which the lower bound
        // checks.
        const double angle = cuGetAngleFromPoints(0, 0, 1, dy);
        EXPECT_LT(angle, 2 * kPi);
        EXPECT_GT(angle, 6.28);
    }
    // Comparing with 0 would accept a negative zero, which atan2 returns for this input, so the
    // sign bit itself is tested.
    EXPECT_EQ(std::signbit(cuGetAngleFromPoints(0, 0, 1, -0.0)), false);
}

TEST(CommonUtilsNumbers, HelpersAndSwaps)
{
    EXPECT_DOUBLE_EQ(cuSqrt(2.25), 1.5);
    EXPECT_DOUBLE_EQ(cuSqr(-3), 9);
    EXPECT_DOUBLE_EQ(cuPi(), 3.141592653589793);
    EXPECT_DOUBLE_EQ(cuDegToRad(180), kPi);
    EXPECT_DOUBLE_EQ(cuRadToDeg(kPi / 2), 90);
    double x1 = 1, y1 = 2, x2 = 3, y2 = 4;
    cuSwapPoints(x1, y1, x2, y2);
    // Whole points change places, x1 with x2 and y1 with y2. The extra parentheses keep the macro
    // from splitting its arguments at the commas in the braces.
    EXPECT_EQ((std::array{x1, y1, x2, y2}), (std::array{3.0, 4.0, 1.0, 2.0}));
    double a = 1, b = 2;
    cuSwapAngle(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

TEST(CommonUtilsFiles, NamePartsOfPaths)
{
    struct Case {
        std::u16string_view name;
        std::u16string_view fileName;
        std::u16string_view ext;
        std::u16string_view nameExt;
        std::u16string_view path;
    };
    // The name ends at the first dot but the extension starts at the last, so "part.rev.txt" gives
    // "part" and ".txt", and the two do not add up to the full name. Path plus nameExt does
    // rebuild the input in each row. Dots in folder names do not count, and a drive's colon ends
    // the path like a separator.
    const Case cases[] = {
        {u"C:\\dir\\part.rev.txt", u"part", u".txt", u"part.rev.txt", u"C:\\dir\\"},
        {u"part", u"part", u"", u"part", u""},
        {u"C:\\dir.d\\part", u"part", u"", u"part", u"C:\\dir.d\\"},
        {u"C:\\dir\\", u"", u"", u"", u"C:\\dir\\"},
        {u"C:part.zvd", u"part", u".zvd", u"part.zvd", u"C:"},
        {u"/home/u/a.b.c", u"a", u".c", u"a.b.c", u"/home/u/"},
        {u"C:\\dir\\.hidden", u"", u".hidden", u".hidden", u"C:\\dir\\"},
        {u"", u"", u"", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cuFileName(c.name), c.fileName);
        EXPECT_EQ(cuFileExt(c.name), c.ext);
        EXPECT_EQ(cuFileNameFileExt(c.name), c.nameExt);
        EXPECT_EQ(cuFilePath(c.name), c.path);
    }
}

TEST(CommonUtilsFiles, ProgramNamesComeFromTheProgramFile)
{
    const KsTestFolder folder;
    EXPECT_EQ(cuAppFileName(), u"Kelvaro");
    EXPECT_EQ(cuAppFileNameFileExt(), u"Kelvaro.exe");
    EXPECT_EQ(cuAppPath(), folder.Prefix());
    EXPECT_EQ(cuAppFullPath(), folder.Prefix() + u"Kelvaro.exe");
}

TEST(CommonUtilsFiles, ListingsTakePlainFoldersAndEverythingElseApart)
{
    const KsTestFolder folder;
    std::filesystem::create_directories(folder.Path() / "Alpha");
    std::filesystem::create_directories(folder.Path() / "Beta");
    // Each temporary stream closes at the end of its statement, so the files are complete before
    // the listing.
    std::ofstream(folder.Path() / "one.psc") << "x";
    std::ofstream(folder.Path() / "two.psc") << "x";
    std::ofstream(folder.Path() / "three.txt") << "x";
    // The listing appends to the vector: "kept" must survive, and the sort starts behind it.
    std::vector<std::u16string> dirs{u"kept"};
    cuGetDirList(folder.Prefix() + u"*.*", dirs);
    std::sort(dirs.begin() + 1, dirs.end());
    // Natively a file's attribute word is never exactly "directory": only the folders and the dots.
    EXPECT_EQ(dirs, (std::vector<std::u16string>{u"kept", u".", u"..", u"Alpha", u"Beta"}));

    std::vector<std::u16string> files;
    cuListFileDir(folder.Prefix(), u".psc", files);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::u16string>{u"one.psc", u"two.psc"}));

    // Without a trailing separator the folder's name becomes part of the mask.
    std::vector<std::u16string> none;
    std::u16string bare = folder.Prefix();
    bare.pop_back();
    cuListFileDir(bare, u".psc", none);
    EXPECT_TRUE(none.empty());
    // A missing folder adds nothing, not even the two dot entries.
    cuGetDirList(folder.Prefix() + u"missing" + kKsPathSep + u"*.*", none);
    EXPECT_TRUE(none.empty());
}

TEST(CommonUtilsScrambler, EveryByteValueRoundTripsAndANulSurvives)
{
    // Counts the bytes really tested, so that skipping cannot empty the test: bytes 1 to 127 alone
    // make up the 127 required below.
    size_t checked = 0;
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::u16string text = ksFromAnsi(byte);
        if (ksToAnsi(text) != byte)
            continue; // a byte the system's code page does not hold alone
        ++checked;
        const std::u16string encoded = EncodeStr(text);
        ASSERT_EQ(encoded.size(), 1u);
        EXPECT_EQ(DecodeStr(encoded), text) << b;
        // Encoding a second time restores the text, so for one byte EncodeStr is its own inverse.
        EXPECT_EQ(EncodeStr(encoded), text) << b;
        // The byte equal to the key encodes to NUL. Encoded texts therefore need their length kept
        // and cannot be read as null-ended.
        if (b == kCuScrambleKey) {
            EXPECT_EQ(encoded[0], 0);
        }
    }
    EXPECT_GE(checked, 127u);
    std::u16string all;
    for (int b = 1; b < 128; ++b)
        all += static_cast<char16_t>(b);
    // All 127 characters in one text, below the 255 limit, show that neighbours do not disturb
    // each other.
    EXPECT_EQ(DecodeStr(EncodeStr(all)), all);
}

TEST(CommonUtilsScrambler, LongTextsAreCutTo255Bytes)
{
    // The last 45 characters are dropped while encoding, so decoding cannot bring them back.
    const std::u16string longText(300, u'x');
    EXPECT_EQ(EncodeStr(longText).size(), 255u);
    EXPECT_EQ(DecodeStr(EncodeStr(longText)), std::u16string(255, u'x'));
}

TEST(CommonUtilsEngine, StrToWCharCopiesAndEnds)
{
    const std::u16string text = u"a\u00e9\u4e2d";
    const std::unique_ptr<ZVCHAR[]> copy = cuStrToWChar(text);
    for (size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(static_cast<char16_t>(copy[i]), text[i]);
    // The copy holds one element more than the text, for the closing NUL; an empty text still
    // gives an array and not a null pointer.
    EXPECT_EQ(copy[text.size()], 0);
    EXPECT_EQ(cuStrToWChar(u"")[0], 0);
}

TEST(CommonUtilsEngine, ATextReachesTheEngineThroughItsCopy)
{
    // A text of the engine's language table, set and read back through the interface.
    const std::u16string text = u"Kelvaro \u00e9\u4e2d";
    // The temporary copies live until the end of the full statement, so the raw pointers stay
    // valid during the call.
    ASSERT_EQ(zvStrAdd(cuStrToWChar(u"KS_SHELL_TEST").get(), cuStrToWChar(text).get()), 1);
    const ZVCHAR* back = zvStrGet(cuStrToWChar(u"KS_SHELL_TEST").get());
    ASSERT_NE(back, nullptr);
    std::u16string read;
    for (const ZVCHAR* c = back; *c; ++c)
        read += static_cast<char16_t>(*c);
    EXPECT_EQ(read, text);
}

TEST(CommonUtilsDialogs, OpenAndSaveAskTheSeamAndCancelGivesNothing)
{
    // Declared before the scope and so destroyed after it: the scope never outlasts the answers it
    // refers to.
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    // The callback stands in for the user: it sees the dialog's data as the helper filled it and
    // may write the chosen name.
    answers.ExpectDialog(kKsIdOk, [](void* data) {
        auto& dialog = *static_cast<KsFileDialogData*>(data);
        EXPECT_EQ(dialog.filter, u"Drawings|*.zvd");
        EXPECT_EQ(dialog.initialDir, u"C:\\data\\");
        dialog.fileName = u"C:\\data\\a.zvd";
    });
    EXPECT_EQ(cuOpenFileDialog(u"Drawings|*.zvd", u"C:\\data\\"), u"C:\\data\\a.zvd");
    // A name is filled in although the dialog is cancelled: the button decides the result, not the
    // name field.
    answers.ExpectDialog(kKsIdCancel, [](void* data) { static_cast<KsFileDialogData*>(data)->fileName = u"x"; });
    EXPECT_EQ(cuSaveFileDialog(u"", u""), u"");
    EXPECT_EQ(answers.Questions().at(0).text, u"OpenFileDialog");
    EXPECT_EQ(answers.Questions().at(1).text, u"SaveFileDialog");
}

TEST(CommonUtilsDialogs, ForceCurrentDirectoryStartsADialogWithoutAFolderInTheCurrentFolder)
{
    const KsTestFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    const bool wasForced = ForceCurrentDirectory;
    CKsScriptedAnswers answers;
    const KsAnswersScope scope(answers);
    struct Case {
        bool forced;
        std::u16string_view initialDir;
        std::u16string expected;
    };
    // Read back from the system instead of using folder.Path(), since the system may spell the
    // same folder differently, for instance with links resolved.
    const std::u16string current = std::filesystem::current_path().u16string();
    // The flag matters only when no folder is given: with it the current folder is used, without
    // it the field stays empty, and a given folder wins over the flag.
    for (const Case& c : {Case{true, u"", current}, Case{false, u"", u""}, Case{true, u"C:\\data\\", u"C:\\data\\"}}) {
        ForceCurrentDirectory = c.forced;
        // Differs from all expected values, the empty one included, so a dialog that never opened
        // fails the comparison.
        std::u16string seen = u"(not asked)";
        answers.ExpectDialog(kKsIdCancel, [&](void* data) { seen = static_cast<KsFileDialogData*>(data)->initialDir; });
        EXPECT_EQ(cuSaveFileDialog(u"", c.initialDir), u"");
        EXPECT_EQ(seen, c.expected);
    }
    ForceCurrentDirectory = wasForced;
    // Leaves the test folder before its object is destroyed; Windows does not remove a folder that
    // is still current.
    std::filesystem::current_path(before);
}

} // namespace
