// The common entity properties 5001 to 5059 and the general rows of the property grid that every
// entity shows, as one table of descriptors: the value registers, the texts, the edits and the
// rows all come from it.
#include "engine/database/db_entity.h"

#include "engine/base/yqid.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_format.h"
#include "engine/database/db_kinds.h"
#include "engine/database/db_layer.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/database/db_prop_table.h"
#include "engine/database/db_state.h"
#include "engine/runtime/api_state.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace {

using EntV = DbPropValue;
using EntOwner = ZvDbEntity;
using EntRow = DbProp<EntOwner>;

// The longest int64 text is 20 characters with its sign, so 24 always suffice and the conversion
// cannot fail. The digits are ASCII, so each char widens to one UTF-16 unit.
std::u16string EntDecimal(int64_t value)
{
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::u16string(digits.data(), result.ptr);
}

// Identifiers need the unsigned form: from 2^63 upwards, EntDecimal would show them as negative
// numbers.
std::u16string EntDecimalU(uint64_t value)
{
    std::array<char, 24> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::u16string(digits.data(), result.ptr);
}

// An identifier as hexadecimal text in the text register and its low 32 bits in the integer
// register (the whole in the 64-bit one).
void EntLoadId(uint64_t value)
{
    // The identifier 0x100000005 leaves 5 in the integer register and the whole value in the
    // 64-bit one. The text register is not touched here; the hexadecimal text comes from the get
    // of the row.
    ApiValueRegisters& regs = apiRegisters();
    regs.integer = static_cast<int32_t>(static_cast<uint32_t>(value));
    regs.integer64 = static_cast<int64_t>(value);
}

// An identifier put as an integer (sign-extended) or as hexadecimal text.
uint64_t EntIdFromRegisters(int32_t valueType)
{
    // Only the 32-bit register is read for an integer, so -1 becomes 0xFFFFFFFFFFFFFFFF and an
    // identifier beyond 32 bits has to be put as text.
    return apiIsIntType(valueType) ? static_cast<uint64_t>(static_cast<int64_t>(apiRegisters().integer))
                                   : yqHexToId64(apiResultText());
}

// The position of the colour in the drawing's used-colour list, or -1.
int64_t EntUsedColorPosition(const ZvDbDrawing* drw, uint32_t value)
{
    // The index is used only when the search succeeds; without a drawing, or for an unlisted
    // colour, the row gets -1.
    size_t index = 0;
    return drw && drw->FindUsedColor(value, index) ? static_cast<int64_t>(index) : -1;
}

// Lists the colour first when it is not listed, then offers every position of the list.
void EntColorItems(ZvDbDrawing* drw, uint32_t value, int32_t last, ZvPropDesc& desc)
{
    // Filling the list can change the drawing's used colours, although the rows call it with a
    // const entity. The colour goes in before the loop so that its own position is among those
    // offered. Without a drawing only the closing item is added.
    if (drw) {
        drw->AddUsedColor(value);
        for (size_t i = 0; i < drw->UsedColors().size(); ++i)
            desc.AddItem(static_cast<int32_t>(i));
    }
    desc.AddItem(last);
}

void EntUnavailable(ZvPropDesc& desc)
{
    desc.unavailable = true;
    desc.readOnly = true;
}

// An entity without a filling counts as unfilled, so callers compare the kind without a null test
// of their own.
int32_t EntFillingKind(const ZvDbFilling* filling)
{
    return filling ? filling->fillKind : kFillNone;
}

bool EntParseWhole(std::u16string_view text, int32_t& out)
{
    return dbParseInteger(text, out);
}

// The list rows hold serial numbers, not names; -1 stands for no record.
std::u16string EntSerialText(const ZvDbTableRecord* record)
{
    return EntDecimal(record ? record->Serial() : -1);
}

} // namespace

