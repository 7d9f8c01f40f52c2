// ZvDbSpiral's properties: the grid rows, their texts and edits, the typed get and put through
// the value registers, the restorer of undone spiral properties, and the spiral's part of the
// entity factory.
#include "engine/entities/ent_spiral.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_add.h"
#include "engine/database/db_format.h"
#include "engine/database/db_prop_desc.h"
#include "engine/database/db_state.h"
#include "engine/database/db_undo_records.h"
#include "engine/entities/ent_register.h"

#include <array>
#include <variant>

namespace {

struct SpiralRow {
    int32_t id;
    std::u16string_view key;
    int32_t editKind;
    int32_t rowFlags;
};

constexpr std::array<SpiralRow, 12> kSpiralRows{{
    {0, u"PROP_SPIRAL", kPropEditCaption, kPropFlagReadOnly},
    {kSpiralPropX, u"PROP_XCEN", kPropEditField, 0},
    {kSpiralPropY, u"PROP_YCEN", kPropEditField, 0},
    {kSpiralPropRadius, u"PROP_RADIUS", kPropEditField, 0},
    {kSpiralPropRatio, u"PROP_SPIR_RATIO", kPropEditField, 0},
    {kSpiralPropRadius2, u"PROP_SPIR_R2", kPropEditField, 0},
    {kSpiralPropAngle, u"PROP_ROTATION", kPropEditField, 0},
    {kSpiralPropTurns, u"PROP_SPIR_TURNS", kPropEditField, 0},
    {kSpiralPropStep, u"PROP_SPIR_DSTEP", kPropEditField, kPropFlagReadOnly},
    {kSpiralPropClockwise, u"PROP_CLOCKWISE", kPropEditChoice, 0},
    {kSpiralPropClosed, u"PROP_SPIR_CLOSED", kPropEditChoice, 0},
    {kSpiralPropResolution, u"PROP_ENT_RESOL", kPropEditList, 0},
}};

// The resolutions the grid offers.
constexpr std::array<int32_t, 7> kSpiralGridResolutions{-1, 0, 16, 32, 64, 128, 256};

std::unique_ptr<ZvDbEntity> MakeSpiral(ZvDbBlock& block)
{
    return ZvDbSpiral::Create(&block);
}

// A new spiral takes the drawing's default turns and winding.
void InitSpiral(ZvDbEntity& entity, bool)
{
    auto* spiral = dynamic_cast<ZvDbSpiral*>(&entity);
    if (!spiral)
        return;
    const ZvDrwSettings& settings = spiral->DrawingSettings();
    spiral->SetTurns(settings.spiralTurns);
    spiral->SetClockwise(settings.spiralClockwise);
}

} // namespace

int32_t ZvDbSpiral::GetPropRowCount() const
{
    return static_cast<int32_t>(kSpiralRows.size());
}

bool ZvDbSpiral::GetPropRow(int32_t n, ZvPropDesc& desc) const
{
    if (n < 0 || static_cast<size_t>(n) >= kSpiralRows.size())
        return false;
    const SpiralRow& row = kSpiralRows[static_cast<size_t>(n)];
    desc.Set(row.id, row.editKind, yqLangText(row.key), row.rowFlags);
    if (row.editKind == kPropEditCaption)
        desc.SetValueText(u"");
    if (row.editKind == kPropEditChoice)
        desc.SetShortTexts(yqLangText(u"PROP_NO"), yqLangText(u"PROP_YES"), u"");
    if (row.editKind == kPropEditList)
        for (const int32_t item : kSpiralGridResolutions)
            desc.AddItem(item);
    return true;
}

bool ZvDbSpiral::GetPropText(int32_t propId, std::u16string& buffer) const
{
    const ZvDrwSettings& settings = DrawingSettings();
    const auto length = [&](double v) {
        buffer = dbFormatLength(settings, v);
        return true;
    };
    switch (propId) {
    case kSpiralPropX:
        return length(centre.x);
    case kSpiralPropY:
        return length(centre.y);
    case kSpiralPropRadius:
        return length(radius);
    case kSpiralPropRatio:
        return length(ratio);
    case kSpiralPropRadius2:
        return length(radius * ratio);
    case kSpiralPropAngle:
        buffer = dbFormatAngle(settings, kAngleUnitDrawing, angle, true);
        return true;
    case kSpiralPropTurns:
        return length(turns);
    case kSpiralPropStep:
        // Without turns there is no distance between windings to show.
        if (turns == 0.0) {
            buffer.clear();
            return true;
        }
        return length(radius / turns);
    case kSpiralPropClockwise:
        buffer = clockwise ? u"1" : u"0";
        return true;
    case kSpiralPropClosed:
        buffer = closed ? u"1" : u"0";
        return true;
    case kSpiralPropResolution:
        buffer = yqFormatPrintf(u"%d", {CurveResolution()});
        return true;
    default:
        return false;
    }
}

