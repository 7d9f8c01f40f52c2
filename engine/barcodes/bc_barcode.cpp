// CGeBarcode: values and their defaults, the record, the placeholder, the regeneration group and
// the frame of the symbol generation.
#include "engine/barcodes/bc_barcode.h"

#include "engine/barcodes/bc_dm_tables.h"
#include "engine/barcodes/bc_state.h"
#include "engine/barcodes/bc_types.h"
#include "engine/base/yqstream.h"
#include "engine/geometry/ge_itempline.h"
#include "engine/geometry/ge_plinelist.h"
#include "engine/geometry/ge_pointlist.h"
#include "engine/geometry/ge_regen.h"
#include "engine/geometry/ge_state.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// The placeholder spells ERR between bar-like marks, in design units of a 100 x 50 box.
inline constexpr double kBcPlaceholderWidth = 100.0;
inline constexpr double kBcPlaceholderHeight = 50.0;
// Each inner list is one closed outline. The table is built on the first call and shared
// afterwards, so callers copy the points before scaling them.
const std::array<std::vector<CGePoint>, 13>& BcPlaceholder()
{
    static const std::array<std::vector<CGePoint>, 13> figure{{
        {{0, 0}, {0, 50}, {7, 50}, {7, 0}},
        {{93, 0}, {93, 50}, {100, 50}, {100, 0}},
        {{40, 50}, {60, 50}, {60, 45}, {40, 45}},
        {{40, 0}, {40, 5}, {60, 5}, {60, 0}},
        {{18, 10}, {18, 40}, {33, 40}, {33, 35}, {23, 35}, {23, 28}, {30, 28}, {30, 23}, {23, 23}, {23, 15}, {33, 15}, {33, 10}},
        {{43, 10}, {43, 40}, {58, 40}, {58, 25}, {54, 25}, {58, 10}, {53, 10}, {49, 25}, {48, 25}, {48, 10}},
        {{48, 35}, {53, 35}, {53, 30}, {48, 30}},
        {{68, 10}, {68, 40}, {83, 40}, {83, 25}, {79, 25}, {83, 10}, {78, 10}, {74, 25}, {73, 25}, {73, 10}},
        {{73, 35}, {78, 35}, {78, 30}, {73, 30}},
        {{18, 50}, {28, 50}, {28, 45}, {18, 45}},
        {{73, 50}, {83, 50}, {83, 45}, {73, 45}},
        {{73, 5}, {83, 5}, {83, 0}, {73, 0}},
        {{18, 5}, {28, 5}, {28, 0}, {18, 0}},
    }};
    return figure;
}

// An empty text counts as blank too, because all_of is true for an empty range. Only the plain
// space is looked for, so a tab counts as content.
bool BcBlank(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' '; });
}

CGeRect BcBox(const CGePolyline& polygon)
{
    CGeRect box;
    gePointListExtents(polygon.Vertices(), box);
    return box;
}

// A rectangle running clockwise from its top-left corner, as the encoders make their bars.
void BcAddBar(CYqList& list, double x0, double y0, double x1, double y1)
{
    const std::array<CGePoint, 4> corners{{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}};
    gePlineListAddPoints(list, corners, true, 0);
}

inline constexpr int32_t kBcQrVersions = 40;
inline constexpr int32_t kBcMicroQrVersions = 4;

std::u16string BcDecimal(int32_t n)
{
    const std::string digits = std::to_string(n);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string BcSquare(int32_t side, int32_t size)
{
    return BcDecimal(side) + u" x " + BcDecimal(side) + u" (" + BcDecimal(size) + u")";
}

// The mask conditions of QR-code (0 to 7) and Micro QR-code (0 to 3), as the property shows them.
inline constexpr std::array<std::u16string_view, kBcQrMaskCount> kBcQrMasks{{
    u"0  (i+j)mod2",
    u"1  (i)mod2",
    u"2  (j)mod2",
    u"3  (i+j)mod3",
    u"4  (i/2+j/3)mod2",
    u"5  (i*j)mod2+(i*j)mod3",
    u"6  (i*j)mod3+i*j)mod2",
    u"7  (i*j)mod3+i+j)mod2",
}};
inline constexpr std::array<std::u16string_view, 4> kBcMicroQrMasks{{
    u"0  (i)mod2",
    u"1  (i/2+j/3)mod2",
    u"2  (i*j)mod3+i*j)mod2",
    u"3  (i*j)mod3+i+j)mod2",
}};

} // namespace

// Hands back the encoder that held the slot, so a caller can put it back later. Null means either
// an empty slot or a code outside the table, and in the latter case nothing is stored.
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