// The table; a friend of the entity, so its rows read the fields the class keeps to itself.
struct DbEntityCommonProps {
    // The colour or the fill colour: the value as text with its RGB, the palette index, the RGB,
    // by layer and by block.
    template <bool Fill>
    static uint32_t ColorOf(const EntOwner& e)
    {
        // Fill is settled at compile time, so the same row definitions serve the line colour and
        // the fill colour without a test at run time.
        return Fill ? e.fillColor : e.color;
    }
    template <bool Fill>
    static bool SetFromValue(EntOwner& e, int32_t value, bool asIndex)
    {
        // asIndex tells the setter how to read the number: as a palette index, which also carries
        // the by-layer and by-block codes, or as a colour value.
        return Fill ? e.SetFillColorFromValue(value, asIndex) : e.SetColorFromValue(value, asIndex);
    }
    template <bool Fill>
    static constexpr std::array<EntRow, 5> ColorRows(int32_t first)
    {
        // The five identifiers must stay consecutive and in this order, matching the constants:
        // 5003 to 5007 for the colour and 5012 to 5016 for the fill colour. The first one also has
        // a grid row from ColorRow; that row holds the list edit, this one the register access.
        return {{
            {.id = first,
             .get = [](const EntOwner& e) -> EntV {
                 std::u16string text;
                 dbColorToText(text, ColorOf<Fill>(e));
                 return text;
             },
             .kinds = kDbTakesWhole | kDbTakesText,
             .load =
                 [](const EntOwner& e) {
                     // The text register receives the colour as text from get, while the integer
                     // register receives its RGB, worked out with the drawing at hand.
                     apiRegisters().integer = static_cast<int32_t>(dbColorToRgb(ColorOf<Fill>(e), e.GetDrawing()));
                 },
             .store =
                 [](EntOwner& e, int32_t valueType) {
                     // An integer is taken from its register as a colour value, not as a palette
                     // index; the index has the next identifier. Any other accepted type goes
                     // through the text setter, which takes no argument.
                     if (apiIsIntType(valueType))
                         SetFromValue<Fill>(e, apiRegisters().integer, false);
                     else
                         Fill ? e.SetFillColorFromText() : e.SetColorFromText();
                     // The setter's result is dropped, so the put counts as done even when the
                     // setter returns false. The "|| true" in the other rows serves the same end.
                     return true;
                 }},
            {.id = first + 1,
             .get = [](const EntOwner& e) -> EntV { return dbColorGetIndex(ColorOf<Fill>(e)); },
             .put = [](EntOwner& e, const EntV& v) { return SetFromValue<Fill>(e, dbInt(v), true) || true; },
             .kinds = kDbTakesWhole,
             .load = [](const EntOwner& e) { apiRegisters().boolean = dbColorIsSpecial(ColorOf<Fill>(e)); }},
            {.id = first + 2,
             .get = [](const EntOwner& e) -> EntV {
                 return static_cast<int32_t>(dbColorToRgb(ColorOf<Fill>(e), e.GetDrawing()));
             },
             .put = [](EntOwner& e, const EntV& v) { return SetFromValue<Fill>(e, dbInt(v), false) || true; },
             .kinds = kDbTakesWhole,
             .load = [](const EntOwner& e) { apiRegisters().boolean = !dbColorIsSpecial(ColorOf<Fill>(e)); }},
            {.id = first + 3,
             .get = [](const EntOwner& e) -> EntV { return ColorOf<Fill>(e) == kDbColorByLayer; },
             .store = [](EntOwner& e, int32_t) { return SetFromValue<Fill>(e, CAD_COLOR_BYLAYER, true) || true; }},
            {.id = first + 4,
             .get = [](const EntOwner& e) -> EntV { return ColorOf<Fill>(e) == kDbColorByBlock; },
             .store = [](EntOwner& e, int32_t) { return SetFromValue<Fill>(e, CAD_COLOR_BYBLOCK, true) || true; }},
        }};
    }

