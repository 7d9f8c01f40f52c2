// Symbols drawn from our polygons into bitmaps (quiet zone, several module sizes, turned, inverted
// where the symbology inverts) and read back by zbarimg (zbar-tools), ZXingReader
// (zxing-cpp-tools) and dmtxread (dmtx-utils): the decoded text is the text encoded, for fixed
// and random texts.
#include "engine/barcodes/bc_barcode.h"
#include "engine/barcodes/bc_encoders.h"
#include "bc_test_support.h"

#include <gtest/gtest.h>

#include <map>
#include <numbers>
#include <random>
#include <sstream>

namespace {

// The first six members are filled in by the tests. BcRenderJob adds file and expected, so a job
// can be compared only after it has been rendered.
struct BcSymbolJob {
    int32_t code;
    std::u16string text;
    double pixelsPerModule;
    double angle;
    bool invert;
    int32_t level = 1;
    std::string file{};
    std::string expected{}; // UTF-8, after the encoder's rewriting
};

// Draws the job's symbol into a PGM file: the symbol area W x H (quiet zone inside it) turned by
// the angle, a white margin around it; an inverted symbol's area is drawn negated so that the
// reader sees dark bars on light.
void BcRenderJob(BcSymbolJob& job, const std::filesystem::path& folder, size_t index)
{
    CGeBarcode v;
    v.SetData(job.text);
    v.invert = job.invert;
    v.ecLevel = job.level;
    const bool matrix = bcIsMatrix(job.code);
    // Module counts are found by a first generation at width 1.
    v.symbolWidth = 1.0;
    v.SetHeight(matrix ? 1.0 : 30.0);
    // The result is not looked at, since only the module width is wanted here. A text that cannot
    // be encoded is reported by the second generation.
    CGeBarcode::Generate(nullptr, v, job.code, kBcGenerateDraw);
    // At width 1 the module width is one over the number of modules: 21 modules give 1/21, and
    // across becomes 21.
    const double across = 1.0 / v.moduleWidth;
    const double quiet = matrix ? (job.code == kBcQr ? 4.0 : 2.0) : 10.0;
    v.quietZone = quiet;
    // The width is now the module count plus both quiet zones, 21 + 8 = 29 for the smallest QR
    // symbol, which makes one module one unit. Quiet zones, the margin and pixelsPerModule all
    // rely on that unit.
    v.symbolWidth = across + 2.0 * quiet;
    v.SetHeight(matrix ? v.symbolWidth : 30.0);
    v.rotation = job.angle;
    v.origin = {0.0, 0.0};
    // The fatal assertion needs a function that returns void, so the results go back through the
    // job.
    ASSERT_TRUE(CGeBarcode::Generate(nullptr, v, job.code, kBcGenerateDraw)) << v.Status();
    // Taken after the generation because the encoder may rewrite the text. The readers return what
    // the symbol holds, not what the job asked for.
    job.expected = BcUtf8(v.Data());
    std::vector<BcPolygon> polygons = BcPolygonsOf(v.Polygons());
    // Jobs of kBcItf are left out here, so their polygons go into the bitmap as they are even with
    // invert set.
    if (job.invert && job.code != kBcItf) {
        // The dark area and the area's rectangle together, even-odd, give the symbol itself.
        const double w = v.symbolWidth;
        const double h = v.symbolHeight;
        const double c = std::cos(job.angle);
        const double s = std::sin(job.angle);
        // The corners (0, 0), (0, h), (w, h) and (w, 0) turned by the angle about the origin. They
        // must match the rotated area exactly, or dark slivers would remain along its edges.
        polygons.push_back({{0, 0}, {-h * s, h * c}, {w * c - h * s, w * s + h * c}, {w * c, w * s}});
    }
    CGeRect box;
    gePlineListExtents(v.Polygons(), box);
    // In modules, so 16 pixels at 2 pixels a module. The box covers the drawn polygons only, so
    // for a symbol that is not inverted this margin is its light surround in the bitmap.
    const double margin = 8.0;
    const std::filesystem::path file = folder / ("symbol" + std::to_string(index) + ".pgm");
    BcWritePgm(polygons, box.left - margin, box.bottom - margin, box.right + margin, box.top + margin,
               job.pixelsPerModule, file);
    job.file = file.string();
}

// ZXingReader's bytes of every file it read, by file name.
std::map<std::string, std::string> BcZxingRead(const std::vector<BcSymbolJob>& jobs)
{
    std::string command = "ZXingReader";
    for (const BcSymbolJob& j : jobs)
        command += " '" + j.file + "'";
    std::istringstream lines(BcRun(command + " 2>/dev/null"));
    std::map<std::string, std::string> out;
    // With a single file no line names it, so its name is set beforehand. With several files each
    // "File:" line replaces it.
    std::string file = jobs.size() == 1 ? jobs[0].file : "";
    for (std::string line; std::getline(lines, line);) {
        // The paths are absolute, so cutting at the first slash gives the same string as the file
        // member of the job, which is the key ExpectRead looks up.
        if (line.rfind("File:", 0) == 0)
            file = line.substr(line.find('/'));
        else if (line.rfind("Bytes:", 0) == 0) {
            // The bytes are listed in hex, so "48 49" becomes "HI". Reading them instead of the
            // printed text keeps spaces and characters beyond ASCII exact.
            std::istringstream hex(line.substr(6));
            std::string bytes;
            for (std::string b; hex >> b;)
                bytes.push_back(static_cast<char>(std::stoi(b, nullptr, 16)));
            out[file] = bytes;
        }
    }
    return out;
}

// zbarimg's text of every file it read (texts zbar gives as base64 are left out).
std::map<std::string, std::string> BcZbarRead(const std::vector<BcSymbolJob>& jobs)
{
    std::string command = "zbarimg --xml -q";
    for (const BcSymbolJob& j : jobs)
        command += " '" + j.file + "'";
    const std::string xml = BcRun(command + " 2>/dev/null");
    std::map<std::string, std::string> out;
    const std::string source = "<source href='";
    for (size_t at = xml.find(source); at != std::string::npos; at = xml.find(source, at + 1)) {
        const size_t nameStart = at + source.size();
        const std::string file = xml.substr(nameStart, xml.find('\'', nameStart) - nameStart);
        const size_t end = xml.find("</source>", at);
        const size_t data = xml.find("<data", at);
        // The search for data runs on past the end of this source. A hit behind the end belongs to
        // the next file, so this one counts as not read.
        if (data == std::string::npos || data > end)
            continue;
        const size_t open = xml.find("<![CDATA[", data);
        const size_t close = xml.find("]]>", open);
        // Only the attributes between the data tag and its content are searched, so a symbol whose
        // own text contains "base64" is kept.
        if (xml.substr(data, open - data).find("base64") != std::string::npos)
            continue;
        // The opening mark is nine characters long.
        std::string text = xml.substr(open + 9, close - open - 9);
        // At most one line break is taken off at either end, so that spaces at the ends of a
        // random text survive the comparison.
        if (!text.empty() && text.front() == '\n')
            text.erase(0, 1);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        out[file] = text;
    }
    return out;
}

// dmtxread's bytes of every file it read, by file name (one run per file, as it does not name
// the file of a result).
std::map<std::string, std::string> BcDmtxRead(const std::vector<BcSymbolJob>& jobs)
{
    std::map<std::string, std::string> out;
    for (const BcSymbolJob& j : jobs) {
        const std::string text = BcRun("dmtxread -N1 '" + j.file + "' 2>/dev/null");
        // A file without output stays out of the map and is then reported as not read, not as a
        // wrong text.
        if (!text.empty())
            out[j.file] = text;
    }
    return out;
}

class BcDecode : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Generation finds its encoders through this registration, so it has to come before any
        // rendering.
        bcRegisterEncoders();
        // The process number keeps test processes that run side by side out of each other's files,
        // and TearDown from removing a folder still in use elsewhere.
        folder = std::filesystem::temp_directory_path() / ("bc_decode_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void Render(std::vector<BcSymbolJob>& jobs)
    {
        // The index goes into the file name, so a second call within one test would overwrite the
        // files of the first.
        for (size_t i = 0; i < jobs.size(); ++i)
            BcRenderJob(jobs[i], folder, i);
    }

    static void ExpectRead(const std::vector<BcSymbolJob>& jobs, const std::map<std::string, std::string>& read,
                           const char* reader)
    {
        for (const BcSymbolJob& j : jobs) {
            SCOPED_TRACE(testing::Message() << reader << ": symbology " << j.code << " text " << j.expected << " at "
                                            << j.pixelsPerModule << " px, angle " << j.angle << (j.invert ? ", inverted" : ""));
            const auto found = read.find(j.file);
            // A symbol that was not read ends the whole comparison at this job, while a wrong text
            // is noted and the jobs after it are still checked.
            ASSERT_NE(found, read.end()) << "not read";
            EXPECT_EQ(found->second, j.expected);
        }
    }

    std::filesystem::path folder;
};

// Draws a length between from and to, both included, then that many characters of the set. from
// must be at least 1, since the first character is written to when a text is blank, and the set
// must not end in a space, since its last character is the replacement.
std::u16string BcRandomOf(std::mt19937& random, std::u16string_view set, size_t from, size_t to)
{
    std::uniform_int_distribution<size_t> length(from, to);
    std::uniform_int_distribution<size_t> pick(0, set.size() - 1);
    std::u16string text;
    for (size_t n = length(random); text.size() < n;)
        text.push_back(set[pick(random)]);
    // A text of spaces only is blank, which no symbol encodes.
    if (text.find_first_not_of(u' ') == std::u16string::npos)
        text[0] = set.back();
    return text;
}

TEST_F(BcDecode, LinearSymbolsReadBackWithZbarimg)
{
    if (!BcHaveTool("zbarimg"))
        GTEST_SKIP() << "zbarimg (zbar-tools) is not installed";
    // The fixed seed makes the texts the same on every run with the same library. An added draw
    // changes all the random texts after it.
    std::mt19937 random(1107);
    const double quarter = std::numbers::pi / 2.0;
    std::vector<BcSymbolJob> jobs = {
        {kBcCode39, u"CODE-39 $/+%.", 2, 0, false},
        {kBcCode39, u"ABC123", 3, quarter, true},
        {kBcCode93, u"Code 93 full ASCII!", 2, 0, false},
        {kBcCode93, u"x{y}z", 3, 2 * quarter, true},
        {kBcCode128, u"1234567890", 2, 0, false},
        {kBcCode128, u"12345", 3, 0, true},
        {kBcCode128, u"Hello, World ~", 2, quarter, false},
        {kBcEan13, u"590123412345", 2, 0, false},
        {kBcEan13, u"4006381", 3, 0, true},
        {kBcEan8, u"9638507", 2, 0, false},
        {kBcEan8, u"12", 3, quarter, true},
        {kBcItf, u"1234567", 3, 0, false},
        {kBcItf, u"98765432109876", 2, quarter, true},
    };
    // Random texts of each symbology's set.
    const std::u16string c39 = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    std::u16string ascii;
    // The printable characters 32 to 126; 127 is a control character and is left out.
    for (char16_t c = 32; c < 127; ++c)
        ascii.push_back(c);
    const std::u16string digits = u"0123456789";
    for (int i = 0; i < 3; ++i) {
        // The module sizes are 2, 3 and 2 pixels for the three rounds.
        const double px = 2 + i % 2;
        jobs.push_back({kBcCode39, BcRandomOf(random, c39, 1, 12), px, 0, false});
        jobs.push_back({kBcCode93, BcRandomOf(random, ascii, 1, 20), px, 0, false});
        jobs.push_back({kBcCode128, BcRandomOf(random, ascii, 1, 20), px, 0, false});
        jobs.push_back({kBcCode128, BcRandomOf(random, digits, 2, 30), px, 0, false});
        jobs.push_back({kBcEan13, BcRandomOf(random, digits, 12, 12), px, 0, false});
        jobs.push_back({kBcEan8, BcRandomOf(random, digits, 7, 7), px, 0, false});
        jobs.push_back({kBcItf, BcRandomOf(random, digits, 6, 20), px, 0, false});
    }
    // Has to come before the reader runs, as it writes the files and fills in their names and the
    // expected texts.
    Render(jobs);
    ExpectRead(jobs, BcZbarRead(jobs), "zbarimg");
}

TEST_F(BcDecode, QrAndMicroQrReadBackWithZxingAndZbar)
{
    const bool zxing = BcHaveTool("ZXingReader");
    const bool zbar = BcHaveTool("zbarimg");
    // One reader is enough to run the test; it is skipped only when both are missing.
    if (!zxing && !zbar)
        GTEST_SKIP() << "neither ZXingReader (zxing-cpp-tools) nor zbarimg (zbar-tools) is installed";
    std::mt19937 random(2107);
    const double turn = std::numbers::pi / 6.0;
    // The last value of each job is the error correction level, which BcRenderJob hands to
    // ecLevel.
    std::vector<BcSymbolJob> jobs = {
        {kBcQr, u"HELLO WORLD", 3, 0, false, 1},
        {kBcQr, u"0123456789012345678901234567890123456789", 2, 0, true, 3},
        {kBcQr, u"caf\u00e9 \u20ac and more", 4, turn, false, 0},
        {kBcMicroQr, u"12345", 4, 0, false, 1},
        {kBcMicroQr, u"MICRO QR", 4, turn, true, 0},
        {kBcMicroQr, u"micro", 3, 0, false, 2},
    };
    const std::u16string alnum = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:";
    const std::u16string bytes = u"abcdefghijklmnopqrstuvwxyz0123456789 {}[]\u00e9\u00fc\u00df\u20ac";
    // The ten leading characters of alnum are the digits, and the 26 leading ones of bytes the
    // small letters. Micro QR texts stay short because its largest symbol has just 17 x 17
    // modules.
    for (int32_t level = 0; level < 4; ++level) {
        jobs.push_back({kBcQr, BcRandomOf(random, alnum.substr(0, 10), 1, 300), 2, 0, false, level});
        jobs.push_back({kBcQr, BcRandomOf(random, alnum, 1, 200), 3, 0, level % 2 == 1, level});
        jobs.push_back({kBcQr, BcRandomOf(random, bytes, 1, 120), 2, 0, false, level});
        jobs.push_back({kBcMicroQr, BcRandomOf(random, alnum.substr(0, 10), 1, 20), 4, 0, false, level});
        jobs.push_back({kBcMicroQr, BcRandomOf(random, alnum, 1, 12), 4, 0, false, level});
        jobs.push_back({kBcMicroQr, BcRandomOf(random, bytes.substr(0, 26), 1, 8), 4, 0, false, level});
    }
    Render(jobs);
    if (zxing)
        ExpectRead(jobs, BcZxingRead(jobs), "ZXingReader");
    if (zbar) {
        // zbarimg gets the QR symbols with plain ASCII texts only. The cast to unsigned matters:
        // where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass as below 128.
        std::vector<BcSymbolJob> qr;
        for (const BcSymbolJob& j : jobs)
            if (j.code == kBcQr &&
                std::all_of(j.expected.begin(), j.expected.end(), [](char c) { return static_cast<unsigned char>(c) < 128; }))
                qr.push_back(j);
        ExpectRead(qr, BcZbarRead(qr), "zbarimg");
    }
}

TEST_F(BcDecode, DataMatrixReadsBackWithDmtxreadAndZxing)
{
    const bool dmtx = BcHaveTool("dmtxread");
    const bool zxing = BcHaveTool("ZXingReader");
    if (!dmtx && !zxing)
        GTEST_SKIP() << "neither dmtxread (dmtx-utils) nor ZXingReader (zxing-cpp-tools) is installed";
    std::mt19937 random(108);
    const double turn = std::numbers::pi / 7.0;
    std::vector<BcSymbolJob> jobs = {
        {kBcDataMatrix, u"123456", 3, 0, false},
        {kBcDataMatrix, u"ABCDEFGHI", 4, turn, false},
        {kBcDataMatrix, u"abcdefghijklmnopqrstuvwxyz", 3, 0, true},
        {kBcDataMatrix, u"A.B.C.D.E.F.G.H.", 3, 0, false},
        // The ends without unlatch: C40 and EDIFACT with one codeword left, a last character
        // in ASCII.
        {kBcDataMatrix, u"ABCDEFGHIJ", 3, 0, false},
        {kBcDataMatrix, u"A.B.C.D.", 3, 0, false},
        {kBcDataMatrix, u"A.B.C.D.E", 3, 0, false},
        {kBcDataMatrix, u"A.B.C.D.E.F", 3, 0, false},
        {kBcDataMatrix, u"gr\u00fc\u00dfe \u20ac 100", 4, 0, false},
        {kBcDataMatrix, u"tab\there", 3, 2 * turn, false},
        {kBcDataMatrixRect, u"12", 4, 0, false},
        {kBcDataMatrixRect, u"RECTANGLE 2024", 5, turn, true},
        {kBcDataMatrixRect, u"\u00e9t\u00e9", 4, 0, false},
        {kBcDataMatrixRect, std::u16string(50, u'5'), 3, 0, false},
        // 23 threes and two characters filling the 16 x 48 symbol: the last three padded.
        {kBcDataMatrixRect, std::u16string(71, u'Q'), 3, 0, false},
    };
    // A large square symbol of several regions and blocks.
    std::u16string large;
    // Runs through the characters 33 to 122 again and again, so there is no space in the text and
    // digits, capitals and small letters alternate in long stretches.
    for (int i = 0; i < 600; ++i)
        large.push_back(static_cast<char16_t>(u'!' + i % 90));
    jobs.push_back({kBcDataMatrix, large, 2, 0, false});
    // Random texts of each kind in both shapes: every encodation and its end.
    std::u16string ascii;
    for (char16_t c = 32; c < 127; ++c)
        ascii.push_back(c);
    // The sets lean towards different encodations: digits, capitals, small letters, capitals with
    // punctuation, all of printable ASCII, and characters of one to three bytes in UTF-8.
    const std::u16string sets[] = {
        u"0123456789", u"ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789", u"abcdefghijklmnopqrstuvwxyz 0123456789",
        u"ABCDEFGHIJKLMNOPQRSTUVWXYZ.,:;<=>?@[\\]^_", ascii, u"abc\u00e4\u00f6\u00fc\u00df\u20ac\u4e2d",
    };
    for (const std::u16string& set : sets)
        for (int i = 0; i < 3; ++i) {
            jobs.push_back({kBcDataMatrix, BcRandomOf(random, set, 1, 60), 3, 0, false});
            // The limit of 14 keeps even the last set within the largest rectangular symbol of 49
            // data codewords: 14 characters of three bytes are 42, and Base256 adds two for its
            // latch and length.
            jobs.push_back({kBcDataMatrixRect, BcRandomOf(random, set, 1, 14), 3, 0, false});
        }
    Render(jobs);
    // Both readers get every job, the inverted ones too, since those are drawn with dark modules
    // on light. If one reader is missing, the test prints a note and goes on with the other.
    if (dmtx)
        ExpectRead(jobs, BcDmtxRead(jobs), "dmtxread");
    else
        std::printf("dmtxread (dmtx-utils) is not installed: read by ZXingReader only\n");
    if (zxing)
        ExpectRead(jobs, BcZxingRead(jobs), "ZXingReader");
    else
        std::printf("ZXingReader (zxing-cpp-tools) is not installed: read by dmtxread only\n");
}

} // namespace
