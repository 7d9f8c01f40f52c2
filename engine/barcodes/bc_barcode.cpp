// CGeBarcode: values and their defaults, the record, the placeholder, the regeneration group and
// the frame of the symbol generation.
#include "engine/barcodes/bc_barcode.h"

#include "engine/barcodes/bc_state.h"
#include "engine/barcodes/bc_types.h"
#include "engine/base/yqstream.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The placeholder in unit coordinates of the symbol area: a frame (outer and inner outline, one
// filled ring) and three bars inside it.
struct BcUnitBox {
    double x0, y0, x1, y1;
};
inline constexpr std::array<BcUnitBox, 5> kBcPlaceholder{{
    {0.0, 0.0, 1.0, 1.0},
    {0.08, 0.08, 0.92, 0.92},
    {0.2, 0.2, 0.3, 0.8},
    {0.45, 0.2, 0.5, 0.8},
    {0.65, 0.2, 0.8, 0.8},
}};

bool BcBlank(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' '; });
}

// The polygon's extent along x (and y for matrix modules) made smaller by d about its middle.
void BcNarrow(CItemPline& polygon, double d, bool bothWays)
{
    if (!(d > 0.0) || !polygon.FirstVertex())
        return;
    CGeRect box{polygon.FirstVertex()->point.x, polygon.FirstVertex()->point.y, polygon.FirstVertex()->point.x,
                polygon.FirstVertex()->point.y};
    for (const CGeVertex* v = polygon.FirstVertex(); v; v = v->NextVertex()) {
        box.left = std::min(box.left, v->point.x);
        box.right = std::max(box.right, v->point.x);
        box.bottom = std::min(box.bottom, v->point.y);
        box.top = std::max(box.top, v->point.y);
    }
    const double w = box.right - box.left;
    const double h = box.top - box.bottom;
    const double fx = w > d ? (w - d) / w : 1.0;
    const double fy = bothWays && h > d ? (h - d) / h : 1.0;
    polygon.Scale({(box.left + box.right) / 2.0, (box.bottom + box.top) / 2.0}, fx, fy);
}

