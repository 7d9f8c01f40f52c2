// The linear encoders: element widths against zint and GNU barcode, check characters, the texts
// EAN and ITF rewrite, refusals (including texts beyond the symbol's length), module width,
// guard bars, inversion and narrowing.
#include "engine/barcodes/bc_barcode.h"
#include "engine/barcodes/bc_encoders.h"
#include "bc_test_support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Checks the one-dimensional barcode encoders by generating symbols and reading their geometry
// back from the polygons. The fixture registers the encoders before a test body runs, and Make
// fills in text, width, quiet zone and ratio and then generates. The polygons become a list of bar
// and space widths in modules, which is compared as text with the widths parsed from the output of
// zint and GNU barcode. The remaining tests need no outside tool: they compare rewritten texts,
// return values, statuses and coordinates with values worked out by hand. Options that Make does
// not take, such as checksum or invert, must be set on the barcode before the call.
class BcLinear : public ::testing::Test {
protected:
    void SetUp() override { bcRegisterEncoders(); }

    // Generates at the origin, no rotation, quiet zone q, width W, height 1, wide ratio r.
    static bool Make(CGeBarcode& v, int32_t code, std::u16string_view text, double w = 100.0, double q = 0.0,
                     double ratio = 2.0)
    {
        // These assignments overwrite whatever the caller left in the same fields, so width, quiet
        // zone and ratio have to come in as arguments. Other fields keep their values when a
        // barcode is generated again.
        v.SetData(text);
        v.symbolWidth = w;
        v.quietZone = q;
        v.wideRatio = ratio;
        return CGeBarcode::Generate(nullptr, v, code, kBcGenerateDraw);
    }
};

// The widths of bars and spaces, bar first, in module (narrow) widths.
std::vector<double> BcElementWidths(const CGeBarcode& v)
{
    std::vector<double> widths;
    double last = 0.0;
    for (const BcPolygon& p : BcPolygonsOf(v.Polygons())) {
        // The extent is taken over all corners, so the result does not depend on which corner a
        // polygon starts with. It does rely on one polygon per bar, listed from left to right.
        double x0 = p[0].x;
        double x1 = p[0].x;
        for (const CGePoint& c : p) {
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
        }
        // A space is the gap between the previous bar's right edge and this bar's left edge, so
        // the first bar has none before it. Bars at 0 to 2 and 3 to 4 with a module of 1 give 2,
        // 1, 1.
        if (!widths.empty())
            widths.push_back((x0 - last) / v.moduleWidth);
        widths.push_back((x1 - x0) / v.moduleWidth);
        last = x1;
    }
    return widths;
}

// Widths as text: exact module counts, or n and w for narrow and wide elements.
std::string BcWidthText(const std::vector<double>& widths, bool classes)
{
    std::string out;
    // Sorting into classes lets symbols drawn with different wide ratios compare equal, as 2.0 and
    // 3.0 both lie above 1.5. Exact counts are written as one character each, which suits widths
    // up to 9.
    for (const double w : widths)
        out.push_back(classes ? (w > 1.5 ? 'w' : 'n') : static_cast<char>('0' + std::lround(w)));
    return out;
}

// zint's dump: the row's modules as hexadecimal digits, dark = 1; as run widths, bar first.
std::vector<double> BcZintWidths(const std::string& dump, size_t modules)
{
    std::string bits;
    for (const char c : dump) {
        // Spaces, line breaks and anything else that is not a digit or a capital A to F become -1
        // and are skipped.
        const int v = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (v < 0)
            continue;
        // The highest bit is the leftmost module: A, binary 1010, reads dark, light, dark, light.
        for (int b = 3; b >= 0; --b)
            bits.push_back(((v >> b) & 1) ? '1' : '0');
    }
    // Four bits come from each digit, so the dump can run past the symbol. The 95 modules of an
    // EAN-13 need 24 digits, or 96 bits, and the extra bit would lengthen or add a run.
    bits.resize(std::min(bits.size(), modules));
    std::vector<double> runs;
    for (size_t i = 0; i < bits.size();) {
        size_t j = i;
        while (j < bits.size() && bits[j] == bits[i])
            ++j;
        runs.push_back(static_cast<double>(j - i));
        i = j;
    }
    return runs;
}

// GNU barcode's "space/bar succession" comment of its SVG output, the leading space left out.
std::vector<double> BcGnuWidths(const std::string& svg)
{
    const std::string key = "(space first): ";
    const size_t at = svg.find(key);
    std::vector<double> out;
    // An empty list makes the caller's comparison fail, so output without the key does not pass
    // unnoticed.
    if (at == std::string::npos)
        return out;
    for (size_t i = at + key.size(); i < svg.size() && std::isalnum(static_cast<unsigned char>(svg[i])); ++i) {
        const char c = svg[i];
        // Letters carry widths too: a counts as 1, b as 2, the same as the digits 1 and 2.
        out.push_back(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 1);
    }
    if (!out.empty())
        out.erase(out.begin());
    return out;
}

