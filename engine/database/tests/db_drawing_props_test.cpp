// The drawing properties 3001 to 3299 through the value registers: every id read, the refused
// ids, values and types, records of another drawing and the puts that answer true unchanged.
#include "db_entity_test_support.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqid.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing_props.h"
#include "engine/database/db_needle_hooks.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <set>
#include <string>

namespace {

// Drives the numbered properties of a ZvDbDrawing through GetProp and PutProp, which pass values
// in one shared set of registers instead of arguments. A put loads the register for its type and
// then names that type; a get clears the registers, asks for the id and picks the result out of
// the register the test expects. The fixture wraps both directions around the drawing drw, while
// other supplies records that belong to a different drawing. Since the next call can overwrite the
// registers, a result has to be read straight after the get that produced it.
ApiValueRegisters& DrawingRegs()
{
    return apiState().apiValueRegisters;
}

// The ids that both the get and the put refuse.
std::set<int32_t> UnlistedIds()
{
    // Both ends of a pair belong to the range: {3007, 3010} stands for four ids and {3012, 3012}
    // for one. The array size must match the number of pairs, since a size that is too large would
    // leave {0, 0} entries and add id 0 to the set.
    const std::array<std::pair<int32_t, int32_t>, 17> ranges{{{3007, 3010},
                                                             {3012, 3012},
                                                             {3020, 3030},
                                                             {3038, 3050},
                                                             {3067, 3080},
                                                             {3091, 3100},
                                                             {3109, 3120},
                                                             {3125, 3130},
                                                             {3135, 3150},
                                                             {3162, 3170},
                                                             {3174, 3180},
                                                             {3187, 3190},
                                                             {3195, 3195},
                                                             {3197, 3250},
                                                             {3253, 3259},
                                                             {3290, 3299},
                                                             {3000, 3000}}};
    std::set<int32_t> ids;
    for (const auto& [first, last] : ranges)
        for (int32_t id = first; id <= last; ++id)
            ids.insert(id);
    return ids;
}

// GoogleTest builds a new fixture for each test, so both drawings start fresh, but the registers
// live outside it and carry over. The members are public because some tests hand the fixture to
// lambdas that call the helpers through a DbDrawingProps reference.
class DbDrawingProps : public ::testing::Test {
public:
    void SetUp() override
    {
        drw.InitNew();
        other.InitNew();
    }
    bool Get(int32_t id)
    {
        // Without this, a get that answers true but writes nothing could pass on a value left
        // behind by the put before it.
        apiClearValueRegisters();
        return drw.GetProp(id);
    }
    bool PutInt(int32_t id, int32_t v)
    {
        // The other registers keep their old contents; the type passed to PutProp decides which
        // one is read.
        DrawingRegs().integer = v;
        return drw.PutProp(id, kApiTypeInt);
    }
    bool PutBool(int32_t id, bool v)
    {
        DrawingRegs().boolean = v;
        return drw.PutProp(id, kApiTypeBool);
    }
    bool PutReal(int32_t id, double v)
    {
        DrawingRegs().real = v;
        return drw.PutProp(id, kApiTypeReal);
    }
    bool PutText(int32_t id, std::u16string_view v)
    {
        // Text arguments go into the same register that apiResultText reads results from.
        apiSetResultText(v);
        return drw.PutProp(id, kApiTypeText);
    }
    bool PutHandle(int32_t id, ApiHandle h)
    {
        DrawingRegs().handle = h;
        return drw.PutProp(id, kApiTypeHandle);
    }
    int32_t GetInt(int32_t id)
    {
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. A
        // refused get is reported as a failure and the helper still returns whatever the cleared
        // register holds.
        EXPECT_TRUE(Get(id)) << id;
        return DrawingRegs().integer;
    }
    bool GetBool(int32_t id)
    {
        EXPECT_TRUE(Get(id)) << id;
        return DrawingRegs().boolean;
    }
    double GetReal(int32_t id)
    {
        EXPECT_TRUE(Get(id)) << id;
        return DrawingRegs().real;
    }
    std::u16string GetText(int32_t id)
    {
        EXPECT_TRUE(Get(id)) << id;
        // Returns a copy, so the text outlives the next call that changes the register.
        return std::u16string(apiResultText());
    }
    ApiHandle GetHandle(int32_t id)
    {
        EXPECT_TRUE(Get(id)) << id;
        return DrawingRegs().handle;
    }

