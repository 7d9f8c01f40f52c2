// Data Matrix: encodation choice and codewords, sizes at the capacity boundaries of both shapes,
// module matrices equal to zint's and libdmtx's (python3-pylibdmtx) for the same size and
// encodation, the rectangular measuring mode.
#include "engine/barcodes/bc_barcode.h"
#include "engine/barcodes/bc_dm_encodation.h"
#include "engine/barcodes/bc_encoders.h"
#include "bc_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>

namespace {

std::vector<uint8_t> BcDmBytes(const BcBits& bits)
{
    std::vector<uint8_t> out((bits.Size() + 7) / 8, 0);
    for (size_t i = 0; i < bits.Size(); ++i)
        if (bits[i])
            out[i / 8] = static_cast<uint8_t>(out[i / 8] | (0x80u >> (i % 8)));
    return out;
}

// The symbol of the text at module width 1 without quiet zone, and its matrix ("1" dark) row
// by row; empty when it could not be generated.
std::string BcDmMatrix(const std::u16string& text, bool rectangular, CGeBarcode& v)
{
    v.SetData(text);
    v.quietZone = 0.0;
    v.symbolWidth = 1.0;
    const int32_t code = rectangular ? kBcDataMatrixRect : kBcDataMatrix;
    if (!CGeBarcode::Generate(nullptr, v, code, kBcGenerateDraw))
        return {};
    v.symbolWidth = v.modulesAcross;
    if (!CGeBarcode::Generate(nullptr, v, code, kBcGenerateDraw))
        return {};
    return BcSampleGrid(BcPolygonsOf(v.Polygons()), 0.0, v.symbolHeight, 1.0, v.modulesDown, v.modulesAcross);
}

// zint's matrix of the text at the version (square 1 to 24, rectangular 25 to 30).
std::string BcZintMatrix(const std::string& utf8, int32_t version, int32_t columns)
{
    const std::string out = BcRun("zint -b 71 --dump --vers=" + std::to_string(version) + " --esc -d '" + utf8 + "' 2>&1");
    std::istringstream lines(out);
    std::string matrix;
    for (std::string line; std::getline(lines, line);) {
        std::string bits;
        for (const char c : line) {
            if (c == ' ')
                continue;
            const int v = std::stoi(std::string(1, c), nullptr, 16);
            for (int b = 3; b >= 0; --b)
                bits.push_back(((v >> b) & 1) ? '1' : '0');
        }
        matrix += bits.substr(0, static_cast<size_t>(columns));
    }
    return matrix;
}

// Reads jobs "scheme rows columns hex" and prints the matrix libdmtx makes (5 pixels a module, a
// margin of 2 modules) as one line of 0 and 1, or "error".
constexpr const char* kLibdmtxScript = R"(
import sys
from pylibdmtx import pylibdmtx
for line in sys.stdin:
    scheme, rows, columns, data = line.split()
    rows, columns = int(rows), int(columns)
    try:
        e = pylibdmtx.encode(bytes.fromhex(data), scheme=scheme, size='%dx%d' % (rows, columns))
        bits = []
        for r in range(rows):
            for c in range(columns):
                x, y = (2 + c) * 5 + 2, (2 + r) * 5 + 2
                bits.append('1' if e.pixels[(y * e.width + x) * e.bpp // 8] < 128 else '0')
        print(''.join(bits))
    except Exception as ex:
        print('error', ex)
)";

// Generates the symbol of the text at width 1; false when it could not be.
bool BcDmGenerate(const std::u16string& text, bool rectangular, CGeBarcode& v)
{
    v.SetData(text);
    v.symbolWidth = 1.0;
    return CGeBarcode::Generate(nullptr, v, rectangular ? kBcDataMatrixRect : kBcDataMatrix, kBcGenerateDraw);
}

class BcDataMatrix : public ::testing::Test {
protected:
    void SetUp() override { bcRegisterEncoders(); }
};

TEST_F(BcDataMatrix, EncodationChoiceAndCodewords)
{
    struct Case {
        std::u16string text;
        bool rectangular;
        int32_t mode;
        std::vector<uint8_t> codewords;  // before padding; empty: not checked
        int32_t size;                    // 1-based number in the shape's table
        int32_t pad;
    };
    const std::vector<Case> cases = {
        {u"123456", false, kBcDmAscii, {142, 164, 186}, 1, 0},
        {u"1", false, kBcDmAscii, {50}, 1, 2},
        {u"12345", false, kBcDmAscii, {142, 164, 54}, 1, 0},
        // C40: latch and three threes fill 7 of 8 codewords; the last is read as ASCII.
        {u"ABCDEFGHI", false, kBcDmC40, {230, 89, 233, 109, 36, 128, 95}, 3, 1},
        // Two threes fill the 12 x 12 symbol: no unlatch, smaller than ASCII.
        {u"ABCDEF", false, kBcDmC40, {230, 89, 233, 109, 36}, 2, 0},
        // Equal counts: ASCII.
        {u"ABCDEFG", false, kBcDmAscii, {66, 67, 68, 69, 70, 71, 72}, 3, 1},
        // One value left in the last codeword: the character in ASCII without unlatch.
        {u"ABCDEFGHIJ", false, kBcDmC40, {230, 89, 233, 109, 36, 128, 95, 75}, 3, 0},
        // One value left with room: unlatch, then the character in ASCII.
        {u"ABCDEFGHIJKLM", false, kBcDmC40, {230, 89, 233, 109, 36, 128, 95, 147, 154, 254, 78}, 4, 1},
        {u"abcdefghi", false, kBcDmText, {239, 89, 233, 109, 36, 128, 95}, 3, 1},
        {u"a\tb", false, kBcDmAscii, {98, 10, 99}, 1, 0},
        {u"\u00fc", false, kBcDmBase256, {231, 46, 132, 19}, 2, 1},
        {u"A.B.C.D.E.F.G.H.", false, kBcDmEdifact, {}, 0, -1},
        // EDIFACT: whole groups and one codeword left, read as ASCII without unlatch.
        {u"A.B.C.D.", false, kBcDmEdifact, {240, 6, 224, 174, 14, 225, 46}, 3, 1},
        // One character after the groups filling the symbol: in ASCII.
        {u"A.B.C.D.E", false, kBcDmEdifact, {240, 6, 224, 174, 14, 225, 46, 70}, 3, 0},
        // Room enough: the last three, the unlatch value, the byte completed.
        {u"A.B.C.D.E.F", false, kBcDmEdifact, {240, 6, 224, 174, 14, 225, 46, 22, 225, 159}, 4, 2},
        {u"12", true, kBcDmAscii, {142}, 1, 4},
        // 23 threes and two characters that fill the symbol: the last three padded with 0.
        {std::u16string(71, u'Q'), true, kBcDmC40, {}, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BcUtf8(c.text));
        const BcDmData data = bcDmChooseEncodation(c.text, c.rectangular);
        EXPECT_EQ(data.mode, c.mode);
        const std::vector<uint8_t> bytes = BcDmBytes(data.bits);
        if (!c.codewords.empty()) {
            EXPECT_EQ(bytes, c.codewords);
        }
        if (c.size > 0) {
            CGeBarcode v;
            EXPECT_FALSE(BcDmMatrix(c.text, c.rectangular, v).empty());
            EXPECT_EQ(v.symbolSize, c.size);
            EXPECT_EQ(v.padCodewords, c.pad);
            EXPECT_EQ(v.dataEncoding, c.mode);
        }
    }
}

TEST_F(BcDataMatrix, SizeAtEveryCapacityBoundaryAndTooLong)
{
    for (const bool rectangular : {false, true}) {
        const std::span<const BcDmSize> sizes = bcDmSizes(rectangular);
        for (size_t i = 0; i < sizes.size(); ++i) {
            const auto d = static_cast<size_t>(sizes[i].dataCodewords);
            SCOPED_TRACE(testing::Message() << (rectangular ? "rectangular " : "square ") << sizes[i].rows << " x "
                                            << sizes[i].columns);
            CGeBarcode v;
            // Digit pairs are one codeword each.
            EXPECT_TRUE(BcDmGenerate(std::u16string(2 * d, u'7'), rectangular, v));
            EXPECT_EQ(v.symbolSize, static_cast<int32_t>(i + 1));
            EXPECT_EQ(v.padCodewords, 0);
            EXPECT_EQ(v.modulesDown, sizes[i].rows);
            EXPECT_EQ(v.modulesAcross, sizes[i].columns);
            const bool next = BcDmGenerate(std::u16string(2 * d + 1, u'7'), rectangular, v);
            if (i + 1 < sizes.size()) {
                EXPECT_EQ(v.symbolSize, static_cast<int32_t>(i + 2));
            } else {
                EXPECT_FALSE(next);
                EXPECT_EQ(v.Status(), kBcStatusTooLong);
            }
        }
    }
    CGeBarcode v;
    EXPECT_TRUE(BcDmGenerate(std::u16string(50, u'5'), true, v));
    EXPECT_EQ(v.modulesDown, 16);
    EXPECT_EQ(v.modulesAcross, 36);
    EXPECT_FALSE(BcDmGenerate(std::u16string(99, u'5'), true, v));
    EXPECT_EQ(v.Status(), kBcStatusTooLong);
    // Base256 beyond the largest square symbol, whatever the bytes.
    EXPECT_FALSE(BcDmGenerate(std::u16string(1305, u'\u00e9'), false, v));
    EXPECT_EQ(v.Status(), kBcStatusTooLong);
}

TEST_F(BcDataMatrix, MatricesEqualZints)
{
    if (!BcHaveTool("zint"))
        GTEST_SKIP() << "zint is not installed";
    std::mt19937 random(108);
    std::vector<std::pair<std::u16string, bool>> texts = {
        {u"123456", false}, {u"1", false}, {u"12", true}, {u"Hello, World!", false}, {u"hello world", true},
        {u"ABCDEFGHI", false}, {u"0123456789", true},
    };
    // Digits at many sizes of both shapes: every corner case of the placement.
    for (const bool rectangular : {false, true})
        for (const BcDmSize& s : bcDmSizes(rectangular)) {
            std::uniform_int_distribution<int> digit(0, 9);
            std::u16string text;
            for (int32_t n = 0; n < 2 * s.dataCodewords - 1; ++n)
                text.push_back(static_cast<char16_t>(u'0' + digit(random)));
            texts.emplace_back(text, rectangular);
        }
    size_t compared = 0;
    for (const auto& [text, rectangular] : texts) {
        SCOPED_TRACE(BcUtf8(text).substr(0, 40));
        CGeBarcode v;
        const std::string ours = BcDmMatrix(text, rectangular, v);
        ASSERT_FALSE(ours.empty());
        const int32_t version = v.symbolSize + (rectangular ? 24 : 0);
        const std::string theirs = BcZintMatrix(BcUtf8(text), version, v.modulesAcross);
        // zint picks its own encodation; texts of digits alone are ASCII in both.
        const bool digits = text.find_first_not_of(u"0123456789") == std::u16string::npos;
        if (digits || ours == theirs) {
            EXPECT_EQ(ours, theirs) << "size " << v.modulesDown << " x " << v.modulesAcross;
            ++compared;
        }
    }
    EXPECT_GT(compared, texts.size() / 2);
}

TEST_F(BcDataMatrix, MatricesEqualLibdmtxsForTheSameEncodationAndSize)
{
    if (!BcHavePythonModule("pylibdmtx"))
        GTEST_SKIP() << "python3-pylibdmtx is not installed";
    struct Case {
        std::u16string text;
        bool rectangular;
        const char* scheme;
    };
    const std::vector<Case> cases = {
        {u"123456", false, "Ascii"},
        {u"Hello, World 2024!", false, "Ascii"},
        // libdmtx unlatches where one codeword is left, which a reader takes as ASCII without
        // it; the cases here leave more room (the readers check the others).
        {u"ABCDEFGHIJKLMNOPQRSTU", false, "C40"},
        {u"ABCDEFGHI", true, "C40"},
        {u"abcdefghijklmnopqrstu", false, "Text"},
        {u"A.B.C.D.E.F.G.H.I.J.K.L.", false, "Edifact"},
        {u"gr\u00fc\u00dfe", false, "Base256"},
        {u"\u00e9t\u00e9 \u20ac", true, "Base256"},
        {std::u16string(300, u'\u00e4'), false, "Base256"},
    };
    const auto folder = std::filesystem::temp_directory_path() / ("bc_libdmtx_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "libdmtx_matrix.py") << kLibdmtxScript;
    std::vector<std::string> ours;
    {
        std::ofstream in(folder / "jobs.txt");
        for (const Case& c : cases) {
            CGeBarcode v;
            ours.push_back(BcDmMatrix(c.text, c.rectangular, v));
            in << c.scheme << ' ' << v.modulesDown << ' ' << v.modulesAcross << ' ' << BcHex(BcUtf8(c.text)) << '\n';
        }
    }
    const std::string out = BcRun("/usr/bin/python3 '" + (folder / "libdmtx_matrix.py").string() + "' < '" +
                                  (folder / "jobs.txt").string() + "'");
    std::filesystem::remove_all(folder);
    std::istringstream lines(out);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(BcUtf8(cases[i].text).substr(0, 30));
        std::string theirs;
        ASSERT_TRUE(std::getline(lines, theirs));
        EXPECT_EQ(ours[i], theirs);
    }
}

TEST_F(BcDataMatrix, RectangularMeasuringGivesTheHeightWithoutPolygons)
{
    struct Case {
        std::u16string text;
        double width;
        double quiet;
        double height;
    };
    const std::vector<Case> cases = {
        {u"12", 20.0, 1.0, 10.0},                       // 8 x 18, m = 1
        {u"1", 38.0, 1.0, 18.0},                        // 8 x 18, m = 2
        {std::u16string(50, u'5'), 40.0, 2.0, 20.0},    // 16 x 36, m = 1
        {u"RECTANGULAR SYMBOL", 30.0, 2.0, 16.0},       // 12 x 26, m = 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(BcUtf8(c.text));
        CGeBarcode v;
        v.SetData(c.text);
        v.symbolWidth = c.width;
        v.quietZone = c.quiet;
        CYqList list;
        EXPECT_TRUE(CGeBarcode::Generate(&list, v, kBcDataMatrixRect, kBcGenerateMeasure));
        EXPECT_EQ(v.Status(), kBcStatusDone);
        EXPECT_TRUE(list.Empty());
        EXPECT_TRUE(v.Polygons().Empty());
        EXPECT_DOUBLE_EQ(v.symbolHeight, c.height);
        // Drawing gives the same height and a symbol inside the area.
        ASSERT_TRUE(CGeBarcode::Generate(nullptr, v, kBcDataMatrixRect, kBcGenerateDraw));
        EXPECT_DOUBLE_EQ(v.symbolHeight, c.height);
        CGeRect box;
        gePlineListExtents(v.Polygons(), box);
        EXPECT_NEAR(box.right - box.left, c.width - 2 * c.quiet, 1e-9);
        EXPECT_NEAR(box.top - box.bottom, c.height - 2 * c.quiet, 1e-9);
    }
    // Too long: status 3 in either mode.
    CGeBarcode v;
    v.SetData(std::u16string(99, u'5'));
    EXPECT_FALSE(CGeBarcode::Generate(nullptr, v, kBcDataMatrixRect, kBcGenerateMeasure));
    EXPECT_EQ(v.Status(), kBcStatusTooLong);
    // The square symbol's height is its width.
    v.SetData(u"square");
    v.symbolWidth = 14.0;
    ASSERT_TRUE(CGeBarcode::Generate(nullptr, v, kBcDataMatrix, kBcGenerateDraw));
    EXPECT_EQ(v.symbolHeight, 14.0);
}

} // namespace
