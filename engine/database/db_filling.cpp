// ZvDbFilling and its table: the line families and their setters, adding (with the standard
// fillings), copying, renaming and deleting fillings.
#include "engine/database/db_filling.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_names.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_state.h"

#include <cmath>
#include <memory>
#include <string>

namespace {
// Priorities that sort "none" and "solid" in front of the other fillings.
inline constexpr int32_t kFillPriorityNone = 2;
// Edits the line families of a filling and manages the drawing's filling table. The family that
// the single-value setters change is kept in the shared dbState() and not in the filling, so
// SetLine has to choose it first, and that choice also holds for other fillings. The table builds
// fillings through Add, which accepts "none" and "solid" only early on, and AddStandard follows
// that order. Naming, deleting and renaming are passed on to the base table.
inline constexpr int32_t kFillPrioritySolid = 1;

struct BrushFilling {
    const char16_t* name;
    int32_t kind;
};
// Added in this order after "none" and "solid". The kinds run from 1 to 6, the same range that the
// table reader treats as brush hatches.
inline constexpr BrushFilling kBrushFillings[] = {
    {u"Brush / 45-degree upward left-to-right hatch", kFillBDiagonal},
    {u"Brush + Horizontal and vertical crosshatch", kFillCross},
    {u"Brush X 45-degree crosshatch", kFillDiagCross},
    {u"Brush \\ 45-degree downward left-to-right hatch", kFillFDiagonal},
    {u"Brush - Horizontal hatch", kFillHorizontal},
    {u"Brush | Vertical hatch", kFillVertical},
};

bool AtLeastZero(double value)
{
    // The comparison already turns away NaN; isfinite is needed for positive infinity.
    return std::isfinite(value) && value >= 0.0;
}
} // namespace

ZvDbFilling::ZvDbFilling(ZvDbDrawing& drw) : ZvDbTableRecord(drw, kDbKindFilling)
{
    priority = kFillPrioritySolid;
    InitLines();
}

void ZvDbFilling::InitLines()
{
    lines = {};
    lines[0].enabled = true;
    relativeAngle = true;
}

bool ZvDbFilling::SetLine(int32_t lineFamily, double distance, double angle, double borderGap)
{
    if (lineFamily < 0 || lineFamily >= kFillFamilies)
        return false;
    // Set before the distance is looked at, so a call that disables a family also makes it the
    // current one.
    dbState().fillLineFamily = lineFamily;
    ZvFillLine& line = lines[static_cast<size_t>(lineFamily)];
    // Written as a negation so that NaN, for which every comparison is false, disables the family
    // as well.
    if (!(distance > 0.0)) {
        line.enabled = false;
        return true;
    }
    line.enabled = true;
    line.distance = distance;
    line.angle = angle;
    line.borderGap = borderGap;
    line.startOffset = 0.0;
    line.endOffset = 0.0;
    return true;
}

ZvFillLine& ZvDbFilling::CurrentLine()
{
    // Any stored number other than 1 means family 0, so the index stays within the array.
    return lines[dbState().fillLineFamily == 1 ? 1 : 0];
}

bool ZvDbFilling::SetDistance(double value)
{
    if (!std::isfinite(value) || value <= 0.0)
        return false;
    // Only the distance changes: a disabled family stays disabled until SetLine or StoreLine
    // enables it.
    CurrentLine().distance = value;
    return true;
}

bool ZvDbFilling::SetBorderGap(double value)
{
    if (!AtLeastZero(value))
        return false;
    CurrentLine().borderGap = value;
    return true;
}

bool ZvDbFilling::SetStartOffset(double value)
{
    if (!AtLeastZero(value))
        return false;
    CurrentLine().startOffset = value;
    return true;
}

bool ZvDbFilling::SetEndOffset(double value)
{
    if (!AtLeastZero(value))
        return false;
    CurrentLine().endOffset = value;
    return true;
}

bool ZvDbFilling::StoreLine(int32_t lineFamily, const ZvFillLine& line)
{
    // The distance must be above 0 even when the line is disabled. FillingReadLine applies the
    // same limits, so a family stored here passes them when the file is read back.
    if (lineFamily < 0 || lineFamily >= kFillFamilies || !std::isfinite(line.distance) || line.distance <= 0.0 ||
        !std::isfinite(line.angle) || !AtLeastZero(line.borderGap) || !AtLeastZero(line.startOffset) ||
        !AtLeastZero(line.endOffset))
        return false;
    lines[static_cast<size_t>(lineFamily)] = line;
    return true;
}

ZvDbFilling* ZvDbFillingTable::Add(std::u16string_view text, int32_t fillKind)
{
    // "None" has to be the first record, and "solid" fits only while there are fewer than two,
    // which keeps both at the front of a table built through Add.
    if (fillKind == kFillNone && !Empty())
        return nullptr;
    if (fillKind == kFillSolid && Count() >= 2)
        return nullptr;
    auto made = std::make_unique<ZvDbFilling>(Drawing());
    made->fillKind = fillKind;
    made->priority = fillKind == kFillNone ? kFillPriorityNone : fillKind == kFillSolid ? kFillPrioritySolid : 0;
    return static_cast<ZvDbFilling*>(AddNamed(std::move(made), text));
}

void ZvDbFillingTable::AddStandard()
{
    // Null when the table already holds a filling; the current filling is then left alone at the
    // end.
    ZvDbFilling* none = Add(yqLangText(u"FILL_NONE"), kFillNone);
    Add(yqLangText(u"FILL_SOLID"), kFillSolid);
    if (Drawing().brushFillsAllowed)
        for (const BrushFilling& brush : kBrushFillings)
            Add(brush.name, brush.kind);
    if (none)
        SetCurrent(none);
}

ZvDbFilling* ZvDbFillingTable::FindOrCopy(const ZvDbFilling& source)
{
    // The name alone decides, so a filling found here may differ from the source in kind.
    if (ZvDbTableRecord* found = FindByName(source.Name()))
        return static_cast<ZvDbFilling*>(found);
    ZvDbFilling* made = Add(source.Name(), source.fillKind);
    // Add can refuse, for example a source of kind "none" when this table is not empty; the caller
    // then gets null.
    if (made)
        made->CopyFrom(source);
    return made;
}

bool ZvDbFillingTable::DeleteRecord(ZvDbFilling* filling)
{
    return DestroyUnused(filling);
}

bool ZvDbFillingTable::RenameFilling(const char16_t* text, ZvDbFilling& filling)
{
    return text && RenameRecord(text, filling);
}

ZvDbFilling* ZvDbFillingTable::ReadRecord()
{
    // Goes past the order checks of Add, so the kinds can come in whatever order the file has
    // them.
    return static_cast<ZvDbFilling*>(AppendUnnamed(std::make_unique<ZvDbFilling>(Drawing())));
}

bool ZvDbFillingTable::InUse(const ZvDbTableRecord& record) const
{
    // Members of shapes and attributes of references name records as well.
    return dbAnyEntityNamesRecord(Drawing(), record);
}
