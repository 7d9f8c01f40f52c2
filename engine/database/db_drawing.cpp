// ZvDbDrawing: construction and clearing, identifiers, file name, description and user values,
// the current settings and the tables.
#include "engine/database/db_drawing.h"

#include "engine/runtime/api_state.h"
#include "engine/base/yqid.h"
#include "engine/base/yqpath.h"
#include "engine/barcodes/bc_types.h"
#include "engine/database/db_block.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_factory.h"
#include "engine/database/db_factory_codes.h"

#include <algorithm>

namespace {
inline constexpr double kLtScaleMin = 0.001;
inline constexpr double kLtScaleMax = 1000.0;
inline constexpr int32_t kLineweightMin = -3; // -3 default, -2 by block, -1 by layer
inline constexpr int32_t kLineweightMax = 300;
// Unsigned, for the single comparison in SetLwDefault.
inline constexpr uint32_t kLwDefaultMax = 32500;

// An index that names no colour leaves the colour as it was.
void ColorFromValue(int32_t value, bool asIndex, uint32_t& color)
{
    dbColorFromValue(value, color, asIndex ? CAD_COLOR_INDEX : CAD_COLOR_RGB);
}

bool ColorFromTextRegister(uint32_t& color)
{
    return dbColorFromText(color, apiResultText(), true);
}

// Turns an empty text into no value, so setting an empty description or user string removes it.
std::optional<std::u16string> OptionalText(std::u16string_view text)
{
    if (text.empty())
        return std::nullopt;
    return std::u16string(text);
}
} // namespace

// Every new set of values starts with a random identifier; SetIdFromText can replace it.
ZvDbDrawingValues::ZvDbDrawingValues() : identifier(yqRandomId64()) {}

// The members receive a reference to a drawing that is still being built, so their constructors
// must not use members declared after them. The owner pointers of the drawing aids are set in the
// body, when all members exist.
ZvDbDrawing::ZvDbDrawing()
    : undoManager(*this), blocks(*this), layers(*this), linetypes(*this),
      textStyles(*this), pntStyles(*this), dimStyles(*this), mlineStyles(*this), images(*this), fillings(*this)
{
    OwnAids();
    ResetUsedColors();
}

void ZvDbDrawing::OwnAids()
{
    grid.owner = this;
    osnap.owner = this;
    ptrack.owner = this;
    limits.owner = this;
}

ZvDbDrawing::~ZvDbDrawing()
{
    handleReg.Release();
    validity = 0;
    // The history and the placement points go first: the entities freed with the tables then
    // find nothing to detach.
    undoManager.Clear();
    placements.Clear();
}

// Does nothing unless really is true. The undo history goes first, before the records it may refer
// to, and the external references are detached while the blocks still exist. Settings, file name
// and user values are not reset here; ClearUserData empties the user values and the extra data.
void ZvDbDrawing::Clear(bool really)
{
    if (!really)
        return;
    undoManager.Clear();
    DetachXrefs();
    blocks.ClearRecords();
    layers.ClearRecords();
    // A drawing cleared for another never shows the named layer states of the one before.
    layers.LayerStates().Clear();
    layers.ForgetPriorityOrder();
    // Rebuilt after the records and the priority order are gone, and before listeners are told, so
    // that they find an index that matches the table.
    layers.BuildSortedIndex();
    layers.FireLayersChanged();
    linetypes.ClearRecords();
    textStyles.ClearRecords();
    pntStyles.ClearRecords();
    dimStyles.ClearRecords();
    mlineStyles.ClearRecords();
    images.ClearRecords();
    fillings.ClearRecords();
    idCounter = 0;
    readCounter = 0;
    // No block is shown until SetVisibleBlock names one.
    visibleBlock = nullptr;
    viewportX = viewportY = viewportScale = 0.0;
}

void ZvDbDrawing::ClearUserData()
{
    userInts.fill(0);
    userReals.fill(0.0);
    for (auto& text : userStrings)
        text.reset();
    xdata.clear();
    // clear() alone keeps the capacity; this asks for the memory to be given back.
    xdata.shrink_to_fit();
}

