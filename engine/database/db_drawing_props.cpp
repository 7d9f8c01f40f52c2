// The drawing properties 3001 to 3299 as one table of descriptors, read and written through the
// interface's value registers and its text register, and the test for translucent fillings.
#include "engine/database/db_drawing_props.h"

#include "engine/base/yqid.h"
#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_format.h"
#include "engine/database/db_needle_hooks.h"
#include "engine/database/db_prop_table.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <cstring>
#include <utility>

bool ZvDbDrawing::HasAlphaBlend() const
{
    for (const ZvDbBlock* b = blocks.FirstBlock(); b; b = b->NextBlock())
        for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
            if (e->IsSolidFilled() && e->FillAlpha() < 255)
                return true;
    return false;
}

bool dbIsArcResolution(int32_t value)
{
    for (int32_t r = kDrwArcResolutionMin; r <= kDrwArcResolutionMax; r *= 2)
        if (value == r)
            return true;
    return false;
}

namespace {

using DrwV = DbPropValue;
using DrwD = ZvDbDrawing;
using DrwRow = DbProp<DrwD>;

// The tables of a drawing are read through the same calls that change them.
DrwD& DrwMutable(const DrwD& d)
{
    return const_cast<DrwD&>(d);
}

// A value the drawing holds as it is, reached by a path of members.
template <auto... Path, class Owner>
constexpr auto& DrwField(Owner& d)
{
    return (d.*....*Path);
}

ApiHandle DrwHandleOf(const ZvDbTableRecord* record)
{
    return record ? record->Handle() : 0;
}

// The palette index of a colour: the low 9 bits of a reference when they are at most 256, else 0.
int32_t DrwPaletteIndexOf(uint32_t color)
{
    if (!dbColorIsSpecial(color))
        return 0;
    const uint32_t which = color & kDbColorSpecialMask;
    return which <= CAD_COLOR_BYLAYER ? static_cast<int32_t>(which) : 0;
}

// The first record of the table whose flags hold the bits under the mask.
const ZvDbTableRecord* DrwFirstWithFlags(const ZvDbSymbolTable& table, uint32_t mask, uint32_t bits)
{
    for (const ZvDbTableRecord* r = table.FirstRecord(); r; r = r->NextRecord())
        if ((r->flags & mask) == bits)
            return r;
    return nullptr;
}

// A switch the drawing keeps as it is: only the boolean register.
template <auto... Path>
constexpr DrwRow DrwSwitch(int32_t id)
{
    return {.id = id,
            .get = [](const DrwD& d) -> DrwV { return DrwField<Path...>(d); },
            .put = [](DrwD& d, const DrwV& v) {
                DrwField<Path...>(d) = dbBool(v);
                return true;
            },
            .kinds = kDbTakesBool};
}

// A whole number within [Low, High], refused outside.
template <int32_t Low, int32_t High, auto... Path>
constexpr DrwRow DrwWhole(int32_t id)
{
    return {.id = id,
            .get = [](const DrwD& d) -> DrwV { return DrwField<Path...>(d); },
            .put = [](DrwD& d, const DrwV& v) {
                if (dbInt(v) < Low || dbInt(v) > High)
                    return false;
                DrwField<Path...>(d) = dbInt(v);
                return true;
            },
            .kinds = kDbTakesWhole};
}

// A real kept as it is, whatever its value.
template <auto... Path>
constexpr DrwRow DrwAnyReal(int32_t id)
{
    return {.id = id,
            .get = [](const DrwD& d) -> DrwV { return DrwField<Path...>(d); },
            .kinds = kDbTakesReal,
            .store = [](DrwD& d, int32_t) {
                DrwField<Path...>(d) = apiRegisters().real;
                return true;
            }};
}

// An RGB colour kept as it is; a display colour also travels as RGB text.
template <bool AsText, auto... Path>
constexpr DrwRow DrwRgb(int32_t id)
{
    DrwRow row{.id = id,
            .get = [](const DrwD& d) -> DrwV { return static_cast<int32_t>(DrwField<Path...>(d)); },
            .put = [](DrwD& d, const DrwV& v) {
                DrwField<Path...>(d) = static_cast<uint32_t>(dbInt(v));
                return true;
            },
            .kinds = kDbTakesWhole};
    if constexpr (AsText) {
        row.kinds = kDbTakesWhole | kDbTakesText;
        row.load = [](const DrwD& d) { dbColorToRgbText(DrwField<Path...>(d)); };
        row.store = [](DrwD& d, int32_t valueType) {
            if (apiIsIntType(valueType))
                DrwField<Path...>(d) = static_cast<uint32_t>(apiRegisters().integer);
            else if (!dbRgbFromText(DrwField<Path...>(d)))
                return false;
            return true;
        };
    }
    return row;
}

// A value through the drawing's setter, which may keep the old one: the put answers true all the
// same, as hosts have always seen it (a real as it is, whatever its value).
template <int32_t (DrwD::*Get)() const, bool (DrwD::*Set)(int32_t)>
constexpr DrwRow DrwLenient(int32_t id)
{
    return {.id = id,
            .get = [](const DrwD& d) -> DrwV { return (d.*Get)(); },
            .put = [](DrwD& d, const DrwV& v) {
                (d.*Set)(dbInt(v));
                return true;
            },
            .kinds = kDbTakesWhole};
}
template <double (DrwD::*Get)() const, bool (DrwD::*Set)(double)>
constexpr DrwRow DrwLenientReal(int32_t id)
{
    return {.id = id,
            .get = [](const DrwD& d) -> DrwV { return (d.*Get)(); },
            .kinds = kDbTakesReal,
            .store = [](DrwD& d, int32_t) {
                (d.*Set)(apiRegisters().real);
                return true;
            }};
}

// The current record of a table: its handle and name; a live record of this drawing, by handle
// or by name, becomes current.
template <uint16_t Kind>
constexpr DrwRow DrwCurrent(int32_t id)
{
    return {.id = id,
            .get = [](const DrwD& d) -> DrwV { return DrwMutable(d).TableOf(Kind)->CurrentRecord(); },
            .put = [](DrwD& d, const DrwV& v) {
                // A record marked deleted goes at the next purge; it cannot become current.
                ZvDbTableRecord* record = std::get<ZvDbTableRecord*>(v);
                return !record->IsDeleted() && d.TableOf(Kind)->SetCurrent(record);
            },
            .recordKind = Kind,
            .kinds = kDbTakesHandle | kDbTakesText};
}

// A reserved record of a table, by its handle only.
template <const ZvDbTableRecord* (*Find)(DrwD&)>
constexpr DrwRow DrwReserved(int32_t id)
{
    return {.id = id, .load = [](const DrwD& d) { apiRegisters().handle = DrwHandleOf(Find(DrwMutable(d))); }};
}

template <uint16_t Kind>
const ZvDbTableRecord* DrwReservedOf(DrwD& d)
{
    return d.TableOf(Kind)->FindReserved();
}

template <uint16_t Kind, uint32_t Mask, uint32_t Bits>
const ZvDbTableRecord* DrwFlaggedOf(DrwD& d)
{
    return DrwFirstWithFlags(*d.TableOf(Kind), Mask, Bits);
}

const ZvDbTableRecord* DrwModelSpace(DrwD& d)
{
    return d.Blocks().FirstBlock();
}

const ZvDbTableRecord* DrwFirstPntStyle(DrwD& d)
{
    return d.PntStyles().FirstRecord();
}

// The first filling, and the one after it.
template <bool Second>
const ZvDbTableRecord* DrwFillingOf(DrwD& d)
{
    const ZvDbTableRecord* first = d.Fillings().FirstRecord();
    return Second && first ? first->NextRecord() : first;
}

// The current colour or fill colour in its five forms: the value as text, by layer, by block,
// the palette index and the RGB value.
template <bool Fill>
uint32_t& DrwColor(DrwD& d)
{
    return Fill ? d.fillColor : d.color;
}
template <bool Fill>
uint32_t DrwColorOf(const DrwD& d)
{
    return Fill ? d.fillColor : d.color;
}
template <bool Fill>
bool DrwSetColor(DrwD& d, int32_t value, bool asIndex)
{
    return Fill ? d.SetFillColor(value, asIndex) : d.SetColor(value, asIndex);
}

template <bool Fill>
constexpr DrwRow DrwColorText(int32_t id)
{
    return {.id = id,
            .get = [](const DrwD& d) -> DrwV {
                std::u16string text;
                dbColorToText(text, DrwColorOf<Fill>(d));
                return text;
            },
            // An integer is an RGB colour; the fill colour reads the text register for every
            // other value kind.
            .kinds = Fill ? uint8_t{0} : uint8_t{kDbTakesWhole | kDbTakesText},
            .store = [](DrwD& d, int32_t valueType) {
                if (apiIsIntType(valueType))
                    return DrwSetColor<Fill>(d, apiRegisters().integer, false);
                return Fill ? d.SetFillColorFromText() : d.SetColorFromText();
            }};
}

template <bool Fill, uint32_t Which, int32_t Index>
constexpr DrwRow DrwColorIs(int32_t id)
{
    return {.id = id,
            .get = [](const DrwD& d) -> DrwV { return DrwColorOf<Fill>(d) == Which; },
            .store = [](DrwD& d, int32_t) { return DrwSetColor<Fill>(d, Index, true); }};
}

template <bool Fill, bool Index>
constexpr DrwRow DrwColorForm(int32_t id)
{
    return {.id = id,
            .get = [](const DrwD& d) -> DrwV { return dbColorIsSpecial(DrwColorOf<Fill>(d)) == Index; },
            .kinds = kDbTakesWhole,
            .load =
                [](const DrwD& d) {
                    const uint32_t c = DrwColorOf<Fill>(d);
                    apiRegisters().integer =
                        Index ? DrwPaletteIndexOf(c) : static_cast<int32_t>(dbColorToRgb(c, &d));
                },
            .store = [](DrwD& d, int32_t) { return DrwSetColor<Fill>(d, apiRegisters().integer, Index); }};
}

// The property window's side of a row: its group, caption key, edit kind, text and the edit typed
// into it. The window's edits answer true whatever they change, as the window has always been told.
constexpr DrwRow DrwListed(DrwRow row, int32_t group, std::u16string_view key, int32_t edit,
                           std::u16string (*text)(const DrwD&), bool (*putText)(DrwD&, std::u16string_view))
{
    row.group = group;
    row.key = key;
    row.edit = edit;
    row.text = text;
    row.putText = putText;
    return row;
}

std::u16string DrwLengthText(const DrwD& d, double x)
{
    std::u16string text;
    d.FormatLength(text, x);
    return text;
}

// A length through the drawing's setter, which keeps the old one for a value it refuses.
template <double (DrwD::*Get)() const, bool (DrwD::*Set)(double)>
constexpr DrwRow DrwListedLength(int32_t id, std::u16string_view key)
{
    return DrwListed(
        DrwLenientReal<Get, Set>(id), kPropGroupGeneral, key, kPropEditField,
        [](const DrwD& d) { return DrwLengthText(d, (d.*Get)()); },
        [](DrwD& d, std::u16string_view text) {
            (d.*Set)(dbPropTypedNumber(text));
            return true;
        });
}

// The current record of a table by its serial number (-1 without one), listed with the live
// records; a typed serial of a live record makes it current.
template <uint16_t Kind>
constexpr DrwRow DrwListedCurrent(int32_t id, std::u16string_view key)
{
    return DrwListed(
        DrwCurrent<Kind>(id), kPropGroupGeneral, key, kPropEditList,
        [](const DrwD& d) {
            const ZvDbTableRecord* current = DrwMutable(d).TableOf(Kind)->CurrentRecord();
            return dbPropDecimal(current ? current->Serial() : -1);
        },
        [](DrwD& d, std::u16string_view text) {
            ZvDbSymbolTable& table = *d.TableOf(Kind);
            int32_t whole = 0;
            if (!dbPropTypedWhole(text, whole))
                return true;
            for (ZvDbTableRecord* r = table.FirstRecord(); r; r = r->NextRecord())
                if (r->Serial() == whole && !r->IsDeleted()) {
                    table.SetCurrent(r);
                    break;
                }
            return true;
        });
}

// The positions of the drawing's colour list, then the colour dialog.
void DrwColourItems(const DrwD& d, ZvPropDesc& desc)
{
    for (size_t i = 0; i < d.UsedColors().size(); ++i)
        desc.AddItem(static_cast<int32_t>(i));
    desc.AddItem(kPropItemSelectColor);
}

// The current colour or fill colour as its position in the drawing's colour list (-1 when it is
// not listed); a typed position of the list makes that colour current, one outside it changes
// nothing. The fill colour is read-only while the current filling is the empty one.
template <bool Fill>
constexpr DrwRow DrwListedColour(DrwRow row, std::u16string_view key)
{
    row = DrwListed(
        row, kPropGroupGeneral, key, kPropEditList,
        [](const DrwD& d) {
            size_t index = 0;
            return dbPropDecimal(d.FindUsedColor(DrwColorOf<Fill>(d), index) ? static_cast<int64_t>(index) : -1);
        },
        [](DrwD& d, std::u16string_view text) {
            int32_t index = 0;
            if (dbPropTypedWhole(text, index) && index >= 0 && static_cast<size_t>(index) < d.UsedColors().size())
                DrwColor<Fill>(d) = d.UsedColors()[static_cast<size_t>(index)];
            return true;
        });
    row.row = [](const DrwD& d, ZvPropDesc& desc) {
        const auto* filling = static_cast<const ZvDbFilling*>(DrwMutable(d).Fillings().CurrentRecord());
        if (Fill && filling && filling->fillKind == kFillNone)
            desc.readOnly = true;
        DrwColourItems(d, desc);
    };
    return row;
}

// A resolution: a whole number within [Low, High] (the arc resolution: a power of two within them).
template <int32_t ZvDrwSettings::*Field, int32_t Low, int32_t High>
constexpr DrwRow DrwListedResolution(DrwRow row, std::u16string_view key, std::span<const int32_t> items)
{
    row = DrwListed(
        row, kPropGroupResolution, key, items.empty() ? kPropEditField : kPropEditList,
        [](const DrwD& d) { return dbPropDecimal(d.settings.*Field); },
        [](DrwD& d, std::u16string_view text) {
            int32_t whole = 0;
            if (dbPropTypedWhole(text, whole) && whole >= Low && whole <= High &&
                (Field != &ZvDrwSettings::arcResolution || dbIsArcResolution(whole)))
                d.settings.*Field = whole;
            return true;
        });
    row.items = items;
    return row;
}

constexpr std::array<int32_t, 6> kDrwArcResolutions{16, 32, 64, 128, 256, 512};
constexpr std::array<int32_t, 10> kDrwTextResolutions{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
static_assert(kDrwArcResolutions.front() == kDrwArcResolutionMin && kDrwArcResolutions.back() == kDrwArcResolutionMax);
static_assert(kDrwTextResolutions.front() == kDrwTextResolutionMin &&
              kDrwTextResolutions.back() == kDrwTextResolutionMax);

// The line-width display: thin, real or in pixels. The window follows what the drawing takes.
constexpr DrwRow DrwLwModeRow()
{
    DrwRow row = DrwListed(
        DrwLenient<&DrwD::LwMode, &DrwD::SetLwMode>(kDrwPropLwMode), kPropGroupGeneral, u"PROP_LWDISPLAY",
        kPropEditChoice, [](const DrwD& d) { return dbPropDecimal(d.LwMode()); },
        [](DrwD& d, std::u16string_view text) {
            int32_t whole = 0;
            if (dbPropTypedWhole(text, whole))
                d.SetLwMode(whole);
            return true;
        });
    row.row = [](const DrwD&, ZvPropDesc& desc) {
        desc.SetShortTexts(yqLangText(u"PROP_LW_THIN"), yqLangText(u"PROP_LW_REAL"), yqLangText(u"PROP_LW_PIXEL"));
    };
    return row;
}

// The line-width scale counts only in pixel mode.
constexpr DrwRow DrwLwScaleRow()
{
    DrwRow row = DrwListedLength<&DrwD::LwScale, &DrwD::SetLwScale>(kDrwPropLwScale, u"PROP_LWSCALE");
    row.row = [](const DrwD& d, ZvPropDesc& desc) {
        if (d.LwMode() != kLwModePixels) {
            desc.unavailable = true;
            desc.readOnly = true;
        }
    };
    return row;
}

template <bool Fill>
constexpr std::array<DrwRow, 5> DrwColorRows(int32_t first)
{
    return {{DrwListedColour<Fill>(DrwColorText<Fill>(first), Fill ? u"PROP_FCOLOR" : u"PROP_COLOR"),
             DrwColorIs<Fill, kDbColorByLayer, CAD_COLOR_BYLAYER>(first + 1),
             DrwColorIs<Fill, kDbColorByBlock, CAD_COLOR_BYBLOCK>(first + 2), DrwColorForm<Fill, true>(first + 3),
             DrwColorForm<Fill, false>(first + 4)}};
}

// A side of the maximum view: each pair of sides stays ordered.
template <size_t Side>
constexpr DrwRow DrwMaxSide(int32_t id)
{
    return {.id = id,
            .get = [](const DrwD& d) -> DrwV { return d.maxView[Side]; },
            .put = [](DrwD& d, const DrwV& v) {
                d.maxView[Side] = dbReal(v);
                for (const size_t low : {size_t{0}, size_t{1}}) {
                    const double a = d.maxView[low];
                    const double b = d.maxView[low + 2];
                    d.maxView[low] = std::min(a, b);
                    d.maxView[low + 2] = std::max(a, b);
                }
                return true;
            },
            .kinds = kDbTakesReal};
}

// The host's user values: ten whole numbers, ten reals and ten texts.
template <size_t I>
constexpr std::array<DrwRow, 3> DrwUserRows()
{
    return {{{.id = kDrwPropInt0 + static_cast<int32_t>(I),
              .get = [](const DrwD& d) -> DrwV { return d.userInts[I]; },
              .put =
                  [](DrwD& d, const DrwV& v) {
                      d.userInts[I] = dbInt(v);
                      return true;
                  },
              .kinds = kDbTakesWhole},
             {.id = kDrwPropFloat0 + static_cast<int32_t>(I),
              .get = [](const DrwD& d) -> DrwV { return d.userReals[I]; },
              .kinds = kDbTakesReal,
              .store =
                  [](DrwD& d, int32_t) {
                      d.userReals[I] = apiRegisters().real;
                      return true;
                  }},
             {.id = kDrwPropStr0 + static_cast<int32_t>(I),
              .get = [](const DrwD& d) -> DrwV { return d.UserString(I).value_or(std::u16string()); },
              .put =
                  [](DrwD& d, const DrwV& v) {
                      d.SetUserString(I, std::get<std::u16string>(v));
                      return true;
                  },
              .kinds = kDbTakesText}}};
}

template <size_t... I>
constexpr auto DrwUserRowsAll(std::index_sequence<I...>)
{
    return dbJoinProps(DrwUserRows<I>()...);
}

// The current values the property window lists in its general group, in its order.
constexpr std::array<DrwRow, 12> kDrwRowsCurrent{{
    DrwListedCurrent<kDbKindLayer>(kDrwPropLayer, u"PROP_LAYER"),
    DrwListedCurrent<kDbKindLinetype>(kDrwPropLinetype, u"PROP_LINETYPE"),
    DrwListedLength<&DrwD::LtScale, &DrwD::SetLtScale>(kDrwPropLtScale, u"PROP_LTSCALE"),
    DrwListed(
        DrwLenient<&DrwD::Lineweight, &DrwD::SetLineweight>(kDrwPropLineweight), kPropGroupGeneral, u"PROP_LWIDTH",
        kPropEditField,
        [](const DrwD& d) {
            std::u16string text;
            d.FormatLineweight(text, d.Lineweight());
            return text;
        },
        [](DrwD& d, std::u16string_view text) {
            int32_t weight = 0;
            if (dbParseLineweight(text, weight))
                d.SetLineweight(weight);
            return true;
        }),
    DrwLwModeRow(),
    DrwLwScaleRow(),
    // Millimetres: the drawing keeps 0 to 32,500 and refuses the rest, as it does on reading.
    DrwListed(
        DrwLenient<&DrwD::LwDefault, &DrwD::SetLwDefault>(kDrwPropLwDefault), kPropGroupGeneral, u"PROP_LWDEFAULT",
        kPropEditField, [](const DrwD& d) { return DrwLengthText(d, d.LwDefault() / 1000.0); },
        [](DrwD& d, std::u16string_view text) {
            const double number = dbPropTypedNumber(text);
            if (number > 0.0 && number <= 32.75)
                d.SetLwDefault(static_cast<int32_t>(std::trunc(number * 1000.0 + 0.5)));
            return true;
        }),
    DrwListedCurrent<kDbKindTextStyle>(kDrwPropTextStyle, u"PROP_TEXTSTYLE"),
    DrwListedCurrent<kDbKindDimStyle>(kDrwPropDimStyle, u"PROP_DIMSTYLE"),
    DrwListedCurrent<kDbKindPntStyle>(kDrwPropPntStyle, u"PROP_PNTSTYLE"),
    DrwCurrent<kDbKindMlineStyle>(kDrwPropMlineStyle),
    DrwListedCurrent<kDbKindFilling>(kDrwPropFilling, u"PROP_FILLING"),
}};

constexpr std::array<DrwRow, 21> kDrwRowsA{{
    {.id = kDrwPropUid,
     .get = [](const DrwD& d) -> DrwV { return d.GetIdText(); },
     .put = [](DrwD& d, const DrwV& v) {
         d.SetIdFromText(std::get<std::u16string>(v));
         return true;
     },
     .kinds = kDbTakesText},
    // Listed without its folder, and not edited there.
    {.id = kDrwPropFileName,
     .key = u"PROP_FILENAME",
     .get = [](const DrwD& d) -> DrwV { return d.FileName(); },
     .put = [](DrwD& d, const DrwV& v) {
         d.SetFileName({});
         d.SetFileName(std::get<std::u16string>(v));
         return true;
     },
     .flags = kPropFlagReadOnly,
     .text = [](const DrwD& d) {
         const std::u16string& path = d.FileName();
         const size_t slash = path.find_last_of(u"\\/");
         return slash == std::u16string::npos ? path : path.substr(slash + 1);
     },
     .putText = [](DrwD&, std::u16string_view) { return false; },
     .kinds = kDbTakesText,
     .group = kPropGroupGeneral},
    {.id = kDrwPropDescription,
     .get = [](const DrwD& d) -> DrwV { return d.Description().value_or(std::u16string()); },
     .put = [](DrwD& d, const DrwV& v) {
         d.SetDescription(std::get<std::u16string>(v));
         return true;
     },
     .kinds = kDbTakesText},
    DrwSwitch<&DrwD::readOnly>(kDrwPropReadOnly),
    DrwSwitch<&DrwD::modified>(kDrwPropDirty),
    {.id = kDrwPropIdMax,
     .get = [](const DrwD& d) -> DrwV { return yqId64ToHex(d.IdCounter()); },
     .load =
         [](const DrwD& d) {
             apiRegisters().integer = static_cast<int32_t>(static_cast<uint32_t>(d.IdCounter()));
             apiRegisters().integer64 = static_cast<int64_t>(d.IdCounter());
         }},
    DrwSwitch<&DrwD::settings, &ZvDrwSettings::syncZoom>(kDrwPropSyncZoom),
    {.id = kDrwPropHasAlphaBlend, .get = [](const DrwD& d) -> DrwV { return d.HasAlphaBlend(); }},
    DrwWhole<0, kDrwBlockRefGripsMax, &DrwD::blockRefGrips>(kDrwPropBlockRefGrips),
    DrwSwitch<&DrwD::jumpLineUseBase>(kDrwPropJumpBase),
    DrwAnyReal<&DrwD::jumpLineBaseX>(kDrwPropJumpBaseX),
    DrwAnyReal<&DrwD::jumpLineBaseY>(kDrwPropJumpBaseY),
    DrwSwitch<&DrwD::jumpLinePerLayer>(kDrwPropJumpLayer),
    DrwSwitch<&DrwD::extentsIncludeOffLayers>(kDrwPropExtentsOffLayers),
    DrwRgb<true, &DrwD::settings, &ZvDrwSettings::backColorModel>(kDrwPropColorBackModel),
    DrwRgb<true, &DrwD::settings, &ZvDrwSettings::backColorPaper>(kDrwPropColorBackPaper),
    DrwRgb<true, &DrwD::settings, &ZvDrwSettings::foreColorModel>(kDrwPropColorForeModel),
    DrwRgb<true, &DrwD::settings, &ZvDrwSettings::foreColorPaper>(kDrwPropColorForePaper),
    DrwRgb<true, &DrwD::settings, &ZvDrwSettings::cursorColorModel>(kDrwPropColorCursorModel),
    DrwRgb<true, &DrwD::settings, &ZvDrwSettings::cursorColorPaper>(kDrwPropColorCursorPaper),
    DrwRgb<true, &DrwD::settings, &ZvDrwSettings::paperColor>(kDrwPropColorPaper),
}};

constexpr std::array<DrwRow, 14> kDrwRowsA2{{
    // Handle 0 leaves no block current; a block of another drawing is refused, one that cannot
    // become current is no refusal.
    {.id = kDrwPropBlock,
     .get = [](const DrwD& d) -> DrwV { return static_cast<ZvDbTableRecord*>(DrwMutable(d).Blocks().CurrentBlock()); },
     .kinds = kDbTakesHandle | kDbTakesText,
     .store =
         [](DrwD& d, int32_t valueType) {
             if (valueType == kApiTypeText)
                 return d.Blocks().SetCurrentByName();
             if (apiRegisters().handle == 0) {
                 d.Blocks().SetCurrent(nullptr);
                 return true;
             }
             ZvDbTableRecord* record = d.RecordFromHandle(apiRegisters().handle, kDbKindBlock);
             if (record)
                 d.Blocks().SetCurrent(static_cast<ZvDbBlock*>(record));
             return record != nullptr;
         }},
    {.id = kDrwPropVisibleBlock,
     .kinds = kDbTakesHandle,
     .load = [](const DrwD& d) { apiRegisters().handle = DrwHandleOf(d.VisibleBlock()); },
     .store =
         [](DrwD& d, int32_t) {
             if (apiRegisters().handle == 0)
                 return d.SetVisibleBlock(nullptr, false);
             ZvDbTableRecord* record = d.RecordFromHandle(apiRegisters().handle, kDbKindBlock);
             return record && d.SetVisibleBlock(static_cast<ZvDbBlock*>(record), true);
         }},
    {.id = kDrwPropBarcodeType,
     .get = [](const DrwD& d) -> DrwV { return d.BarcodeType(); },
     .put = [](DrwD& d, const DrwV& v) { return d.SetBarcodeType(dbInt(v)); },
     .kinds = kDbTakesWhole},
    {.id = kDrwPropBarcodeSolid,
     .get = [](const DrwD& d) -> DrwV { return d.BarcodeSolid(); },
     .put = [](DrwD& d, const DrwV& v) {
         d.SetBarcodeSolid(dbBool(v));
         return true;
     },
     .kinds = kDbTakesBool},
    DrwWhole<0, 1, &DrwD::settings, &ZvDrwSettings::selectionPenMode>(kDrwPropSelPenMode),
    DrwRgb<false, &DrwD::settings, &ZvDrwSettings::selectionColor>(kDrwPropSelColor),
    DrwRgb<false, &DrwD::settings, &ZvDrwSettings::selectionColor2>(kDrwPropSelColor2),
    DrwSwitch<&DrwD::settings, &ZvDrwSettings::selectByLayer>(kDrwPropSelByLayer),
    DrwSwitch<&DrwD::settings, &ZvDrwSettings::selectInsidePolygons>(kDrwPropSelInPolygons),
    DrwSwitch<&DrwD::settings, &ZvDrwSettings::selectInsideFilledPolygons>(kDrwPropSelInFilledPolygons),
    DrwSwitch<&DrwD::settings, &ZvDrwSettings::selectInsideImages>(kDrwPropSelInImages),
    DrwSwitch<&DrwD::selectionLocked>(kDrwPropLockSelection),
    DrwSwitch<&DrwD::settings, &ZvDrwSettings::gripsEnabled>(kDrwPropEnableGrips),
    DrwWhole<kDrwGripsLimitMin, kDrwGripsLimitMax, &DrwD::settings, &ZvDrwSettings::gripsLimit>(kDrwPropGripsLimit),
}};

constexpr std::array<DrwRow, 41> kDrwRowsB{{
    DrwRgb<false, &DrwD::settings, &ZvDrwSettings::gripFillColor>(kDrwPropGripColorFill),
    DrwRgb<false, &DrwD::settings, &ZvDrwSettings::gripBorderColor>(kDrwPropGripColorBorder),
    DrwSwitch<&DrwD::settings, &ZvDrwSettings::explodeArcs>(kDrwPropExplodeArcs),
    DrwSwitch<&DrwD::settings, &ZvDrwSettings::explodePlinesToLinesArcs>(kDrwPropExplodePlinesLinesArcs),
    DrwSwitch<&DrwD::settings, &ZvDrwSettings::explodeToSimplePlines>(kDrwPropExplodeSimplePlines),
    DrwSwitch<&DrwD::settings, &ZvDrwSettings::explodeTextToSplines>(kDrwPropExplodeTextSplines),
    DrwReserved<DrwModelSpace>(kDrwPropBlockModel),
    DrwReserved<DrwReservedOf<kDbKindLayer>>(kDrwPropLayerZero),
    DrwReserved<DrwFlaggedOf<kDbKindLinetype, kLtypeKindMask, kDrwLinetypeKindContinuous>>(
        kDrwPropLinetypeContinuous),
    DrwReserved<DrwFlaggedOf<kDbKindLinetype, kLtypeKindMask, kDrwLinetypeKindByLayer>>(kDrwPropLinetypeByLayer),
    DrwReserved<DrwFlaggedOf<kDbKindLinetype, kLtypeKindMask, kDrwLinetypeKindByBlock>>(kDrwPropLinetypeByBlock),
    DrwReserved<DrwReservedOf<kDbKindTextStyle>>(kDrwPropTextStyleStandard),
    DrwReserved<DrwFirstPntStyle>(kDrwPropPntStyleStandard),
    DrwReserved<DrwReservedOf<kDbKindDimStyle>>(kDrwPropDimStyleStandard),
    DrwReserved<DrwFlaggedOf<kDbKindMlineStyle, kMlineFlagStandard, kMlineFlagStandard>>(
        kDrwPropMlineStyleStandard),
    DrwReserved<DrwFillingOf<false>>(kDrwPropFillNone),
    DrwReserved<DrwFillingOf<true>>(kDrwPropFillSolid),
    DrwListedResolution<&ZvDrwSettings::arcResolution, kDrwArcResolutionMin, kDrwArcResolutionMax>(
        {.id = kDrwPropResolArc,
         .get = [](const DrwD& d) -> DrwV { return d.settings.arcResolution; },
         .put = [](DrwD& d, const DrwV& v) {
             if (!dbIsArcResolution(dbInt(v)))
                 return false;
             d.settings.arcResolution = dbInt(v);
             return true;
         },
         .kinds = kDbTakesWhole},
        u"PROP_RESOLARC", kDrwArcResolutions),
    DrwListedResolution<&ZvDrwSettings::splineResolution, kDrwSplineResolutionMin, kDrwSplineResolutionMax>(
        DrwWhole<kDrwSplineResolutionMin, kDrwSplineResolutionMax, &DrwD::settings, &ZvDrwSettings::splineResolution>(
            kDrwPropResolSpline),
        u"PROP_RESOLSPLINE", {}),
    DrwListedResolution<&ZvDrwSettings::textResolution, kDrwTextResolutionMin, kDrwTextResolutionMax>(
        DrwWhole<kDrwTextResolutionMin, kDrwTextResolutionMax, &DrwD::settings, &ZvDrwSettings::textResolution>(
            kDrwPropResolText),
        u"PROP_RESOLTEXT", kDrwTextResolutions),
    {.id = kDrwPropMinPixelSize,
     .get = [](const DrwD& d) -> DrwV { return d.minPixelSize; },
     .put = [](DrwD& d, const DrwV& v) {
         if (!(dbReal(v) > kDrwMinPixelSizeFloor))
             return false;
         d.minPixelSize = dbReal(v);
         return true;
     },
     .kinds = kDbTakesReal},
    DrwMaxSide<0>(kDrwPropMaxLeft),
    DrwMaxSide<1>(kDrwPropMaxBottom),
    DrwMaxSide<2>(kDrwPropMaxRight),
    DrwMaxSide<3>(kDrwPropMaxTop),
    DrwSwitch<&DrwD::maxViewOn>(kDrwPropMaxOn),
    DrwSwitch<&DrwD::markersShown>(kDrwPropMarkView),
    DrwSwitch<&DrwD::markersAdd>(kDrwPropMarkAdd),
    {.id = kDrwPropMarkEdit,
     .get = [](const DrwD& d) -> DrwV { return d.markersEdit; },
     .put = [](DrwD& d, const DrwV& v) {
         d.SetMarkersEdit(dbBool(v));
         return true;
     },
     .kinds = kDbTakesBool},
    {.id = kDrwPropNeedle, .get = [](const DrwD& d) -> DrwV { return dbHasNeedlePlan(d); }},
    {.id = kDrwPropNeedleFile, .get = [](const DrwD& d) -> DrwV { return dbNeedlePlanFile(d); }},
    // Only the property window serves it: a choice of no and yes, typed as 0 or 1.
    {.id = kDrwPropNeedleNewEnt,
     .key = u"PROP_NDLNEWENT",
     .edit = kPropEditChoice,
     .shorts = DbPropShorts::NoYes,
     .text = [](const DrwD& d) { return dbPropDecimal(d.needleDataForNew ? 1 : 0); },
     .putText = [](DrwD& d, std::u16string_view text) {
         d.needleDataForNew = dbPropTypedSwitch(text);
         return true;
     },
     .group = kPropGroupNeedles},
    // A size the drawing cannot hold is refused before the old data goes.
    {.id = kDrwPropXDataSize,
     .get = [](const DrwD& d) -> DrwV { return d.XDataSize(); },
     .put = [](DrwD& d, const DrwV& v) {
         if (dbInt(v) < 0 || dbInt(v) > kXDataMaxBytes)
             return false;
         d.AllocXData(dbInt(v));
         return true;
     },
     .kinds = kDbTakesWhole},
    // An address does not fit the 32-bit handle register on x64: it travels whole in the 64-bit
    // register, as the data addresses of records and entities do.
    {.id = kDrwPropXData,
     .kinds = kDbTakesHandle,
     .load =
         [](const DrwD& d) {
             apiRegisters().integer64 = static_cast<int64_t>(reinterpret_cast<uintptr_t>(d.XData()));
         },
     .store =
         [](DrwD& d, int32_t) {
             if (d.XDataSize() == 0)
                 return true;
             const auto* source = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(apiRegisters().integer64));
             if (!source)
                 return false;
             std::memcpy(d.XData(), source, static_cast<size_t>(d.XDataSize()));
             return true;
         }},
}};

const DbPropTyped kDrwTable{dbJoinProps(kDrwRowsA, DrwColorRows<false>(kDrwPropColor), kDrwRowsCurrent,
                                        DrwColorRows<true>(kDrwPropFillColor), kDrwRowsA2, kDrwRowsB,
                                        DrwUserRowsAll(std::make_index_sequence<kDrwUserValues>()))};

} // namespace