    // The grid row of the colour or fill colour: its position in the used-colour list.
    template <bool Fill>
    static constexpr EntRow ColorRow(int32_t id, std::u16string_view key)
    {
        // The row shows and edits a position in the used-colour list, never the colour number
        // itself. A text of "3" picks the fourth listed colour.
        EntRow row{.id = id,
                .key = key,
                .edit = kPropEditList,
                .row = [](const EntOwner& e, ZvPropDesc& desc) {
                    EntColorItems(e.GetDrawing(), e.color, kPropItemMoreColors, desc);
                },
                .text = [](const EntOwner& e) { return EntDecimal(EntUsedColorPosition(e.GetDrawing(), ColorOf<Fill>(e))); },
                // A position the list does not have changes nothing.
                .putText = [](EntOwner& e, std::u16string_view text) {
                    int32_t value = 0;
                    if (!EntParseWhole(text, value))
                        return false;
                    // A text that is no number has already failed above; a number without a
                    // matching position still counts as success but leaves the entity as it was.
                    const ZvDbDrawing* drw = e.GetDrawing();
                    if (!drw || value < 0 || static_cast<size_t>(value) >= drw->UsedColors().size())
                        return true;
                    const uint32_t picked = drw->UsedColors()[static_cast<size_t>(value)];
                    Fill ? e.SetFillColor(picked) : e.SetColor(picked);
                    return true;
                }};
        // The fill colour replaces the row function set above, because it must offer e.fillColor
        // instead of e.color and can be unavailable.
        if constexpr (Fill)
            row.row = [](const EntOwner& e, ZvPropDesc& desc) {
                const int32_t fillKind = EntFillingKind(e.Filling());
                // The fill colour can be edited when the entity is closed, or its class has the
                // filled mark, and its filling is neither none nor lines. A closed entity with a
                // line filling therefore shows the row greyed.
                if (!(e.IsClosed() || dbClassHas(e.kind, kDbClassFilledMark)) || fillKind == kFillNone ||
                    fillKind == kFillLines)
                    EntUnavailable(desc);
                // The items are added even when the row is unavailable, so the current fill colour
                // is still put in the drawing's list.
                EntColorItems(e.GetDrawing(), e.fillColor, kPropItemMoreFillColors, desc);
            };
        return row;
    }

    // The layer or the linetype: a record of this drawing by handle, or by name.
    template <uint16_t Kind>
    static constexpr EntRow RecordRow(int32_t id, std::u16string_view key)
    {
        // Everything that is not the layer kind is handled as a linetype, so the template fits
        // these two kinds only; a third would be cast to the wrong class.
        constexpr bool isLayer = Kind == kDbKindLayer;
        return {.id = id,
                .key = key,
                .edit = kPropEditList,
                .get = [](const EntOwner& e) -> EntV {
                    // Both branches are cast to the common record base, because the conditional
                    // needs one type for its two results.
                    return isLayer ? static_cast<ZvDbTableRecord*>(e.layer) : static_cast<ZvDbTableRecord*>(e.linetype);
                },
                .recordKind = Kind,
                .text = [](const EntOwner& e) {
                    // The grid works with serial numbers, so this text pairs with putText below
                    // and not with the name that store accepts.
                    return EntSerialText(isLayer ? static_cast<const ZvDbTableRecord*>(e.layer)
                                                 : static_cast<const ZvDbTableRecord*>(e.linetype));
                },
                .putText = [](EntOwner& e, std::u16string_view text) {
                    int32_t value = 0;
                    if (!EntParseWhole(text, value))
                        return false;
                    isLayer ? e.SetLayerBySerial(value) : e.SetLinetypeBySerial(value);
                    return true;
                },
                .kinds = kDbTakesHandle | kDbTakesText,
                .store = [](EntOwner& e, int32_t valueType) {
                    // A text put through the registers is the record's name, unlike a text typed
                    // into the grid row, which is a serial number. The name setters take it
                    // without an argument.
                    if (valueType == kApiTypeText) {
                        isLayer ? e.SetLayerByName() : e.SetLinetypeByName();
                        return true;
                    }
                    ZvDbDrawing* drw = e.GetDrawing();
                    // The wanted kind goes along with the handle, and the casts below depend on
                    // it: a record of another kind must not come back from here. Without a drawing
                    // or a matching record the put fails and the entity stays unchanged.
                    ZvDbTableRecord* record = drw ? drw->RecordFromHandle(apiRegisters().handle, Kind) : nullptr;
                    if (!record)
                        return false;
                    isLayer ? e.SetLayer(static_cast<ZvDbLayer*>(record))
                            : e.SetLinetype(static_cast<ZvDbLinetype*>(record));
                    return true;
                }};
    }