bool ZvDbDrawing::RecomputeIdCounter(uint64_t value)
{
    // A value other than 0 can only raise the counter: at 40, the value 40 is refused and 41 is
    // taken. With 0 the counter is worked out anew from the ids in use, and may also go down.
    if (value != 0) {
        if (value <= idCounter)
            return false;
        idCounter = value;
        return true;
    }
    // Entities are not records of a table, so their ids are asked for separately; the loop then
    // covers the records, blocks included.
    uint64_t largest = blocks.GetMaxEntityId();
    for (const ZvDbSymbolTable* table : std::initializer_list<const ZvDbSymbolTable*>{
             &blocks, &layers, &linetypes, &textStyles, &pntStyles, &dimStyles, &mlineStyles, &images, &fillings})
        largest = std::max(largest, table->GetMaxId());
    idCounter = largest;
    return true;
}

bool ZvDbDrawing::GiveBackId(uint64_t id)
{
    // Only the id given out last can be returned, otherwise the counter would hand out an id still
    // in use. At 12, giving back 12 leaves 11, while 10 is refused.
    if (id == 0 || id != idCounter)
        return false;
    --idCounter;
    return true;
}

std::u16string ZvDbDrawing::GetIdText() const
{
    std::u16string text = yqId64ToHex(identifier);
    if (text.empty())
        return u"0";
    for (char16_t& c : text)
        if (c >= u'a' && c <= u'f')
            c = static_cast<char16_t>(c - u'a' + u'A');
    return text;
}

void ZvDbDrawing::SetIdFromText(std::u16string_view text)
{
    // An empty text asks for a new random identifier.
    identifier = text.empty() ? yqRandomId64() : yqHexToId64(text);
}

void ZvDbDrawing::SetFileName(std::u16string_view text)
{
    // Cut to the permitted length before the extension is looked at, so an extension lost by the
    // cut counts as missing.
    fileName.assign(text.substr(0, kDrwFileNameMax));
    if (fileName.empty())
        return;
    const std::optional<std::u16string> ext = yqFileExt(fileName);
    if (ext && !ext->empty())
        return;
    // A dot already at the end is used, so "plan." and "plan" both become "plan.zvd".
    if (fileName.back() != u'.')
        fileName.push_back(u'.');
    fileName.append(u"zvd");
}

void ZvDbDrawing::SetDescription(std::u16string_view text)
{
    description = OptionalText(text);
}

bool ZvDbDrawing::SetUserString(size_t index, std::u16string_view text)
{
    if (index >= kDrwUserValues)
        return false;
    userStrings[index] = OptionalText(text);
    return true;
}

bool ZvDbDrawing::AllocXData(int32_t size)
{
    // The old data is dropped even when the new size is then refused, so a size of 0 empties the
    // buffer and returns false.
    xdata.clear();
    xdata.shrink_to_fit();
    if (size < 1 || size > kXDataMaxBytes)
        return false;
    xdata.assign(static_cast<size_t>(size), 0);
    return true;
}

ZvDbSymbolTable* ZvDbDrawing::TableOf(uint16_t recordKind)
{
    switch (recordKind) {
    case kDbKindLayer: return &layers;
    case kDbKindLinetype: return &linetypes;
    case kDbKindTextStyle: return &textStyles;
    case kDbKindDimStyle: return &dimStyles;
    case kDbKindPntStyle: return &pntStyles;
    case kDbKindImage: return &images;
    case kDbKindMlineStyle: return &mlineStyles;
    case kDbKindFilling: return &fillings;
    case kDbKindBlock: return &blocks;
    default: return nullptr;
    }
}

ZvDbTableRecord* ZvDbDrawing::RecordFromHandle(ApiHandle handle, uint16_t recordKind) const
{
    ZvDbTableRecord* record = apiHandleGet<ZvDbTableRecord>(handle, recordKind);
    // The handle must name a record of the wanted kind, and the record must belong to this
    // drawing; anything else gives null.
    return record && &record->Drawing() == this ? record : nullptr;
}