// Stepping forward from automatic starts after the pattern last used: with maskPattern 3 the next
// mask is 4, and after the last pattern it wraps to 0. Stepping back does not count down but
// returns to automatic at once, and gives false when it is already there. Only the request changes
// here; the symbol is not generated again.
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
    // This text stays for a size below 1, a size past the symbology's range and any symbology
    // without a case below.
    text = u"0";
    if (size < 1)
        return;
    const auto grid = [&text](int32_t rows, int32_t columns) { text = BcDecimal(rows) + u" x " + BcDecimal(columns); };
    switch (symbology) {
    case kBcQr:
        // Each version adds four modules a side: version 1 gives "21 x 21 (1)" and version 40
        // gives "177 x 177 (40)".
        if (size <= kBcQrVersions)
            text = BcSquare(4 * size + 17, size);
        return;
    case kBcMicroQr:
        // Here a version adds two modules a side, from 11 for version 1 to 17 for version 4.
        if (size <= kBcMicroQrVersions)
            text = BcSquare(2 * size + 9, size);
        return;
    case kBcDataMatrix:
    case kBcDataMatrixRect: {
        const std::span<const BcDmSize> sizes = bcDmSizes(symbology == kBcDataMatrixRect);
        // Sizes count from 1 while the table counts from 0, so size 1 reads the first entry and a
        // size equal to the entry count is still valid.
        if (static_cast<size_t>(size) <= sizes.size())
            grid(sizes[static_cast<size_t>(size - 1)].rows, sizes[static_cast<size_t>(size - 1)].columns);
        return;
    }
    default:
        return;
    }
}

CGeBarcode::~CGeBarcode() = default;

// Copies the values but neither the generated polygons nor nextMask, so the target keeps its own
// until it is generated again.
void CGeBarcode::CopyFrom(const CGeBarcode& source)
{
    symbology = source.symbology;
    origin = source.origin;
    symbolWidth = source.symbolWidth;
    symbolHeight = source.symbolHeight;
    guardExtension = source.guardExtension;
    rotation = source.rotation;
    checksum = source.checksum;
    padCodewords = source.padCodewords;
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
    code39Check = source.code39Check;
    digitGroups = source.digitGroups;
    status = source.status;
    // An empty source text leaves the target's text in place. SetData and Load treat an empty text
    // the same way.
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

// A height at or below the minimum is ignored without notice, and the old one stays.
void CGeBarcode::SetHeight(double h)
{
    if (h > kBcHeightMin)
        symbolHeight = h;
}

bool CGeBarcode::SetType(int32_t code)
{
    if (!bcIsKnownType(code))
        return false;
    // A size number means something different in each symbology, so a change of type drops it to
    // 0. Setting the same type again keeps the chosen size.
    if (code != symbology) {
        symbology = code;
        symbolSize = 0;
    }
    return true;
}

// Load must read the same fields in the same order and widths. Symbology and error correction
// level are narrowed to a signed byte, so they have to fit in -128 to 127. Origin, symbol size and
// module width are not part of this record.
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
    // An empty or unreadable text keeps the present one, and reading goes on with the next field.
    // Stream errors are only asked for at the end, when the fields have already been overwritten.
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
    // The requested mask is not in the record, so a request made before loading must not carry
    // over to the loaded symbol.
    nextMask = kBcMaskAutomatic;
    return !stream.Error();
}

// Sends the polygons to the buffer singly or as one group, where the flags mark its start and end.
// In a group of three the flags are 0x3, 0x1 and then the closing value; a lone polygon gets the
// closing value with 0x2 added, since it both opens and closes the group. Without group bits, each
// polygon carries just bit 0x1 of the caller's flags. False comes back for no polygons, no target
// or a failed append.
bool CGeBarcode::AddToRegenBuffer(CRegenBuffer* target, uint32_t groupFlags) const
{
    if (polygons.Empty() || !target)
        return false;
    const bool grouped = (groupFlags & kBcGroupBits) != 0;
    uint32_t closing = 0x4 | 0x1;
    // Solid wins when both group bits are set.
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
        // The append stands before the && so that it still runs for the remaining polygons after
        // one has failed.
        all = target->AppendPolygon(points, flag) && all;
    }
    return all;
}

void CGeBarcode::DrawPlaceholderInto(CYqList& list) const
{
    CYqList figure;
    for (const std::vector<CGePoint>& corners : BcPlaceholder())
        gePlineListAddPoints(figure, corners, true, 0);
    // Scaling comes before rotation so that width and height stretch along the symbol's own axes.
    // A symbol of 60 by 20 uses the factors 0.6 and 0.4.
    gePlineListScale(figure, {}, symbolWidth / kBcPlaceholderWidth, symbolHeight / kBcPlaceholderHeight);
    gePlineListRotateMove(figure, {}, origin, rotation);
    // The polygons move out of the local list to the caller's, behind whatever that already holds.
    for (auto& item : figure.DetachAll())
        (void)list.Append(std::move(item));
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
    // The bounds are drawn in or out by two modules. With a module width of 0.5 and a quiet zone
    // of 5 the first one is 5 - 1 = 4. For other symbologies the function has already returned and
    // left the output untouched.
    out = {quietZone - m, digitGroups[0] + m, digitGroups[1] - m, digitGroups[2] + m, digitGroups[3] - m};
    return true;
}