    // A real typed into a row: false for a text that holds no number.
    template <bool (EntOwner::*Set)(double)>
    static bool PutRealText(EntOwner& e, std::u16string_view text)
    {
        // The setter is a template argument, so one function serves the linetype scale and the
        // elevation. Its result is ignored: false means only that the text held no number, not
        // that the setter refused the value.
        double value = 0.0;
        if (!dbParseNumber(text, value))
            return false;
        (e.*Set)(value);
        return true;
    }

    // A switch through its reporting setter; the put reports success.
    template <bool (EntOwner::*Is)() const, bool (EntOwner::*Set)(bool)>
    static constexpr EntRow Switch(int32_t id)
    {
        // The setter gets the value as a boolean, and its own result does not reach the caller.
        return {.id = id,
                .get = [](const EntOwner& e) -> EntV { return (e.*Is)(); },
                .put = [](EntOwner& e, const EntV& v) { return (e.*Set)(dbBool(v)) || true; },
                .kinds = kDbTakesBool};
    }

    template <bool (EntOwner::*Is)() const>
    static constexpr EntRow State(int32_t id)
    {
        // No put or store is given, so these properties can only be read.
        return {.id = id, .get = [](const EntOwner& e) -> EntV { return (e.*Is)(); }};
    }

    template <double CGeRect::*Low, double CGeRect::*High, int Part>
    static constexpr EntRow Extent(int32_t id, std::u16string_view key = {})
    {
        // Part chooses the value: 0 the low side, 1 the high side, 2 the centre, 3 the size. For
        // sides at 10 and 25 these are 10, 25, 17.5 and 15. The members are template arguments, so
        // the same code serves both axes.
        EntRow row{.id = id, .key = key, .get = [](const EntOwner& e) -> EntV {
                    const double low = e.extents.*Low;
                    const double high = e.extents.*High;
                    return Part == 0 ? low : Part == 1 ? high : Part == 2 ? (low + high) / 2.0 : high - low;
                },
                .flags = kPropFlagReadOnly};
        // The right or top side also tells the width or height.
        if constexpr (Part == 1)
            row.text = [](const EntOwner& e) {
                // With sides at 10 and 25 the row shows the high side 25 followed by (+15), each
                // number in the drawing's length format.
                const ZvDrwSettings& s = e.DrawingSettings();
                return dbFormatLength(s, e.extents.*High) + u"  (+" +
                       dbFormatLength(s, e.extents.*High - e.extents.*Low) + u")";
            };
        return row;
    }

