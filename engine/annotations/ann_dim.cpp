// ZvDbDim: construction, the style and the override with their reports, the measurement text, the
// opening and closing fields of every dimension record, Update by regeneration and the slots the
// dimension kinds share.
#include "engine/annotations/ann_dim.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqstream.h"
#include "engine/database/db_block.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_regen_buffers.h"
#include "engine/database/db_tables.h"
#include "engine/entities/ent_shared.h"
#include "engine/geometry/ge_regen.h"

#include <cmath>
#include <optional>

namespace {

// Unit modes of the measurement text; any other is decimal.
inline constexpr int32_t kDimUnitScientific = 1;
inline constexpr int32_t kDimUnitFeetInches = 3;
// Zero suppression bit: trailing zeros.
inline constexpr int32_t kDimZinTrailing = 8;
inline constexpr char16_t kDimInchMark = u'"';
// Used in both directions: dividing by it gives the feet, multiplying the remainder by it gives
// the inches.
inline constexpr double kDimInchesPerFoot = 12.0;

// The text cut to at most n units, never between the two halves of a surrogate pair.
std::u16string_view CutWhole(std::u16string_view text, size_t n)
{
    if (text.size() <= n)
        return text;
    // If the last unit kept were a high surrogate, its low half would be lost, so one unit fewer
    // is kept: with n 251 and a high surrogate at index 250, the result has 250 units. The test of
    // n comes first to keep the index from going below 0.
    if (n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    return text.substr(0, n);
}

// A code outside 1 to 0xFFFF does not fit one UTF-16 unit or is unset, and gives a comma.
char16_t Separator(const ZvDbDimStyle& s)
{
    return s.decimalSeparator > 0 && s.decimalSeparator <= 0xFFFF ? static_cast<char16_t>(s.decimalSeparator) : u',';
}

std::u16string Decimal(const ZvDbDimStyle& s, double value)
{
    return yqFormatReal(value, s.decimals, (s.zeroSuppression & kDimZinTrailing) != 0, false, u'f', Separator(s));
}

// The exponent form with two digits where the formatter gave a three-digit one starting with 0.
std::u16string Scientific(const ZvDbDimStyle& s, double value)
{
    std::u16string text =
        yqFormatReal(value, s.decimals, (s.zeroSuppression & kDimZinTrailing) != 0, false, u'E', Separator(s));
    // An exponent left empty after its plus sign is filled, "1.5E+" to "1.5E+00"; a padded one
    // loses its first zero, "1.5E+005" to "1.5E+05". The size test keeps the indexes from the end
    // in range.
    if (!text.empty() && text.back() == u'+')
        text += u"00";
    else if (text.size() > 4 && text[text.size() - 4] == u'+' && text[text.size() - 3] == u'0')
        text.erase(text.size() - 3, 1);
    return text;
}

// Inches as feet and inches; the feet of any magnitude are written as a whole number.
std::u16string FeetInches(const ZvDbDimStyle& s, double value)
{
    // The empty text makes FormatNumber fall back to the decimal form.
    if (!std::isfinite(value))
        return {};
    // The sign is taken off first so that floor works on the magnitude. For -30 this gives 2.5, so
    // 2 feet and 6 inches, shown as -2'-6"; floor of -2.5 would have given -3 feet.
    const std::u16string sign = value < 0.0 ? u"-" : u"";
    const double f = std::fabs(value) / kDimInchesPerFoot;
    const double feet = std::floor(f);
    const double inches = (f - feet) * kDimInchesPerFoot;
    std::u16string inchText;
    // Without decimals the inches are truncated, not rounded, so 35.9 shows 2'-11" and never
    // 2'-12".
    if (s.decimals > 0)
        inchText = Decimal(s, inches);
    else
        inchText = yqFormatReal(std::trunc(inches), 0, false, false, u'f', u'.');
    std::u16string text = sign;
    // Zero feet are left out: 8 shows as 8" alone.
    if (feet != 0.0)
        text += yqFormatReal(feet, 0, false, false, u'f', u'.') + u"'-";
    return text + inchText + kDimInchMark;
}

// "%%c" and "%%C" as the diameter sign.
std::u16string ReplaceDiameter(std::u16string_view text)
{
    std::u16string made;
    made.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Three units become one, and the loop's own step completes the skip of two. In "%%%c" the
        // first percent sign is copied and the next three units match.
        if (text[i] == u'%' && i + 2 < text.size() && text[i + 1] == u'%' && (text[i + 2] == u'c' || text[i + 2] == u'C')) {
            made += kDimDiameterSign;
            i += 2;
        } else {
            made += text[i];
        }
    }
    return made;
}

} // namespace

ZvDbDim::ZvDbDim(uint16_t typeCode, ZvDbBlock* ownerBlock, uint64_t entityId)
    : ZvDbEntity(typeCode, ownerBlock, entityId)
{
    flags |= kEntFlagContinuous;
}