    ZvDbDrawing drw;
    ZvDbDrawing other;
};

TEST_F(DbDrawingProps, EveryListedIdIsReadAndTheUnlistedAreRefusedByBoth)
{
    const std::set<int32_t> unlisted = UnlistedIds();
    for (int32_t id = kDrwPropFirst; id <= kDrwPropLast; ++id) {
        if (unlisted.count(id)) {
            EXPECT_FALSE(Get(id)) << id;
            // The refused get has just cleared the registers, so these puts differ in their type
            // and not in leftover values.
            for (const int32_t type : {kApiTypeBool, kApiTypeInt, kApiTypeHandle, kApiTypeReal, kApiTypeText})
                EXPECT_FALSE(drw.PutProp(id, type)) << id << " type " << type;
        } else {
            EXPECT_TRUE(Get(id)) << id;
        }
    }
    EXPECT_FALSE(Get(kDrwPropNeedleNewEnt));
    // Neither the reads nor the refused puts may mark the drawing as modified.
    EXPECT_FALSE(drw.modified);
}

TEST_F(DbDrawingProps, SwitchesTakeOnlyTheBooleanRegister)
{
    const int32_t ids[] = {3004, 3005, 3011, 3015, 3018, 3019, 3104, 3105, 3106, 3107, 3108, 3121,
                           3131, 3132, 3133, 3134, 3186, 3191, 3192, 3193, 3062};
    for (const int32_t id : ids) {
        // Ending on true matters: the integer put of 0 that follows would turn the switch off if
        // it were taken, and the checks after the loop expect the switches to be on.
        for (const bool value : {true, false, true}) {
            EXPECT_TRUE(PutBool(id, value)) << id;
            EXPECT_EQ(GetBool(id), value) << id;
        }
        EXPECT_FALSE(PutInt(id, 0)) << id;
        EXPECT_TRUE(GetBool(id)) << id;
    }
    // Looks at the drawing itself, because a get and a put that agreed on a wrong place would
    // still pass the loop.
    EXPECT_TRUE(drw.readOnly);
    EXPECT_TRUE(drw.settings.syncZoom);
    EXPECT_TRUE(drw.BarcodeSolid());
}

TEST_F(DbDrawingProps, EditingMarkersAlsoShowsThem)
{
    // Both flags are switched off first, so the markers can only become visible through the later
    // put of the editing flag.
    ASSERT_TRUE(PutBool(kDrwPropMarkView, false));
    ASSERT_TRUE(PutBool(kDrwPropMarkEdit, false));
    EXPECT_FALSE(drw.markersShown);
    ASSERT_TRUE(PutBool(kDrwPropMarkEdit, true));
    EXPECT_TRUE(drw.markersShown);
    EXPECT_TRUE(drw.markersEdit);
}

TEST_F(DbDrawingProps, IntegersWithinTheirRangesAndTheRefusedValuesLeaveTheOldOne)
{
    // The cases run in order and build on each other. For 3014 the value 2 is taken, 3 and -1 are
    // refused and must still read 2, then 0 is taken. For 3171 the refused 100 lies between the
    // accepted 16 and 512, so the rule there is more than a lower and an upper limit.
    struct Case {
        int32_t id;
        int32_t value;
        bool taken;
    } const cases[] = {
        {3014, 2, true},  {3014, 3, false},   {3014, -1, false}, {3014, 0, true},    {3101, 1, true},
        {3101, 2, false}, {3122, 50, true},   {3122, 51, false}, {3122, 0, false},   {3122, 1, true},
        {3171, 16, true}, {3171, 100, false}, {3171, 512, true}, {3171, 1024, false}, {3171, 8, false},
        {3171, 64, true}, {3172, 3, true},    {3172, 51, false}, {3172, 2, false},   {3172, 50, true},
        {3173, 10, true}, {3173, 11, false},  {3173, 0, false},  {3173, 1, true},    {3061, 9999, false},
        {3260, -5, true}, {3269, 7, true},    {3102, 0x123456, true}, {3124, 0x654321, true},
    };
    for (const Case& c : cases) {
        // Read through the property just before the put, so a refused value is compared with what
        // the earlier cases left.
        const int32_t before = GetInt(c.id);
        EXPECT_EQ(PutInt(c.id, c.value), c.taken) << c.id << " " << c.value;
        EXPECT_EQ(GetInt(c.id), c.taken ? c.value : before) << c.id << " " << c.value;
    }
    // 64 is the last value accepted for 3171 in the table.
    EXPECT_EQ(drw.settings.arcResolution, 64);
    // The user integers count up from 3260, so 3269 is element 9.
    EXPECT_EQ(drw.userInts[9], 7);
    // The type has to match: a real is not rounded to an integer, and the text "5" is not parsed
    // as a number.
    EXPECT_FALSE(PutReal(3171, 32.0));
    EXPECT_FALSE(PutText(3260, u"5"));
}

TEST_F(DbDrawingProps, PutsThatAnswerTrueWithoutAChange)
{
    // The put receives the fixture, because the 3059 case needs the handle of a block that exists
    // only at run time.
    struct Case {
        int32_t id;
        std::function<bool(DbDrawingProps&)> put;
        std::function<bool(const ZvDbDrawing&)> unchanged;
    } const cases[] = {
        {3053, [](DbDrawingProps& t) { return t.PutReal(3053, 5000.0); },
         [](const ZvDbDrawing& d) { return d.LtScale() == 1.0; }},
        {3063, [](DbDrawingProps& t) { return t.PutInt(3063, 7); },
         [](const ZvDbDrawing& d) { return d.LwMode() == 2; }},
        {3064, [](DbDrawingProps& t) { return t.PutReal(3064, -1.0); },
         [](const ZvDbDrawing& d) { return d.LwScale() == 0.2; }},
        {3065, [](DbDrawingProps& t) { return t.PutInt(3065, 301); },
         [](const ZvDbDrawing& d) { return d.Lineweight() == -1; }},
        {3066, [](DbDrawingProps& t) { return t.PutInt(3066, 40000); },
         [](const ZvDbDrawing& d) { return d.LwDefault() == 250; }},
        {3059, [](DbDrawingProps& t) { return t.PutHandle(3059, t.drw.Blocks().FirstBlock()->Handle()); },
         [](const ZvDbDrawing& d) { return d.Blocks().CurrentBlock() == d.Blocks().FirstBlock(); }},
    };
    // True does not mean the value was stored. A put of 5000.0 to 3053 leaves the scale at 1.0,
    // and 40000 for 3066 leaves 250, so a caller has to read the property back to know.
    for (const Case& c : cases) {
        EXPECT_TRUE(c.put(*this)) << c.id;
        EXPECT_TRUE(c.unchanged(drw)) << c.id;
    }
    EXPECT_FALSE(drw.modified);
}

TEST_F(DbDrawingProps, LineweightVariablesAreTakenAndReported)
{
    EXPECT_TRUE(PutReal(kDrwPropLtScale, 2.5));
    EXPECT_EQ(GetReal(kDrwPropLtScale), 2.5);
    EXPECT_TRUE(PutInt(kDrwPropLineweight, 300));
    EXPECT_EQ(GetInt(kDrwPropLineweight), 300);
    // Has to be checked before the next put: the linetype scale and the lineweight leave the flag
    // alone, while the default lineweight sets it.
    EXPECT_FALSE(drw.modified);
    EXPECT_TRUE(PutInt(kDrwPropLwDefault, 500));
    EXPECT_EQ(GetInt(kDrwPropLwDefault), 500);
    EXPECT_TRUE(drw.modified);
    EXPECT_TRUE(PutInt(kDrwPropLwMode, 0));
    EXPECT_TRUE(PutReal(kDrwPropLwScale, 0.5));
    EXPECT_EQ(GetInt(kDrwPropLwMode), 0);
    EXPECT_EQ(GetReal(kDrwPropLwScale), 0.5);
    // No conversion between number types: the lineweight refuses a real and the linetype scale
    // refuses the integer 2.
    EXPECT_FALSE(PutReal(kDrwPropLineweight, 0.3));
    EXPECT_FALSE(PutInt(kDrwPropLtScale, 2));
}

TEST_F(DbDrawingProps, RealsPixelSizeAndTheMaximumViewKeptInOrder)
{
    EXPECT_TRUE(PutReal(3016, 12.5));
    EXPECT_TRUE(PutReal(3017, -3.0));
    EXPECT_EQ(drw.jumpLineBaseX, 12.5);
    EXPECT_EQ(GetReal(3017), -3.0);
    // Being positive is not enough for this property, since 1e-6 is refused just like -1.0.
    EXPECT_FALSE(PutReal(3181, 1e-6));
    EXPECT_FALSE(PutReal(3181, -1.0));
    EXPECT_TRUE(PutReal(3181, 0.5));
    EXPECT_EQ(GetReal(3181), 0.5);

    // The right and top sides are set first so that the later left and bottom values land beyond
    // them.
    EXPECT_TRUE(PutReal(kDrwPropMaxRight, 100.0));
    EXPECT_TRUE(PutReal(kDrwPropMaxTop, 80.0));
    EXPECT_TRUE(PutReal(kDrwPropMaxLeft, 150.0)); // right of the right side: the two swap
    EXPECT_EQ(GetReal(kDrwPropMaxLeft), 100.0);
    EXPECT_EQ(GetReal(kDrwPropMaxRight), 150.0);
    // 90 lies above the top of 80, so the two trade places here as well. After such a put the
    // property reads back a different value from the one given.
    EXPECT_TRUE(PutReal(kDrwPropMaxBottom, 90.0));
    EXPECT_EQ(GetReal(kDrwPropMaxBottom), 80.0);
    EXPECT_EQ(GetReal(kDrwPropMaxTop), 90.0);
    // NaN compares false with every number, so it could not be put in order with the opposite
    // side; it is refused and 90 stays.
    EXPECT_FALSE(PutReal(kDrwPropMaxTop, std::nan("")));
    EXPECT_EQ(GetReal(kDrwPropMaxTop), 90.0);
    // The user reals count up from 3270, which makes 3275 element 5.
    EXPECT_TRUE(PutReal(3275, 2.25));
    EXPECT_EQ(drw.userReals[5], 2.25);
    EXPECT_FALSE(PutInt(3275, 1));
}

TEST_F(DbDrawingProps, DisplayColoursAsRgbIntegersAndTexts)
{
    for (int32_t id = 3031; id <= 3037; ++id) {
        // Red sits in the low byte: 0x123456 splits into 0x56, 0x34 and 0x12, which gives the text
        // 86, 52, 18. In the same way 255, 0, 0 becomes 0xFF.
        EXPECT_TRUE(PutInt(id, 0x123456)) << id;
        EXPECT_EQ(GetInt(id), 0x123456);
        // Reads the text left by the get inside GetInt, as one get of a colour fills both the
        // integer and the text register.
        EXPECT_EQ(apiResultText(), u"86, 52, 18");
        EXPECT_TRUE(PutText(id, u"255, 0, 0")) << id;
        EXPECT_EQ(GetInt(id), 0xFF);
        // These ids hold plain RGB colours, so neither ByLayer nor a colour name is accepted, and
        // the last RGB value stays.
        EXPECT_FALSE(PutText(id, u"ByLayer")) << id;
        EXPECT_FALSE(PutText(id, u"red")) << id;
        EXPECT_FALSE(PutReal(id, 1.0)) << id;
        EXPECT_EQ(GetInt(id), 0xFF);
    }
    EXPECT_EQ(drw.settings.paperColor, 0xFFu);
    EXPECT_EQ(drw.settings.cursorColorModel, 0xFFu);
}

TEST_F(DbDrawingProps, CurrentColourAndFillColourInEveryForm)
{
    // Each colour owns five ids in a row: the colour itself, then by layer, by block, palette
    // index and RGB. The same steps therefore run for 3081 to 3085 and for 3086 to 3090.
    for (const int32_t base : {3081, 3086}) {
        const bool fill = base == 3086;
        // A lambda, so that each check reads the field again after the latest put.
        const auto value = [&] { return fill ? drw.fillColor : drw.color; };
        const int32_t byLayer = base + 1, byBlock = base + 2, index = base + 3, rgb = base + 4;
        EXPECT_TRUE(PutText(base, u"red"));
        // The top bit marks a palette index held in the low bits, so 0x80000001 is index 1. An RGB
        // colour is stored without that bit.
        EXPECT_EQ(value(), 0x80000001u);
        EXPECT_EQ(GetText(base), u"1");
        EXPECT_TRUE(GetBool(index));
        // Uses the registers of the GetBool above. The boolean tells whether the colour is stored
        // in the form asked for, and the integer carries the value in that form.
        EXPECT_EQ(DrawingRegs().integer, 1);
        EXPECT_FALSE(GetBool(rgb));
        // The form is not RGB, hence false, but the integer still gives the RGB value of palette
        // index 1. The reverse does not hold: an RGB colour reports index 0 further down.
        EXPECT_EQ(DrawingRegs().integer, 0x0000FF);
        EXPECT_FALSE(PutText(base, u"junk"));
        EXPECT_EQ(value(), 0x80000001u);
        EXPECT_TRUE(PutInt(rgb, 0x00FF00));
        EXPECT_EQ(value(), 0x00FF00u);
        EXPECT_FALSE(GetBool(index));
        EXPECT_EQ(DrawingRegs().integer, 0);
        EXPECT_TRUE(GetBool(rgb));
        EXPECT_EQ(DrawingRegs().integer, 0x00FF00);
        EXPECT_TRUE(PutInt(index, 3));
        EXPECT_EQ(value(), 0x80000003u);
        EXPECT_TRUE(PutInt(base, 0x0A0B0C));
        EXPECT_EQ(value(), 0x0A0B0Cu);
        // 0x0A0B0C read from the low byte up is 12, 11, 10.
        EXPECT_EQ(GetText(base), u"12, 11, 10");
        // The value does not matter here: a real 0.0 selects by layer, and a handle of 0 selects
        // by block below.
        EXPECT_TRUE(PutReal(byLayer, 0.0));
        EXPECT_EQ(value(), kDbColorByLayer);
        EXPECT_TRUE(GetBool(byLayer));
        EXPECT_TRUE(PutHandle(byBlock, 0));
        EXPECT_EQ(value(), kDbColorByBlock);
        EXPECT_TRUE(GetBool(byBlock));
        EXPECT_FALSE(GetBool(byLayer));
        EXPECT_FALSE(PutReal(index, 2.0));
    }
    // The fill colour reads the text register for the types that are neither text nor integer.
    apiSetResultText(u"blue");
    EXPECT_TRUE(drw.PutProp(3086, kApiTypeReal));
    EXPECT_EQ(drw.fillColor, 0x80000005u);
    // Loaded again so that the refusal comes from the type and not from missing text.
    apiSetResultText(u"blue");
    EXPECT_FALSE(drw.PutProp(3081, kApiTypeReal));
    // A reference beyond the palette has no index.
    drw.color = kDbColorBackground;
    EXPECT_TRUE(GetBool(3084));
    EXPECT_EQ(DrawingRegs().integer, 0);
}

// The table of a current-record property and how to make a second record in it.
struct CurrentCase {
    int32_t id;
    uint16_t kind;
    // Wraps the add calls, whose names and arguments differ between tables, in one signature, so a
    // single loop can serve all of them.
    std::function<ZvDbTableRecord*(ZvDbDrawing&, std::u16string_view)> add;
};

TEST_F(DbDrawingProps, CurrentRecordsByHandleAndByNameOnlyFromThisDrawing)
{
    const CurrentCase cases[] = {
        {3051, kDbKindLayer, [](ZvDbDrawing& d, std::u16string_view n) { return d.Layers().AddLayer(n); }},
        {3052, kDbKindLinetype, [](ZvDbDrawing& d, std::u16string_view n) { return d.Linetypes().AddLinetype(n); }},
        {3054, kDbKindTextStyle, [](ZvDbDrawing& d, std::u16string_view n) { return d.TextStyles().AddTextStyle(n); }},
        {3055, kDbKindDimStyle, [](ZvDbDrawing& d, std::u16string_view n) { return d.DimStyles().AddDimStyle(n); }},
        {3056, kDbKindPntStyle, [](ZvDbDrawing& d, std::u16string_view n) { return d.PntStyles().AddPntStyle(n); }},
        {3058, kDbKindFilling, [](ZvDbDrawing& d, std::u16string_view n) { return d.Fillings().Add(n, 101); }},
    };
    for (const CurrentCase& c : cases) {
        ZvDbSymbolTable& table = *drw.TableOf(c.kind);
        ZvDbTableRecord* mine = c.add(drw, u"Mine");
        ZvDbTableRecord* theirs = c.add(other, u"Theirs");
        ZvDbTableRecord* spare = c.add(drw, u"Spare");
        // Fatal on failure, because the pointers are dereferenced below.
        ASSERT_TRUE(mine && theirs && spare) << c.id;
        EXPECT_TRUE(PutHandle(c.id, mine->Handle())) << c.id;
        EXPECT_EQ(table.CurrentRecord(), mine);
        EXPECT_EQ(GetHandle(c.id), mine->Handle());
        EXPECT_EQ(apiResultText(), u"Mine");
        EXPECT_FALSE(PutHandle(c.id, theirs->Handle())) << c.id;
        EXPECT_FALSE(PutText(c.id, u"Theirs")) << c.id;
        // A handle from the right drawing is still refused when its record is of another kind.
        EXPECT_FALSE(PutHandle(c.id, drw.Blocks().FirstBlock()->Handle())) << c.id;
        // Handle 0 cannot clear these properties, unlike the current block, which may be empty.
        EXPECT_FALSE(PutHandle(c.id, 0)) << c.id;
        EXPECT_FALSE(PutInt(c.id, 1)) << c.id;
        // The deletion must succeed, otherwise the refusal on the next line would prove nothing
        // about deleted records.
        ASSERT_TRUE(table.MarkDeleted(*spare));
        EXPECT_FALSE(PutText(c.id, u"Spare")) << c.id;
        EXPECT_EQ(table.CurrentRecord(), mine);
        // The current record is still Mine at this point, so a successful put by name shows up as
        // a real change.
        EXPECT_TRUE(PutText(c.id, table.FirstRecord()->Name())) << c.id;
        EXPECT_EQ(table.CurrentRecord(), table.FirstRecord()) << c.id;
    }
    // The one multiline style: its own handle is taken, another drawing's is not.
    ZvDbTableRecord* standard = drw.MlineStyles().FirstRecord();
    EXPECT_TRUE(PutHandle(3057, standard->Handle()));
    EXPECT_FALSE(PutHandle(3057, other.MlineStyles().FirstRecord()->Handle()));
    EXPECT_EQ(GetHandle(3057), standard->Handle());
}

TEST_F(DbDrawingProps, CurrentBlockAndVisibleBlock)
{
    ZvDbBlock* model = drw.Blocks().FirstBlock();
    ZvDbBlock* block = drw.Blocks().AddBlock(u"Part");
    ZvDbBlock* theirs = other.Blocks().AddBlock(u"Theirs");
    ZvDbBlock* layout = drw.Blocks().AddLayout(u"Sheet");
    ASSERT_TRUE(block && theirs && layout);

    EXPECT_TRUE(PutHandle(kDrwPropBlock, block->Handle()));
    EXPECT_EQ(GetHandle(kDrwPropBlock), block->Handle());
    EXPECT_EQ(apiResultText(), u"Part");
    EXPECT_FALSE(PutHandle(kDrwPropBlock, theirs->Handle()));
    EXPECT_EQ(drw.Blocks().CurrentBlock(), block);
    // Handle 0 is accepted here and leaves no current block; the get then answers true with handle
    // 0 and empty text.
    EXPECT_TRUE(PutHandle(kDrwPropBlock, 0));
    EXPECT_EQ(drw.Blocks().CurrentBlock(), nullptr);
    EXPECT_EQ(GetHandle(kDrwPropBlock), 0u);
    EXPECT_TRUE(apiResultText().empty());
    // Names match without regard to case. The current block was cleared just before, so it can
    // only come from this put.
    EXPECT_TRUE(PutText(kDrwPropBlock, u"part"));
    EXPECT_EQ(drw.Blocks().CurrentBlock(), block);
    EXPECT_FALSE(PutText(kDrwPropBlock, u"nothing"));

    EXPECT_TRUE(PutHandle(kDrwPropVisibleBlock, layout->Handle()));
    EXPECT_EQ(GetHandle(kDrwPropVisibleBlock), layout->Handle());
    // An ordinary block of the same drawing is refused; the layout and the model block are
    // accepted.
    EXPECT_FALSE(PutHandle(kDrwPropVisibleBlock, block->Handle()));
    EXPECT_FALSE(PutHandle(kDrwPropVisibleBlock, other.Blocks().FirstBlock()->Handle()));
    EXPECT_EQ(drw.VisibleBlock(), layout);
    EXPECT_TRUE(PutHandle(kDrwPropVisibleBlock, model->Handle()));
    EXPECT_EQ(drw.VisibleBlock(), model);
    EXPECT_TRUE(PutHandle(kDrwPropVisibleBlock, 0));
    EXPECT_EQ(drw.VisibleBlock(), nullptr);
    EXPECT_FALSE(PutInt(kDrwPropVisibleBlock, 0));
}

TEST_F(DbDrawingProps, StandardRecordsOfANewDrawing)
{
    const auto name = [&](int32_t id) {
        ZvDbTableRecord* r = apiHandleGet<ZvDbTableRecord>(GetHandle(id));
        // The placeholder text makes a missing record show up as a failed comparison instead of a
        // null dereference.
        return r ? r->Name() : std::u16string(u"(none)");
    };
    EXPECT_EQ(name(3151), u"*Model_Space");
    EXPECT_EQ(name(3152), u"0");
    EXPECT_EQ(name(3153), u"Continuous");
    EXPECT_EQ(name(3154), u"ByLayer");
    EXPECT_EQ(name(3155), u"ByBlock");
    EXPECT_EQ(name(3156), u"Standard");
    EXPECT_EQ(name(3157), u"Standard");
    EXPECT_EQ(name(3158), u"Standard");
    EXPECT_EQ(name(3159), u"Standard");
    // Compared with the first and second records of the fillings table, so these two checks depend
    // on the order in that table and not on fixed names.
    EXPECT_EQ(name(3160), drw.Fillings().FirstRecord()->Name());
    EXPECT_EQ(name(3161), drw.Fillings().FirstRecord()->NextRecord()->Name());
    for (const int32_t id : {3151, 3152, 3153, 3156, 3160})
        EXPECT_FALSE(PutHandle(id, GetHandle(id))) << id;

    // InitNew is left out on purpose here: with no model block and only a filling of type none,
    // both gets still answer true but give handle 0.
    ZvDbDrawing bare;
    bare.Fillings().Add(u"none", kFillTypeNone);
    apiClearValueRegisters();
    ASSERT_TRUE(bare.GetProp(kDrwPropFillSolid));
    EXPECT_EQ(DrawingRegs().handle, 0u);
    ASSERT_TRUE(bare.GetProp(kDrwPropBlockModel));
    EXPECT_EQ(DrawingRegs().handle, 0u);
}

TEST_F(DbDrawingProps, IdentifierFileNameDescriptionAndUserTexts)
{
    EXPECT_TRUE(PutText(kDrwPropUid, u"abc"));
    // The identifier is kept in upper case.
    EXPECT_EQ(GetText(kDrwPropUid), u"ABC");
    EXPECT_TRUE(PutText(kDrwPropUid, u""));
    EXPECT_NE(GetText(kDrwPropUid), u"ABC");
    EXPECT_FALSE(PutInt(kDrwPropUid, 5));

    EXPECT_TRUE(PutText(kDrwPropFileName, u"C:\\work\\plate"));
    // A name without an extension receives one, while an empty name stays empty.
    EXPECT_EQ(GetText(kDrwPropFileName), u"C:\\work\\plate.zvd");
    EXPECT_TRUE(PutText(kDrwPropFileName, u""));
    EXPECT_EQ(GetText(kDrwPropFileName), u"");

    EXPECT_EQ(GetText(kDrwPropDescription), u"");
    EXPECT_TRUE(PutText(kDrwPropDescription, u"Flange"));
    EXPECT_EQ(GetText(kDrwPropDescription), u"Flange");

    EXPECT_EQ(GetText(kDrwPropIdMax), yqId64ToHex(drw.IdCounter()));
    ZvDbDrawing fresh;
    // Without InitNew the counter starts at 0, so 26 calls bring it to 26. The text form is lower
    // case hexadecimal, 1a being 16 + 10, and the integer register holds the same count.
    for (int i = 0; i < 26; ++i)
        fresh.NextId();
    apiClearValueRegisters();
    ASSERT_TRUE(fresh.GetProp(kDrwPropIdMax));
    EXPECT_EQ(apiResultText(), u"1a");
    EXPECT_EQ(DrawingRegs().integer, 26);
    EXPECT_FALSE(PutInt(kDrwPropIdMax, 1));
    EXPECT_FALSE(PutBool(kDrwPropHasAlphaBlend, true));

    EXPECT_EQ(GetText(3283), u"");
    EXPECT_TRUE(PutText(3283, u"note"));
    EXPECT_EQ(GetText(3283), u"note");
    EXPECT_FALSE(PutInt(3283, 1));
}

TEST_F(DbDrawingProps, ExtendedDataTravelsThroughTheSixtyFourBitRegister)
{
    // The size comes first because it makes the room that the data put later fills.
    EXPECT_TRUE(PutInt(kDrwPropXDataSize, 16));
    EXPECT_EQ(GetInt(kDrwPropXDataSize), 16);
    ASSERT_TRUE(Get(kDrwPropXData));
    // The register carries the address of the drawing's own buffer, not its bytes.
    EXPECT_EQ(DrawingRegs().integer64, static_cast<int64_t>(reinterpret_cast<uintptr_t>(drw.XData())));

    // The data put carries an address without a length and copies as many bytes as the current
    // size, so the source must hold at least those 16 bytes.
    std::array<uint8_t, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 7 + 1);
    DrawingRegs().integer64 = static_cast<int64_t>(reinterpret_cast<uintptr_t>(bytes.data()));
    // The type is a handle but the value travels in integer64. PutProp is called directly because
    // PutHandle would fill the wrong register.
    EXPECT_TRUE(drw.PutProp(kDrwPropXData, kApiTypeHandle));
    EXPECT_EQ(std::memcmp(drw.XData(), bytes.data(), bytes.size()), 0);
    DrawingRegs().integer64 = 0;
    // A null address is refused while there are 16 bytes to copy.
    EXPECT_FALSE(drw.PutProp(kDrwPropXData, kApiTypeHandle));
    EXPECT_FALSE(drw.PutProp(kDrwPropXData, kApiTypeInt));