    // The grid's general rows first, in their order, then the properties it does not show.
    static constexpr std::array<EntRow, 17> GeneralRows()
    {
        // The array size must follow the list: an extra row does not compile, while a missing one
        // leaves an empty descriptor at the end. The first entry is a caption and carries neither
        // an identifier nor a value.
        return {{
        {.key = u"PROP_GENERAL", .edit = kPropEditCaption},
        {.id = kEntPropId,
         .key = u"PROP_ENT_ID",
         .get = [](const EntOwner& e) -> EntV { return yqId64ToHex(e.id); },
         .flags = kPropFlagReadOnly,
         .text = [](const EntOwner& e) {
             // The decimal value comes first and the hexadecimal one in brackets; an empty
             // hexadecimal text is shown as 0.
             const std::u16string hex = yqId64ToHex(e.id);
             return EntDecimalU(e.id) + u" (" + (hex.empty() ? u"0" : hex) + u")";
         },
         .kinds = kDbTakesWhole | kDbTakesText,
         .load = [](const EntOwner& e) { EntLoadId(e.id); },
         .store = [](EntOwner& e, int32_t valueType) {
             // The identifier is written straight to the field, with no setter between, from an
             // integer or a hexadecimal text.
             e.id = EntIdFromRegisters(valueType);
             return true;
         }},
        {.id = kEntPropKey,
         .key = u"PROP_ENT_KEY",
         .get = [](const EntOwner& e) -> EntV { return e.Key(); },
         .put = [](EntOwner& e, const EntV& v) { return e.SetKey(dbInt(v)) || true; },
         .putText = [](EntOwner& e, std::u16string_view text) {
             int32_t value = 0;
             // The edit fails only when the text is no whole number; what SetKey returns makes no
             // difference. The filling and fill alpha rows use the same pattern.
             return EntParseWhole(text, value) && (e.SetKey(value) || true);
         }},
        ColorRow<false>(kEntPropColor, u"PROP_COLOR"),
        RecordRow<kDbKindLayer>(kEntPropLayer, u"PROP_LAYER"),
        RecordRow<kDbKindLinetype>(kEntPropLinetype, u"PROP_LINETYPE"),
        {.id = kEntPropLtScale,
         .key = u"PROP_LTSCALE",
         .get = [](const EntOwner& e) -> EntV { return e.LtScale(); },
         .putText = PutRealText<&EntOwner::SetLtScale>,
         .store = [](EntOwner& e, int32_t) { return e.SetLtScale(apiRegisters().real) || true; }},
        // A whole number of hundredths of millimetres from -3 to 32,500, or millimetres as a real.
        {.id = kEntPropLineweight,
         .key = u"PROP_LWIDTH",
         .get = [](const EntOwner& e) -> EntV { return e.Lineweight(); },
         .text = [](const EntOwner& e) {
             std::u16string text;
             e.FormatLineweightRow(text);
             return text;
         },
         .putText = [](EntOwner& e, std::u16string_view text) { return dbParseEntityLineweight(text, e); },
         .kinds = kDbTakesInt | kDbTakesReal,
         .store = [](EntOwner& e, int32_t valueType) {
             // The integer register is the starting value. For a real, LineweightFromReal replaces
             // it, or refuses the number and ends the put with nothing changed.
             int32_t value = apiRegisters().integer;
             if (valueType == kApiTypeReal && !EntOwner::LineweightFromReal(apiRegisters().real, value))
                 return false;
             // The limits hold for both forms. -3, -2 and -1 pass, being the default, by-block and
             // by-layer codes; -4 and 32501 are refused before the entity is touched.
             if (value < kEntLineweightMin || value > kEntLineweightMax)
                 return false;
             e.SetLineweight(value);
             return true;
         }},
        Extent<&CGeRect::left, &CGeRect::right, 0>(kEntPropXMin, u"PROP_XMIN"),
        Extent<&CGeRect::bottom, &CGeRect::top, 0>(kEntPropYMin, u"PROP_YMIN"),
        Extent<&CGeRect::left, &CGeRect::right, 1>(kEntPropXMax, u"PROP_XMAX"),
        Extent<&CGeRect::bottom, &CGeRect::top, 1>(kEntPropYMax, u"PROP_YMAX"),
        // Only a filling of this very drawing; a record of another drawing is refused.
        {.id = kEntPropFilling,
         .key = u"PROP_FILLING",
         .edit = kPropEditList,
         .get = [](const EntOwner& e) -> EntV { return static_cast<ZvDbTableRecord*>(e.Filling()); },
         .recordKind = kDbKindFilling,
         .row = [](const EntOwner& e, ZvPropDesc& desc) {
             // An open entity still shows the row, greyed; this affects the grid only, as the
             // store below makes no such test.
             if (!e.IsClosed())
                 EntUnavailable(desc);
         },
         .text = [](const EntOwner& e) { return EntSerialText(e.Filling()); },
         .putText = [](EntOwner& e, std::u16string_view text) {
             int32_t value = 0;
             return EntParseWhole(text, value) && (e.SetFillingBySerial(value) || true);
         },
         .kinds = kDbTakesHandle | kDbTakesText,
         .store = [](EntOwner& e, int32_t valueType) {
             // A name always counts as handled, while a handle fails when no record of the filling
             // kind is found for it.
             if (valueType == kApiTypeText)
                 return e.SetFillingByName() || true;
             ZvDbDrawing* drw = e.GetDrawing();
             ZvDbTableRecord* record = drw ? drw->RecordFromHandle(apiRegisters().handle, kDbKindFilling) : nullptr;
             return record && (e.SetFilling(static_cast<ZvDbFilling*>(record)) || true);
         }},
        ColorRow<true>(kEntPropFillColor, u"PROP_FCOLOR"),
        {.id = kEntPropFillAlpha,
         .key = u"PROP_FALPHA",
         .get = [](const EntOwner& e) -> EntV { return e.FillAlpha(); },
         .put = [](EntOwner& e, const EntV& v) { return e.SetFillAlpha(dbInt(v)) || true; },
         .row = [](const EntOwner& e, ZvPropDesc& desc) {
             // Transparency can be edited in the grid for a solid filling only; any other filling
             // greys the row.
             if (!e.IsSolidFilled())
                 EntUnavailable(desc);
         },
         .putText = [](EntOwner& e, std::u16string_view text) {
             int32_t value = 0;
             return EntParseWhole(text, value) && (e.SetFillAlpha(value) || true);
         }},
        {.id = kEntPropZ,
         .key = u"PROP_Z",
         .get = [](const EntOwner& e) -> EntV { return e.Elevation(); },
         .shows = [](const EntOwner& e) { return !dbClassHas(e.TypeCode(), kDbClassNoElevationRow); },
         .putText = PutRealText<&EntOwner::SetElevation>,
         .kinds = kDbTakesReal,
         .store = [](EntOwner& e, int32_t) { return e.SetElevation(apiRegisters().real) || true; }},
        // The needle data is shown and switched by its row only.
        {.id = kEntPropNeedle,
         .key = u"PROP_ENTNDL",
         .edit = kPropEditChoice,
         .shorts = DbPropShorts::NoYes,
         .shows = [](const EntOwner& e) {
             // Without a drawing or a needle plan the row does not appear, so the number of
             // general rows differs between entities.
             const ZvDbDrawing* drw = e.GetDrawing();
             return drw && dbHasNeedlePlan(*drw);
         },
         .text = [](const EntOwner& e) -> std::u16string { return dbEntityHasNeedleData(e) ? u"1" : u"0"; },
         .putText = [](EntOwner& e, std::u16string_view text) {
             // Any number other than 0 switches the needle data on, although the row itself shows
             // only 1 or 0.
             int32_t value = 0;
             if (!EntParseWhole(text, value))
                 return false;
             dbSetEntityNeedleData(e, value != 0);
             return true;
         }},
    }};
    }