bool ZvDbDrawing::GetProp(int32_t id)
{
    return kDrwTable.GetOf(*this, id);
}

bool ZvDbDrawing::PutProp(int32_t id, int32_t valueType)
{
    return kDrwTable.PutOf(*this, id, valueType);
}

std::span<const DbPropInfo> dbDrawingPropInfos()
{
    return kDrwTable.InfoList();
}

bool dbDrawingPropValue(const ZvDbDrawing& drawing, int32_t id, DbPropValue& out)
{
    return kDrwTable.ValueOf(drawing, id, out);
}

int32_t dbDrawingRowCount(const ZvDbDrawing& drawing, int32_t group)
{
    return kDrwTable.RowCountIn(drawing, group);
}

bool dbDrawingRow(const ZvDbDrawing& drawing, int32_t group, int32_t n, ZvPropDesc& desc)
{
    return kDrwTable.RowIn(drawing, group, n, desc);
}

bool dbDrawingRowText(const ZvDbDrawing& drawing, int32_t id, std::u16string& out)
{
    return kDrwTable.Lists(id) && kDrwTable.TextOf(drawing, id, out);
}

bool dbDrawingRowSetText(ZvDbDrawing& drawing, int32_t id, std::u16string_view text)
{
    return kDrwTable.Lists(id) && kDrwTable.PutTextOf(drawing, id, text);
}
