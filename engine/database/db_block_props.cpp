// The block properties 4801 to 4857, read and written through the interface's value registers
// and its text register; the common record properties below 4100 go to the record base.
#include "engine/database/db_block.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqid.h"
#include "engine/database/db_drawing.h"

namespace {
// CAD_PROP_BLOCK_* and CAD_PROP_PAPER_*.
enum BlockProp : int32_t {
    kBlkPropX = 4801,
    kBlkPropY = 4802,
    kBlkPropUniform = 4803,
    kBlkPropUnits = 4804,
    kBlkPropUnitScale = 4810,
    kBlkPropModel = 4811,
    kBlkPropPaper = 4812,
    kBlkPropLayout = 4813,
    kBlkPropStandard = 4814,
    kBlkPropLayoutName = 4815,
    kBlkPropLayoutHandle = 4816,
    kBlkPropLayoutOrder = 4817,
    kBlkPropHidden = 4818,
    kBlkPropDim = 4819,
    kBlkPropHatch = 4820,
    kBlkPropEntities = 4821,
    kBlkPropSelected = 4822,
    kBlkPropAttribs = 4827,
    kBlkPropPlace = 4828,
    // These four must stay consecutive in the order left, bottom, right, top, because GetRectProp
    // picks the side by the distance from the first number. The same holds for the runs starting
    // at 4839 and 4843.
    kBlkPropXMin = 4831,
    kBlkPropYMin = 4832,
    kBlkPropXMax = 4833,
    kBlkPropYMax = 4834,
    kBlkPropXCen = 4835,
    kBlkPropYCen = 4836,
    kBlkPropDx = 4837,
    kBlkPropDy = 4838,
    kBlkPropVisLeft = 4839,
    kBlkPropVisBottom = 4840,
    kBlkPropVisRight = 4841,
    kBlkPropVisTop = 4842,
    kBlkPropSelXMin = 4843,
    kBlkPropSelYMin = 4844,
    kBlkPropSelXMax = 4845,
    kBlkPropSelYMax = 4846,
    kBlkPropSelXCen = 4847,
    kBlkPropSelYCen = 4848,
    // The page properties form one closed run, which IsPageProp tests by its two ends; a new one
    // outside it would never reach the page code.
    kPaperPropInch = 4851,
    kPaperPropX0 = 4852,
    kPaperPropY0 = 4853,
    kPaperPropSize = 4854,
    kPaperPropOrient = 4855,
    kPaperPropW = 4856,
    kPaperPropH = 4857,
};

bool IsPageProp(int32_t id)
{
    return id >= kPaperPropInch && id <= kPaperPropH;
}

// A name shorter than the prefix does not match, and case counts: "*D5" begins with "*D", while
// "*" and "*d5" do not.
bool NameBegins(const std::u16string& name, std::u16string_view prefix)
{
    return name.compare(0, prefix.size(), prefix) == 0;
}

// A boolean put may come as a boolean or as an integer; other types are no boolean.
bool BoolValue(int32_t valueType, bool& value)
{
    // Any integer other than 0 counts as true, negative ones included. With another type the
    // caller's value is left as it was.
    const ApiValueRegisters& regs = apiState().apiValueRegisters;
    if (valueType == kApiTypeBool)
        value = regs.boolean;
    else if (valueType == kApiTypeInt)
        value = regs.integer != 0;
    else
        return false;
    return true;
}

// An integer is not converted: a coordinate put as an integer is refused.
bool RealValue(int32_t valueType, double& value)
{
    if (valueType != kApiTypeReal)
        return false;
    value = apiState().apiValueRegisters.real;
    return true;
}

bool IntValue(int32_t valueType, int32_t& value)
{
    if (valueType != kApiTypeInt)
        return false;
    value = apiState().apiValueRegisters.integer;
    return true;
}

// The number 4833 with the first number 4831 has the distance 2 and yields the right side. An id
// outside the four leaves the output alone, so the caller can try one rectangle after another.
bool GetRectProp(int32_t id, int32_t first, const CGeRect& r, double& out)
{
    switch (id - first) {
    case 0: out = r.left; return true;
    case 1: out = r.bottom; return true;
    case 2: out = r.right; return true;
    case 3: out = r.top; return true;
    default: return false;
    }
}
} // namespace

