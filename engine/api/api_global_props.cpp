// Reading and writing a global property by its row: the value types, the rules and the folder
// check, the same for every row.
#include "engine/api/api_global_props.h"

#include "engine/api/api_engine.h"
#include "engine/api/api_folders.h"
#include "engine/runtime/api_state.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Moves engine-wide settings between the shared value registers and the place each row names. A
// request finds its row by binary search, and the row's type then picks a pair of functions from a
// table, one to read and one to write. For a write the caller must have filled the register or the
// result text beforehand. A value is checked in full before it is assigned, so a refusal leaves
// the old setting in place.
bool GpWithin(double value, const ApiGpRule& rule)
{
    const bool aboveMin = rule.minOpen ? value > rule.min : value >= rule.min;
    const bool belowMax = rule.maxOpen ? value < rule.max : value <= rule.max;
    return aboveMin && belowMax;
}

// Brings an angle into [0, 2 pi): 5 pi becomes pi, and -pi/2 keeps its sign through fmod, then
// gains a turn and becomes 3 pi/2.
double GpTurn(double angle)
{
    constexpr double kTurn = 2.0 * std::numbers::pi;
    double a = std::fmod(angle, kTurn);
    if (a < 0.0)
        a += kTurn;
    // fmod of a tiny negative angle plus a turn rounds to the turn itself.
    return a >= kTurn ? 0.0 : a;
}

bool GpWriteText(const ApiGlobalProp& row, int32_t valueType)
{
    if (valueType != kApiTypeText)
        return false;
    std::u16string text = apiGpCut(apiResultText(), row.rule.textMax);
    if (text.empty() && row.rule.emptyRestores) {
        // A row whose default is not a text yields null here, and the setting then becomes empty.
        if (const auto* def = std::get_if<std::u16string_view>(&row.value))
            text = *def;
    }
    row.place.text() = std::move(text);
    return true;
}

// A refused folder leaves the setting as it was.
bool GpWriteFolder(const ApiGlobalProp& row, int32_t valueType)
{
    if (valueType != kApiTypeText)
        return false;
    std::optional<std::u16string> folder = apiCheckFolder(apiResultText(), apiEngineFolder(), row.rule.writable, apiEngine().folderFacts);
    if (!folder)
        return false;
    // What is stored is the resolved path, not the text given: "." is kept as the engine folder's
    // path.
    row.place.text() = std::move(*folder);
    return true;
}

// How a row of each type is read into the registers and written from them.
struct GpTypeOps {
    void (*read)(const ApiGpPlace& p);
    bool (*write)(const ApiGlobalProp& row, int32_t valueType);
};

// Entries are picked by the number of the type, so their order must match ApiGpType; a new type
// needs its entry at the same position and a larger kApiGpTypeCount.
constexpr std::array<GpTypeOps, kApiGpTypeCount> kGpTypeOps{{
    // Bool
    {[](const ApiGpPlace& p) { apiSetBoolRegisters(p.flag()); },
     [](const ApiGlobalProp& row, int32_t valueType) {
         if (!apiIsIntType(valueType))
             return false;
         row.place.flag() = apiRegisters().integer != 0;
         return true;
     }},
    // Int
    {[](const ApiGpPlace& p) { apiRegisters().integer = p.integer(); },
     [](const ApiGlobalProp& row, int32_t valueType) {
         if (!apiIsIntType(valueType) || !GpWithin(apiRegisters().integer, row.rule))
             return false;
         row.place.integer() = apiRegisters().integer;
         return true;
     }},
    // Colour
    {[](const ApiGpPlace& p) { apiRegisters().integer = static_cast<int32_t>(p.colour()); },
     [](const ApiGlobalProp& row, int32_t valueType) {
         if (!apiIsIntType(valueType))
             return false;
         row.place.colour() = static_cast<uint32_t>(apiRegisters().integer);
         return true;
     }},
    // Real
    {[](const ApiGpPlace& p) { apiRegisters().real = p.real(); },
     [](const ApiGlobalProp& row, int32_t valueType) {
         const double r = apiRegisters().real;
         // Finiteness is tested on its own because a rule without limits has infinite ends, which
         // infinity would pass, and because fmod of infinity gives NaN.
         if (valueType != kApiTypeReal || !std::isfinite(r))
             return false;
         // The angle is turned before the range test, so the limits of a row apply to the value
         // that will be stored.
         const double value = row.rule.turn ? GpTurn(r) : r;
         if (!GpWithin(value, row.rule))
             return false;
         row.place.real() = value;
         return true;
     }},
    // Text
    {[](const ApiGpPlace& p) { apiSetResultText(p.text()); }, GpWriteText},
    // Folder
    {[](const ApiGpPlace& p) { apiSetResultText(p.text()); }, GpWriteFolder},
    // Special: its own reader and writer
    {[](const ApiGpPlace&) {},
     [](const ApiGlobalProp& row, int32_t valueType) { return row.place.put && row.place.put(valueType); }},
}};

const GpTypeOps& GpOps(ApiGpType type)
{
    return kGpTypeOps[static_cast<size_t>(type)];
}

} // namespace

std::u16string apiGpCut(std::u16string_view text, size_t max)
{
    if (max == 0 || text.size() <= max)
        return std::u16string(text);
    // Suppose max is 31 and the 31st unit is a high surrogate: its partner would be cut off, so
    // only 30 units are kept.
    size_t n = max;
    if (text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    return std::u16string(text.substr(0, n));
}

const ApiGlobalProp* apiFindGlobalProp(int32_t id)
{
    const std::span<const ApiGlobalProp> rows = apiGlobalProps();
    // The search relies on the rows being in ascending order of identifier; a row out of order may
    // not be found.
    const auto at = std::lower_bound(rows.begin(), rows.end(), id,
                                     [](const ApiGlobalProp& row, int32_t key) { return row.id < key; });
    return at != rows.end() && at->id == id ? &*at : nullptr;
}

bool apiGlobalProp(uint32_t handle, int32_t id, int32_t valueType, bool put)
{
    const ApiGlobalProp* row = handle == 0 ? apiFindGlobalProp(id) : nullptr;
    if (!row || !row->place.Built())
        return false;
    if (!put) {
        if (row->access == ApiGpAccess::Write)
            return false;
        // Special rows are read here and not through the table, because their reader needs the
        // value type and may refuse.
        if (row->type == ApiGpType::Special)
            return row->place.get && row->place.get(valueType);
        GpOps(row->type).read(row->place);
        return true;
    }
    if (row->access == ApiGpAccess::Read || !GpOps(row->type).write(*row, valueType))
        return false;
    // Reached only when the writer accepted the value, so the follow-up never runs for a refused
    // write.
    if (row->place.taken)
        row->place.taken();
    return true;
}
