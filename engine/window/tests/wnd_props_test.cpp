// The property window's questions to the window: the drawing rows by block kind and needle plan,
// their texts and edits with their bounds, the rows of a selection, texts merged over it, and
// edits of a selection as one undo step, attribute values among them.
#include "engine/window/tests/wnd_block_test_support.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_blockref.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/database/db_prop_desc.h"
#include "engine/entities/ent_attrib.h"
#include "engine/entities/ent_shape.h"
#include "engine/window/tests/wnd_fuzz_seed_support.h"
#include "engine/window/tests/wnd_propwnd_standin.h"
#include "engine/window/wnd_props_rows.h"

#include <functional>
#include <string>
#include <vector>

namespace {

class WndProps : public WndBlockFixture {
protected:
    WndProps() { EXPECT_TRUE(wnd->SetBlock(model, false)); }
    ~WndProps() override { dbSetNeedleHooks(keptNeedles); }

    // Starts from the kept hooks and replaces only hasPlan, so the other needle hooks stay as they
    // were before the fixture emptied them. The plan then holds for every drawing, whichever one
    // is asked about.
    void GiveNeedlePlan()
    {
        DbNeedleHooks hooks = keptNeedles;
        hooks.hasPlan = [](const ZvDbDrawing&) { return true; };
        dbSetNeedleHooks(hooks);
    }
    std::u16string Text(int32_t propId, int32_t filter = 0) const
    {
        std::u16string text;
        EXPECT_TRUE(wnd->PropRowGetText(propId, filter, text)) << propId;
        return text;
    }
    // Formats through the drawing itself, so the expected texts follow its length settings and do
    // not fix a number of decimals.
    std::u16string Length(double x) const
    {
        std::u16string text;
        drw.FormatLength(text, x);
        return text;
    }
    ZvDbLine* SelectedLine(uint32_t colour)
    {
        ZvDbLine* line = Line(*model, {0.0, 0.0}, {10.0, 5.0});
        line->StoreColor(colour);
        EXPECT_TRUE(model->SelectEnt(*line, true));
        return line;
    }
    // A block with one attribute definition of the tag, and a selected reference to it whose
    // attribute holds the value.
    ZvDbBlockRef* SelectedReference(std::u16string_view value)
    {
        // The definition block is made on the first call and shared by later ones, so that all
        // references from this helper have the same tag and their values can merge in one row.
        if (!tagged) {
            tagged = drw.Blocks().AddBlock(u"Tagged");
            auto definition = std::make_unique<ZvDbAttrib>(tagged, nullptr);
            definition->StoreTag(u"PART");
            EXPECT_NE(tagged->AddEntity(std::move(definition)), nullptr);
        }
        ZvDbBlockRef* ref = model->AddBlockRef(tagged, {10.0, 10.0}, 1.0, 1.0, 0.0);
        EXPECT_NE(ref, nullptr);
        // Clearing first makes the attribute added next the one at index 0, which is where
        // AttribValue reads.
        ref->ClearAttribs();
        EXPECT_NE(ref->AddAttrib(u"PART", value), nullptr);
        EXPECT_TRUE(model->SelectEnt(*ref, true));
        return ref;
    }
    static std::u16string AttribValue(const ZvDbBlockRef& ref)
    {
        // Goes through the attribute hooks, so they must be installed before this is called, and
        // the reference must have at least one attribute.
        return std::u16string(dbState().attribHooks.value(*ref.Attrib(0)));
    }