void BcAddBox(CYqList& list, double x0, double y0, double x1, double y1)
{
    const std::array<CGePoint, 4> corners{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
    gePlineListAddPoints(list, corners, true, 0);
}

struct BcSizeName {
    int32_t rows;
    int32_t columns;
};
// Data Matrix sizes by their index from 1: the square ones, then the rectangular ones.
inline constexpr std::array<BcSizeName, 24> kBcDataMatrixSquareSizes{{
    {10, 10}, {12, 12}, {14, 14}, {16, 16}, {18, 18}, {20, 20}, {22, 22}, {24, 24},
    {26, 26}, {32, 32}, {36, 36}, {40, 40}, {44, 44}, {48, 48}, {52, 52}, {64, 64},
    {72, 72}, {80, 80}, {88, 88}, {96, 96}, {104, 104}, {120, 120}, {132, 132}, {144, 144},
}};
inline constexpr std::array<BcSizeName, 6> kBcDataMatrixRectSizes{{
    {8, 18}, {8, 32}, {12, 26}, {12, 36}, {16, 36}, {16, 48},
}};
inline constexpr int32_t kBcQrVersions = 40;
inline constexpr int32_t kBcMicroQrVersions = 4;

std::u16string BcDecimal(int32_t n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string BcGrid(int32_t rows, int32_t columns)
{
    return BcDecimal(rows) + u"x" + BcDecimal(columns);
}

// The mask formulas of QR-code (0 to 7); Micro QR-code uses masks 1, 4, 6 and 7 as its 0 to 3.
inline constexpr std::array<std::u16string_view, kBcQrMaskCount> kBcQrMasks{{
    u"(i + j) mod 2 = 0",
    u"i mod 2 = 0",
    u"j mod 3 = 0",
    u"(i + j) mod 3 = 0",
    u"(i div 2 + j div 3) mod 2 = 0",
    u"(i j) mod 2 + (i j) mod 3 = 0",
    u"((i j) mod 2 + (i j) mod 3) mod 2 = 0",
    u"((i + j) mod 2 + (i j) mod 3) mod 2 = 0",
}};
inline constexpr std::array<int32_t, 4> kBcMicroQrMasks{1, 4, 6, 7};

} // namespace

BcEncoder bcSetEncoder(int32_t code, BcEncoder encoder)
{
    if (code < 0 || static_cast<size_t>(code) >= kBcEncoderSlots)
        return nullptr;
    return std::exchange(bcState().encoders[static_cast<size_t>(code)], encoder);
}

BcEncoder bcFindEncoder(int32_t code)
{
    if (code < 0 || static_cast<size_t>(code) >= kBcEncoderSlots)
        return nullptr;
    return bcState().encoders[static_cast<size_t>(code)];
}

bool bcStepMask(CGeBarcode& symbol, bool forward)
{
    if (symbol.Symbology() != kBcQr)
        return false;
    if (!forward) {
        if (symbol.nextMask == kBcMaskAutomatic)
            return false;
        symbol.nextMask = kBcMaskAutomatic;
        return true;
    }
    const int32_t from = symbol.nextMask == kBcMaskAutomatic ? symbol.maskPattern : symbol.nextMask;
    // A mask read from a file may lie outside the patterns: the step starts again at the first.
    symbol.nextMask = from >= 0 && from < kBcQrMaskCount - 1 ? from + 1 : 0;
    return true;
}

void bcFormatSymbolSize(std::u16string& text, int32_t size, int32_t symbology)
{
    text.clear();
    if (size < 1)
        return;
    switch (symbology) {
    case kBcQr:
        if (size <= kBcQrVersions)
            text = BcDecimal(size) + u" (" + BcGrid(17 + 4 * size, 17 + 4 * size) + u")";
        return;
    case kBcMicroQr:
        if (size <= kBcMicroQrVersions)
            text = u"M" + BcDecimal(size) + u" (" + BcGrid(9 + 2 * size, 9 + 2 * size) + u")";
        return;
    case kBcDataMatrix:
        if (static_cast<size_t>(size) <= kBcDataMatrixSquareSizes.size()) {
            const BcSizeName& s = kBcDataMatrixSquareSizes[static_cast<size_t>(size - 1)];
            text = BcGrid(s.rows, s.columns);
        }
        return;
    case kBcDataMatrixRect:
        if (static_cast<size_t>(size) <= kBcDataMatrixRectSizes.size()) {
            const BcSizeName& s = kBcDataMatrixRectSizes[static_cast<size_t>(size - 1)];
            text = BcGrid(s.rows, s.columns);
        }
        return;
    default:
        return;
    }
}

CGeBarcode::~CGeBarcode() = default;

void CGeBarcode::CopyFrom(const CGeBarcode& source)
{
    symbology = source.symbology;
    origin = source.origin;
    symbolWidth = source.symbolWidth;
    symbolHeight = source.symbolHeight;
    guardExtension = source.guardExtension;
    rotation = source.rotation;
    checksum = source.checksum;
    unusedBits = source.unusedBits;
    modulesAcross = source.modulesAcross;
    modulesDown = source.modulesDown;
    moduleWidth = source.moduleWidth;
    wideRatio = source.wideRatio;
    quietZone = source.quietZone;
    reduction = source.reduction;
    invert = source.invert;
    symbolSize = source.symbolSize;
    ecLevel = source.ecLevel;
    dataEncoding = source.dataEncoding;
    maskPattern = source.maskPattern;
    nextMask = source.nextMask;
    digitGroups = source.digitGroups;
    status = source.status;
    if (!source.data.empty())
        data = source.data;
}

bool CGeBarcode::SetData(std::u16string_view text)
{
    if (text.empty())
        return false;
    data.assign(text);
    return true;
}

void CGeBarcode::SetHeight(double h)
{
    if (h > kBcHeightMin)
        symbolHeight = h;
}

bool CGeBarcode::SetType(int32_t code)
{
    if (!bcIsKnownType(code))
        return false;
    if (code != symbology) {
        symbology = code;
        symbolSize = 0;
    }
    return true;
}

bool CGeBarcode::Save(CYqStream& stream) const
{
    stream.WriteI8(static_cast<int8_t>(symbology));
    stream.WriteString(data);
    stream.WriteU8(checksum ? 1 : 0);
    stream.WriteDouble(guardExtension);
    stream.WriteDouble(rotation);
    stream.WriteDouble(wideRatio);
    stream.WriteDouble(quietZone);
    stream.WriteDouble(reduction);
    stream.WriteU8(invert ? 1 : 0);
    stream.WriteI8(static_cast<int8_t>(ecLevel));
    return !stream.Error();
}

bool CGeBarcode::Load(CYqStream& stream)
{
    symbology = stream.ReadI8();
    std::u16string text;
    if (stream.ReadString(text, kBcTextReadUnits) && !text.empty())
        data = std::move(text);
    checksum = stream.ReadU8() != 0;
    guardExtension = stream.ReadDouble();
    rotation = stream.ReadDouble();
    wideRatio = stream.ReadDouble();
    quietZone = stream.ReadDouble();
    reduction = stream.ReadDouble();
    invert = stream.ReadU8() != 0;
    ecLevel = stream.ReadI8();
    return !stream.Error();
}

bool CGeBarcode::AddToRegenBuffer(CRegenBuffer* target, uint32_t groupFlags) const
{
    if (polygons.Empty() || !target)
        return false;
    const bool grouped = (groupFlags & kBcGroupBits) != 0;
    uint32_t closing = 0x4 | 0x1;
    closing |= (groupFlags & kBcGroupSolid) ? kBcGroupSolid : (groupFlags & kBcGroupOutline);
    bool all = true;
    std::vector<CGePoint> points;
    for (const CYqObject* o = polygons.First(); o; o = o->Next()) {
        const auto* polygon = static_cast<const CItemPline*>(o);
        uint8_t flag = static_cast<uint8_t>(groupFlags & 0x1);
        if (grouped) {
            const bool first = o == polygons.First();
            const bool last = o->Next() == nullptr;
            flag = first ? 0x3 : 0x1;
            if (last)
                flag = static_cast<uint8_t>(closing | (first ? 0x2 : 0x0));
        }
        points.resize(static_cast<size_t>(polygon->Count()));
        polygon->GetPoints(points);
        all = target->AppendPolygon(points, flag) && all;
    }
    return all;
}

void CGeBarcode::DrawPlaceholderInto(CYqList& list) const
{
    for (const BcUnitBox& b : kBcPlaceholder)
        BcAddBox(list, b.x0 * symbolWidth, b.y0 * symbolHeight, b.x1 * symbolWidth, b.y1 * symbolHeight);
    gePlineListRotateMove(list, {}, origin, rotation);
}

void CGeBarcode::DrawPlaceholder()
{
    polygons.Clear();
    DrawPlaceholderInto(polygons);
}

bool CGeBarcode::GetDigitGroupBounds(std::array<double, 5>& out) const
{
    if (!bcIsEan(symbology))
        return false;
    const double m = 2.0 * moduleWidth;
    out = {quietZone - m, digitGroups[0] + m, digitGroups[1] - m, digitGroups[2] + m, digitGroups[3] - m};
    return true;
}

void CGeBarcode::FormatDataType(std::u16string& text, int32_t dataType, int32_t symbology)
{
    text = u"undefined";
    if (symbology == kBcQr || symbology == kBcMicroQr) {
        switch (dataType) {
        case 1:
            text = u"Numeric";
            break;
        case 2:
            text = u"Alphanumeric";
            break;
        case 4:
            text = u"Byte";
            break;
        case 8:
            text = u"Kanji";
            break;
        default:
            break;
        }
    } else if (symbology == kBcDataMatrix || symbology == kBcDataMatrixRect) {
        static constexpr std::array<std::u16string_view, 5> kinds{u"Base256", u"ASCII", u"C40", u"TEXT", u"EDIFACT"};
        if (dataType >= 1 && static_cast<size_t>(dataType) <= kinds.size())
            text = kinds[static_cast<size_t>(dataType - 1)];
    }
}

void CGeBarcode::FormatMaskPattern(std::u16string& text, int32_t mask, int32_t symbology)
{
    text.clear();
    if (symbology == kBcQr && mask >= 0 && static_cast<size_t>(mask) < kBcQrMasks.size())
        text = BcDecimal(mask) + u": " + std::u16string(kBcQrMasks[static_cast<size_t>(mask)]);
    else if (symbology == kBcMicroQr && mask >= 0 && static_cast<size_t>(mask) < kBcMicroQrMasks.size())
        text = BcDecimal(mask) + u": " +
               std::u16string(kBcQrMasks[static_cast<size_t>(kBcMicroQrMasks[static_cast<size_t>(mask)])]);
}

void CGeBarcode::PlaceSymbol(CYqList& list) const
{
    const double d = std::min(reduction, moduleWidth * kBcReductionShare);
    const bool matrix = bcIsMatrix(symbology);
    for (CYqObject* o = list.First(); o; o = o->Next())
        BcNarrow(*static_cast<CItemPline*>(o), d, matrix);
    if (matrix)
        gePlineListMove(list, quietZone, quietZone);
    if (invert) {
        CYqList back;
        BcAddBox(back, 0.0, 0.0, symbolWidth, symbolHeight);
        auto items = back.DetachAll();
        (void)list.Prepend(std::move(items.front()));
    }
    gePlineListRotateMove(list, {}, origin, rotation);
}

bool CGeBarcode::Generate(CYqList* list, CGeBarcode& value, int32_t code, int32_t mode)
{
    value.status = kBcStatusDone;
    CYqList& out = list ? *list : value.polygons;
    if (!list)
        value.polygons.Clear();
    // The new polygons are made apart and appended whole, so that a caller's list keeps what it
    // held before them.
    CYqList fresh;
    const auto deliver = [&out, &fresh]() {
        for (auto& item : fresh.DetachAll())
            (void)out.Append(std::move(item));
    };
    if (BcBlank(value.data)) {
        value.status = kBcStatusBlank;
        if (mode == kBcGenerateDraw) {
            value.DrawPlaceholderInto(fresh);
            deliver();
        }
        return false;
    }
    if (!value.SetType(code)) {
        value.status = kBcStatusRefused;
        return false;
    }
    const BcEncoder encoder = bcFindEncoder(code);
    const bool made = encoder && encoder(value, fresh, mode);
    // A symbology without an encoder cannot encode anything yet.
    if (!encoder)
        value.status = kBcStatusRefused;
    if (!made) {
        if (mode == kBcGenerateMeasure)
            return value.status == kBcStatusDone;
        fresh.Clear();
        value.DrawPlaceholderInto(fresh);
        deliver();
        return false;
    }
    if (mode == kBcGenerateDraw)
        value.PlaceSymbol(fresh);
    deliver();
    return true;
}