    // A size the drawing cannot hold is refused and the data stays.
    for (const int32_t size : {-1, kXDataMaxBytes + 1}) {
        EXPECT_FALSE(PutInt(kDrwPropXDataSize, size));
        // Fatal on failure, since the comparison below reads 16 bytes from the buffer.
        ASSERT_EQ(drw.XDataSize(), 16);
        EXPECT_EQ(std::memcmp(drw.XData(), bytes.data(), bytes.size()), 0);
    }
    EXPECT_TRUE(PutInt(kDrwPropXDataSize, 0));
    EXPECT_EQ(drw.XDataSize(), 0);
    DrawingRegs().integer64 = static_cast<int64_t>(reinterpret_cast<uintptr_t>(bytes.data()));
    EXPECT_TRUE(drw.PutProp(kDrwPropXData, kApiTypeHandle)); // nothing to copy
}

TEST_F(DbDrawingProps, AlphaBlendWhenAClosedSolidFillingIsTranslucent)
{
    // This helper has a drawing of its own, so the fixture's Get, which is tied to drw, cannot be
    // used and the registers are cleared by hand.
    EntityDrawing e;
    TestEnt* ent = e.Add();
    const auto alpha = [&] {
        apiClearValueRegisters();
        EXPECT_TRUE(e.drw.GetProp(kDrwPropHasAlphaBlend));
        return DrawingRegs().boolean;
    };
    // The three conditions are added one by one, translucent, filled and closed, and the answer
    // turns true with the last.
    ent->SetFillAlpha(128);
    EXPECT_FALSE(alpha()); // not filled
    ent->SetFilling(e.solid);
    EXPECT_FALSE(alpha()); // not closed
    ent->flags |= kEntFlagClosed;
    EXPECT_TRUE(alpha());
    ent->SetDeleted(true);
    EXPECT_TRUE(alpha()); // deleted entities count too
    // 255 is fully opaque, so the answer is false again although the entity is still filled and
    // closed.
    ent->SetFillAlpha(255);
    EXPECT_FALSE(alpha());
}