    // As a member initializer this runs before the constructor's body: the hooks are already empty
    // when SetBlock shows model space. The call returns the hooks it replaces, and that value is
    // what the destructor installs again.
    DbNeedleHooks keptNeedles = dbSetNeedleHooks({});
    ZvDbBlock* tagged = nullptr;
};

TEST_F(WndProps, TheDrawingRowsCountByBlockKindAndNeedlePlan)
{
    ZvDbBlock* layout = Layout();
    ZvDbBlock* ordinary = drw.Blocks().AddBlock(u"Part");
    ZvDbShape* shape = entNewShape(*model);
    ZvDbLine* member = Line(*model, {0.0, 0.0}, {4.0, 4.0});
    shape->AddEntity(*member);
    // The line is flagged as deleted in model space once the shape has it as a member, and the
    // shape is updated afterwards.
    member->flags |= kEntFlagDeleted;
    shape->Update();

    struct Case {
        const char* what;
        std::function<void()> show;
        bool needles;
        int32_t rows;
    };
    // A needle plan adds three rows to model space and to a layout, a caption and two choices,
    // hence 43 and 46. The ordinary block and the shape's block are counted with the plan switched
    // on and still have 39 and 37. The shape comes last because it leaves the window editing in
    // place.
    const Case cases[] = {
        {"model space", [&] { wnd->SetBlock(model, false); }, false, 43},
        {"model space with a needle plan", [&] { wnd->SetBlock(model, false); }, true, 46},
        {"a layout", [&] { wnd->SetBlock(layout, false); }, false, 43},
        {"a layout with a needle plan", [&] { wnd->SetBlock(layout, false); }, true, 46},
        {"an ordinary block", [&] { wnd->SetBlock(ordinary, false); }, true, 39},
        {"a shape's block", [&] { ASSERT_TRUE(wnd->EditShapeInPlace(shape)); }, true, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts again from the kept hooks, so a plan given to the case before does not
        // carry over. The plan is set before the block is shown.
        dbSetNeedleHooks(keptNeedles);
        if (c.needles)
            GiveNeedlePlan();
        c.show();
        EXPECT_EQ(wnd->PropRowCount(), c.rows);
        ZvPropDesc desc;
        for (int32_t row = 0; row < c.rows; ++row)
            EXPECT_TRUE(wnd->PropRowDefine(desc, 0, row)) << row;
        // Valid positions run from 0 to the count less one; the count itself and -1 are both
        // refused.
        EXPECT_FALSE(wnd->PropRowDefine(desc, 0, c.rows));
        EXPECT_FALSE(wnd->PropRowDefine(desc, 0, -1));
    }
    // Ends the in-place editing that the last case began, before the window is left without a
    // block.
    wnd->CloseBlockEditor();
    ASSERT_TRUE(wnd->SetBlock(nullptr, false));
    EXPECT_EQ(wnd->PropRowCount(), 0);
    ZvPropDesc desc;
    EXPECT_FALSE(wnd->PropRowDefine(desc, 0, 0));
}

TEST_F(WndProps, EachDrawingRowHasItsIdentifierCaptionKindAndFlags)
{
    GiveNeedlePlan();
    // Two rows depend on the drawing's state: with line-width mode 0 the width scale, 3064, is
    // read-only, and with the second filling record current the fill colour, 3086, can be edited.
    // The table below expects exactly this.
    drw.SetLwMode(0);
    ASSERT_TRUE(drw.Fillings().SetCurrent(drw.Fillings().FirstRecord()->NextRecord()));
    struct Row {
        int32_t id;
        const char16_t* key;
        int32_t kind;
        bool readOnly;
    };
    constexpr int32_t C = kPropEditCaption, F = kPropEditField, L = kPropEditList, T = kPropEditTextBox,
                      H = kPropEditChoice;
    // The index in this table is the row's position in the window, so the order matters as much as
    // the values. Captions carry identifier 0 and cannot be addressed by it. Other tests use these
    // positions directly, such as 2 for the colour and 38 for the arc resolution.
    const Row rows[] = {
        {0, u"PROP_GENERAL", C, false},       {3002, u"PROP_FILENAME", F, true},
        {3081, u"PROP_COLOR", L, false},      {3051, u"PROP_LAYER", L, false},
        {3052, u"PROP_LINETYPE", L, false},   {3053, u"PROP_LTSCALE", F, false},
        {3065, u"PROP_LWIDTH", F, false},     {3063, u"PROP_LWDISPLAY", H, false},
        {3064, u"PROP_LWSCALE", F, true},     {3066, u"PROP_LWDEFAULT", F, false},
        {3054, u"PROP_TEXTSTYLE", L, false},  {3055, u"PROP_DIMSTYLE", L, false},
        {3056, u"PROP_PNTSTYLE", L, false},   {3058, u"PROP_FILLING", L, false},
        {3086, u"PROP_FCOLOR", L, false},     {0, u"PROP_BLOCK", C, false},
        {323, u"PROP_BLOCK_NAME", T, false},  {4831, u"PROP_XMIN", F, true},
        {4832, u"PROP_YMIN", F, true},        {4833, u"PROP_XMAX", F, true},
        {4834, u"PROP_YMAX", F, true},        {4801, u"PROP_XBASE", F, false},
        {4802, u"PROP_YBASE", F, false},      {4821, u"PROP_BLOCK_NENTS", F, true},
        {0, u"PROP_VIEW", C, false},          {312, u"PROP_WND_XMIN", F, true},
        {313, u"PROP_WND_YMIN", F, true},     {314, u"PROP_WND_XMAX", F, true},
        {315, u"PROP_WND_YMAX", F, true},     {316, u"PROP_XCEN", F, false},
        {317, u"PROP_YCEN", F, false},        {318, u"PROP_WIDTH", F, false},
        {319, u"PROP_HEIGHT", F, false},      {352, u"PROP_WND_SIZE", F, true},
        {304, u"PROP_WND_PIXELSIZE", F, false}, {353, u"PROP_WND_DTIME", F, true},
        {320, u"PROP_WND_RULERS", H, false},  {0, u"PROP_RESOL", C, false},
        {3171, u"PROP_RESOLARC", L, false},   {3172, u"PROP_RESOLSPLINE", F, false},
        {3173, u"PROP_RESOLTEXT", L, false},  {347, u"PROP_BREAKPOINTS", H, false},
        {348, u"PROP_BREAKPTNUMS", H, false}, {0, u"PROP_NDL", C, false},
        {431, u"PROP_NDLENT", H, false},      {3195, u"PROP_NDLNEWENT", H, false},
    };
    // Must stop the test when the counts differ, since the loop below indexes the table by row
    // number.
    ASSERT_EQ(static_cast<int32_t>(std::size(rows)), wnd->PropRowCount());
    std::vector<int32_t> groups;
    for (int32_t n = 0; n < wnd->PropRowCount(); ++n) {
        SCOPED_TRACE(n);
        const Row& r = rows[n];
        ZvPropDesc desc;
        ASSERT_TRUE(wnd->PropRowDefine(desc, 0, n));
        EXPECT_EQ(desc.id, r.id);
        // Both sides are cut to the same length: a description holds no more than kPropCaptionMax
        // characters of a caption, however long the language text is.
        EXPECT_EQ(desc.caption, yqLangText(r.key).substr(0, kPropCaptionMax));
        EXPECT_EQ(desc.editKind, r.kind);
        EXPECT_EQ(desc.readOnly, r.readOnly);
        // A caption row has no identifier, so its group number travels in furtherValue. The
        // numbers are not consecutive: the resolution group is 7 and the needle group 8.
        if (r.kind == C)
            groups.push_back(desc.furtherValue);
    }
    EXPECT_EQ(groups, (std::vector<int32_t>{1, 2, 3, 7, 8}));
}

TEST_F(WndProps, EveryListedDrawingRowHasAKindACaptionAndAText)
{
    GiveNeedlePlan();
    ASSERT_GT(wnd->PropRowCount(), 0);
    for (int32_t n = 0; n < wnd->PropRowCount(); ++n) {
        SCOPED_TRACE(n);
        ZvPropDesc desc;
        ASSERT_TRUE(wnd->PropRowDefine(desc, 0, n));
        EXPECT_FALSE(desc.caption.empty());
        // The range check relies on kPropEditCaption being the lowest edit kind and
        // kPropEditChoice the highest.
        EXPECT_TRUE(desc.editKind >= kPropEditCaption && desc.editKind <= kPropEditChoice);
        std::u16string text;
        // A text is found exactly for rows with an identifier; for a caption, with identifier 0,
        // the call must answer false.
        EXPECT_EQ(wnd->PropRowGetText(desc.id, 0, text), desc.id != 0);
    }
}

TEST_F(WndProps, ListsAndChoicesOfTheDrawingRows)
{
    ZvDbLayer* cut = drw.Layers().AddLayer(u"Cut");
    ASSERT_NE(cut, nullptr);
    // Takes a position, not an identifier, so the numbers passed below hold only for the block on
    // show at that moment.
    const auto define = [&](int32_t row) {
        ZvPropDesc desc;
        EXPECT_TRUE(wnd->PropRowDefine(desc, 0, row));
        return desc;
    };
    // The colour lists offer every position of the drawing's colour list, then the colour dialog.
    std::vector<int32_t> colours;
    for (size_t i = 0; i < drw.UsedColors().size(); ++i)
        colours.push_back(static_cast<int32_t>(i));
    colours.push_back(kWndPropItemSelectColor);
    EXPECT_EQ(define(2).items, colours);
    EXPECT_EQ(define(14).items, colours);
    // Layers by serial number, sorted by name.
    std::vector<int32_t> layers = define(3).items;
    // Two entries: the layer the drawing starts with and the one added above. The items are serial
    // numbers, which is also what the layer row takes as typed text.
    EXPECT_EQ(layers.size(), 2u);
    EXPECT_NE(std::find(layers.begin(), layers.end(), cut->Serial()), layers.end());
    EXPECT_EQ(define(38).items, (std::vector<int32_t>{16, 32, 64, 128, 256, 512}));
    EXPECT_EQ(define(40).items, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    const ZvPropDesc mode = define(7);
    // A choice's short texts are indexed by its value: mode 0 reads as thin and 2 as pixel, and
    // for the rulers row further down 1 reads as yes.
    EXPECT_EQ(mode.shortTexts[0], yqLangText(u"PROP_LW_THIN").substr(0, kPropShortTextMax));
    EXPECT_EQ(mode.shortTexts[2], yqLangText(u"PROP_LW_PIXEL").substr(0, kPropShortTextMax));
    EXPECT_EQ(define(36).shortTexts[1], yqLangText(u"PROP_YES").substr(0, kPropShortTextMax));

    // The line-width scale counts only in pixel mode; the fill colour not without filling.
    ASSERT_TRUE(drw.SetLwMode(kLwModePixels));
    EXPECT_FALSE(define(8).readOnly);
    // Outside pixel mode the scale row is still listed. In mode 1 it is marked unavailable, while
    // in mode 0 it is read-only, as the table of all rows expects.
    ASSERT_TRUE(drw.SetLwMode(1));
    EXPECT_TRUE(define(8).unavailable);
    // The first filling record stands for no filling, so with it current the fill colour has
    // nothing to act on and turns read-only; the record after it makes the row editable again.
    ZvDbTableRecord* none = drw.Fillings().FirstRecord();
    ASSERT_TRUE(drw.Fillings().SetCurrent(none));
    EXPECT_TRUE(define(14).readOnly);
    ASSERT_TRUE(drw.Fillings().SetCurrent(none->NextRecord()));
    EXPECT_FALSE(define(14).readOnly);
    // An ordinary block's name is plain text; its placement a No/Yes choice.
    ASSERT_TRUE(wnd->SetBlock(drw.Blocks().AddBlock(u"Part"), false));
    EXPECT_EQ(define(16).editKind, kPropEditField);
    // Position 38 was the arc resolution while model space was shown. For an ordinary block it is
    // the last of 39 rows and holds the placement.
    EXPECT_EQ(define(38).id, kWndRowBlockPlace);
    EXPECT_EQ(define(38).editKind, kPropEditChoice);
}

TEST_F(WndProps, TheTextsOfTheDrawingRows)
{
    // Only the last part of the path is expected in the file name row.
    drw.SetFileName(u"C:\\jobs\\plate.zvd");
    ASSERT_TRUE(drw.SetLtScale(2.5));
    // Line widths are kept in thousandths of a millimetre: 350 is shown as the length 0.35.
    ASSERT_TRUE(drw.SetLwDefault(350));
    ASSERT_TRUE(drw.SetLwMode(1));
    ASSERT_TRUE(drw.SetLwScale(0.75));
    drw.settings.arcResolution = 128;
    drw.settings.splineResolution = 7;
    drw.settings.textResolution = 4;
    Line(*model, {-5.0, 2.0}, {15.0, 32.0});
    // A deleted line stays in the block but is not counted, so row 4821 reads 1 and not 2.
    Line(*model, {0.0, 0.0}, {1.0, 1.0})->flags |= kEntFlagDeleted;
    model->SetBasePoint({1.5, -2.25});
    // The extents are set by hand to those of the first line. The maximum rows append the size in
    // brackets: 15 - (-5) gives +20 for x and 32 - 2 gives +30 for y.
    model->extents = {-5.0, 2.0, 15.0, 32.0};
    // The rectangle is twice as wide as high while the window is 500 by 500, so the expected view
    // texts are taken from the visible rectangle and not from these numbers.
    wnd->ZoomRect({0.0, 0.0, 100.0, 50.0}, true);
    // The paired switches are given different values, numbers on with break points off and needle
    // mode on with the new-entity choice off, so that a row reading its neighbour's switch would
    // fail.
    wnd->SetBreakPointNums(true);
    wnd->needle.mode = true;
    drw.needleDataForNew = false;
    wnd->paintDuration = 42;
    const ZvDbTableRecord* layer = drw.Layers().CurrentRecord();
    ASSERT_NE(layer, nullptr);
    size_t colour = 0;
    // The colour row shows the colour's position in the drawing's list, not the colour. The
    // expected text is built as a single digit, which holds for positions 0 to 9.
    ASSERT_TRUE(drw.FindUsedColor(drw.color, colour));

    const CGeRect& v = wnd->View().visible;
    const std::pair<int32_t, std::u16string> cases[] = {
        {3002, u"plate.zvd"},
        {3051, std::u16string(u"") + layer->GetSerialText()},
        {3053, Length(2.5)},
        {3063, u"1"},
        {3064, Length(0.75)},
        {3066, Length(0.35)},
        {3081, std::u16string(1, static_cast<char16_t>(u'0' + colour))},
        {3171, u"128"},
        {3172, u"7"},
        {3173, u"4"},
        {3195, u"0"},
        {323, model->GetDisplayName()},
        {4801, Length(1.5)},
        {4802, Length(-2.25)},
        {4821, u"1"},
        {4831, Length(-5.0)},
        {4832, Length(2.0)},
        {4833, Length(15.0) + u"  (+" + Length(20.0) + u")"},
        {4834, Length(32.0) + u"  (+" + Length(30.0) + u")"},
        {312, Length(v.left)},
        {315, Length(v.top)},
        {316, Length((v.left + v.right) / 2.0)},
        {319, Length(v.top - v.bottom)},
        {320, u"0"},
        {347, u"0"},
        {348, u"1"},
        {352, u"500 x 500"},
        {353, u"42"},
        {431, u"1"},
    };
    for (const auto& [id, expected] : cases)
        EXPECT_EQ(Text(id), expected) << id;
    // The pixel size has at most five decimals, without trailing zeros.
    ASSERT_TRUE(wnd->SetPixelSize(0.125));
    EXPECT_EQ(Text(304), u"0.125");
    ASSERT_TRUE(wnd->SetPixelSize(1.0 / 3.0));
    EXPECT_EQ(Text(304), u"0.33333");
    std::u16string none;
    // An identifier that belongs to no row is answered with false.
    EXPECT_FALSE(wnd->PropRowGetText(9999, 0, none));
}

TEST_F(WndProps, EachDrawingEditKeepsItsBounds)
{
    ZvDbLayer* cut = drw.Layers().AddLayer(u"Cut");
    ASSERT_NE(cut, nullptr);
    // These are read before any edit, so that the refused colour and layer cases can be compared
    // with the values the drawing started with.
    const int32_t zeroSerial = drw.Layers().CurrentRecord()->Serial();
    const uint32_t third = drw.UsedColors()[2];
    const uint32_t startColour = drw.color;
    struct Case {
        int32_t id;
        const char16_t* text;
        std::function<double()> value;
        double expected;
    };
    // The getters run after each edit and read the drawing again, whereas the expected numbers are
    // fixed when the table is built.
    const auto ltScale = [&] { return drw.LtScale(); };
    const auto lwDefault = [&] { return double(drw.LwDefault()); };
    const auto lineweight = [&] { return double(drw.Lineweight()); };
    const auto arcs = [&] { return double(drw.settings.arcResolution); };
    const auto splines = [&] { return double(drw.settings.splineResolution); };
    const auto texts = [&] { return double(drw.settings.textResolution); };
    const auto colour = [&] { return double(drw.color); };
    const auto layer = [&] { return double(drw.Layers().CurrentRecord()->Serial()); };
    // The cases run in order and build on each other: a refused text is expected to leave the
    // value of the case before. After 2, the scale texts 2000 and lots both leave 2; after 16, the
    // arc resolution 48 is not on offer and leaves 16. Widths are rounded to thousandths of a
    // millimetre, so 0.0004 becomes 0 and 0.0006 becomes 1. A line weight of -1 is ByLayer.
    // Inserting or moving a case can change what its successors should expect.
    const Case cases[] = {
        // The linetype scale: 0.001 to 1000; a text that is no number reads as 0.
        {3053, u"2", ltScale, 2.0},
        {3053, u"2000", ltScale, 2.0},
        {3053, u"lots", ltScale, 2.0},
        {3053, u"1000", ltScale, 1000.0},
        {3053, u"0.001", ltScale, 0.001},
        {3053, u"0.0009", ltScale, 0.001},
        // The default line width: 0 < v <= 32.5 mm is kept; above that nothing changes, also
        // between 32.5 and 32.75, which the drawing would drop when it is read back.
        {3066, u"0.25", lwDefault, 250.0},
        {3066, u"40", lwDefault, 250.0},
        {3066, u"32.75", lwDefault, 250.0},
        {3066, u"32.501", lwDefault, 250.0},
        {3066, u"0", lwDefault, 250.0},
        {3066, u"32.5", lwDefault, 32500.0},
        {3066, u"0.0004", lwDefault, 0.0},
        {3066, u"0.0006", lwDefault, 1.0},
        // The line weight: ByLayer by its first letters in any case, or millimetres.
        {3065, u"0.3", lineweight, 300.0},
        {3065, u"bylayer", lineweight, -1.0},
        {3065, u"0.25", lineweight, 250.0},
        {3065, u"BYL", lineweight, -1.0},
        {3065, u"thick", lineweight, -1.0},
        // Resolutions.
        {3171, u"16", arcs, 16.0},
        {3171, u"48", arcs, 16.0},
        {3171, u"512", arcs, 512.0},
        {3171, u"1024", arcs, 512.0},
        {3172, u"2", splines, double(drw.settings.splineResolution)},
        {3172, u"3", splines, 3.0},
        {3172, u"50", splines, 50.0},
        {3172, u"51", splines, 50.0},
        {3173, u"0", texts, double(drw.settings.textResolution)},
        {3173, u"1", texts, 1.0},
        {3173, u"10", texts, 10.0},
        {3173, u"11", texts, 10.0},
        // Colour indexes of the drawing's list.
        {3081, u"99", colour, double(startColour)},
        {3081, u"-1", colour, double(startColour)},
        {3081, u"2", colour, double(third)},
        {3081, u"red", colour, double(third)},
        // Serial numbers of layers.
        {3051, u"123456", layer, double(zeroSerial)},
        {3051, u"", layer, double(zeroSerial)},
    };
    int seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)));
        // A drawing row answers true even when it refuses the text, so only reading the value back
        // shows whether the edit was taken.
        EXPECT_TRUE(wnd->PropRowSetText(c.text, 0, c.id)) << c.id;
        EXPECT_DOUBLE_EQ(c.value(), c.expected) << c.id;
        // The property rows' fuzz target starts from these edits: the identifier, the length
        // and the text.
        const std::u16string_view typed(c.text);
        // The identifier goes in as two bytes, low byte first: 3053 is 0x0BED and gives 0xED,
        // 0x0B. The length is one byte and counts UTF-16 units, so typed texts here must stay
        // below 256.
        std::string step{static_cast<char>(c.id & 0xFF), static_cast<char>(c.id >> 8),
                         static_cast<char>(typed.size())};
        wndWriteFuzzSeed("props", step + wndSeedBytes(typed), seed++);
    }
    EXPECT_TRUE(wnd->PropRowSetText(cut->GetSerialText(), 0, 3051));
    EXPECT_EQ(drw.Layers().CurrentRecord(), cut);
    EXPECT_FALSE(wnd->PropRowSetText(u"1", 0, 9999));
    ASSERT_TRUE(wnd->SetBlock(nullptr, false));
    // With no block shown even a row of the drawing itself, the linetype scale, takes no edit.
    EXPECT_FALSE(wnd->PropRowSetText(u"1", 0, 3053));
}