// Style and text.

bool ZvDbDim::SetStyle(ZvDbDimStyle* record)
{
    // A dimension without a drawing refuses every record, since no record's drawing has a null
    // address.
    if (!record || record == style || &record->Drawing() != GetDrawing())
        return false;
    // Taken before the pointer changes, because the report needs both ids; 0 stands for no style.
    const uint64_t oldId = style ? style->id : 0;
    style = record;
    ReportIds(TypeCode() == kEntTypeLeader ? kLeaderPropStyle : kDimPropStyle, oldId, record->id);
    return true;
}

bool ZvDbDim::SetStyleBySerial(int32_t serial)
{
    ZvDbDrawing* drw = GetDrawing();
    if (!drw)
        return false;
    for (ZvDbTableRecord* r = drw->DimStyles().FirstRecord(); r; r = r->NextRecord())
        if (r->Serial() == serial) {
            // The result of SetStyle is ignored: true means that the record exists, even when it
            // was the style already and nothing was reported.
            SetStyle(static_cast<ZvDbDimStyle*>(r));
            return true;
        }
    return false;
}

bool ZvDbDim::SetStyleByName()
{
    ZvDbDrawing* drw = GetDrawing();
    ZvDbTableRecord* found = drw ? drw->DimStyles().FindByName(apiResultText()) : nullptr;
    if (!found)
        return false;
    // As with the serial number, finding the record is what counts, not whether the style changed.
    SetStyle(static_cast<ZvDbDimStyle*>(found));
    return true;
}

void ZvDbDim::RebindStyle(ZvDbDrawing& target)
{
    if (!style || &style->Drawing() == &target)
        return;
    // The name alone decides. A style of that name in the target is taken as it is, even when its
    // settings differ from the old one.
    ZvDbTableRecord* found = target.DimStyles().FindByName(style->Name());
    if (!found) {
        ZvDbDimStyle* made = target.DimStyles().AddDimStyle(style->Name());
        if (made)
            made->CopyFrom(*style);
        // If the record could not be added, the style becomes null, which FormatMeasure and
        // SaveHead both handle.
        found = made;
    }
    style = static_cast<ZvDbDimStyle*>(found);
}

bool ZvDbDim::SetText(std::u16string_view text)
{
    // The replacement comes before the cut, so the limit applies to the text as stored. Comparing
    // after both steps means that setting "%%c5" over an override already holding the sign and 5
    // counts as no change.
    std::u16string made = ReplaceDiameter(text);
    made.resize(CutWhole(made, kDimOverrideMax).size());
    if (made == override_)
        return false;
    std::u16string old = std::move(override_);
    override_ = std::move(made);
    ReportStr(kDimPropText, old, override_);
    return true;
}

// The measurement text.

std::u16string ZvDbDim::FormatNumber(const ZvDbDimStyle& s, double measurement)
{
    // The factor is applied before the rounding, so the rounding step is in displayed units: 5.2
    // with factor 2 and step 0.25 gives 10.4, then floor(42.1) * 0.25 = 10.5. A step of zero or
    // less skips the division.
    double value = measurement * s.linearScale;
    if (s.rounding > 0.0)
        value = std::floor(value / s.rounding + 0.5) * s.rounding;
    std::u16string text;
    if (s.linearUnits == kDimUnitScientific)
        text = Scientific(s, value);
    else if (s.linearUnits == kDimUnitFeetInches)
        text = FeetInches(s, value);
    // Reached with an empty text for every other unit mode and for a non-finite value in feet and
    // inches.
    if (text.empty())
        text = Decimal(s, value);
    return text;
}

std::u16string ZvDbDim::FormatMeasure(std::u16string_view defaultPrefix) const
{
    // Without a style there is no factor, rounding or unit mode, so the raw measurement is
    // formatted.
    const std::u16string number = style ? FormatNumber(*style, measurement) : yqFormatRealTrim(measurement, 2);
    return ComposeMeasure(number, defaultPrefix);
}

std::u16string ZvDbDim::ComposeMeasure(std::u16string_view number, std::u16string_view defaultPrefix) const
{
    std::u16string text;
    // Only the first "<>" is replaced: "L=<> mm" with the number 12,5 gives "L=12,5 mm", and a
    // second mark would stay as text.
    const size_t mark = override_.find(u"<>");
    if (!override_.empty() && mark != std::u16string::npos) {
        text = override_.substr(0, mark);
        text += number;
        text += override_.substr(mark + 2);
    } else if (!override_.empty()) {
        // An override without the mark hides the number, and neither prefix nor suffix is added.
        text = override_;
    } else {
        std::u16string prefix;
        std::u16string suffix;
        if (style)
            style->GetPrefixSuffix(prefix, suffix);
        // The default only fills an empty style prefix; the suffix has no such default.
        if (prefix.empty())
            prefix = defaultPrefix;
        text = prefix;
        text += number;
        text += suffix;
    }
    // Needed even though the override is limited, as the inserted number can push the text past
    // the limit.
    text.resize(CutWhole(text, kDimMeasureTextMax).size());
    return text;
}