TEST_F(BcLinear, ElementWidthsEqualZintsAndGnuBarcodes)
{
    if (!BcHaveTool("zint"))
        GTEST_SKIP() << "zint is not installed";
    const bool gnu = BcHaveTool("barcode");
    struct Case {
        int32_t code;
        std::u16string text;
        const char* zint;   // symbology and options
        const char* gnuType; // GNU barcode's encoding, or none
        bool classes;       // narrow and wide elements
        bool check = false;
        // The ratio matters although only classes are compared: the sum of our rounded widths
        // decides how many of zint's modules are kept, so a 2 to 1 symbol would cut a 3 to 1 dump
        // short.
        double ratio = 2.0; // zint draws interleaved 2 of 5 at 3 to 1
    };
    const Case cases[] = {
        {kBcCode39, u"ABC", "-b 8", "code39 -c", true},
        {kBcCode39, u"CODE 39-$/+%.", "-b 8", "code39 -c", true},
        {kBcCode39, u"0123456789", "-b 8 --vers=1", "code39", true, true},
        {kBcCode93, u"ABC", "-b 25", nullptr, false},
        {kBcCode93, u"Hello, World! {~}", "-b 25", nullptr, false},
        {kBcCode93, u"\x01\x1f\x7f@`$%+/ ", "-b 25", nullptr, false},
        {kBcCode128, u"1234", "-b 20", "code128c", false},
        {kBcCode128, u"98765432109876", "-b 20", "code128c", false},
        {kBcCode128, u"Ab", "-b 20", "code128b", false},
        {kBcCode128, u"Hello World ~", "-b 20", "code128b", false},
        {kBcEan13, u"123456789012", "-b 13", "ean13", false},
        {kBcEan13, u"590123412345", "-b 13", "ean13", false},
        {kBcEan8, u"1234567", "-b 10", "ean8", false},
        {kBcEan8, u"9638507", "-b 10", "ean8", false},
        {kBcItf, u"12345", "-b 3", "i25 -c", true, false, 3.0},
        {kBcItf, u"9876543210", "-b 3", "i25 -c", true, false, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << BcUtf8(c.text));
        CGeBarcode v;
        v.checksum = c.check;
        ASSERT_TRUE(Make(v, c.code, c.text, 100.0, 0.0, c.ratio));
        const std::vector<double> ours = BcElementWidths(v);
        double modules = 0.0;
        for (const double w : ours)
            modules += std::lround(w);
        // EAN: the typed digits; ITF: the digits with their check digit, zint adding none.
        std::string given = BcUtf8(bcIsEan(c.code) ? v.Data().substr(0, v.Data().size() - 1) : v.Data());
        // The text goes through a shell inside single quotes, where $ and the backtick stay
        // literal. An apostrophe has to close the quotes, add an escaped one and open them again.
        std::string quoted;
        for (const char ch : given)
            quoted += (ch == '\'') ? std::string("'\\''") : std::string(1, ch);
        const std::string dump = BcRun(std::string("zint ") + c.zint + " --dump --esc -d '" + quoted + "' 2>/dev/null");
        ASSERT_FALSE(dump.empty());
        EXPECT_EQ(BcWidthText(ours, c.classes), BcWidthText(BcZintWidths(dump, static_cast<size_t>(modules)), c.classes))
            << dump;
        if (gnu && c.gnuType) {
            std::vector<double> theirs = BcGnuWidths(BcRun("barcode -e " + std::string(c.gnuType) + " -b '" + quoted + "' -S -n 2>/dev/null"));
            // Elements after our last one are dropped, while a shorter list keeps its length and
            // still fails the comparison.
            theirs.resize(std::min(theirs.size(), ours.size()));
            EXPECT_EQ(BcWidthText(ours, c.classes), BcWidthText(theirs, c.classes)) << "GNU barcode";
        }
    }
}

