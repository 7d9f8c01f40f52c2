// ZvDbLayer: the table record that groups entities and gives them their colour, linetype and
// lineweight when those are by layer; its flag bits, setters, properties and file record.
#pragma once

#include "engine/database/db_color.h"
#include "engine/database/db_record.h"

#include <cstdint>

class ZvDbBlock;
class ZvDbLinetype;

// Layer flag bits in the record's flag word.
inline constexpr uint32_t kLayerBitLocked = 0x2;
inline constexpr uint32_t kLayerBitNoPrint = 0x4;
inline constexpr uint32_t kLayerBitOff = 0x8;
inline constexpr uint32_t kLayerBitNoDialog = 0x10;
inline constexpr uint32_t kLayerBitNoExport = 0x20;
inline constexpr uint32_t kLayerBitJumpLinesOff = 0x400;
inline constexpr uint32_t kLayerBitOsnapOff = 0x800;

inline constexpr uint32_t kLayerDefaultColor = 0x80000007u; // index 7
inline constexpr int32_t kLayerDefaultLineweight = -3;
// From this file version a layer record carries its own fill colour.
inline constexpr int32_t kLayerFillColorVersion = 109;

// Layer properties (CAD_PROP_LAYER_*).
inline constexpr int32_t kLayerPropColor = 4101;
inline constexpr int32_t kLayerPropColorIndex = 4102;
inline constexpr int32_t kLayerPropColorRgb = 4103;
inline constexpr int32_t kLayerPropFillColor = 4104;
inline constexpr int32_t kLayerPropFillColorIndex = 4105;
inline constexpr int32_t kLayerPropFillColorRgb = 4106;
inline constexpr int32_t kLayerPropLinetype = 4111;
inline constexpr int32_t kLayerPropLineweight = 4112;
inline constexpr int32_t kLayerPropLocked = 4113;
inline constexpr int32_t kLayerPropNoPrint = 4114;
inline constexpr int32_t kLayerPropVisible = 4115;
inline constexpr int32_t kLayerPropZero = 4116;
inline constexpr int32_t kLayerPropNoDialog = 4117;
inline constexpr int32_t kLayerPropJumpLines = 4118;
inline constexpr int32_t kLayerPropOsnap = 4119;
inline constexpr int32_t kLayerPropNoExport = 4120;

// A layer read from a drawing file takes the priority of its place in the table (from 0), whatever
// its record held; the writer stores that same value, so that a saved drawing reads back as saved.
inline constexpr int32_t kLayerPriorityStep = 10;
constexpr int32_t dbLayerPriorityOfPlace(int32_t place)
{
    return (place + 1) * kLayerPriorityStep;
}

class ZvDbLayer : public ZvDbTableRecord {
public:
    // Reserved when named exactly "0".
    explicit ZvDbLayer(ZvDbDrawing& drw, uint32_t colorValue = kLayerDefaultColor, ZvDbLinetype* lt = nullptr,
                       int32_t weight = kLayerDefaultLineweight);

    void OnNameSet() override;
    bool Save(CYqStream& stream) const override { return SaveWithPriority(stream, priority); }
    bool SaveWithPriority(CYqStream& stream, int32_t writtenPriority) const;
    bool Load(CYqStream& stream) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t valueType) override;

    uint32_t Color() const { return color; }
    uint32_t FillColor() const { return fillColor; }
    // By layer would make the layer's colour refer to itself: refused, as is what is no colour.
    bool SetColor(uint32_t value);
    bool SetFillColor(uint32_t value);
    ZvDbLinetype* Linetype() const { return linetype; }
    // Only a linetype of this layer's drawing.
    bool SetLinetype(ZvDbLinetype* lt);
    int32_t Lineweight() const { return lineweight; }
    // A value the file's 16-bit field cannot hold is refused.
    bool SetLineweight(int32_t value);

    bool IsLocked() const { return (flags & kLayerBitLocked) != 0; }
    bool IsVisible() const { return (flags & kLayerBitOff) == 0; }
    bool IsPrintable() const { return (flags & kLayerBitNoPrint) == 0; }
    void SetLocked(bool on) { SetBit(kLayerBitLocked, on); }
    void SetPrintable(bool on) { SetBit(kLayerBitNoPrint, !on); }
    void SetJumpLines(bool on) { SetBit(kLayerBitJumpLinesOff, !on); }
    void SetOsnap(bool on) { SetBit(kLayerBitOsnapOff, !on); }
    // Reports CAD_PROP_LAYER_VISIBLE.
    void SetVisible(bool on);

    // Reports a change of one property of this layer to the host and the layer-order window.
    void FireChanged(int32_t propId);
    // Destroys for good every entity on this layer in the block, or in every block when none.
    void ClearEntities(ZvDbBlock* block);
    // Common part, colours, lineweight and reserved reals; the linetype by name in this drawing,
    // added when missing.
    using ZvDbTableRecord::CopyFrom;
    void CopyFrom(const ZvDbLayer& source);

    // Kept in the file and in copies; the engine gives them no meaning.
    double reserved1 = 0.0;
    double reserved2 = 0.0;
    // The visibility solo mode saved and puts back.
    bool rememberedVisible = true;

private:
    void SetBit(uint32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
    bool GetColorProp(int32_t form, uint32_t value) const;
    bool PutColorProp(int32_t form, int32_t valueType, bool fill);

    uint32_t color;
    uint32_t fillColor;
    ZvDbLinetype* linetype;
    int32_t lineweight;
};

// A layer colour property (form 0 text, 1 palette index, 2 RGB) into the value registers.
bool dbLayerColorGet(int32_t form, uint32_t value, const ZvDbDrawing& drawing);
// The colour a put of that form gives from the value registers; false for a value kind the form
// does not take or a text that is no colour (value then unchanged).
bool dbLayerColorFromRegisters(int32_t form, int32_t valueType, uint32_t& value);

// Whether a colour value may be a layer's: anything that is not by layer.
bool dbLayerColorAllowed(uint32_t value);
