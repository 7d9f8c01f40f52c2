// The Gerber reader: parameter and data blocks as tables of cases, the error texts, cancelling,
// and numbers and blocks too long for the reader's buffers.
#include "engine/base/tests/fuzz_seed_support.h"
#include "engine/base/yqenglish.h"
#include "engine/base/yqlang.h"
#include "engine/features/gbr_reader.h"
#include "zv_test_paths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Feeds short Gerber texts to the reader from memory and checks the image it builds: format,
// levels, apertures, macros, shapes, the current point, notes and error texts. Most tests are
// tables of cases that pass through Load, which keeps the image, the error and the result
// together, so a refused text can still be examined for what was read before the failure. Tests
// that need the progress callback, lowered repeat bounds or a file on disk set up a CGbrImage
// themselves and call the reader directly. Coordinates are checked in millimetres, whatever unit
// the text uses.
std::span<const uint8_t> Bytes(std::string_view text)
{
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Held by pointer in the tests, so references to its apertures and shapes stay good for as long as
// the test keeps the pointer. A chained call such as Load(text)->ok drops everything at the end of
// its statement.
struct Loaded {
    CGbrImage image;
    std::u16string error;
    bool ok = false;
};

std::unique_ptr<Loaded> Load(std::string_view text)
{
    auto l = std::make_unique<Loaded>();
    l->ok = gbrLoadBytes(Bytes(text), l->image, l->error);
    return l;
}

// Each char becomes one UTF-16 unit without decoding, which is right for the ASCII texts used here
// and would not be for UTF-8.
std::u16string Wide(std::string_view s) { return {s.begin(), s.end()}; }

TEST(GbrReader, ParameterBlocksSetTheFormatUnitsNamesAndLevels)
{
    struct Case {
        const char* name;
        std::string text;
        std::function<void(const CGbrImage&)> check;
    };
    const Case cases[] = {
        {"FS at its positions", "%FSLAX24Y36*%",
         [](const CGbrImage& i) {
             EXPECT_TRUE(i.format.leadingOmitted);
             EXPECT_TRUE(i.format.absolute);
             EXPECT_EQ(i.format.xInteger, 2);
             EXPECT_EQ(i.format.xDecimals, 4);
             EXPECT_EQ(i.format.yInteger, 3);
             EXPECT_EQ(i.format.yDecimals, 6);
             // The divisor is ten to the number of decimals: with four, the digits 15000 stand for
             // 1.5. X and Y have their own, as the 24 and 36 of this case show.
             EXPECT_EQ(i.format.xDivisor, 1e4);
             EXPECT_EQ(i.format.yDivisor, 1e6);
         }},
        {"FS trailing and incremental", "%FSTIX25Y25*%",
         [](const CGbrImage& i) {
             EXPECT_FALSE(i.format.leadingOmitted);
             EXPECT_FALSE(i.format.absolute);
         }},
        {"FS cut short reads zero digits", "%FSLA*%", [](const CGbrImage& i) { EXPECT_EQ(i.format.xDivisor, 1.0); }},
        {"MO inch", "%MOIN*%", [](const CGbrImage& i) { EXPECT_TRUE(i.format.inch); }},
        {"MO millimetre after inch", "%MOIN*%%MOMM*%", [](const CGbrImage& i) { EXPECT_FALSE(i.format.inch); }},
        {"every command of a block", "%FSLAX24Y24*MOIN*%",
         [](const CGbrImage& i) {
             EXPECT_EQ(i.format.xDecimals, 4);
             EXPECT_TRUE(i.format.inch);
         }},
        {"transforms that change nothing among the commands", "%FSLAX25Y25*MOIN*IR0*IPPOS*OFA0B0*MIA0B0*SFA1B1*%",
         [](const CGbrImage& i) {
             EXPECT_TRUE(i.format.inch);
             EXPECT_EQ(i.notes, decltype(i.notes){});
         }},
        {"a transform after the first command", "%MOMM*OFA1.5B0*%",
         [](const CGbrImage& i) { EXPECT_EQ(i.notes[static_cast<size_t>(GbrNote::ImageTransform)], 1U); }},
        {"apertures of one block", "%MOIN*ADD10C,0.01*ADD11R,0.02X0.01*%",
         [](const CGbrImage& i) {
             ASSERT_EQ(i.apertures.size(), 2U);
             EXPECT_NEAR(i.apertures[0]->CircleRadius(), 0.127, 1e-12);
             EXPECT_EQ(i.apertures[1]->kind, kGbrApRectangle);
         }},
        {"a macro after a command takes the rest of the block", "%MOMM*AMDOT*1,1,1,0,0*1,1,2,0,0*%",
         [](const CGbrImage& i) {
             ASSERT_EQ(i.macros.size(), 1U);
             EXPECT_EQ(i.macros[0]->name, "DOT");
             std::vector<std::string_view> tokens;
             i.macros[0]->ForEachToken([&](std::string_view token) { tokens.push_back(token); });
             // Each statement gives a "SOP" token and then its values: two statements of five
             // values make 2 x (1 + 5) = 12. The second begins at index 6, so index 9 is its third
             // value, the diameter 2.
             EXPECT_EQ(tokens.size(), 12U);
             EXPECT_EQ(tokens[0], "SOP");
             EXPECT_EQ(tokens[6], "SOP");
             EXPECT_EQ(tokens[9], "2");
         }},
        {"a level and its polarity in one block", "%LNtop*LPC*%",
         [](const CGbrImage& i) {
             ASSERT_EQ(i.levels.size(), 1U);
             EXPECT_EQ(i.levels[0].name, "top");
             EXPECT_FALSE(i.levels[0].dark);
         }},
        {"two blocks set both", "%FSLAX24Y24*%%MOIN*%",
         [](const CGbrImage& i) {
             EXPECT_EQ(i.format.xDecimals, 4);
             EXPECT_TRUE(i.format.inch);
         }},
        {"IN names the image", "%INTop copper*%", [](const CGbrImage& i) { EXPECT_EQ(i.imageName, "Top copper"); }},
        {"IN keeps 254 characters", "%IN" + std::string(300, 'n') + "*%",
         [](const CGbrImage& i) { EXPECT_EQ(i.imageName.size(), 254U); }},
        {"LN then LP describe one level", "%LNfirst*%%LPC*%",
         [](const CGbrImage& i) {
             // Name and polarity go to the same level as long as no data block stands between
             // them.
             ASSERT_EQ(i.levels.size(), 1U);
             EXPECT_EQ(i.levels[0].name, "first");
             EXPECT_FALSE(i.levels[0].dark);
         }},
        {"a data block between opens a new level", "%LPD*%G04 x*%LPC*%",
         [](const CGbrImage& i) {
             // Here even a comment between the two parameter blocks is enough to start a second
             // level. The current level counts from 0, hence 1 for the second.
             ASSERT_EQ(i.levels.size(), 2U);
             EXPECT_TRUE(i.levels[0].dark);
             EXPECT_FALSE(i.levels[1].dark);
             EXPECT_EQ(i.currentLevel, 1);
         }},
        {"IP, SR and others are skipped", "%IPNEG*%%SRX2Y2I1J1*%%OFA0B0*%",
         [](const CGbrImage& i) { EXPECT_TRUE(i.apertures.empty()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto l = Load(c.text);
        EXPECT_TRUE(l->ok) << std::string(l->error.begin(), l->error.end());
        c.check(l->image);
    }
}

TEST(GbrReader, ApertureDefinitionsOfEachKind)
{
    struct Case {
        const char* text;
        bool ok;
        int32_t kind;
        int32_t modifiers;
        size_t points;
    };
    // Points add up by part: a circle has 3, a rectangle 4, a round hole adds 3 and a rectangular
    // hole 4. So a circle with a rectangular hole has 3 + 4 = 7 and a rectangle with one has 8. An
    // unknown template letter loads without points, while the oval and polygon templates fail
    // their block. Of ten modifiers, eight are counted before the block is refused.
    const Case cases[] = {
        {"%ADD10C,0.5*%", true, kGbrApCircle, 1, 3},
        {"%ADD11C,1X0.5*%", true, kGbrApCircle, 2, 6},
        {"%ADD12C,1X0.5X0.5*%", true, kGbrApCircle, 3, 7},
        {"%ADD13C,1X2X3X4*%", false, kGbrApCircle, 4, 0},
        {"%ADD14R,1X2*%", true, kGbrApRectangle, 2, 4},
        {"%ADD15R,1X2X0.5*%", true, kGbrApRectangle, 3, 7},
        {"%ADD16R,1X2X0.5X0.4*%", true, kGbrApRectangle, 4, 8},
        {"%ADD17R,1*%", false, kGbrApRectangle, 1, 0},
        {"%ADD18O,0.5X0.3*%", false, kGbrApOval, 2, 0},
        {"%ADD19P,1X6*%", false, kGbrApPolygon, 2, 0},
        {"%ADD20Z,1*%", true, kGbrApUnknown, 1, 0},
        {"%ADD21UNDEFINED*%", false, kGbrApMacro, 0, 0},
        {"%ADD22C,1X1X1X1X1X1X1X1X1X1*%", false, kGbrApCircle, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto l = Load(c.text);
        EXPECT_EQ(l->ok, c.ok);
        // A refused definition still leaves its aperture in the list, with no outline points, so
        // kind and modifiers can be checked for the failing cases too.
        ASSERT_EQ(l->image.apertures.size(), 1U);
        const CAperture& a = *l->image.apertures[0];
        EXPECT_EQ(a.kind, c.kind);
        EXPECT_EQ(a.modifierCount, c.modifiers);
        EXPECT_EQ(a.outlinePoints, c.points);
        if (!c.ok) {
            // The error quotes the block without its percent signs but with its star:
            // "%ADD17R,1*%" is reported as "ADD17R,1*".
            std::string block(c.text + 1);
            block.pop_back();
            EXPECT_EQ(l->error, u"Can not parse parameter:\n" + Wide(block));
        }
    }
}

TEST(GbrReader, MacroPrimitivesCircleAndVectorLineWithRotation)
{
    const auto l = Load("%AMDONUT*1,1,2,0.5,0*1,0,1,0.5,0*%%AMBAR*2,1,0.2,0,0,2,0,90*%%AMSKIP*4,1,3,0,0,1,0,1,1,0,0,0*5,1,6,0,0,1,0*%"
                        "%ADD10DONUT*%%ADD11BAR*%%ADD12SKIP*%");
    ASSERT_TRUE(l->ok) << std::string(l->error.begin(), l->error.end());
    ASSERT_EQ(l->image.macros.size(), 3U);
    const CAperture& donut = *l->image.apertures[0];
    ASSERT_EQ(donut.outline.size(), 2U);
    EXPECT_TRUE(donut.outline[0].exposure);
    EXPECT_FALSE(donut.outline[1].exposure);
    // A circle is kept as two points, its centre and a point on its edge to the right. Diameter 2
    // about (0.5, 0) therefore gives a difference of 1.0, the radius, and a first point at x =
    // 0.5.
    EXPECT_DOUBLE_EQ(donut.outline[0].points[1].x - donut.outline[0].points[0].x, 1.0);
    EXPECT_DOUBLE_EQ(donut.outline[0].points[0].x, 0.5);
    // The bar from (0,0) to (2,0) turned by 90 degrees about its midpoint runs from (1,-1) to (1,1).
    const CAperture& bar = *l->image.apertures[1];
    ASSERT_EQ(bar.outline.size(), 1U);
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const CGePoint& p : bar.outline[0].points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // The line is 0.2 wide, so after the turn it reaches 0.1 to each side of x = 1.
    EXPECT_NEAR(x0, 0.9, 1e-12);
    EXPECT_NEAR(x1, 1.1, 1e-12);
    EXPECT_NEAR(y0, -1.0, 1e-12);
    EXPECT_NEAR(y1, 1.0, 1e-12);
    // Primitives 4 and 5 are passed over without failing the macro. The aperture then has nothing
    // to draw, and flashing it must not add an empty shape to the image.
    EXPECT_EQ(l->image.apertures[2]->outlinePoints, 0U);
    const auto flashed = Load("%AMSKIP*4,1,3,0,0,1,0,1,1,0,0,0*%%ADD12SKIP*%D12*X0Y0D03*");
    EXPECT_TRUE(flashed->image.shapes.empty());
}

TEST(GbrReader, MacroNamesAndStatementsThatAreRefused)
{
    // A macro name has to end at a star and may have at most 127 characters; the two long names
    // stand on either side of that bound.
    EXPECT_FALSE(Load("%AMNOSTAR%")->ok);
    EXPECT_FALSE(Load("%AM" + std::string(128, 'N') + "*1,1,1,0,0*%")->ok);
    EXPECT_TRUE(Load("%AM" + std::string(127, 'N') + "*1,1,1,0,0*%")->ok);
    // The second statement has no star before the block ends, so the block is refused. The macro
    // stays in the image with the statements that were complete.
    const auto open = Load("%AMOPEN*1,1,1,0,0*1,1%");
    EXPECT_FALSE(open->ok);
    ASSERT_EQ(open->image.macros.size(), 1U);
    EXPECT_EQ(open->image.macros[0]->statements, "1,1,1,0,0*");
}

// Middle of the shape's bounds, not of its points, so it is the true centre for shapes symmetrical
// about it, such as flashes and straight tracks. The casts make the sums in double.
CGePoint Centre(const CGbrShape& s) { return {(double(s.xmin) + s.xmax) / 2, (double(s.ymin) + s.ymax) / 2}; }

TEST(GbrReader, MacroValuesAreArithmeticAndWhatIsNotDrawnIsNoted)
{
    struct Case {
        const char* name;
        std::string text;
        GbrNote note; // GbrNote::Count: none
    };
    const Case cases[] = {
        {"arithmetic", "%AMA*1,1,0.5x2+(1-1)/4,0,0*%%ADD10A*%", GbrNote::Count},
        {"a variable", "%AMA*$1=2*1,1,$1,0,0*%%ADD10A*%", GbrNote::MacroExpression},
        {"an outline primitive", "%AMA*4,1,3,0,0,1,0,1,1,0,0,0*%%ADD10A*%", GbrNote::MacroPrimitive},
        {"a thermal in a comment", "%AMA*0 7 is a thermal $1*1,1,1,0,0*%%ADD10A*%", GbrNote::Count},
        {"a macro no aperture uses", "%AMA*7,0,0,1,0.5,0.1,0*%", GbrNote::Count},
        {"an offset", "%OFA1.0B0*%", GbrNote::ImageTransform},
        {"no offset", "%OFA0.0000B0.0000*%", GbrNote::Count},
        {"a scale of one", "%SFA1B1*%", GbrNote::Count},
        {"a scale", "%SFA2B1*%", GbrNote::ImageTransform},
        {"a rotation", "%IR90*%", GbrNote::ImageTransform},
        {"a mirror", "%MIA1B0*%", GbrNote::ImageTransform},
        {"the plain axes", "%ASAXBY*%", GbrNote::Count},
        {"swapped axes", "%ASAYBX*%", GbrNote::ImageTransform},
        {"a justification", "%IJALBL*%", GbrNote::ImageTransform},
        {"a layer rotation", "%LR45*%", GbrNote::ImageTransform},
        {"no layer rotation", "%LR0*%", GbrNote::Count},
        {"a layer scale", "%LS0.5*%", GbrNote::ImageTransform},
        {"a layer scale of one", "%LS1.0*%", GbrNote::Count},
        {"a layer mirror", "%LMXY*%", GbrNote::ImageTransform},
        {"no layer mirror", "%LMN*%", GbrNote::Count},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The added circle and its flash give each case one shape, so the note about an empty
        // image cannot hide whether the text under test caused a note.
        const auto l = Load(c.text + "%ADD99C,1*%D99*X0Y0D03*");
        ASSERT_TRUE(l->ok);
        // All counters are compared, so a case fails if its note is missing, counted twice or
        // joined by another kind. GbrNote::Count matches no index and asks for zeros throughout.
        for (size_t k = 0; k < kGbrNoteCount; ++k)
            EXPECT_EQ(l->image.notes[k], k == static_cast<size_t>(c.note) ? 1U : 0U) << k;
        EXPECT_EQ(l->image.NoteText().empty(), c.note == GbrNote::Count);
    }
    const auto arithmetic = Load(cases[0].text);
    // The expression 0.5x2+(1-1)/4 comes to 1 with x as the multiplication sign. That is the
    // diameter, so the edge point of the circle about the origin lies at 0.5.
    EXPECT_NEAR(arithmetic->image.apertures[0]->outline[0].points[1].x, 0.5, 1e-12);
    // The offset stands first in the file but is told last: the lines follow a fixed order of
    // notes, not the order in which they arose.
    const auto both = Load("%OFA1B0*%%AMA*$1=2*4,1,3,0,0,1,0,1,1,0,0,0*%%ADD10A*%%ADD11C,1*%D11*X0Y0D03*");
    std::u16string told(yqLangText(u"GBR_NOTE_HEAD"));
    for (const std::u16string_view key : {u"GBR_NOTE_MACROPRIM", u"GBR_NOTE_MACROVAR", u"GBR_NOTE_TRANSFORM"})
        told += u"\n- " + std::u16string(yqLangText(key)) + u" (1)";
    EXPECT_EQ(both->image.NoteText(), told);
}

TEST(GbrReader, CommentsRunToTheirStarWhateverTheyHold)
{
    struct Case {
        const char* name;
        std::string comment;
    };
    const Case cases[] = {
        {"a percent sign", "G04 #@! %TF.Part,Single*"},
        {"two percent signs", "G04 100% copper, 50% mask*"},
        {"longer than a data block", "G04 " + std::string(3 * kGbrDataBlockMax, 'c') + "*"},
        {"a block of its own letters", "G04 X100000Y100000D03*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The aperture is defined right after the comment. If the comment ended at its first
        // percent sign, or ran past its star, the definition would be misread and the flash at 2
        // mm would be missing or joined by something else.
        const auto l = Load("%FSLAX25Y25*%%MOMM*%" + c.comment + "%ADD10C,1*%D10*X200000Y0D03*M02*");
        ASSERT_TRUE(l->ok) << std::string(l->error.begin(), l->error.end());
        ASSERT_EQ(l->image.shapes.size(), 1U);
        EXPECT_NEAR(Centre(l->image.shapes[0]).x, 2.0, 1e-6);
        EXPECT_TRUE(l->image.NoteText().empty());
    }
}

// Every contour of a region fills dark, overlapping or not; a move starts the next contour.
TEST(GbrReader, EachContourOfARegionIsAFigureOfItsOwn)
{
    // Two closed squares of 4 mm overlap between 2 and 4 mm on both axes, and a last move opens a
    // contour without edges. That move adds no shape but still sets the current point to x = 10.
    const auto l = Load("%FSLAX25Y25*%%MOMM*%G36*X0Y0D02*X400000Y0D01*Y400000D01*X0D01*Y0D01*"
                        "X200000Y200000D02*X600000Y200000D01*Y600000D01*X200000D01*Y200000D01*"
                        "X1000000Y0D02*G37*");
    ASSERT_TRUE(l->ok);
    ASSERT_EQ(l->image.shapes.size(), 2U);
    for (const CGbrShape& s : l->image.shapes) {
        EXPECT_NEAR(s.xmax - s.xmin, 4.0, 1e-6);
        EXPECT_NEAR(s.ymax - s.ymin, 4.0, 1e-6);
        EXPECT_EQ(s.items.front().kind, kGbrItemBegin);
        EXPECT_EQ(s.items.back().kind, kGbrItemEnd);
    }
    EXPECT_NEAR(Centre(l->image.shapes[1]).x, 4.0, 1e-6);
    EXPECT_NEAR(l->image.point.x, 10.0, 1e-9);
}

TEST(GbrReader, WhatIsNotDrawnIsNotedAndSoIsAnEmptyImage)
{
    struct Case {
        const char* name;
        std::string text;
        GbrNote note; // GbrNote::Count: none
        size_t shapes;
    };
    // D10 is a circle, D11 a rectangle, D12 has an unknown template and D13 a macro holding only a
    // comment. Most cases also flash something drawable, so that the image is not empty and the
    // note under test stands alone.
    const std::string head = "%FSLAX25Y25*%%MOMM*%%ADD10C,1*%%ADD11R,1X1*%%ADD12Z,1*%%AMNONE*0 nothing*%%ADD13NONE*%";
    const Case cases[] = {
        {"a draw without an aperture", "X0Y0D02*X100000Y0D01*D10*X0Y0D03*", GbrNote::ApertureUndrawn, 1},
        {"an arc with a rectangle", "D11*X0Y0D03*G75*G02X200000Y0I100000J0D01*", GbrNote::ApertureUndrawn, 1},
        {"a flash of an unknown template", "D12*X0Y0D03*D10*X0Y0D03*", GbrNote::ApertureUndrawn, 1},
        {"a macro of nothing to draw", "D13*X0Y0D03*D10*X0Y0D03*", GbrNote::Count, 1},
        {"a quadrant arc without a centre", "D10*G74*X100000Y0D02*G03X0Y300000I100000J0D01*X0Y0D03*",
         GbrNote::ArcWithoutCentre, 1},
        {"a rectangle draw", "D11*X0Y0D02*X100000Y100000D01*", GbrNote::Count, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto l = Load(head + c.text);
        ASSERT_TRUE(l->ok);
        EXPECT_EQ(l->image.shapes.size(), c.shapes);
        for (size_t k = 0; k < kGbrNoteCount; ++k)
            EXPECT_EQ(l->image.notes[k], k == static_cast<size_t>(c.note) ? 1U : 0U) << k;
        EXPECT_EQ(l->image.NoteText().empty(), c.note == GbrNote::Count);
    }
    // An image without shapes says so, before what was not drawn.
    EXPECT_EQ(Load(head)->image.NoteText(), yqLangText(u"GBR_NOTE_EMPTY"));
    // D12 draws nothing, so the image is both empty and has something undrawn. The two parts of
    // the text are separated by a blank line.
    EXPECT_EQ(Load(head + "D12*X0Y0D03*")->image.NoteText(),
              std::u16string(yqLangText(u"GBR_NOTE_EMPTY")) + u"\n\n" + std::u16string(yqLangText(u"GBR_NOTE_HEAD")) +
                  u"\n- " + std::u16string(yqLangText(u"GBR_NOTE_APERTURE")) + u" (1)");
}

// Hundreds of macros, the index growing among them: each aperture takes the first macro of its
// name, a later macro of a name taken is not found, an unknown name fails its block.
TEST(GbrReader, MacrosAreFoundByTheirNameTheFirstOfANameWinning)
{
    constexpr int kMacros = 300;
    std::string text;
    for (int k = 0; k < kMacros; ++k)
        text += "%AMM" + std::to_string(k) + "*1,1," + std::to_string(k + 1) + ",0,0*%";
    text += "%AMM7*1,1,1000,0,0*%";
    for (int k = 0; k < kMacros; ++k)
        text += "%ADD" + std::to_string(k + 10) + "M" + std::to_string(k) + "*%";
    const auto l = Load(text);
    ASSERT_TRUE(l->ok);
    ASSERT_EQ(l->image.apertures.size(), static_cast<size_t>(kMacros));
    for (int k = 0; k < kMacros; ++k) {
        const CAperture& ap = *l->image.apertures[static_cast<size_t>(k)];
        ASSERT_EQ(ap.outline.size(), 1U) << k;
        // Macro k has diameter k + 1, which makes every radius different and shows up a wrong
        // lookup. For M7 the radius must be 4; the later M7 would give 500.
        EXPECT_DOUBLE_EQ(ap.outline[0].points[1].x - ap.outline[0].points[0].x, (k + 1) / 2.0) << k;
        EXPECT_EQ(ap.macro, l->image.macros[static_cast<size_t>(k)].get()) << k;
    }
    EXPECT_EQ(l->image.FindMacro("M7"), l->image.macros[7].get());
    // Names match as a whole: "M" begins every name here and M300 is one past the last, and
    // neither may find a macro.
    EXPECT_EQ(l->image.FindMacro("M"), nullptr);
    EXPECT_EQ(l->image.FindMacro("M300"), nullptr);
    EXPECT_FALSE(Load("%AMM1*1,1,1,0,0*%%ADD10M2*%")->ok);
}

TEST(GbrReader, AperturesAreFoundByTheirDCodeTheFirstOfACodeWinning)
{
    const auto l = Load("%ADD10C,1*%%ADD10C,2*%%ADD12C,3*%D10*X0Y0D03*D12*X100000Y0D03*D11*X200000Y0D03*");
    // Three flashes give two shapes, because D11 is not defined. Its flash must not fall back on
    // the aperture selected before it.
    ASSERT_EQ(l->image.shapes.size(), 2U);
    EXPECT_NEAR(l->image.shapes[0].xmax - l->image.shapes[0].xmin, 1.0, 1e-6);
    EXPECT_NEAR(l->image.shapes[1].xmax - l->image.shapes[1].xmin, 3.0, 1e-6);
}

// Every point of the shapes lies within a circle about c of radius r.
void ExpectWithin(const CGbrImage& image, const CGePoint& c, double r)
{
    // Bounds are compared, which holds the shapes to the square around the circle. An image
    // without shapes passes, so callers check the number of shapes first.
    for (const CGbrShape& s : image.shapes) {
        EXPECT_GE(s.xmin, c.x - r);
        EXPECT_LE(s.xmax, c.x + r);
        EXPECT_GE(s.ymin, c.y - r);
        EXPECT_LE(s.ymax, c.y + r);
    }
}

TEST(GbrReader, ArcsOffTheirCircleStayNearIt)
{
    constexpr double kIn = 25.4;
    const std::string head = "%FSLAX24Y24*%%MOIN*%%ADD10C,0.0098*%D10*X6752Y7677D02*";
    const std::string arc = "G03X3543Y10886I3209D01*";
    const double ra = 0.0049 * kIn;
    // No quadrant mode: the offsets fit the single-quadrant centre (0.3543, 0.7677), a quarter arc.
    const auto old = Load(head + arc);
    ASSERT_EQ(old->image.shapes.size(), 1U);
    EXPECT_TRUE(old->image.NoteText().empty());
    // Start and end both lie 0.3209 inch from that centre, so the stroke covers one quarter of the
    // circle, widened on each side by half the aperture, ra.
    const CGbrShape& quarter = old->image.shapes[0];
    EXPECT_NEAR(quarter.xmin, 0.3543 * kIn - ra, 1e-3);
    EXPECT_NEAR(quarter.xmax, 0.6752 * kIn + ra, 1e-3);
    EXPECT_NEAR(quarter.ymin, 0.7677 * kIn - ra, 1e-3);
    EXPECT_NEAR(quarter.ymax, 1.0886 * kIn + ra, 1e-3);
    // Multi-quadrant chosen: the end is off the circle about (0.9961, 0.7677); the curve from the
    // start to the end stays within the larger of the two radii, and the note says so.
    const CGePoint c{0.9961 * kIn, 0.7677 * kIn};
    // With the offset added as written, the centre is 0.6752 + 0.3209 = 0.9961. The start is
    // 0.3209 inch from it and the end about 0.7176, so the end has the larger radius and sets the
    // limit.
    const double rEnd = std::hypot(0.9961 - 0.3543, 1.0886 - 0.7677) * kIn;
    for (const std::string& mode : {std::string("G75*"), std::string("G75*G36*")}) {
        SCOPED_TRACE(mode);
        const auto off = Load(head + mode + arc + "X6752Y7677D01*G37*");
        ASSERT_EQ(off->image.shapes.size(), 1U);
        EXPECT_EQ(off->image.notes[static_cast<size_t>(GbrNote::OffCircleArc)], 1U);
        ExpectWithin(off->image, c, rEnd + ra + 1e-6);
    }
    // A quarter arc of a 4-decimal inch file ends up to a step of its grid off the circle.
    const auto rounded = Load("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*G74*X3000Y0D02*G03X2598Y1500I3000J0D01*");
    // The end (0.2598, 0.15) is about 0.29999 inch from the centre and the start 0.3. A difference
    // far below the 0.0001 inch grid must not cost the arc.
    EXPECT_EQ(rounded->image.shapes.size(), 1U);
}

TEST(GbrReader, StepAndRepeatAndNegativeImagesAreDrawnAsTheFileMeans)
{
    const auto repeated = Load("%FSLAX25Y25*%%MOMM*%%ADD10C,1.5*%%SRX3Y2I8.0J6.0*%D10*X200000Y200000D03*"
                               "G01X500000Y400000D01*%SR*%X3000000Y1500000D03*");
    ASSERT_TRUE(repeated->ok);
    // The block holds a pad and a track, repeated 3 by 2: 2 x 6 = 12 shapes. The pad after the
    // closing SR makes 13.
    ASSERT_EQ(repeated->image.shapes.size(), 13U);
    const GbrRect e = repeated->image.GetExtents();
    EXPECT_NEAR(e.xmin, 2.0 - 0.75, 1e-5);
    EXPECT_NEAR(e.ymin, 2.0 - 0.75, 1e-5);
    EXPECT_NEAR(e.xmax, 30.0 + 0.75, 1e-5);
    // The last pad stands once, after the block's six copies of pad and track.
    EXPECT_NEAR(Centre(repeated->image.shapes[12]).x, 30.0, 1e-5);
    // The last copy is moved by 2 x 8 = 16 mm and 1 x 6 = 6 mm. The track from (2, 2) to (5, 4)
    // has its middle at (3.5, 3), so this also fixes the order of the copies.
    EXPECT_NEAR(Centre(repeated->image.shapes[11]).x, 16.0 + 3.5, 1e-5);
    EXPECT_NEAR(Centre(repeated->image.shapes[11]).y, 6.0 + 3.0, 1e-5);

    // Blocks repeated 100 by 100: copies stop at the image's size in points or in shapes, noted.
    // The image's bounds are lowered so that the copies stay few; the reader's are the same kind.
    std::string region = "%FSLAX25Y25*%%MOMM*%%SRX100Y100I1J1*%G36*X0Y0D02*";
    // A zigzag of 399 edges makes one shape with many points, so the bound on points is reached
    // long before the one on shapes.
    for (int k = 1; k < 400; ++k)
        region += "X" + std::to_string(k * 10) + "Y" + std::to_string(k % 2 * 1000) + "D01*";
    struct CutCase {
        const char* name;
        std::string text;
        size_t pointsMax;
        size_t shapesMax;
        size_t blockShapes;
    };
    // Each case lowers one bound and leaves the other at its usual value, so it is clear which one
    // stopped the copies. With two shapes a block, 150 whole copies make 300 shapes and one more
    // would pass 301.
    const CutCase cuts[] = {
        {"points", region + "G37*", 40000, kGbrRepeatShapesMax, 1},
        {"shapes", "%FSLAX25Y25*%%MOMM*%%ADD10C,0.5*%%SRX100Y100I1J1*%D10*X0Y0D03*X50000Y0D03*", kGbrRepeatPointsMax,
         301, 2},
    };
    for (const CutCase& c : cuts) {
        SCOPED_TRACE(c.name);
        CGbrImage cut;
        // The bounds belong to the image and are set before the load, because the copies are made
        // while the text is read.
        cut.repeatPointsMax = c.pointsMax;
        cut.repeatShapesMax = c.shapesMax;
        std::u16string error;
        ASSERT_TRUE(gbrLoadBytes(Bytes(c.text), cut, error));
        EXPECT_EQ(cut.notes[static_cast<size_t>(GbrNote::RepeatCut)], 1U);
        ASSERT_GE(cut.shapes.size(), c.blockShapes);
        size_t blockPoints = 0;
        for (size_t k = 0; k < c.blockShapes; ++k)
            blockPoints += cut.shapes[k].PointCount();
        EXPECT_LE(cut.ShapePointCount(), c.pointsMax);
        EXPECT_LE(cut.shapes.size(), c.shapesMax);
        // Copies stopped only where the next would have passed the bound.
        EXPECT_TRUE(cut.ShapePointCount() + blockPoints > c.pointsMax ||
                    cut.shapes.size() + c.blockShapes > c.shapesMax);
        // Guards against a reader that gives up after the first block, which would satisfy the
        // upper bounds as well.
        EXPECT_GT(cut.shapes.size(), 10 * c.blockShapes);
    }

    const auto negative = Load("%FSLAX25Y25*%%MOMM*%%IPNEG*%%ADD10C,2*%D10*X500000Y500000D03*X1500000Y500000D03*");
    ASSERT_EQ(negative->image.shapes.size(), 3U);
    // A negative image begins with a dark shape over its whole extents, which belongs to no level
    // and so has level -1. The flashes follow as clear shapes; the order matters because later
    // shapes paint over earlier ones.
    const CGbrShape& ground = negative->image.shapes[0];
    EXPECT_TRUE(ground.exposure);
    EXPECT_EQ(ground.level, -1);
    const GbrRect n = negative->image.GetExtents();
    EXPECT_NEAR(ground.xmin, n.xmin, 1e-5);
    EXPECT_NEAR(ground.xmax, n.xmax, 1e-5);
    EXPECT_NEAR(ground.ymax, n.ymax, 1e-5);
    EXPECT_FALSE(negative->image.shapes[1].exposure);
    EXPECT_FALSE(negative->image.shapes[2].exposure);
    EXPECT_TRUE(negative->image.NoteText().empty());
}

TEST(GbrReader, DataBlocksDrawFlashAndMove)
{
    struct Case {
        const char* name;
        const char* text;
        size_t shapes;
        CGePoint point;
    };
    // No format or unit is given, so the cases rest on the reader's defaults: five decimals and
    // millimetres, where 100000 is 1 mm.
    const std::string head = "%ADD10C,0.5*%%ADD11R,1X2*%";
    // The expected point is where the reader stands at the end, and it moves even when nothing is
    // drawn: the arc without a centre still ends at (0, 3). In "1.5" the point is skipped and the
    // digits 15 are read, giving 0.00015. An arc back to its own start is a full circle in
    // multi-quadrant mode.
    const Case cases[] = {
        {"flash at 2.5 format", "D10*X1000Y1000D03*", 1, {0.01, 0.01}},
        {"coordinates before any D operation", "X100Y100*", 0, {0, 0}},
        {"D code ends the block", "D10X100Y100*X200Y200*", 0, {0, 0}},
        {"negative", "D10*G01X-500Y0D01*", 1, {-0.005, 0}},
        {"modal D01", "D10*X0Y0D02*X100000Y0D01*Y100000*", 2, {1, 1}},
        {"zero-length draw", "D10*X0Y0D02*X0Y0D01*", 0, {0, 0}},
        {"rectangle draw", "D11*X0Y0D02*X100000Y100000D01*", 1, {1, 1}},
        {"decimal point is not read", "D10*X1.5Y0D03*", 1, {0.00015, 0}},
        {"clockwise arc", "D10*X0Y0D02*G02X100000Y100000I50000J50000D01*", 1, {1, 1}},
        {"counter-clockwise multi-quadrant full circle", "D10*G75*X0Y0D02*G03X0Y0I100000J0D01*", 1, {0, 0}},
        {"single-quadrant arc", "D10*G74*X100000Y0D02*G03X0Y100000I100000J0D01*", 1, {0, 1}},
        {"single-quadrant arc with no centre", "D10*G74*X100000Y0D02*G03X0Y300000I100000J0D01*", 0, {0, 3}},
        {"arc with a rectangle", "D11*X0Y0D02*G02X100000Y100000I50000J50000D01*", 0, {1, 1}},
        {"region", "G36*X0Y0D02*X100000Y0D01*Y100000D01*X0D01*G37*", 1, {0, 1}},
        {"region of two points", "G36*X0Y0D02*X100000Y0D01*G37*", 0, {1, 0}},
        {"G85 flashes on D01", "D10*G85*X200000Y0D01*", 1, {2, 0}},
        {"comment", "G04 X100Y100D03*", 0, {0, 0}},
        {"M02 ends the read", "D10*X0Y0D03*M02*X100000Y0D03*", 1, {0, 0}},
        {"undefined aperture", "D99*X0Y0D03*", 0, {0, 0}},
        {"a block of G codes alone repeats no flash", "D10*X0Y0D03*G01*G75*", 1, {0, 0}},
        {"coordinates alone repeat the flash", "D10*X0Y0D03*X100000D03*Y100000*", 3, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto l = Load(head + c.text);
        EXPECT_TRUE(l->ok);
        EXPECT_EQ(l->image.shapes.size(), c.shapes);
        EXPECT_NEAR(l->image.point.x, c.point.x, 1e-9);
        EXPECT_NEAR(l->image.point.y, c.point.y, 1e-9);
    }
    const auto flash = Load(head + "D10*X1000Y1000D03*");
    ASSERT_EQ(flash->image.shapes.size(), 1U);
    const CGbrShape& disc = flash->image.shapes[0];
    EXPECT_NEAR(Centre(disc).x, 0.01, 1e-6);
    EXPECT_NEAR(disc.xmax - disc.xmin, 0.5, 1e-6);
}

TEST(GbrReader, InchAndIncrementalCoordinates)
{
    const auto inch = Load("%FSLAX24Y24*%%MOIN*%%ADD10C,0.01*%D10*X5000Y0D02*");
    // Four decimals make 5000 into 0.5 inch, which is 12.7 mm.
    EXPECT_NEAR(inch->image.point.x, 12.7, 1e-9);
    // Apertures of an inch file are sized in inches too; the modifiers stay as the file gives them.
    EXPECT_NEAR(inch->image.apertures[0]->CircleRadius(), 0.127, 1e-12);
    EXPECT_EQ(inch->image.apertures[0]->modifiers[0], 0.01);
    const auto inc = Load("%FSLIX25Y25*%X100000Y0D02*X100000Y100000D02*");
    // Each coordinate adds to the current point: X goes 1 and then 1 more, while Y moves only in
    // the second block.
    EXPECT_NEAR(inc->image.point.x, 2.0, 1e-9);
    EXPECT_NEAR(inc->image.point.y, 1.0, 1e-9);
}

TEST(GbrReader, AFileOfOnlyCommentsAndParametersHasTheDefaultExtents)
{
    const auto l = Load("G04 nothing*\n%FSLAX25Y25*%\n%MOMM*%\nM02*\n");
    EXPECT_TRUE(l->ok);
    // Without shapes there are no bounds to report, so a fixed square of 100 by 100 is returned
    // and callers still get a usable rectangle.
    const GbrRect e = l->image.GetExtents();
    EXPECT_EQ(e.xmin, 0.0);
    EXPECT_EQ(e.ymin, 0.0);
    EXPECT_EQ(e.xmax, 100.0);
    EXPECT_EQ(e.ymax, 100.0);
}

TEST(GbrReader, LongNumbersSaturateWithoutOverflow)
{
    const std::string digits(63, '9');
    // With its D this stays under the 256 characters a data block may hold, so the test reaches
    // the reading of the number and not the error for long blocks.
    const std::string longer(250, '9');
    // The last value is 2 to the power 64, the first that does not fit in 64 unsigned bits; the
    // others lie well beyond it. Each is used as a coordinate of both signs and as an arc offset.
    for (const std::string& n : {digits, std::string(20, '9'), std::string("18446744073709551616")}) {
        SCOPED_TRACE(n.size());
        const auto l = Load("%ADD10C,0.5*%D10*X" + n + "Y-" + n + "D03*G02X" + n + "Y0I" + n + "J-" + n + "D01*");
        EXPECT_TRUE(l->ok);
        EXPECT_TRUE(std::isfinite(l->image.point.x));
        EXPECT_LE(std::abs(l->image.point.x), kGbrCoordLimit);
        EXPECT_LE(std::abs(l->image.point.y), kGbrCoordLimit);
    }
    // A D code of hundreds of digits selects no aperture; in an AD block it is held.
    EXPECT_TRUE(Load("D" + longer + "*")->ok);
    const auto ad = Load("%ADD" + longer + "C,1*%");
    EXPECT_TRUE(ad->ok);
    EXPECT_EQ(ad->image.apertures[0]->dcode, UINT64_MAX);
    // Modifiers of any length read as numbers.
    const auto mod = Load("%ADD10C," + std::string(40, '1') + "*%");
    EXPECT_TRUE(mod->ok);
}

TEST(GbrReader, LongBlocksEndTheReadWithTheirMessage)
{
    yqLangAddDefaults(); // the texts it shows are the built-in English ones
    struct Case {
        std::string text;
        bool ok;
        std::u16string error;
    };
    // The limits are tested on both sides. "IN" and kGbrParamBlockMax - 2 letters fill a parameter
    // block exactly, and one letter more fails. A data block may have 256 characters before its
    // star, not 257, and a long coordinate counts towards that too.
    const Case cases[] = {
        {"%IN" + std::string(kGbrParamBlockMax - 2, 'a') + "%", true, u""},
        {"%IN" + std::string(kGbrParamBlockMax - 1, 'a') + "%", false,
         u"Very long parameter block (more than 1048576 characters)"},
        {std::string(256, 'N') + "*", true, u""},
        {std::string(257, 'N') + "*", false, u"Very long data block"},
        {"X" + std::string(300, '1') + "Y1D02*", false, u"Very long data block"},
    };
    for (const Case& c : cases) {
        // Only the length is traced, since two of the texts are about a megabyte long.
        SCOPED_TRACE(c.text.size());
        const auto l = Load(c.text);
        EXPECT_EQ(l->ok, c.ok);
        EXPECT_EQ(l->error, c.error);
    }
}

TEST(GbrReader, CancellingResetsTheImageWithTheLanguageText)
{
    int64_t range = -1;
    int steps = 0;
    CGbrImage image;
    // Mode 0 announces the length of the text once; other calls are steps. Returning true cancels,
    // here on the 41st step. By then the aperture and two flashes have been read, so the empty
    // lists below show that they were discarded.
    image.progress = [&](int32_t mode, int64_t value) {
        if (mode == 0)
            range = value;
        else
            ++steps;
        return steps > 40;
    };
    const std::string text = "%ADD10C,0.5*%D10*X0Y0D03*X100000Y0D03*X200000Y0D03*X300000Y0D03*";
    std::u16string error;
    EXPECT_FALSE(gbrLoadBytes(Bytes(text), image, error));
    EXPECT_EQ(range, static_cast<int64_t>(text.size()));
    EXPECT_EQ(error, yqLangText(u"GBR_LOADCANCEL"));
    EXPECT_TRUE(image.apertures.empty());
    EXPECT_TRUE(image.shapes.empty());
    // Not cancelled, every character steps once and once before the first.
    steps = -1000000;
    CGbrImage whole;
    whole.progress = image.progress;
    EXPECT_TRUE(gbrLoadBytes(Bytes(text), whole, error));
    EXPECT_EQ(steps + 1000000, static_cast<int>(text.size()) + 1);
}

TEST(GbrReader, AFileThatCannotBeOpenedNamesIt)
{
    CGbrImage image;
    std::u16string error;
    EXPECT_FALSE(gbrLoadFile(u"/nonexistent/board.gbr", image, error));
    EXPECT_EQ(error, u"Can not load the file: \n/nonexistent/board.gbr");
}

TEST(GbrReader, FixtureFilesLoadAndSeedTheFuzzTarget)
{
    int seed = 0;
    // The hand-written fixtures and the layers pcb-rnd exported from a board, in its own folder.
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::filesystem::path(zvTestDataDir) / "gerber")) {
        if (entry.path().extension() != ".gbr")
            continue;
        SCOPED_TRACE(entry.path().string());
        const std::u16string name = entry.path().u16string();
        CGbrImage image;
        std::u16string error;
        EXPECT_TRUE(gbrLoadFile(name, image, error)) << std::string(error.begin(), error.end());
        EXPECT_FALSE(image.shapes.empty());
        EXPECT_EQ(image.fileName, name);
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The raw bytes of each fixture become a numbered seed for the fuzz target. The numbers
        // follow the directory iteration, whose order is unspecified, so a number does not name a
        // particular file.
        yqWriteFuzzSeed("gerber", bytes, seed++);
    }
    // Without this a folder with no matching files would pass, since the loop would check nothing.
    EXPECT_GT(seed, 10);
}

} // namespace