    static constexpr std::array<EntRow, 22> ValueRows()
    {
        // None of these rows has a key or a text edit, so they are reached by identifier through
        // the registers. The array size must follow the list here too.
        return {{
        {.id = kEntPropFilled,
         .get = [](const EntOwner& e) -> EntV { return e.Filling() && e.Filling()->fillKind != kFillTypeNone; }},
        {.id = kEntPropSolidFill,
         .get = [](const EntOwner& e) -> EntV { return e.Filling() && e.Filling()->fillKind == kFillTypeSolid; },
         .put = [](EntOwner& e, const EntV& v) { return (dbBool(v) ? e.SetSolidFill() : e.SetNoFill()) || true; },
         .kinds = kDbTakesBool},
        // Any value kind: the boolean register.
        {.id = kEntPropWipeout,
         .get = [](const EntOwner& e) -> EntV { return e.fillColor == kEntWipeoutFill; },
         .store = [](EntOwner& e, int32_t) { return e.SetWipeout(apiRegisters().boolean) || true; }},
        {.id = kEntPropBlock, .get = [](const EntOwner& e) -> EntV { return static_cast<ZvDbTableRecord*>(e.block); }},
        {.id = kEntPropDrawing,
         .load = [](const EntOwner& e) {
             // There is no get: the answer goes into the handle register alone, 0 for an entity
             // without a drawing.
             const ZvDbDrawing* drw = e.GetDrawing();
             apiRegisters().handle = drw ? drw->Handle() : 0;
         }},
        State<&EntOwner::IsLocked>(kEntPropLocked),
        State<&EntOwner::IsVisible>(kEntPropVisible),
        Switch<&EntOwner::IsHidden, &EntOwner::SetHidden>(kEntPropHidden),
        {.id = kEntPropType, .get = [](const EntOwner& e) -> EntV { return static_cast<int32_t>(e.kind); }},
        Switch<&EntOwner::IsDeleted, &EntOwner::SetDeleted>(kEntPropDeleted),
        Switch<&EntOwner::IsImmortal, &EntOwner::SetImmortal>(kEntPropImmortal),
        State<&EntOwner::IsSelected>(kEntPropSelected),
        // The sort key is stored without a report.
        {.id = kEntPropPriority,
         .get = [](const EntOwner& e) -> EntV { return yqId64ToHex(e.SortKey()); },
         .kinds = kDbTakesWhole | kDbTakesText,
         .load = [](const EntOwner& e) { EntLoadId(e.SortKey()); },
         .store = [](EntOwner& e, int32_t valueType) {
             // The same register rules apply as for the identifier: a sign-extended 32-bit integer
             // or a hexadecimal text.
             e.StoreSortKey(EntIdFromRegisters(valueType));
             return true;
         }},
        {.id = kEntPropXDataKind,
         .get = [](const EntOwner& e) -> EntV { return e.XData() ? static_cast<int32_t>(e.XData()->Kind()) : 0; }},
        {.id = kEntPropXDataFlags,
         .get = [](const EntOwner& e) -> EntV { return e.XData() ? static_cast<int32_t>(e.XData()->SubKind()) : 0; },
         .kinds = kDbTakesWhole,
         .store = [](EntOwner& e, int32_t) {
             // The number lives inside the extended data, so without such data there is nowhere to
             // keep it and the put fails.
             if (!e.XData())
                 return false;
             // Only the low 16 bits are kept: 65537 is stored as 1.
             e.XData()->SetSubKind(static_cast<uint16_t>(apiRegisters().integer));
             return true;
         }},
        {.id = kEntPropXDataSize,
         .get = [](const EntOwner& e) -> EntV { return e.XData() ? static_cast<int32_t>(e.XData()->Size()) : 0; }},
        // An address does not fit the 32-bit handle register on x64: it travels whole in the
        // 64-bit register, as the record's data address does. A null address, or an entity
        // without data, is ignored.
        {.id = kEntPropXData,
         .kinds = kDbTakesHandle,
         .load = [](const EntOwner& e) {
             apiRegisters().integer64 =
                 static_cast<int64_t>(reinterpret_cast<uintptr_t>(e.XData() ? e.XData()->Data() : nullptr));
         },
         .store = [](EntOwner& e, int32_t) {
             // The put reports success even when the address is ignored, so the caller cannot tell
             // the two cases apart by the result.
             e.SetXDataBytes(reinterpret_cast<const void*>(static_cast<uintptr_t>(apiRegisters().integer64)));
             return true;
         }},
        {.id = kEntPropXStr,
         .get = [](const EntOwner& e) -> EntV { return e.HasXDataString(); },
         .kinds = kDbTakesText,
         .load = [](const EntOwner& e) {
             // The text is asked for within the size of the result buffer. When there is none, the
             // text register keeps what it held, and the boolean from get tells whether a string
             // exists.
             std::u16string text;
             if (e.GetXDataString(kApiResultBufferUnits, text))
                 apiSetResultText(text);
         },
         .store = [](EntOwner& e, int32_t) {
             e.SetXDataString();
             return true;
         }},
        Extent<&CGeRect::left, &CGeRect::right, 2>(kEntPropXCen),
        Extent<&CGeRect::bottom, &CGeRect::top, 2>(kEntPropYCen),
        Extent<&CGeRect::left, &CGeRect::right, 3>(kEntPropDx),
        Extent<&CGeRect::bottom, &CGeRect::top, 3>(kEntPropDy),
    }};
    }
};