bool ZvDbDrawing::SetVisibleBlock(ZvDbBlock* block, bool check)
{
    // With check, only a model space or paper layout block of this drawing is accepted. Without it
    // any pointer is stored, null included.
    if (check && (!block || !blocks.Contains(block) ||
                  (block->BlockKind() != kBlockModelSpace && block->BlockKind() != kBlockPaperLayout)))
        return false;
    visibleBlock = block;
    return true;
}

bool ZvDbDrawing::SetCurrentBlockIfIn(ZvDbBlock* block)
{
    return block && blocks.SetCurrent(block);
}

bool ZvDbDrawing::SetLtScale(double x)
{
    // Written as a negated range test so that NaN, for which every comparison is false, is refused
    // too.
    if (!(x >= kLtScaleMin && x <= kLtScaleMax))
        return false;
    ltScale = x;
    return true;
}

bool ZvDbDrawing::SetLineweight(int32_t v)
{
    if (v < kLineweightMin || v > kLineweightMax)
        return false;
    lineweight = v;
    return true;
}

bool ZvDbDrawing::SetLwDefault(int32_t v)
{
    // The cast turns negative numbers into very large ones, so one comparison refuses both ends:
    // -1 becomes 4294967295.
    if (static_cast<uint32_t>(v) > kLwDefaultMax)
        return false;
    if (v != lwDefault) {
        const int32_t old = lwDefault;
        lwDefault = v;
        // Called after the new value is stored, and only for a real change, so whoever is told
        // reads the new value from the drawing.
        OnDrwVarInt(kDrwPropLwDefault, old, v);
    }
    return true;
}

bool ZvDbDrawing::SetLwScale(double x)
{
    // Refuses zero, negative numbers and NaN in one test.
    if (!(x > 0.0))
        return false;
    if (x != lwScale) {
        const double old = lwScale;
        lwScale = x;
        OnDrwVarDouble(kDrwPropLwScale, old, x);
    }
    return true;
}

void ZvDbDrawing::SetMarkersEdit(bool on)
{
    markersEdit = on;
    // Editing needs visible markers, so switching it on shows them; switching it off leaves them
    // shown.
    if (on)
        markersShown = true;
}

bool ZvDbDrawing::SetLwMode(int32_t m)
{
    if (m < 0 || m > 2)
        return false;
    if (m != lwMode) {
        const int32_t old = lwMode;
        lwMode = m;
        OnDrwVarInt(kDrwPropLwMode, old, m);
    }
    return true;
}

bool ZvDbDrawing::SetBarcodeType(int32_t code)
{
    if (!bcIsKnownType(code))
        return false;
    barcodeType = code;
    return true;
}

bool ZvDbDrawing::SetBarcodeSolid(bool on)
{
    // False means that nothing changed, unlike SetLwMode, which returns true for the value already
    // set. It also spares the pass over all entities.
    if (on == barcodeSolid)
        return false;
    // Stored before the loop, because the barcodes are updated under the new setting.
    barcodeSolid = on;
    // The setting decides how every barcode is filled: each one lays itself out again.
    for (ZvDbBlock* b = blocks.FirstBlock(); b; b = b->NextBlock())
        for (ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
            if (dbClassHas(e->TypeCode(), kDbClassBarcodeLayout))
                e->Update();
    return true;
}

bool ZvDbDrawing::SetColor(int32_t value, bool asIndex)
{
    ColorFromValue(value, asIndex, color);
    // True even when an index names no colour and the old one was kept.
    return true;
}

bool ZvDbDrawing::SetFillColor(int32_t value, bool asIndex)
{
    ColorFromValue(value, asIndex, fillColor);
    return true;
}

bool ZvDbDrawing::SetColorFromText()
{
    // The text comes from the API's result text, not from an argument, so the caller must have set
    // it before.
    return ColorFromTextRegister(color);
}

bool ZvDbDrawing::SetFillColorFromText()
{
    return ColorFromTextRegister(fillColor);
}