// The value is left in the register of its type or in the text register; the result only says
// whether the property was answered.
bool ZvDbBlock::GetProp(int32_t propId)
{
    if (propId < kRecPropCommonEnd)
        return GetCommonProp(propId);
    ApiValueRegisters& regs = apiState().apiValueRegisters;
    if (IsPageProp(propId)) {
        // Page properties exist only for a paper layout that has its page; other blocks refuse
        // them instead of answering zeros.
        if (!IsPaperLayout() || !page)
            return false;
        switch (propId) {
        case kPaperPropInch: regs.boolean = page->Inches(); return true;
        case kPaperPropX0: regs.real = page->OriginX(); return true;
        case kPaperPropY0: regs.real = page->OriginY(); return true;
        case kPaperPropSize: regs.integer = page->Paper().code; return true;
        case kPaperPropOrient: regs.integer = page->Paper().orientation; return true;
        case kPaperPropW: regs.real = page->Paper().width; return true;
        case kPaperPropH: regs.real = page->Paper().height; return true;
        default: return false;
        }
    }
    switch (propId) {
    case kBlkPropX: regs.real = basePoint.x; return true;
    case kBlkPropY: regs.real = basePoint.y; return true;
    case kBlkPropUniform: regs.boolean = (flags & kBlockFlagUniform) != 0; return true;
    case kBlkPropUnits: regs.integer = GetUnits(); return true;
    case kBlkPropUnitScale: regs.real = GetUnitScale(); return true;
    case kBlkPropModel: regs.boolean = IsModelSpace(); return true;
    case kBlkPropPaper: regs.boolean = IsPaperLayout(); return true;
    case kBlkPropLayout: regs.boolean = IsLayout(); return true;
    case kBlkPropStandard: regs.boolean = IsOrdinary(); return true;
    case kBlkPropLayoutName: apiSetResultText(Caption()); return true;
    case kBlkPropLayoutHandle: apiSetResultText(yqId64ToHex(layoutHandle)); return true;
    // Unlike the page properties, the order is answered for a block without a page too, as 0.
    case kBlkPropLayoutOrder: regs.integer = page ? page->LayoutNumber() : 0; return true;
    // This and the next two answers are read off the name alone, so a block named "*D12" is both
    // hidden and a dimension block.
    case kBlkPropHidden: regs.boolean = NameBegins(Name(), u"*"); return true;
    case kBlkPropDim: regs.boolean = NameBegins(Name(), u"*D"); return true;
    case kBlkPropHatch: regs.boolean = NameBegins(Name(), u"*H"); return true;
    case kBlkPropEntities: regs.integer = CountLiveEntities(); return true;
    case kBlkPropSelected: regs.integer = CountSelectedEntities(); return true;
    case kBlkPropAttribs: regs.boolean = (flags & kBlockFlagAttribs) != 0; return true;
    case kBlkPropPlace: regs.boolean = placement; return true;
    // Centre and size are worked out from the extents on each read: left 10 and right 30 give the
    // centre 20 and the width 20.
    case kBlkPropXCen: regs.real = (extents.left + extents.right) / 2; return true;
    case kBlkPropYCen: regs.real = (extents.bottom + extents.top) / 2; return true;
    case kBlkPropDx: regs.real = extents.right - extents.left; return true;
    case kBlkPropDy: regs.real = extents.top - extents.bottom; return true;
    default: break;
    }
    // The block's extents are tried before the view. For 4840 the first call finds the distance 9
    // and declines, and the second finds 1 and gives the bottom of the view.
    if (GetRectProp(propId, kBlkPropXMin, extents, regs.real) || GetRectProp(propId, kBlkPropVisLeft, view, regs.real))
        return true;
    if (propId >= kBlkPropSelXMin && propId <= kBlkPropSelYCen) {
        CGeRect sel;
        if (!GetSelExtents(sel))
            return true; // the registers stay cleared
        if (propId == kBlkPropSelXCen)
            regs.real = (sel.left + sel.right) / 2;
        else if (propId == kBlkPropSelYCen)
            regs.real = (sel.bottom + sel.top) / 2;
        else
            GetRectProp(propId, kBlkPropSelXMin, sel, regs.real);
        return true;
    }
    return false;
}