TEST_F(WndProps, ViewAndWindowRowsMoveTheViewAndSwitchTheWindow)
{
    wnd->ZoomRect({0.0, 0.0, 100.0, 100.0}, true);
    // Typing a centre moves the view along that axis only: x goes from 50 to 70 and y stays at 50.
    ASSERT_TRUE(wnd->PropRowSetText(u"70", 0, kWndRowCentreX));
    EXPECT_NEAR((wnd->View().visible.left + wnd->View().visible.right) / 2.0, 70.0, 1e-9);
    EXPECT_NEAR((wnd->View().visible.bottom + wnd->View().visible.top) / 2.0, 50.0, 1e-9);
    ASSERT_TRUE(wnd->PropRowSetText(u"200", 0, kWndRowViewWidth));
    EXPECT_NEAR(wnd->View().visible.right - wnd->View().visible.left, 200.0, 1e-6);
    ASSERT_TRUE(wnd->PropRowSetText(u"0.5", 0, kWndRowPixelSize));
    EXPECT_DOUBLE_EQ(wnd->View().pixelSize, 0.5);
    ASSERT_TRUE(wnd->PropRowSetText(u"1", 0, kWndRowBreakPoints));
    EXPECT_TRUE(wnd->BreakPoints());
    ASSERT_TRUE(wnd->PropRowSetText(u"0", 0, kWndRowBreakPoints));
    EXPECT_FALSE(wnd->BreakPoints());
    // The mode belongs to the drawing, but the window must follow it, so both are read. The 7
    // typed next is outside the modes; it is answered with true and leaves 0 in place.
    ASSERT_TRUE(wnd->PropRowSetText(u"0", 0, kDrwPropLwMode));
    EXPECT_EQ(drw.LwMode(), 0);
    EXPECT_EQ(wnd->LwMode(), 0);
    ASSERT_TRUE(wnd->PropRowSetText(u"7", 0, kDrwPropLwMode));
    EXPECT_EQ(drw.LwMode(), 0);
    ASSERT_TRUE(wnd->PropRowSetText(u"-3", 0, kWndRowBaseX));
    EXPECT_EQ(model->BasePoint().x, -3.0);
}