namespace {

// The general rows are joined first, in grid order. The identifiers 5003 and 5012 each occur
// twice, once as a grid row and once as a register row, so a change to either property may concern
// both entries.
const DbPropTyped kEntCommonTable{dbJoinProps(DbEntityCommonProps::GeneralRows(), DbEntityCommonProps::ValueRows(),
                                              DbEntityCommonProps::ColorRows<false>(kEntPropColor),
                                              DbEntityCommonProps::ColorRows<true>(kEntPropFillColor))};

} // namespace

// The method is const for the entity but not free of effects: the rows put their answers in the
// shared API registers.
bool ZvDbEntity::GetCommonProp(int32_t propId)
{
    return kEntCommonTable.GetOf(*this, propId);
}

// The value must already be in the API registers when this is called; valueType says which of them
// holds it.
bool ZvDbEntity::PutCommonProp(int32_t propId, int32_t valueType)
{
    return kEntCommonTable.PutOf(*this, propId, valueType);
}

int32_t ZvDbEntity::GetGeneralRowCount() const
{
    return kEntCommonTable.RowCountOf(*this);
}

int32_t ZvDbEntity::GetPropRowCountAll() const
{
    return GetGeneralRowCount() + GetPropRowCount();
}

bool ZvDbEntity::GetPropRowAll(int32_t n, ZvPropDesc& desc) const
{
    // Row numbers run through the general rows first and then the class's own. With 16 general
    // rows, n = 15 is the last general one and n = 16 becomes row 0 of the class. The count is
    // taken anew because it depends on the entity.
    const int32_t general = GetGeneralRowCount();
    return n < general ? GetGeneralRow(n, desc) : GetPropRow(n - general, desc);
}