TEST_F(BcLinear, CheckCharactersAndTheRewrittenTexts)
{
    struct Case {
        int32_t code;
        std::u16string text;
        std::u16string after;
    };
    // EAN-13 pads on the right to 12 digits or cuts to 12, then appends the check digit:
    // 123000000000 sums to 1 + 3x2 + 3 = 10, giving 0. ITF replaces the last digit instead: 1234
    // keeps 123, whose sum 3x3 + 2 + 3x1 = 14 gives 6. An odd length gets a leading zero, so 12345
    // becomes 012348.
    const Case cases[] = {
        {kBcEan13, u"123", u"1230000000000"},
        {kBcEan13, u"12345678901234", u"1234567890128"},
        {kBcEan13, u"1234567890123", u"1234567890128"},
        {kBcEan8, u"1234567", u"12345670"},
        {kBcEan8, u"12", u"12000005"},
        {kBcItf, u"12345", u"012348"},
        {kBcItf, u"1234", u"1236"},
        {kBcItf, u"1236", u"1236"},
        {kBcCode128, u"1234", u"1234"},
    };
    for (const Case& c : cases) {
        CGeBarcode v;
        EXPECT_TRUE(Make(v, c.code, c.text)) << BcUtf8(c.text);
        EXPECT_EQ(v.Data(), c.after) << BcUtf8(c.text);
    }
    // Code 39's check character: A + B + C = 10 + 11 + 12 = 33, the character X.
    CGeBarcode v;
    v.checksum = true;
    ASSERT_TRUE(Make(v, kBcCode39, u"ABC"));
    EXPECT_EQ(v.code39Check, u'X');
    // For Code 39 this value counts bars: five in each of the six characters, which are start, A,
    // B, C, X and stop.
    EXPECT_EQ(v.modulesAcross, 5 * 6);
}

TEST_F(BcLinear, TextsOutsideTheSetOrBeyondTheSymbolAreRefusedWhole)
{
    struct Case {
        int32_t code;
        std::u16string text;
        bool made;
    };
    // The long texts sit on either side of each limit. Code 128 packs two digits into one symbol
    // character, so 332 digits take the same 166 as 166 letters. Code 93 counts text characters,
    // as a small letter in the hundredth place is still accepted.
    const Case cases[] = {
        {kBcCode39, u"abc", false},
        {kBcCode39, u"A*B", false},
        {kBcCode93, u"caf\u00e9", false},
        {kBcCode93, std::u16string(100, u'A'), true},
        {kBcCode93, std::u16string(99, u'A') + u"a", true},
        {kBcCode93, std::u16string(101, u'A'), false},
        {kBcCode93, std::u16string(120, u'A'), false},
        {kBcCode128, u"tab\there", false},
        {kBcCode128, std::u16string(166, u'x'), true},
        {kBcCode128, std::u16string(167, u'x'), false},
        {kBcCode128, std::u16string(332, u'7'), true},
        {kBcCode128, std::u16string(333, u'7'), false},
        {kBcEan13, u"12a", false},
        {kBcEan8, u"1234 67", false},
        {kBcItf, u"1", false},
        {kBcItf, std::u16string(29, u'1'), true},
        {kBcItf, std::u16string(30, u'1'), false},
        {kBcItf, u"12a4", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << BcUtf8(c.text).substr(0, 12) << " (" << c.text.size() << ")");
        CGeBarcode v;
        EXPECT_EQ(Make(v, c.code, c.text), c.made);
        // A refused text also ends with the done status, so only Make's return value tells the two
        // outcomes apart.
        EXPECT_EQ(v.Status(), kBcStatusDone);
        if (!c.made) {
            // The text stays, and the placeholder of 13 polygons stands for the symbol.
            EXPECT_EQ(v.Data(), c.text);
            EXPECT_EQ(v.Polygons().Count(), 13u);
        }
    }
    for (const int32_t code : {kBcCode39, kBcEan13, kBcItf}) {
        CGeBarcode v;
        EXPECT_FALSE(Make(v, code, u"   "));
        // Blank text differs from a refused one: it has its own status and leaves no placeholder.
        EXPECT_EQ(v.Status(), kBcStatusBlank);
        EXPECT_TRUE(v.Polygons().Empty());
    }
}