bool ZvDbSpiral::PutPropText(int32_t propId, std::u16string_view text)
{
    double real = 0.0;
    int32_t integer = 0;
    switch (propId) {
    case kSpiralPropX:
    case kSpiralPropY:
    case kSpiralPropRadius:
    case kSpiralPropRadius2:
    case kSpiralPropRatio:
    case kSpiralPropTurns:
        dbParseNumber(text, real);
        if (propId == kSpiralPropX)
            SetCenterX(real);
        else if (propId == kSpiralPropY)
            SetCenterY(real);
        else if (propId == kSpiralPropRadius)
            SetRadius(real);
        else if (propId == kSpiralPropRadius2)
            SetRadius2(real);
        else if (propId == kSpiralPropRatio)
            SetRatio(real);
        else
            SetTurns(real);
        return true;
    case kSpiralPropAngle:
        if (dbParseAngle(text, DrawingSettings(), real))
            SetAngle(real);
        return true;
    case kSpiralPropClockwise:
    case kSpiralPropClosed:
    case kSpiralPropResolution:
        if (dbParseInteger(text, integer)) {
            if (propId == kSpiralPropClockwise)
                SetClockwise(integer != 0);
            else if (propId == kSpiralPropClosed)
                SetClosed(integer != 0);
            else
                SetResolution(integer);
        }
        return true;
    default:
        return false;
    }
}

bool ZvDbSpiral::GetProp(int32_t propId)
{
    if (propId < kEntPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kSpiralPropX:
        regs.real = centre.x;
        return true;
    case kSpiralPropY:
        regs.real = centre.y;
        return true;
    case kSpiralPropRadius:
        regs.real = radius;
        return true;
    case kSpiralPropRadius2:
        regs.real = radius * ratio;
        return true;
    case kSpiralPropRatio:
        regs.real = ratio;
        return true;
    case kSpiralPropAngle:
        regs.real = angle;
        return true;
    case kSpiralPropTurns:
        regs.real = turns;
        return true;
    case kSpiralPropClockwise:
        apiSetBoolRegisters(clockwise);
        return true;
    case kSpiralPropClosed:
        apiSetBoolRegisters(closed);
        return true;
    case kSpiralPropResolution:
        regs.integer = CurveResolution() == 0 ? DefaultResolution() : CurveResolution();
        return true;
    default:
        return false;
    }
}

bool ZvDbSpiral::PutProp(int32_t propId, int32_t valueType)
{
    if (propId < kEntPropCommonEnd)
        return PutCommonProp(propId, valueType);
    const ApiValueRegisters& regs = apiRegisters();
    switch (propId) {
    case kSpiralPropX:
        SetCenterX(regs.real);
        return true;
    case kSpiralPropY:
        SetCenterY(regs.real);
        return true;
    case kSpiralPropAngle:
        SetAngle(regs.real);
        return true;
    case kSpiralPropRadius:
        return SetRadius(regs.real);
    case kSpiralPropRadius2:
        return SetRadius2(regs.real);
    case kSpiralPropRatio:
        return SetRatio(regs.real);
    case kSpiralPropTurns:
        return SetTurns(regs.real);
    case kSpiralPropClockwise:
        SetClockwise(regs.boolean);
        return true;
    case kSpiralPropClosed:
        SetClosed(regs.boolean);
        return true;
    case kSpiralPropResolution:
        return SetResolution(regs.integer);
    default:
        return false;
    }
}

void entApplySpiralProp(ZvDbEntity& entity, const CUndoEntPropVar& record, bool redo)
{
    auto* spiral = dynamic_cast<ZvDbSpiral*>(&entity);
    if (!spiral)
        return;
    const UndoValue& value = redo ? record.newValue : record.oldValue;
    if (const bool* on = std::get_if<bool>(&value)) {
        if (record.propId == kSpiralPropClockwise)
            spiral->SetClockwise(*on);
        else if (record.propId == kSpiralPropClosed)
            spiral->SetClosed(*on);
    } else if (const int32_t* n = std::get_if<int32_t>(&value)) {
        if (record.propId == kSpiralPropResolution)
            spiral->SetResolution(*n);
    } else if (const double* real = std::get_if<double>(&value)) {
        switch (record.propId) {
        case kSpiralPropX:
            spiral->SetCenterX(*real);
            break;
        case kSpiralPropY:
            spiral->SetCenterY(*real);
            break;
        case kSpiralPropRadius:
            spiral->SetRadius(*real);
            break;
        case kSpiralPropRatio:
            spiral->SetRatio(*real);
            break;
        case kSpiralPropAngle:
            spiral->SetAngle(*real);
            break;
        case kSpiralPropTurns:
            spiral->SetTurns(*real);
            break;
        default:
            return;
        }
    }
    spiral->Update();
}

ZvDbSpiral* ZvDbBlock::NewSpiral()
{
    return dbFactoryAdd<ZvDbSpiral>(*this, kEntTypeSpiral, [](ZvDbSpiral&) {}, {.report = DbAddReport::Later});
}

ZvDbSpiral* ZvDbBlock::AddSpiral(const CGePoint& centre, bool clockwise, double radius, double turns, double angle,
                                 double ratio)
{
    const auto place = [&](ZvDbSpiral& spiral) {
        spiral.SetParams(centre, radius, angle, turns, clockwise);
        spiral.SetRatio(ratio);
    };
    return dbFactoryAdd<ZvDbSpiral>(*this, kEntTypeSpiral, place, {.update = true, .report = DbAddReport::Now});
}

void entRegisterSpiral()
{
    dbSetEntityClass(kEntTypeSpiral, {.make = MakeSpiral, .init = InitSpiral, .initMute = DbNewMute::EventsAndUndo});
    dbState().undoPropAppliers[kEntTypeSpiral] = entApplySpiralProp;
}