bool ZvDbEntity::GetGeneralRow(int32_t n, ZvPropDesc& desc) const
{
    return kEntCommonTable.RowOf(*this, n, desc);
}

bool ZvDbEntity::GetGeneralRowText(int32_t propId, std::u16string& buffer) const
{
    return kEntCommonTable.TextOf(*this, propId, buffer);
}

bool ZvDbEntity::PutGeneralRowText(int32_t propId, std::u16string_view text)
{
    // The row must accept text edits for this entity before the text is tried. The lock is not
    // tested here but in PutPropTextAll, so a direct caller has to see to it.
    return kEntCommonTable.EditsText(*this, propId) && kEntCommonTable.PutTextOf(*this, propId, text);
}

bool ZvDbEntity::PutPropTextAll(int32_t propId, std::u16string_view text)
{
    // A locked entity refuses every edit, general or its own, before any text is parsed.
    if (IsLocked())
        return false;
    // An identifier the common table edits ends here, even if its text is refused; the class's own
    // handler never sees it.
    if (kEntCommonTable.EditsText(*this, propId))
        return PutGeneralRowText(propId, text);
    if (!PutPropText(propId, text))
        return false;
    // Only a class property whose text was accepted gets here; the general rows return above
    // without this call.
    Update();
    return true;
}

void ZvDbEntity::FormatLineweightRow(std::u16string& buffer) const
{
    const ZvDbDrawing* drw = GetDrawing();
    // An entity without a drawing falls back on the constant default. The layer goes along as
    // well, since a by-layer weight cannot be resolved from the entity alone.
    buffer = dbFormatLineweightOf(DrawingSettings(), drw ? drw->LwDefault() : kDrwLwDefault, Lineweight(), layer);
}

std::span<const DbPropInfo> dbEntityCommonPropInfos()
{
    return kEntCommonTable.InfoList();
}

bool dbEntityCommonPropValue(const ZvDbEntity& entity, int32_t id, DbPropValue& out)
{
    // The value comes back in out as a typed value, for callers that hold only a property
    // identifier.
    return kEntCommonTable.ValueOf(entity, id, out);
}