TEST_F(DbDrawingProps, NeedlePlanOnlyThroughItsHooks)
{
    EXPECT_FALSE(GetBool(kDrwPropNeedle));
    EXPECT_EQ(GetText(kDrwPropNeedleFile), u"");
    DbNeedleHooks hooks;
    // Tied to a user integer, so the test can make the plan appear without changing the hooks.
    hooks.hasPlan = [](const ZvDbDrawing& d) { return d.userInts[0] == 1; };
    hooks.planFile = [](const ZvDbDrawing&) { return std::u16string(u"machine.nmd"); };
    // The hooks are shared by the whole process. The previous set is kept and put back at the end,
    // and the checks between are EXPECT, so a failed one does not skip the restore.
    const DbNeedleHooks old = dbSetNeedleHooks(hooks);
    EXPECT_FALSE(GetBool(kDrwPropNeedle));
    // planFile would return a name for any drawing, so the empty text shows that the file is
    // reported only when hasPlan says there is a plan.
    EXPECT_EQ(GetText(kDrwPropNeedleFile), u"");
    drw.userInts[0] = 1;
    EXPECT_TRUE(GetBool(kDrwPropNeedle));
    EXPECT_EQ(GetText(kDrwPropNeedleFile), u"machine.nmd");
    // Both properties are read only, even while a plan is present.
    EXPECT_FALSE(PutBool(kDrwPropNeedle, false));
    EXPECT_FALSE(PutText(kDrwPropNeedleFile, u"x"));
    dbSetNeedleHooks(old);
}

} // namespace