// A put checks the value's type before changing anything. Properties without a case here, such as
// counts, extents and the kind of block, can only be read.
bool ZvDbBlock::PutProp(int32_t propId, int32_t valueType)
{
    // The name is handled ahead of the common properties, so that it goes through the block table
    // and not to the record base.
    if (propId == kRecPropName) {
        // Model space keeps its name; another block takes a free one.
        if (valueType != kApiTypeText || IsReserved())
            return false;
        ZvDbBlockTable& table = Drawing().Blocks();
        // A block outside the table, such as a pattern made by SortTSPInRects, cannot be renamed;
        // for the others the table's answer is the result.
        return table.Contains(this) && table.SetBlockName(apiResultText(), *this);
    }
    if (propId < kRecPropCommonEnd)
        return PutCommonProp(propId, valueType);
    // These hold the converted value and are used only after the matching helper has returned
    // true.
    bool on = false;
    double x = 0.0;
    int32_t n = 0;
    if (IsPageProp(propId)) {
        if (!IsPaperLayout() || !page)
            return false;
        switch (propId) {
        case kPaperPropInch:
            if (!BoolValue(valueType, on))
                return false;
            page->SetUnits(on ? kPageUnitsInches : kPageUnitsMillimetres);
            return true;
        case kPaperPropX0:
            if (!RealValue(valueType, x))
                return false;
            // The origin is set as a pair, so the coordinate that is not being put is read back
            // and passed along unchanged.
            page->SetOrigin(x, page->OriginY());
            return true;
        case kPaperPropY0:
            if (!RealValue(valueType, x))
                return false;
            page->SetOrigin(page->OriginX(), x);
            return true;
        default: return false; // the paper itself is set by SetPaper
        }
    }
    switch (propId) {
    case kBlkPropX:
    case kBlkPropY:
        // One type check serves both coordinates, and the id then chooses which of them is
        // written.
        if (!RealValue(valueType, x))
            return false;
        (propId == kBlkPropX ? basePoint.x : basePoint.y) = x;
        return true;
    case kBlkPropUniform:
        if (!BoolValue(valueType, on))
            return false;
        // Only the uniform bit changes; the other flags of the block are kept.
        flags = on ? (flags | kBlockFlagUniform) : (flags & ~kBlockFlagUniform);
        return true;
    case kBlkPropUnits:
        if (!IntValue(valueType, n))
            return false;
        SetUnits(n); // a code not taken still reports success
        return true;
    case kBlkPropLayoutName:
        if (valueType != kApiTypeText)
            return false;
        // For a block outside the table the caption is left alone, and the put is still reported
        // as done.
        if (Drawing().Blocks().Contains(this))
            Drawing().Blocks().SetLayoutCaption(*this, apiResultText()); // a caption refused still reports success
        return true;
    case kBlkPropLayoutHandle:
        if (valueType != kApiTypeText)
            return false;
        // The handle is kept as a number but exchanged as hexadecimal text, the reverse of what
        // GetProp does: "1F" stands for 31.
        layoutHandle = yqHexToId64(apiResultText());
        return true;
    case kBlkPropLayoutOrder:
        if (!IntValue(valueType, n))
            return false;
        SetLayoutNumber(n);
        return true;
    case kBlkPropPlace:
        if (!BoolValue(valueType, on))
            return false;
        placement = on;
        return true;
    default: return false;
    }
}
