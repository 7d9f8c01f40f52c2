// The construction-line pens and the device fonts, alignments and places of pixel-sized texts and
// window texts.
#include "engine/window/tests/wnd_basewnd_test_access.h"
#include "engine/window/tests/wnd_paintdrawing_test_support.h"

#include "engine/database/db_blockref.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_textwin.h"
#include "engine/entities/ent_xline.h"
#include "engine/window/wnd_painters.h"

#include <cmath>

namespace {

// The tests look for this colour in lines and texts alike, as proof that a painter took it from
// the pen already selected on the canvas.
constexpr YqColour kPenColour = 0x0000C0;

class PaintTextFixture : public PaintDrawingFixture {
protected:
    // The painters are called straight from the tests, outside a whole paint, so a pen has to be
    // in place for them. Its width of 5 makes a painter that forces a thin pen stand out.
    PaintTextFixture() { canvas.SelectPen(canvas.MakePen({kWndPsSolid, 5, kPenColour})); }

    std::vector<const WndCanvasOp*> Texts() const { return canvas.Of(WndCanvasOpKind::Text); }

    // Hands the entity to the model and returns a plain pointer to it. The pointer has to be taken
    // before the move, which empties the owner, and the model owns the entity from then on.
    template <typename T> T* Add(std::unique_ptr<T> owned)
    {
        T* entity = owned.get();
        EXPECT_NE(model->AddEntity(std::move(owned)), nullptr);
        return entity;
    }
};

} // namespace

TEST_F(PaintTextFixture, AConstructionLineIsThinAndStyledUnlessTheHighlightKeepsItsPen)
{
    struct Case {
        const char* what;
        bool selected;
        bool highlight;
        WndPenSpec pen;
    };
    // Only the two flags together keep the wide pen. The selection alone gives dots, and the
    // highlight alone changes nothing against the plain case.
    const Case cases[] = {
        {"unselected, however thick its pen", false, false, {kWndPsDashDotDot, 1, kPenColour}},
        {"unselected in a highlight by entity colour", false, true, {kWndPsDashDotDot, 1, kPenColour}},
        {"selected", true, false, {kWndPsDot, 1, kPenColour}},
        {"selected in a highlight by entity colour", true, true, {kWndPsSolid, 5, kPenColour}},
    };
    // The angle of 0 makes the line horizontal through y = 150, so its first point must lie at the
    // pixel row of y = 150 wherever the view cuts it off.
    ZvDbXline* line = entAddXline(*model, {200.0, 150.0}, false, 0.0);
    ASSERT_NE(line, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas.ops.clear();
        // These two fields are normally part of the state of a paint. They are set by hand because
        // PaintXline is called on its own here.
        window->paint.selected = c.selected;
        window->pen.highlight = c.highlight;
        window->PaintXline(*line, canvas, nullptr);
        const auto drawn = canvas.Of(WndCanvasOpKind::Polyline);
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0]->pen, c.pen);
        EXPECT_EQ(drawn[0]->points.front().y, window->DrwToPixel({0.0, 150.0}).y);
        // Without the pen put back, the next case would start from a pen 1 wide and the last case
        // could not find its 5.
        EXPECT_EQ(canvas.CurrentPen().spec, (WndPenSpec{kWndPsSolid, 5, kPenColour})) << "the pen is put back";
    }
}