TEST_F(WndProps, ASelectionMergesItsTextsAndIsEditedInOneUndoStep)
{
    ZvDbLine* red = SelectedLine(1);
    ZvDbLine* blue = SelectedLine(5);
    // A control: it has the right type but is not selected, so an edit of the lines must leave its
    // colour at 3.
    ZvDbLine* unselected = Line(*model, {1.0, 1.0}, {2.0, 2.0});
    unselected->StoreColor(3);

    // The rows of the first entity of the type.
    ZvPropDesc desc;
    ASSERT_TRUE(wnd->PropRowDefine(desc, kEntTypeLine, 3));
    EXPECT_EQ(desc.id, kEntPropColor);
    // Rows for a type exist only while an entity of that type is selected, and no circle is.
    EXPECT_FALSE(wnd->PropRowDefine(desc, kEntTypeCircle, 0));
    ASSERT_TRUE(wnd->PropRowDefine(desc, kWndPropAllTypes, 0));

    struct Case {
        const char* what;
        int32_t filter;
        bool found;
    };
    for (const Case& c : {Case{"lines", kEntTypeLine, true}, Case{"everything", kWndPropAllTypes, true},
                          Case{"circles", kEntTypeCircle, false}}) {
        SCOPED_TRACE(c.what);
        std::u16string text;
        EXPECT_EQ(wnd->PropRowGetText(kEntPropColor, c.filter, text), c.found);
        if (c.found) {
            // Colours 1 and 5 differ, so the merged text is the marker for varying values. The
            // layer below is the same for both lines and keeps its own text.
            EXPECT_EQ(text, kWndPropVaries);
        }
    }
    std::u16string layerText;
    ASSERT_TRUE(wnd->PropRowGetText(kEntPropLayer, kEntTypeLine, layerText));
    EXPECT_NE(layerText, kWndPropVaries);

    // The colour row takes positions of the drawing's colour list.
    const uint32_t picked = drw.UsedColors()[2];
    const size_t before = drw.UndoManager().Records().Count();
    // Unlike a drawing row, a selection's edit answers whether something changed. The text 2 is a
    // position in the colour list, so both lines receive picked.
    EXPECT_TRUE(wnd->PropRowSetText(u"2", kEntTypeLine, kEntPropColor));
    EXPECT_EQ(red->Color(), picked);
    EXPECT_EQ(blue->Color(), picked);
    EXPECT_EQ(unselected->Color(), 3u);
    EXPECT_EQ(Text(kEntPropColor, kEntTypeLine), Text(kEntPropColor, kWndPropAllTypes));
    EXPECT_NE(Text(kEntPropColor, kEntTypeLine), kWndPropVaries);
    EXPECT_GT(drw.UndoManager().Records().Count(), before);

    // One undo step puts both colours back.
    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(red->Color(), 1u);
    EXPECT_EQ(blue->Color(), 5u);
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(red->Color(), picked);
    EXPECT_EQ(blue->Color(), picked);

    // The same value again changes nothing, and an edit no entity takes changes nothing: both
    // answer false. A type no selected entity has changes nothing either.
    EXPECT_FALSE(wnd->PropRowSetText(u"2", kEntTypeLine, kEntPropColor));
    EXPECT_FALSE(wnd->PropRowSetText(u"no colour", kEntTypeLine, kEntPropColor));
    EXPECT_FALSE(wnd->PropRowSetText(u"999", kEntTypeLine, kEntPropColor));
    EXPECT_FALSE(wnd->PropRowSetText(u"4", kEntTypeCircle, kEntPropColor));
    EXPECT_FALSE(wnd->PropRowSetText(u"4", kEntTypeLine, 987654));
    EXPECT_EQ(red->Color(), picked);
}

