// The barcode value: defaults and copies, its record, the regeneration group flags, the digit
// group bounds and texts, and the frame of the generation checked with an encoder of the test's.
#include "engine/barcodes/bc_barcode.h"
#include "engine/barcodes/bc_types.h"
#include "engine/base/yqstream.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"
#include "engine/barcodes/bc_outlines.h"
#include "bc_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Linear: two bars of one and two modules, module width 0.5, clockwise, from x = 0.25,
// inverted when asked. Matrix: the modules (0, 0) and (1, 2) of a 2 x 3 matrix. The symbol
// height 3 in measuring mode.
bool TwoBars(CGeBarcode& value, CYqList& out, int32_t mode)
{
    // The refusal comes before the mode is looked at, so this text fails in drawing and in
    // measuring alike.
    if (value.Data() == u"refuse")
        return false;
    // Measuring hands back only the height. The list and the module width stay untouched, so a
    // test can tell the two modes apart by the empty list.
    if (mode == kBcGenerateMeasure) {
        value.symbolHeight = 3.0;
        return true;
    }
    // Generate limits the reduction to a third of this width, so a change here moves the expected
    // corners of the narrowed cases.
    value.moduleWidth = 0.5;
    if (bcIsMatrix(value.Symbology())) {
        BcMatrix m(2, 3);
        m.At(0, 0) = kBcModuleDark;
        m.At(1, 2) = kBcModuleDark;
        return bcMatrixSymbol(value, m, 1, out);
    }
    CYqList bars;
    // Each bar starts at its top-left corner and runs clockwise, so vertices 0 and 2 are opposite
    // corners. The corner checks of the generation test rely on that order.
    const std::array<CGePoint, 4> a{{{0.25, 2}, {0.75, 2}, {0.75, 0}, {0.25, 0}}};
    const std::array<CGePoint, 4> b{{{1.25, 2}, {2.25, 2}, {2.25, 0}, {1.25, 0}}};
    gePlineListAddPoints(bars, a, true, 0);
    // The text "1" gives a symbol of a single polygon, which the test of the group flags needs.
    if (value.Data() != u"1")
        gePlineListAddPoints(bars, b, true, 0);
    // In an area 3 wide, the bars 0.25 to 0.75 and 1.25 to 2.25 turn into three spaces: 0 to 0.25,
    // 0.75 to 1.25 and 2.25 to 3. The matrix branch has no such step, as bcMatrixSymbol is handed
    // the value with its invert flag.
    if (value.invert)
        value.InvertBars(bars);
    // The bars are built in a list of their own and moved over last, so InvertBars works on this
    // symbol's bars alone, whatever out may hold already.
    for (auto& item : bars.DetachAll())
        (void)out.Append(std::move(item));
    return true;
}

// Makes TwoBars the encoder of one symbology and puts the former encoder back when the scope ends.
// The setting lives outside the barcode value, so without the restore later tests would draw these
// bars too, and checks that count on a symbology having no encoder would fail.
class BcEncoderScope {
public:
    explicit BcEncoderScope(int32_t symbology) : code(symbology), saved(bcSetEncoder(symbology, TwoBars)) {}
    ~BcEncoderScope() { bcSetEncoder(code, saved); }
    // A copy would put the saved encoder back a second time, perhaps over one set in the meantime.
    BcEncoderScope(const BcEncoderScope&) = delete;
    BcEncoderScope& operator=(const BcEncoderScope&) = delete;

private:
    int32_t code;
    BcEncoder saved;
};