// Records.

void ZvDbDim::SaveHead(CYqStream& stream) const
{
    // LoadHead reads these two fields in the same order.
    stream.WriteU64(style ? style->id : 0);
    stream.WriteU32(dimFlags);
}

bool ZvDbDim::LoadHead(CYqStream& stream)
{
    uint64_t recordId = 0;
    stream.ReadId64(recordId);
    if (stream.Error())
        return false;
    ZvDbDrawing* drw = GetDrawing();
    // The drawing's dimension styles must be in the table before a dimension is loaded. The id is
    // resolved before the style is assigned, so a failed lookup leaves the old style in place.
    ZvDbTableRecord* found = drw ? drw->DimStyles().FindById(recordId) : nullptr;
    if (!found) {
        stream.SetError();
        return false;
    }
    style = static_cast<ZvDbDimStyle*>(found);
    dimFlags = stream.ReadU32();
    return !stream.Error();
}

void ZvDbDim::SaveOverride(CYqStream& stream) const
{
    stream.WriteString(override_);
}

bool ZvDbDim::LoadOverride(CYqStream& stream)
{
    std::u16string text;
    if (!stream.ReadString(text, kDimOverrideReadLimit))
        return false;
    // A record holding "%%c" ends up with the sign, just as SetText would store it. The text can
    // only get shorter, so no cut is needed.
    override_ = ReplaceDiameter(text);
    return true;
}

bool ZvDbDim::FinishLoad(CYqStream& stream)
{
    // Stops before Update, so nothing is regenerated from a partly read record.
    if (stream.Error())
        return false;
    flags |= kEntFlagContinuous;
    Update();
    return !stream.Error();
}

void ZvDbDim::CopyDimTo(ZvDbDim& target) const
{
    // The fields are stored directly, since SetStyle would refuse a style of another drawing and
    // would report. The source's style has to be in the target before RebindStyle, which looks up
    // the name through it.
    target.dimFlags = dimFlags;
    target.style = style;
    target.override_ = override_;
    target.measurement = measurement;
    // A copy never names a record of another drawing.
    if (ZvDbDrawing* into = target.GetDrawing())
        target.RebindStyle(*into);
}

// Shared slots.

void ZvDbDim::VisitClassRecords(DbRecordVisitor& visitor)
{
    visitor.Slot(style);
}

int32_t ZvDbDim::GetPath(CYqList&, CYqList*, const CGeXform*)
{
    return 0;
}

void ZvDbDim::Update()
{
    // Must come first, because the regeneration below draws from the derived values.
    UpdateDerived();
    // Lives to the end of the method because the buffer reference may point into it.
    std::optional<CRegenBuffer> scratch;
    CRegenBuffer& buffer = dbHitScratch(GetDrawing(), scratch);
    buffer.mode = kDimExtentsMode;
    {
        CYqList none;
        Regen(none, nullptr, {.target = &buffer});
    }
    // The mode is put back so that a later user of the scratch buffer does not inherit the extents
    // mode.
    buffer.mode = 0;
    CGeRect box;
    CRegenBuffer::GetExtents(buffer, box);
    SetExtents(box);
    if (Block())
        Block()->UpdateMarkers(this);
}

bool ZvDbDim::HitRect(const CGeRect& rect, bool crossing, bool, double step) const
{
    return HitRectByRegen(rect, crossing, step);
}

bool ZvDbDim::Osnap(ZvSnapQuery&) const
{
    return false;
}

bool ZvDbDim::Explode(int32_t* counter, ZvDbEntity** first)
{
    return entNoExplode(counter, first);
}

bool ZvDbDim::Offset(double, int32_t*, ZvDbEntity**)
{
    return false;
}

// The base holds no points of its own, so there is nothing to move.
void ZvDbDim::Displace(const CGePoint&) {}

void annGiveDimStyle(ZvDbEntity& entity, bool)
{
    auto* dim = dynamic_cast<ZvDbDim*>(&entity);
    ZvDbDrawing* drw = entity.GetDrawing();
    // A style the dimension already has is kept, and an entity that is no dimension is left alone.
    if (!dim || !drw || dim->Style())
        return;
    ZvDbTableRecord* current = drw->DimStyles().CurrentRecord();
    if (!current)
        current = drw->DimStyles().FirstRecord();
    // Stored without a report, unlike SetStyle. With an empty table the style stays null.
    dim->StoreStyle(static_cast<ZvDbDimStyle*>(current));
}