TEST_F(BcLinear, ModuleWidthGuardBarsInversionAndNarrowing)
{
    // Code 39, W = 10, q = 0, R = 2.5, one character: n = 10 / (13.5 x 3 + 1.1 x 2).
    CGeBarcode c39;
    // The three characters are start, A and stop. Each has three wide and six narrow elements, 3 x
    // 2.5 + 6 = 13.5, and two gaps of 1.1 lie between them: 10 / 42.7 = 0.234192.
    ASSERT_TRUE(Make(c39, kBcCode39, u"A", 10.0, 0.0, 2.5));
    EXPECT_NEAR(c39.moduleWidth, 0.234192, 1e-6);
    std::vector<double> widths = BcElementWidths(c39);
    EXPECT_NEAR(*std::max_element(widths.begin(), widths.end()), 2.5, 1e-9);

    // The bars fill W less both quiet zones exactly.
    for (const int32_t code : {kBcCode39, kBcCode93, kBcCode128, kBcEan13, kBcEan8, kBcItf}) {
        CGeBarcode v;
        ASSERT_TRUE(Make(v, code, u"1234567", 50.0, 3.0, 3.0));
        CGeRect box;
        gePlineListExtents(v.Polygons(), box);
        EXPECT_NEAR(box.left, 3.0, 1e-9) << code;
        EXPECT_NEAR(box.right, 47.0, 1e-9) << code;
    }

    // EAN guard bars reach down by the text offset; inverted, every space stands on y = 0 and the
    // quiet zones are dark. ITF is never inverted.
    CGeBarcode ean;
    ean.guardExtension = 0.5;
    // The width is 95 modules plus two quiet zones of 5, which makes the module exactly 1 and lets
    // the bounds below be whole numbers.
    ASSERT_TRUE(Make(ean, kBcEan13, u"123456789012", 95.0 + 10.0, 5.0));
    size_t guards = 0;
    for (const BcPolygon& p : BcPolygonsOf(ean.Polygons())) {
        const double bottom = std::min({p[0].y, p[1].y, p[2].y, p[3].y});
        EXPECT_TRUE(bottom == 0.0 || bottom == -0.5);
        guards += bottom < 0.0 ? 1 : 0;
    }
    // Two bars each at the left, centre and right guards.
    EXPECT_EQ(guards, 6u);
    std::array<double, 5> bounds{};
    ASSERT_TRUE(ean.GetDigitGroupBounds(bounds));
    // The quiet zone of 5 is included here. Without it the values are -2, 5, 44, 51 and 90, which
    // start like those of the EAN-8 below, drawn with no quiet zone.
    EXPECT_EQ(bounds, (std::array<double, 5>{3, 10, 49, 56, 95}));
    CGeBarcode ean8;
    ASSERT_TRUE(Make(ean8, kBcEan8, u"1234567", 67.0, 0.0));
    ASSERT_TRUE(ean8.GetDigitGroupBounds(bounds));
    EXPECT_EQ(bounds, (std::array<double, 5>{-2, 5, 30, 37, 62}));

    ean.invert = true;
    ASSERT_TRUE(Make(ean, kBcEan13, u"123456789012", 105.0, 5.0));
    const auto spaces = BcPolygonsOf(ean.Polygons());
    // An EAN-13 has 30 bars, hence 29 spaces between them, and the two quiet zones make 31.
    ASSERT_EQ(spaces.size(), 31u);
    for (const BcPolygon& p : spaces)
        EXPECT_EQ(std::min({p[0].y, p[1].y, p[2].y, p[3].y}), 0.0);
    EXPECT_EQ(spaces.front()[0].x, 0.0);
    EXPECT_NEAR(spaces.front()[2].x, 5.0, 1e-9);
    EXPECT_NEAR(spaces.back()[2].x, 105.0, 1e-9);
    CGeBarcode itf;
    itf.invert = true;
    ASSERT_TRUE(Make(itf, kBcItf, u"1234", 40.0, 2.0));
    // One polygon per bar shows that the invert flag had no effect, and the first one starts after
    // the quiet zone instead of at 0.
    EXPECT_EQ(static_cast<int32_t>(itf.Polygons().Count()), itf.modulesAcross);
    EXPECT_NEAR(BcPolygonsOf(itf.Polygons()).front()[0].x, 2.0, 1e-9);

    // Reduction 0.5 with a module of 0.3 narrows each bar by 0.1 on each side: Code 128 "1234" has
    // 57 modules.
    CGeBarcode c128;
    c128.reduction = 0.5;
    c128.SetHeight(2.0);
    ASSERT_TRUE(Make(c128, kBcCode128, u"1234", 57 * 0.3));
    const auto bars = BcPolygonsOf(c128.Polygons());
    // The same barcode is generated again without reduction, so height and width match and only
    // the narrowing can differ.
    c128.reduction = 0.0;
    ASSERT_TRUE(Make(c128, kBcCode128, u"1234", 57 * 0.3));
    const auto plain = BcPolygonsOf(c128.Polygons());
    ASSERT_EQ(bars.size(), plain.size());
    for (size_t i = 0; i < bars.size(); ++i) {
        // Corners 0 and 2 are opposite each other, so both vertical edges move inward: a bar one
        // module wide shrinks from 0.3 to 0.1.
        EXPECT_NEAR(bars[i][0].x, plain[i][0].x + 0.1, 1e-9);
        EXPECT_NEAR(bars[i][0].y, plain[i][0].y - 0.1, 1e-9);
        EXPECT_NEAR(bars[i][2].x, plain[i][2].x - 0.1, 1e-9);
        EXPECT_NEAR(bars[i][2].y, plain[i][2].y + 0.1, 1e-9);
    }
}

} // namespace