TEST_F(WndProps, AttributeValuesMergeByExactTextAndTheirEditsAreUndone)
{
    // Reading and changing attribute values goes through these hooks, so nothing below can work
    // without them.
    ASSERT_TRUE(dbAttribHooksReady(dbState().attribHooks));
    ZvDbBlockRef* lower = SelectedReference(u"plate");
    ZvDbBlockRef* upper = SelectedReference(u"PLATE");
    const int32_t row = kBlkRefRowAttribFirst;
    // The two values differ only in case, and that is enough to make the row vary. With the upper
    // reference deselected, the row shows the lower one's value alone.
    EXPECT_EQ(Text(row, kEntTypeBlockRef), kWndPropVaries);
    ASSERT_TRUE(model->SelectEnt(*upper, false));
    EXPECT_EQ(Text(row, kEntTypeBlockRef), u"plate");
    ASSERT_TRUE(model->SelectEnt(*upper, true));

    EXPECT_TRUE(wnd->PropRowSetText(u"bracket", kEntTypeBlockRef, row));
    EXPECT_EQ(AttribValue(*lower), u"bracket");
    EXPECT_EQ(AttribValue(*upper), u"bracket");
    EXPECT_EQ(Text(row, kEntTypeBlockRef), u"bracket");

    ASSERT_TRUE(drw.UndoManager().Undo(*model));
    EXPECT_EQ(AttribValue(*lower), u"plate");
    EXPECT_EQ(AttribValue(*upper), u"PLATE");
    ASSERT_TRUE(drw.UndoManager().Redo(*model));
    EXPECT_EQ(AttribValue(*lower), u"bracket");
    EXPECT_EQ(AttribValue(*upper), u"bracket");
    // Both references already hold this value, so nothing changes and the answer is false.
    EXPECT_FALSE(wnd->PropRowSetText(u"bracket", kEntTypeBlockRef, row));
}