// Rotated corners pass through sine and cosine, so they are compared with a tolerance and not for
// equality.
void BcExpectNear(const CGePoint& a, const CGePoint& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

TEST(BcBarcode, StartsWithItsDefaultsAndCopiesEverythingButThePolygons)
{
    CGeBarcode v;
    EXPECT_EQ(v.Symbology(), kBcCode39);
    EXPECT_EQ(v.symbolWidth, 1.0);
    EXPECT_EQ(v.symbolHeight, 1.0);
    EXPECT_EQ(v.wideRatio, 2.5);
    EXPECT_EQ(v.ecLevel, 1);
    EXPECT_EQ(v.maskPattern, 3);
    EXPECT_EQ(v.nextMask, -1);
    EXPECT_TRUE(v.Data().empty());
    EXPECT_TRUE(v.Polygons().Empty());

    CGeBarcode src;
    ASSERT_TRUE(src.SetType(kBcQr));
    ASSERT_TRUE(src.SetData(u"HELLO"));
    src.quietZone = 2.0;
    // The source must own polygons here, or the check that the copy has none would prove nothing.
    src.DrawPlaceholder();
    CGeBarcode copy;
    copy.CopyFrom(src);
    EXPECT_EQ(copy.Symbology(), kBcQr);
    EXPECT_EQ(copy.Data(), u"HELLO");
    EXPECT_EQ(copy.quietZone, 2.0);
    EXPECT_TRUE(copy.Polygons().Empty());
    // An empty text of the source leaves the copy's own.
    CGeBarcode blank;
    copy.CopyFrom(blank);
    EXPECT_EQ(copy.Data(), u"HELLO");
}

TEST(BcBarcode, TheMaskStepsOnlyForQrWrapsAndGoesBackToAutomatic)
{
    // chosen goes into maskPattern and forced into nextMask. Only nextMask is expected to change,
    // and after is its value once the step is done.
    struct Case {
        const char* name;
        int32_t symbology;
        int32_t chosen;
        int32_t forced;
        bool forward;
        bool changed;
        int32_t after;
    };
    const Case cases[] = {
        {"automatic takes the chosen mask, one on", kBcQr, 3, kBcMaskAutomatic, true, true, 4},
        {"a forced mask steps by one", kBcQr, 3, 5, true, true, 6},
        {"the last mask wraps to the first", kBcQr, 3, kBcQrMaskCount - 1, true, true, 0},
        {"a chosen mask out of range starts again", kBcQr, 99, kBcMaskAutomatic, true, true, 0},
        {"back: a forced mask becomes automatic", kBcQr, 3, 6, false, true, kBcMaskAutomatic},
        {"back: automatic stays", kBcQr, 3, kBcMaskAutomatic, false, false, kBcMaskAutomatic},
        {"Micro QR is left alone", kBcMicroQr, 3, kBcMaskAutomatic, true, false, kBcMaskAutomatic},
        {"Code 128 is left alone", kBcCode128, 3, 2, false, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGeBarcode v;
        ASSERT_TRUE(v.SetType(c.symbology));
        v.maskPattern = c.chosen;
        v.nextMask = c.forced;
        // The result tells whether the step applied. Going back from automatic and stepping a
        // symbology other than kBcQr both give false and leave nextMask as it was.
        EXPECT_EQ(bcStepMask(v, c.forward), c.changed);
        EXPECT_EQ(v.nextMask, c.after);
    }
}

TEST(BcBarcode, SettersRefuseWhatTheValueCannotHold)
{
    CGeBarcode v;
    EXPECT_FALSE(v.SetData(u""));
    EXPECT_TRUE(v.SetData(u"A"));
    // A refused text must not clear the one already held, which the next line shows.
    EXPECT_FALSE(v.SetData(u""));
    EXPECT_EQ(v.Data(), u"A");
    // A height this small is ignored without any report and the default of 1.0 stays, while 0.5 is
    // taken.
    v.SetHeight(0.0001);
    EXPECT_EQ(v.symbolHeight, 1.0);
    v.SetHeight(0.5);
    EXPECT_EQ(v.symbolHeight, 0.5);
    for (const BcType& t : bcTypeList)
        EXPECT_TRUE(v.SetType(t.code)) << t.code;
    // These codes lie in the gaps and outside the ends of the type table, so a plain range check
    // in SetType would let some of them through.
    for (const int32_t bad : {-1, 2, 5, 10, 20, 25, 127})
        EXPECT_FALSE(v.SetType(bad)) << bad;
    v.symbolSize = 4;
    EXPECT_TRUE(v.SetType(kBcDataMatrixRect));
    EXPECT_EQ(v.symbolSize, 4);
    // Symbol sizes are numbers into the table of a symbology: number 1 is 21 x 21 for QR but 8 x
    // 18 for the rectangular Data Matrix. The switch to QR therefore drops the 4 to 0.
    EXPECT_TRUE(v.SetType(kBcQr));
    EXPECT_EQ(v.symbolSize, 0);
}

TEST(BcBarcode, RecordRoundTripsAndRefusesOverlongTexts)
{
    CGeBarcode v;
    ASSERT_TRUE(v.SetType(kBcEan8));
    ASSERT_TRUE(v.SetData(u"1234567"));
    v.checksum = true;
    v.guardExtension = 0.25;
    v.rotation = 1.5;
    v.wideRatio = 3.0;
    v.quietZone = 0.75;
    v.reduction = 0.01;
    v.invert = true;
    // The negative level shows that the sign survives the trip through the record.
    v.ecLevel = -2;
    std::vector<uint8_t> bytes(256);
    CYqStream out;
    out.OpenMemory(static_cast<uint32_t>(bytes.size()), bytes.data());
    ASSERT_TRUE(v.Save(out));
    // Close gives the number of bytes written, which then bounds the stream that reads them back.
    const uint32_t size = out.Close();
    // 60 bytes in all. The 14 are the seven digits at two bytes each, and the 5 times 8 are the
    // doubles: guard extension, rotation, wide ratio, quiet zone and reduction.
    EXPECT_EQ(size, 1u + 2u + 14u + 1u + 5u * 8u + 1u + 1u);
    CGeBarcode back;
    CYqStream in;
    in.OpenMemory(size, bytes.data());
    ASSERT_TRUE(back.Load(in));
    EXPECT_EQ(back.Symbology(), kBcEan8);
    EXPECT_EQ(back.Data(), u"1234567");
    EXPECT_TRUE(back.checksum);
    EXPECT_EQ(back.guardExtension, 0.25);
    EXPECT_EQ(back.rotation, 1.5);
    EXPECT_EQ(back.wideRatio, 3.0);
    EXPECT_EQ(back.quietZone, 0.75);
    EXPECT_EQ(back.reduction, 0.01);
    EXPECT_TRUE(back.invert);
    EXPECT_EQ(back.ecLevel, -2);
    // Cut anywhere, the record fails.
    for (uint32_t length = 0; length < size; ++length) {
        CGeBarcode cut;
        CYqStream part;
        part.OpenMemory(length, bytes.data());
        // Even 59 of the 60 bytes must fail, so Load has to notice a missing last field as well as
        // a broken text.
        EXPECT_FALSE(cut.Load(part)) << length;
    }
    // A text of 2,045 units reads, one of 2,046 does not.
    for (const size_t n : {size_t{2045}, size_t{2046}}) {
        CGeBarcode longer;
        ASSERT_TRUE(longer.SetData(std::u16string(n, u'7')));
        // The longer text takes 2,046 times 2, or 4,092 bytes, so the buffer is ample and Save
        // cannot fail for lack of room.
        std::vector<uint8_t> big(8192);
        CYqStream w;
        w.OpenMemory(static_cast<uint32_t>(big.size()), big.data());
        ASSERT_TRUE(longer.Save(w));
        const uint32_t bigSize = w.Close();
        CGeBarcode r;
        CYqStream rs;
        rs.OpenMemory(bigSize, big.data());
        // SetData and Save take both lengths. The limit applies on reading only, where a text must
        // stay below kBcTextReadUnits.
        EXPECT_EQ(r.Load(rs), n < kBcTextReadUnits) << n;
    }
}

TEST(BcBarcode, RegenGroupFlagsFollowTheAskedFlags)
{
    CRegenBuffer buffer;
    buffer.Alloc();
    CRegenBuffer* const regenTarget = &buffer;
    CGeBarcode v;
    // Without polygons nothing is added and the call gives false, whatever flags are asked for.
    EXPECT_FALSE(v.AddToRegenBuffer(regenTarget, 0x11));
    v.DrawPlaceholder();
    const size_t n = v.Polygons().Count();
    // With three polygons or more, the first, a middle and the last one are different entries.
    ASSERT_GT(n, 2u);
    struct Case {
        uint32_t asked;
        uint8_t first, middle, last;
    };
    // Bit 1 goes to every polygon, 2 to the first only, 4 to the last only. Asked 0xF gives 3 (1 +
    // 2), then 1, and 13 (1 + 4 + 8) at the end. Bit 0x10 brings the 2 and the 4 with it, so 0x11
    // ends in 0x15. Bit 8 is dropped in 0x9 and in 0x19.
    const Case cases[] = {
        {0x0, 0, 0, 0}, {0x1, 1, 1, 1}, {0x9, 1, 1, 1}, {0x11, 3, 1, 0x15}, {0x7, 3, 1, 5}, {0xF, 3, 1, 13}, {0x19, 3, 1, 0x15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // Without the reset the polygons of the earlier cases would stay in front, and entry 0
        // would still show the flags of the first case.
        buffer.Reset();
        ASSERT_TRUE(v.AddToRegenBuffer(regenTarget, c.asked));
        ASSERT_EQ(buffer.polygonCount, n);
        EXPECT_EQ(buffer.polygonFlags[0], c.first);
        EXPECT_EQ(buffer.polygonFlags[1], c.middle);
        EXPECT_EQ(buffer.polygonFlags[n - 1], c.last);
    }
    // A group of one polygon opens and closes at once.
    BcEncoderScope enc(kBcCode39);
    CGeBarcode one;
    ASSERT_TRUE(one.SetData(u"1"));
    ASSERT_TRUE(CGeBarcode::Generate(nullptr, one, kBcCode39, kBcGenerateDraw));
    ASSERT_EQ(one.Polygons().Count(), 1u);
    // The single polygon is first and last at once, so it carries both sets of bits: 0x11 gives 3
    // and 0x15 together, which is 0x17.
    for (const auto& [asked, flag] : {std::pair<uint32_t, uint8_t>{0x11, 0x17}, {0x7, 7}, {0xF, 15}, {0x1, 1}}) {
        buffer.Reset();
        ASSERT_TRUE(one.AddToRegenBuffer(regenTarget, asked));
        EXPECT_EQ(buffer.polygonFlags[0], flag) << asked;
    }
}

TEST(BcBarcode, GenerationFallsBackToThePlaceholderInsideTheSymbolArea)
{
    CGeBarcode v;
    v.origin = {10, 20};
    v.symbolWidth = 4;
    v.symbolHeight = 2;
    // Blank text: status 1 and nothing drawn.
    EXPECT_FALSE(CGeBarcode::Generate(nullptr, v, kBcCode128, kBcGenerateDraw));
    EXPECT_EQ(v.Status(), kBcStatusBlank);
    // Spaces alone count as blank, though SetData accepts them.
    ASSERT_TRUE(v.SetData(u"   "));
    EXPECT_FALSE(CGeBarcode::Generate(nullptr, v, kBcCode128, kBcGenerateDraw));
    EXPECT_EQ(v.Status(), kBcStatusBlank);
    EXPECT_TRUE(v.Polygons().Empty());
    ASSERT_TRUE(v.SetData(u"ABC"));
    // A code outside the table: refused, nothing drawn, the symbology stays.
    EXPECT_FALSE(CGeBarcode::Generate(nullptr, v, 5, kBcGenerateDraw));
    EXPECT_EQ(v.Status(), kBcStatusRefused);
    // The type is still the default one. The two blank calls above asked for Code 128, so a blank
    // text ends the generation before the type is set.
    EXPECT_EQ(v.Symbology(), kBcCode39);
    // No encoder yet: the placeholder, inside the rotated symbol area.
    for (const double angle : {0.0, 0.7}) {
        v.rotation = angle;
        // The result is false although polygons are drawn: a placeholder is no symbol. The type,
        // unlike above, has been taken over.
        EXPECT_FALSE(CGeBarcode::Generate(nullptr, v, kBcCode128, kBcGenerateDraw));
        EXPECT_EQ(v.Symbology(), kBcCode128);
        ASSERT_FALSE(v.Polygons().Empty());
        for (const auto& polygon : BcPolygonsOf(v.Polygons()))
            for (const CGePoint& p : polygon) {
                const double dx = p.x - v.origin.x;
                const double dy = p.y - v.origin.y;
                // Turns the point back by the angle into the frame of the symbol, where u runs
                // along the width from 0 to 4 and w along the height from 0 to 2. The point 4
                // along the turned base line gives u = 4 and w = 0.
                const double u = dx * std::cos(angle) + dy * std::sin(angle);
                const double w = -dx * std::sin(angle) + dy * std::cos(angle);
                EXPECT_GE(u, -1e-9);
                EXPECT_LE(u, 4 + 1e-9);
                EXPECT_GE(w, -1e-9);
                EXPECT_LE(w, 2 + 1e-9);
            }
    }
    // Measuring without an encoder fails and draws nothing.
    CYqList measured;
    EXPECT_FALSE(CGeBarcode::Generate(&measured, v, kBcDataMatrixRect, kBcGenerateMeasure));
    EXPECT_TRUE(measured.Empty());
}

TEST(BcBarcode, GenerationNarrowsRotatesShiftsAndInvertsTheEncodersBars)
{
    struct Case {
        const char* what;
        int32_t code;
        double reduction;
        double rotation;
        bool invert;
        // The first vertex and the third of the first two polygons, before rotation.
        std::array<CGePoint, 4> corners;
    };
    // The most that is taken off each side for the module width of 0.5 set by TwoBars, about
    // 0.167. The asked 0.4 would use up the narrow bar of 0.5 from both sides.
    const double third = 0.5 / 3.0;
    // Matrix corners follow from the quiet zone 0.25, the module 0.5 and the height 2: module (0,
    // 0) runs from (0.25, 1.75) to (0.75, 1.25). When inverted it is a hole, and taking 0.1 off
    // the dark area widens it to 0.15 to 0.85 across.
    const Case cases[] = {
        {"narrowed by the reduction on every side", kBcCode39, 0.1, 0.0, false,
         {{{0.35, 1.9}, {0.65, 0.1}, {1.35, 1.9}, {2.15, 0.1}}}},
        {"by a third of the module at most", kBcCode39, 0.4, 0.0, false,
         {{{0.25 + third, 2 - third}, {0.75 - third, third}, {1.25 + third, 2 - third}, {2.25 - third, third}}}},
        {"rotated about the origin", kBcCode39, 0.0, 0.5, false, {{{0.25, 2}, {0.75, 0}, {1.25, 2}, {2.25, 0}}}},
        {"the spaces and both quiet zones", kBcCode128, 0.0, 0.0, true, {{{0, 2}, {0.25, 0}, {0.75, 2}, {1.25, 0}}}},
        {"matrix: top-left module corner q inside the area's top-left corner", kBcQr, 0.0, 0.0, false,
         {{{0.25, 1.75}, {0.75, 1.25}, {1.25, 1.25}, {1.75, 0.75}}}},
        {"inverted matrix: the whole area first, the frame's hole next", kBcQr, 0.1, 0.3, true,
         {{{0, 0}, {3, 2}, {0.85, 1.85}, {0.15, 1.15}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BcEncoderScope enc(c.code);
        CGeBarcode v;
        ASSERT_TRUE(v.SetData(u"12"));
        v.origin = {5, 7};
        v.symbolWidth = 3;
        v.symbolHeight = 2;
        v.quietZone = 0.25;
        v.reduction = c.reduction;
        v.rotation = c.rotation;
        v.invert = c.invert;
        ASSERT_TRUE(CGeBarcode::Generate(nullptr, v, c.code, kBcGenerateDraw));
        EXPECT_EQ(v.Status(), kBcStatusDone);
        const auto polygons = BcPolygonsOf(v.Polygons());
        ASSERT_GE(polygons.size(), 2u);
        // Turns a point about the lower-left corner of the area and then moves it to the origin
        // (5, 7). Without rotation (0.35, 1.9) lands on (5.35, 8.9).
        const auto place = [&](const CGePoint& p) {
            const double cs = std::cos(c.rotation);
            const double sn = std::sin(c.rotation);
            return CGePoint{5 + p.x * cs - p.y * sn, 7 + p.x * sn + p.y * cs};
        };
        BcExpectNear(polygons[0][0], place(c.corners[0]));
        BcExpectNear(polygons[0][2], place(c.corners[1]));
        BcExpectNear(polygons[1][0], place(c.corners[2]));
        BcExpectNear(polygons[1][2], place(c.corners[3]));
        // The third space reaches the right edge of the area, so its lower-right corner is (3, 0).
        if (c.invert && !bcIsMatrix(c.code)) {
            ASSERT_EQ(polygons.size(), 3u);
            BcExpectNear(polygons[2][2], place({3, 0}));
        }
    }
    // A refused text: the placeholder in drawing mode; in measuring mode the status decides.
    BcEncoderScope enc(kBcDataMatrixRect);
    CGeBarcode v;
    ASSERT_TRUE(v.SetData(u"refuse"));
    EXPECT_FALSE(CGeBarcode::Generate(nullptr, v, kBcDataMatrixRect, kBcGenerateDraw));
    EXPECT_FALSE(v.Polygons().Empty());
    ASSERT_TRUE(v.SetData(u"ok"));
    CYqList list;
    EXPECT_TRUE(CGeBarcode::Generate(&list, v, kBcDataMatrixRect, kBcGenerateMeasure));
    EXPECT_EQ(v.symbolHeight, 3.0);
    EXPECT_TRUE(list.Empty());
    // A caller's list keeps what it held before the symbol.
    gePlineListAddSegment(list, {0, 0}, {1, 1});
    ASSERT_TRUE(CGeBarcode::Generate(&list, v, kBcDataMatrixRect, kBcGenerateDraw));
    // One segment from before and the two dark modules of the matrix.
    EXPECT_EQ(list.Count(), 3u);
    gePlineListDestroy(list);
}

TEST(BcBarcode, DigitGroupBoundsAndTexts)
{
    CGeBarcode v;
    std::array<double, 5> bounds{};
    // The default type, Code 39, has no digit groups to report.
    EXPECT_FALSE(v.GetDigitGroupBounds(bounds));
    ASSERT_TRUE(v.SetType(kBcEan13));
    v.moduleWidth = 0.5;
    v.quietZone = 3;
    // No symbol is generated here. The module width, quiet zone and groups are put in by hand, so
    // the bounds can be checked without an encoder.
    v.digitGroups = {4, 10, 11, 17, 0, 0, 0, 0};
    ASSERT_TRUE(v.GetDigitGroupBounds(bounds));
    EXPECT_EQ(bounds, (std::array<double, 5>{2, 5, 9, 12, 16}));

    std::u16string text;
    // The same number means different things in different symbologies, so the type goes along with
    // it. Numbers without a meaning give "undefined".
    CGeBarcode::FormatDataType(text, 2, kBcQr);
    EXPECT_EQ(text, u"Alphanumeric");
    CGeBarcode::FormatDataType(text, 5, kBcDataMatrixRect);
    EXPECT_EQ(text, u"EDIFACT");
    CGeBarcode::FormatDataType(text, 3, kBcQr);
    EXPECT_EQ(text, u"undefined");
    CGeBarcode::FormatDataType(text, 1, kBcCode39);
    EXPECT_EQ(text, u"undefined");
    const std::pair<std::pair<int32_t, int32_t>, std::u16string_view> masks[] = {
        {{0, kBcQr}, u"0  (i+j)mod2"}, {{5, kBcQr}, u"5  (i*j)mod2+(i*j)mod3"}, {{7, kBcQr}, u"7  (i*j)mod3+i+j)mod2"},
        {{8, kBcQr}, u""}, {{0, kBcMicroQr}, u"0  (i)mod2"}, {{3, kBcMicroQr}, u"3  (i*j)mod3+i+j)mod2"},
        {{4, kBcMicroQr}, u""}, {{0, kBcDataMatrix}, u""}, {{-1, kBcQr}, u""},
    };
    for (const auto& [in, want] : masks) {
        // The text still holds the result of the call before, so an empty expectation also shows
        // that it is cleared.
        CGeBarcode::FormatMaskPattern(text, in.first, in.second);
        EXPECT_EQ(text, want) << in.first << " " << in.second;
    }
    // QR sides are 17 + 4n modules, 21 for size 1 and 177 for size 40. Micro QR sides are 9 + 2n,
    // 11 to 17. A number outside the table gives "0", not an empty text.
    const std::pair<std::pair<int32_t, int32_t>, std::u16string_view> sizes[] = {
        {{1, kBcQr}, u"21 x 21 (1)"}, {{40, kBcQr}, u"177 x 177 (40)"}, {{1, kBcMicroQr}, u"11 x 11 (1)"},
        {{4, kBcMicroQr}, u"17 x 17 (4)"}, {{1, kBcDataMatrix}, u"10 x 10"}, {{1, kBcDataMatrixRect}, u"8 x 18"},
        {{6, kBcDataMatrixRect}, u"16 x 48"}, {{0, kBcQr}, u"0"}, {{41, kBcQr}, u"0"}, {{5, kBcMicroQr}, u"0"},
        {{7, kBcDataMatrixRect}, u"0"}, {{1, kBcCode39}, u"0"}, {{23, kBcDataMatrix}, u"132 x 132"},
        // The 144 x 144 size is not made.
        {{24, kBcDataMatrix}, u"0"},
    };
    for (const auto& [in, want] : sizes) {
        bcFormatSymbolSize(text, in.first, in.second);
        EXPECT_EQ(text, want) << in.first << " " << in.second;
    }
}

} // namespace