TEST_F(PaintTextFixture, APixelTextTakesTheGuiFontUpToFivePixelsUnturnedAndItsOwnFontOtherwise)
{
    struct Case {
        const char* what;
        double height;
        double angle;
        WndFontSpec font;
    };
    // The third number of the font is the turn in tenths of a degree, cut and not rounded: half a
    // radian is 28.648 degrees and gives 286. The height is cut likewise, from -12.7 to -12. A
    // quarter turn back is held as 270 degrees and gives 2700, and whole turns drop out, so 0.1
    // radian is left and gives 57.
    const Case cases[] = {
        {"5 pixels", -5.0, 0.0, WndFontSpec{}},
        {"6 pixels", -6.0, 0.0, {-6, 0, 0, 400, false, false, {}}},
        {"5 pixels turned by half a radian", -5.0, 0.5, {-5, 0, 286, 400, false, false, {}}},
        {"turned a quarter back (kept as three quarters)", -12.7, -1.5707963267948966, {-12, 0, 2700, 400, false, false, {}}},
        {"turned many times", -8.0, 2000.0 * 6.283185307179586 + 0.1, {-8, 0, 57, 400, false, false, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto owned = ZvDbText::Create(model);
        ASSERT_TRUE(owned->SetText(u"Pixel"));
        ASSERT_TRUE(owned->SetHeight(c.height));
        owned->SetAngle(c.angle);
        owned->SetPos({100.0, 100.0});
        ZvDbText* text = Add(std::move(owned));
        // Cleared after the text is added and just before the painter runs, so the single text
        // found below comes from this call.
        canvas.ops.clear();
        window->PaintPixelText(*text, canvas, nullptr);
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->font, c.font);
        EXPECT_EQ(texts[0]->text, u"Pixel");
        EXPECT_EQ(texts[0]->textColour, kPenColour);
        EXPECT_TRUE(texts[0]->bkTransparent);
        // The model still owns the text, so it is marked as deleted by its flag and not destroyed.
        text->flags |= kEntFlagDeleted;
    }
}

TEST_F(PaintTextFixture, APixelTextIsAlignedByItsCodeAndMovedByItsPixelOffset)
{
    struct Case {
        int32_t code;
        int32_t align;
    };
    // The codes run in rows of three: the row gives bottom, baseline or top, the place in the row
    // left, center or right. Code 5 is row 1, place 2, so baseline and right.
    const Case cases[] = {
        {0, kWndTaBottom | kWndTaLeft},     {1, kWndTaBottom | kWndTaCenter},   {2, kWndTaBottom | kWndTaRight},
        {3, kWndTaBaseline | kWndTaLeft},   {4, kWndTaBaseline | kWndTaCenter}, {5, kWndTaBaseline | kWndTaRight},
        {6, kWndTaTop | kWndTaLeft},        {7, kWndTaTop | kWndTaCenter},      {8, kWndTaTop | kWndTaRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto owned = ZvDbText::Create(model);
        ASSERT_TRUE(owned->SetText(u"A"));
        ASSERT_TRUE(owned->SetHeight(-10.0));
        owned->SetPos({100.0, 100.0});
        // Code 0 is never set, so that case also pins bottom left as the alignment a new text
        // starts with.
        if (c.code != 0) {
            ASSERT_TRUE(owned->SetAlign(c.code));
        }
        ASSERT_TRUE(owned->SetPixelOffsetX(3));
        ASSERT_TRUE(owned->SetPixelOffsetY(4));
        ZvDbText* text = Add(std::move(owned));
        canvas.ops.clear();
        // The mode is 1, a preview: a text sized in pixels is still written in full there, unlike
        // the scaled window text further down.
        window->PaintEntity(canvas, *text, 1, nullptr);
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->textAlign, c.align);
        const WndPixel at = window->DrwToPixel(text->Position());
        // A positive offset in y moves the text up, while pixel rows count downwards, hence the
        // minus sign.
        EXPECT_EQ(texts[0]->a, (WndPixel{at.x + 3, at.y - 4}));
        EXPECT_EQ(canvas.TextAlign(), kWndTaTop | kWndTaLeft) << "the alignment is put back";
        text->flags |= kEntFlagDeleted;
    }
}

TEST_F(PaintTextFixture, AWindowTextOfFixedPixelsTakesItsStylesFaceRatiosAndWidth)
{
    // The face name is longer than the 31 characters a device font can hold, so the check on the
    // face below sees it cut.
    ZvDbTextStyle* style = drw.TextStyles().AddTextStyle(u"WIN", u"A face name longer than thirty-one letters",
                                                         kTStyleKindTrueType);
    ASSERT_NE(style, nullptr);
    // With width factor 2 the expected width is 10, which is the height 10 times the ratio 0.5
    // times 2. With factor 1 the width stays 0, which leaves the choice to the font.
    style->ttHeightRatio = 1.2;
    style->ttWidthRatio = 0.5;
    struct Case {
        const char* what;
        double widthFactor;
        int32_t code;
        int32_t fontWidth;
        int32_t align;
    };
    // 12 pixels over a cell-height ratio of 1.2 make a font 10 high.
    const Case cases[] = {
        {"width factor 1", 1.0, 0, 0, kWndTaBaseline | kWndTaLeft},
        {"width factor 2", 2.0, 4, 10, kWndTaBaseline | kWndTaCenter},
        {"top right", 1.0, 8, 0, kWndTaTop | kWndTaRight},
        {"right", 1.0, 5, 0, kWndTaBaseline | kWndTaRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto owned = ZvDbTextWin::Create(model);
        ASSERT_TRUE(owned->StoreStyle(style));
        ASSERT_TRUE(owned->StoreText(u"Win"));
        ASSERT_TRUE(owned->SetHeight(-12.0));
        // A store of the value already held may answer false. That is accepted only for factor 1
        // and code 0, the values a new text has.
        ASSERT_TRUE(owned->StoreWidthScale(c.widthFactor) || c.widthFactor == 1.0);
        ASSERT_TRUE(owned->StoreAlign(c.code) || c.code == 0);
        owned->StoreAngle(0.25);
        owned->StorePos({150.0, 120.0});
        ZvDbTextWin* text = Add(std::move(owned));
        canvas.ops.clear();
        window->PaintEntity(canvas, *text, 0, nullptr);
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->font.height, 10);
        EXPECT_EQ(texts[0]->font.width, c.fontWidth);
        // A quarter of a radian is 14.324 degrees, which is cut to 143 tenths.
        EXPECT_EQ(texts[0]->font.escapement, 143);
        EXPECT_EQ(texts[0]->font.weight, 400);
        EXPECT_EQ(texts[0]->font.face, style->FontName().substr(0, 31));
        EXPECT_LE(texts[0]->font.face.size(), 31u);
        EXPECT_EQ(texts[0]->textAlign, c.align);
        EXPECT_EQ(texts[0]->a, window->DrwToPixel({150.0, 120.0}));
        text->flags |= kEntFlagDeleted;
    }
}

TEST_F(PaintTextFixture, AScaledWindowTextIsDrawnAtItsBoxOrJustOutlinedWhileMovingOrPreviewed)
{
    ZvDbTextStyle* style = drw.TextStyles().AddTextStyle(u"WIN", u"Face", kTStyleKindTrueType);
    ASSERT_NE(style, nullptr);
    ZvDbBlock* block = drw.Blocks().AddBlock(u"TEXTS");
    ASSERT_NE(block, nullptr);
    auto owned = ZvDbTextWin::Create(block);
    ASSERT_TRUE(owned->StoreStyle(style));
    ASSERT_TRUE(owned->StoreText(u"Scaled"));
    ASSERT_TRUE(owned->SetHeight(20.0));
    owned->StorePos({10.0, 10.0});
    // The box has to be worked out after text, height and place are set, because the expected
    // position below is read from its origin.
    owned->CalcBox();
    ZvDbTextWin* text = owned.get();
    ASSERT_NE(block->AddEntity(std::move(owned)), nullptr);
    ZvDbBlockRef* ref = model->AddBlockRef(block, {100.0, 50.0}, 2.0, 2.0, 0.0);
    ASSERT_NE(ref, nullptr);
    // The transform that takes points of the block into the model: scale 2 and a shift to (100,
    // 50).
    const CGeXform link = ref->MakeLink(ref->Position(), nullptr);

    struct Case {
        const char* what;
        bool selected;
        bool panning;
        int32_t mode;
        bool nested;
        bool outline;
        bool drawn;
    };
    // A selected text gets its outline as well as its letters. While panning or in a preview the
    // outline stands in place of the letters.
    const Case cases[] = {
        {"plain", false, false, 0, false, false, true},
        {"selected", true, false, 0, false, true, true},
        {"while panning", false, true, 0, false, true, false},
        {"in a preview", false, false, 1, false, true, false},
        {"in a reference of scale 2", false, false, 0, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        canvas.ops.clear();
        window->paint.selected = c.selected;
        CBaseWndTestAccess::StorePanning(*window, c.panning);
        window->PaintTextWin(canvas, *text, c.mode, c.nested ? &link : nullptr);
        // Panning is switched off again before the assertions, since a failing one leaves the test
        // at once and would skip it.
        CBaseWndTestAccess::StorePanning(*window, false);
        const auto outlines = canvas.Of(WndCanvasOpKind::Polyline);
        ASSERT_EQ(outlines.size(), c.outline ? 1u : 0u);
        if (c.outline) {
            // Four corners and the first one again, so the outline is closed.
            EXPECT_EQ(outlines[0]->points.size(), 5u);
            EXPECT_EQ(outlines[0]->points.front(), outlines[0]->points.back());
        }
        const auto texts = Texts();
        ASSERT_EQ(texts.size(), c.drawn ? 1u : 0u);
        if (!c.drawn)
            continue;
        EXPECT_EQ(texts[0]->textAlign, kWndTaBaseline | kWndTaLeft);
        // The height of 20 units becomes 20 pixels at the scale of this view, and the reference of
        // scale 2 doubles it to 40.
        EXPECT_EQ(texts[0]->font.height, c.nested ? 40 : 20);
        EXPECT_EQ(texts[0]->font.escapement, 0);
        // The expected place is worked out by hand from the scale and position of the reference,
        // so it does not lean on the transform under test. A box origin of (10, 10) would land on
        // (120, 70).
        const CGePoint origin = c.nested ? CGePoint{100.0 + 2.0 * text->BoxOrigin().x, 50.0 + 2.0 * text->BoxOrigin().y}
                                         : text->BoxOrigin();
        EXPECT_EQ(texts[0]->a, window->DrwToPixel(origin));
    }
}

TEST(WndFontValues, EscapementsStayWithinATurnAndPixelsWithinTheDevicesRange)
{
    struct Case {
        double angle;
        int32_t tenths;
    };
    // A negative angle does not simply mirror the positive one: 0.5 gives 286 but -0.5 gives -285.
    const Case cases[] = {{0.0, 0}, {0.5, 286}, {-0.5, -285}, {3.0e300, 0}, {NAN, 0}, {INFINITY, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        const int32_t tenths = wndFontEscapement(c.angle);
        EXPECT_GT(tenths, -3600);
        EXPECT_LT(tenths, 3600);
        // For the huge angle, the NaN and the infinity only the range is checked, because the
        // exact number of tenths means nothing there.
        if (std::isfinite(c.angle) && std::fabs(c.angle) < 1e6) {
            EXPECT_EQ(tenths, c.tenths);
        }
    }
    // Fractions are cut towards zero, a NaN becomes 0 and huge values stop at the limit. The
    // bounds have to be applied before the conversion to an integer, which is undefined in C++ for
    // a value out of range.
    EXPECT_EQ(wndFontPixels(-6.9), -6);
    EXPECT_EQ(wndFontPixels(NAN), 0);
    EXPECT_EQ(wndFontPixels(1e300), kWndPixelLimit);
    EXPECT_EQ(wndFontPixels(-1e300), -kWndPixelLimit);
}