TEST_F(WndProps, LinkingRefreshesThePropertyWindowWithWhetherABlockIsShown)
{
    // The lambda captures nothing and therefore writes to a static, which keeps its content
    // between runs and has to be cleared first.
    static std::vector<bool> refreshes;
    refreshes.clear();
    wndHooks().refreshPropWindow = [](ZvWindow&, bool shown) { refreshes.push_back(shown); };
    const WndPropWndStandIn linked;
    wnd->LinkPropWindow(linked.Handle());
    EXPECT_NE(wnd->LinkedPropWindow(), nullptr);
    EXPECT_EQ(refreshes, std::vector<bool>{true});
    ASSERT_TRUE(wnd->SetBlock(nullptr, false));
    // Cleared after the block is taken away, so that only refreshes caused by linking are counted.
    // Linking the same handle again refreshes once with false, and unlinking with 0 refreshes
    // nothing.
    refreshes.clear();
    wnd->LinkPropWindow(linked.Handle());
    wnd->LinkPropWindow(0);
    EXPECT_EQ(refreshes, std::vector<bool>{false});
    EXPECT_EQ(wnd->LinkedPropWindow(), nullptr);
}

TEST_F(WndProps, APropertyWindowGoneFirstLeavesNoLinkAndNothingToRefresh)
{
    static int refreshes = 0;
    refreshes = 0;
    wndHooks().refreshPropWindow = [](ZvWindow&, bool) { ++refreshes; };
    // Held by pointer so that it can be destroyed before the window; its destructor unregisters
    // the handle.
    auto linked = std::make_unique<WndPropWndStandIn>();
    wnd->LinkPropWindow(linked->Handle());
    ASSERT_EQ(refreshes, 1);
    linked.reset();
    EXPECT_EQ(wnd->LinkedPropWindow(), nullptr);
    // A new object of the kind never takes over the old link.
    const WndPropWndStandIn other;
    EXPECT_EQ(wnd->LinkedPropWindow(), nullptr);
    // No live property window is behind the link any more, so linking to what the window has kept
    // must not call the refresh hook: the count stays at 1.
    wnd->LinkPropWindow(wnd->propWnd);
    EXPECT_EQ(refreshes, 1);
}

} // namespace