void CGeBarcode::FormatDataType(std::u16string& text, int32_t dataType, int32_t symbology)
{
    text = u"undefined";
    if (symbology == kBcQr || symbology == kBcMicroQr) {
        // These codes are separate bit values, so 3 matches no case and stays "undefined".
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
        // Data Matrix types count from 1: type 1 is "Base256" and type 5 "EDIFACT".
        if (dataType >= 1 && static_cast<size_t>(dataType) <= kinds.size())
            text = kinds[static_cast<size_t>(dataType - 1)];
    }
}

// The text is left empty for a mask outside the table or a symbology without masks. The same
// number can name different conditions in the two tables.
void CGeBarcode::FormatMaskPattern(std::u16string& text, int32_t mask, int32_t symbology)
{
    text.clear();
    if (symbology == kBcQr && mask >= 0 && static_cast<size_t>(mask) < kBcQrMasks.size())
        text = kBcQrMasks[static_cast<size_t>(mask)];
    else if (symbology == kBcMicroQr && mask >= 0 && static_cast<size_t>(mask) < kBcMicroQrMasks.size())
        text = kBcMicroQrMasks[static_cast<size_t>(mask)];
}

// Replaces the bars by the gaps around them. With a symbol width of 10 and bars at 2 to 3 and 5 to
// 7, the result is 0 to 2, 3 to 5 and 7 to 10. The bars must run from left to right without
// overlapping, since each gap starts at the right edge of the bar before. An empty list becomes
// one bar over the whole symbol.
void CGeBarcode::InvertBars(CYqList& bars) const
{
    CYqList spaces;
    double left = 0.0;
    double bottom = 0.0;
    double top = symbolHeight;
    for (const CYqObject* o = bars.First(); o; o = o->Next()) {
        const CGeRect box = BcBox(*static_cast<const CItemPline*>(o));
        // The gap takes the height of the bar that follows it, so taller guard bars keep their
        // extent.
        BcAddBar(spaces, left, box.bottom, box.left, box.top);
        left = box.right;
        bottom = box.bottom;
        top = box.top;
    }
    // The last gap has no bar after it and so takes the height of the last one.
    BcAddBar(spaces, left, bottom, symbolWidth, top);
    bars.Clear();
    for (auto& item : spaces.DetachAll())
        (void)bars.Append(std::move(item));
}

void CGeBarcode::ScaleModules(CYqList& list) const
{
    gePlineListScale(list, {}, moduleWidth, moduleWidth);
}

// Takes the polygons from the symbol's own axes to the drawing. Reduction, shifting and the
// background rectangle all work on unrotated shapes, so the rotation has to come last.
void CGeBarcode::PlaceSymbol(CYqList& list) const
{
    if (reduction > 0.0) {
        // The cap keeps the offset to a share of the module width, however large the set reduction
        // is.
        const double d = std::min(reduction, moduleWidth * kBcReductionShare);
        for (CYqObject* o = list.First(); o; o = o->Next())
            static_cast<CItemPline*>(o)->Offset(d);
    }
    if (bcIsMatrix(symbology)) {
        // Matrix encoders place their modules relative to the top-left corner, so the shift leaves
        // one quiet zone at the left and the top.
        gePlineListMove(list, quietZone, symbolHeight - quietZone);
        if (invert && !list.Empty()) {
            // The first polygon is stretched over the whole symbol, quiet zone included. It is set
            // after the shift, because the rectangle is already in symbol coordinates.
            static_cast<CItemPline*>(list.First())->SetRect({0.0, 0.0, symbolWidth, symbolHeight});
        }
    }
    gePlineListRotateMove(list, {}, origin, rotation);
}

// Checks the text and type, runs the encoder and places its polygons in the caller's list or, when
// that is null, in the value's own. The status tells why nothing was made. False can still come
// with output: in draw mode a failed encoding leaves the placeholder in the list.
bool CGeBarcode::Generate(CYqList* list, CGeBarcode& value, int32_t code, int32_t mode)
{
    value.status = kBcStatusDone;
    CYqList& out = list ? *list : value.polygons;
    // The value's own polygons go before the checks, so a blank text or a refused type leaves them
    // empty. A caller's list is never cleared.
    if (!list)
        value.polygons.Clear();
    if (BcBlank(value.data)) {
        value.status = kBcStatusBlank;
        return false;
    }
    if (!value.SetType(code)) {
        value.status = kBcStatusRefused;
        return false;
    }
    // The new polygons are made apart and appended whole, so that a caller's list keeps what it
    // held before them.
    CYqList fresh;
    const BcEncoder encoder = bcFindEncoder(code);
    const bool made = encoder && encoder(value, fresh, mode);
    // A symbology without an encoder cannot encode anything.
    if (!encoder)
        value.status = kBcStatusRefused;
    if (!made) {
        // Measuring draws nothing, so an encoder that returned false has still succeeded if it
        // left the status at done.
        if (mode == kBcGenerateMeasure)
            return value.status == kBcStatusDone;
        if (mode != kBcGenerateDraw)
            return false;
        // Polygons from an encoding that broke off are dropped, so they do not mix with the
        // placeholder.
        fresh.Clear();
        value.DrawPlaceholderInto(out);
        return false;
    }
    value.PlaceSymbol(fresh);
    for (auto& item : fresh.DetachAll())
        (void)out.Append(std::move(item));
    return true;
}
