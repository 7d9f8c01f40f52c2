// The barcode tests' fixture: a drawing whose first text style has a small font of known boxes
// (every digit and letter a 60 x 100 bar in a cell 100 wide, the font 100 high), and an encoder
// of the tests' own that the tests put into the encoder table while they run.
#pragma once

#include "engine/barcodes/bc_barcode.h"
#include "engine/barcodes/bc_types.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_barcode.h"
#include "ent_test_support.h"
#include "engine/fonts/tests/fontbuilder.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"

#include <string>
#include <vector>

inline std::vector<uint8_t> BarcodeFontBytes()
{
    fontbuilder::Font font;
    font.name = "barcodes";
    const std::vector<fontbuilder::Point> box{{0, 0, 1}, {60, 0, 1}, {60, 100, 1}, {0, 100, 1}, {0, 0, 1}};
    font.glyphs.push_back({u' ', 60, 100, "space", {}});
    for (char16_t c = u'0'; c <= u'9'; ++c)
        font.glyphs.push_back({c, 60, 100, std::string(1, static_cast<char>(c)), {box}});
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        font.glyphs.push_back({c, 60, 100, std::string(1, static_cast<char>(c)), {box}});
    return fontbuilder::Build(font);
}

// Linear symbols: ten bars of one module, module = symbol width / 20, the symbol's height; EAN
// texts are completed with zeros and their digit groups recorded. Matrix symbols: modules on the
// diagonal of a 5 x 5 grid, rows going down from the top-left corner; measuring sets the height
// to half the width. The text "BAD" fails.
inline bool BarcodeTestEncoder(CGeBarcode& value, CYqList& out, int32_t mode)
{
    if (value.Data() == u"BAD")
        return false;
    const int32_t code = value.Symbology();
    if (mode == kBcGenerateMeasure) {
        value.symbolHeight = value.symbolWidth / 2.0;
        return true;
    }
    if (bcIsMatrix(code)) {
        const double m = (value.symbolWidth - 2.0 * value.quietZone) / 5.0;
        value.moduleWidth = m;
        value.modulesAcross = 5;
        value.modulesDown = 5;
        value.symbolSize = 1;
        for (int i = 0; i < 5; ++i) {
            const std::array<CGePoint, 4> cell{{{i * m, -i * m}, {(i + 1) * m, -i * m}, {(i + 1) * m, -(i + 1) * m}, {i * m, -(i + 1) * m}}};
            gePlineListAddPoints(out, cell, true, 0);
        }
        return true;
    }
    const double m = value.symbolWidth / 20.0;
    value.moduleWidth = m;
    value.modulesAcross = 10;
    if (code == kBcEan13 || code == kBcEan8) {
        const size_t digits = code == kBcEan13 ? 13 : 8;
        std::u16string full = value.Data();
        full.resize(digits, u'0');
        value.SetData(full);
        value.digitGroups = {3 * m, 9 * m, 11 * m, 17 * m, 0, 0, 0, 0};
    }
    for (int i = 0; i < 10; ++i) {
        const double x = 2 * i * m;
        const std::array<CGePoint, 4> bar{{{x, 0}, {x + m, 0}, {x + m, value.symbolHeight}, {x, value.symbolHeight}}};
        gePlineListAddPoints(out, bar, true, 0);
    }
    return true;
}

class BarcodeTest : public EntDrawingTest {
protected:
    BarcodeTest()
    {
        textStyle = static_cast<ZvDbTextStyle*>(drw.TextStyles().FirstRecord());
        fontBytes = BarcodeFontBytes();
        if (textStyle) {
            EXPECT_TRUE(textStyle->Font().LoadMemory(fontBytes));
        }
        for (const BcType& t : bcTypeList)
            savedEncoders.push_back(bcSetEncoder(t.code, BarcodeTestEncoder));
    }
    ~BarcodeTest() override
    {
        for (size_t i = 0; i < bcTypeList.size(); ++i)
            bcSetEncoder(bcTypeList[i].code, savedEncoders[i]);
    }

    // A barcode of model space, laid out; the drawing then counts as unmodified and the log empty.
    ZvDbBarcode* Add(int32_t code, const CGePoint& centre, double w, double h, double angle = 0.0,
                     std::u16string_view text = u"123")
    {
        ZvDbBarcode* b = entAddBarcode(*model, code, centre, w, h, angle, text, 0.0);
        EXPECT_NE(b, nullptr);
        Forget();
        return b;
    }

    ZvDbTextStyle* textStyle = nullptr;
    std::vector<uint8_t> fontBytes;
    std::vector<BcEncoder> savedEncoders;
};

inline void BarcodeExpectNear(const CGePoint& a, const CGePoint& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// The extents of a list of polylines.
inline CGeRect BarcodeListBox(const CYqList& list)
{
    CGeRect box;
    gePlineListExtents(list, box);
    return box;
}
