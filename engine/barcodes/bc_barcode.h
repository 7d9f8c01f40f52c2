// CGeBarcode: the barcode value (symbology, text, symbol parameters and the polygons of the last
// generated symbol), its record, its drawing into the regeneration buffer and the frame of the
// symbol generation over the table of symbology encoders.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CRegenBuffer;
class CYqStream;

// Symbology codes (CAD_BARTYPE_*).
inline constexpr int32_t kBcCode39 = 0;
inline constexpr int32_t kBcCode93 = 1;
inline constexpr int32_t kBcCode128 = 6;
inline constexpr int32_t kBcEan13 = 7;
inline constexpr int32_t kBcItf = 8;
inline constexpr int32_t kBcEan8 = 9;
inline constexpr int32_t kBcQr = 21;
inline constexpr int32_t kBcMicroQr = 22;
inline constexpr int32_t kBcDataMatrix = 23;
inline constexpr int32_t kBcDataMatrixRect = 24;
// Codes from here on are matrix symbologies, codes below it linear ones.
inline constexpr int32_t kBcFirstMatrix = 21;

inline bool bcIsMatrix(int32_t code)
{
    return code >= kBcFirstMatrix;
}
inline bool bcIsEan(int32_t code)
{
    return code == kBcEan13 || code == kBcEan8;
}

// Status of the last generation.
inline constexpr int32_t kBcStatusDone = 0;
inline constexpr int32_t kBcStatusBlank = 1;
inline constexpr int32_t kBcStatusRefused = 2;
inline constexpr int32_t kBcStatusTooLong = 3;
inline constexpr int32_t kBcStatusOpenOutline = 4;
inline constexpr int32_t kBcStatusFewPolygons = 5;

// Generation modes: draw the symbol, or only measure it (its symbol height).
inline constexpr int32_t kBcGenerateDraw = 0;
inline constexpr int32_t kBcGenerateMeasure = 1;

// Group flags of AddToRegenBuffer: with none of kBcGroupBits every polygon is drawn on its own.
inline constexpr uint32_t kBcGroupBits = 0x2 | 0x4 | 0x10;
inline constexpr uint32_t kBcGroupOutline = 0x8;
inline constexpr uint32_t kBcGroupSolid = 0x10;

// The record keeps a text of at most this many units; a longer count fails the reader.
inline constexpr size_t kBcTextReadUnits = 2046;
// Defaults.
inline constexpr double kBcWideRatioStart = 2.5;
inline constexpr int32_t kBcEcLevelStart = 1;
inline constexpr int32_t kBcMaskStart = 3;
// A QR symbol has this many mask patterns; -1 as the forced mask leaves the choice to the encoder.
inline constexpr int32_t kBcQrMaskCount = 8;
inline constexpr int32_t kBcMaskAutomatic = -1;
// The symbol height is taken above this.
inline constexpr double kBcHeightMin = 0.0001;
// Bars are narrowed by at most this part of the module width.
inline constexpr double kBcReductionShare = 1.0 / 3.0;

class CGeBarcode;

// An encoder fills the list with closed polygons running clockwise around the dark areas and sets
// the module width, the counts, the symbol size, mask and data encoding of the value. Linear
// symbols: one rectangle per bar from the lower-left corner of the symbol area (the first bar at
// x = quiet zone), already inverted when asked. Matrix symbols: the outlines of the modules, the
// top-left module corner at the origin and rows going down (y <= 0). In measuring mode an encoder
// may stop once the symbol height is known. False when the text cannot be encoded; the status
// says why when it is not done.
using BcEncoder = bool (*)(CGeBarcode& value, CYqList& out, int32_t mode);

// The encoder of a symbology code; returns the one registered before. Codes outside the table
// change nothing and give null.
BcEncoder bcSetEncoder(int32_t code, BcEncoder encoder);
BcEncoder bcFindEncoder(int32_t code);

// The text of a matrix symbol's size (version) for the symbology; "0" for a size the symbology
// does not have and for linear symbologies.
void bcFormatSymbolSize(std::u16string& text, int32_t size, int32_t symbology);

// Space on a selected QR symbol steps its forced mask: forward, an automatic mask first takes the
// chosen one, then the forced mask goes on by one (the last wrapping to the first); backward, a
// forced mask becomes automatic again. True when the mask changed; false for other symbologies.
bool bcStepMask(CGeBarcode& symbol, bool forward);

class CGeBarcode {
public:
    CGeBarcode() = default;
    ~CGeBarcode();
    CGeBarcode(const CGeBarcode&) = delete;
    CGeBarcode& operator=(const CGeBarcode&) = delete;

    // Every value but the polygons; the text only when the source has one.
    void CopyFrom(const CGeBarcode& source);
    // False for an empty text, which keeps the old one.
    bool SetData(std::u16string_view text);
    // Taken above kBcHeightMin.
    void SetHeight(double h);
    // False unless the code is one of the table; a different code resets the symbol size.
    bool SetType(int32_t code);

    // The first ten fields of the barcode's record; true while the stream has no error.
    bool Save(CYqStream& stream) const;
    bool Load(CYqStream& stream);

    // The polygons as one group of the regeneration buffer (see kBcGroupBits); false without
    // polygons or buffer, or when not all of them went in.
    bool AddToRegenBuffer(CRegenBuffer* target, uint32_t groupFlags) const;
    // The figure that stands for a symbol that could not be generated, in the symbol area.
    void DrawPlaceholder();
    // Linear symbols with the invert flag: the bars, left to right, become the spaces before
    // them, and one more rectangle runs from the last bar to the symbol width.
    void InvertBars(CYqList& bars) const;
    // Module units to drawing units.
    void ScaleModules(CYqList& list) const;
    void SetStatus(int32_t value) { status = value; }

    // EAN 13 and EAN 8: the five x positions (from the symbol origin) that bound the digit groups
    // of the human-readable line; false for other symbologies.
    bool GetDigitGroupBounds(std::array<double, 5>& out) const;

    static void FormatDataType(std::u16string& text, int32_t dataType, int32_t symbology);
    static void FormatMaskPattern(std::u16string& text, int32_t mask, int32_t symbology);

    // Generates the symbol of the code into the list (the value's own polygons, emptied first,
    // when none is given). Sets the status; see the encoder's contract. A failed generation draws
    // the placeholder in drawing mode.
    static bool Generate(CYqList* list, CGeBarcode& value, int32_t code, int32_t mode);

    int32_t Symbology() const { return symbology; }
    const std::u16string& Data() const { return data; }
    const CYqList& Polygons() const { return polygons; }
    int32_t Status() const { return status; }

    CGePoint origin;
    double symbolWidth = 1.0;
    double symbolHeight = 1.0;
    double guardExtension = 0.0;
    double rotation = 0.0;
    bool checksum = false;
    int32_t padCodewords = 0;
    int32_t unusedBits = 0;
    int32_t modulesAcross = 0;
    int32_t modulesDown = 0;
    double moduleWidth = 0.0;
    double wideRatio = kBcWideRatioStart;
    double quietZone = 0.0;
    double reduction = 0.0;
    bool invert = false;
    int32_t symbolSize = 0;
    int32_t ecLevel = kBcEcLevelStart;
    int32_t dataEncoding = 0;
    int32_t maskPattern = kBcMaskStart;
    int32_t nextMask = -1;
    // The check character Code 39 appended.
    char16_t code39Check = 0;
    // x positions of the EAN digit groups, from the symbol origin.
    std::array<double, 8> digitGroups{};

protected:
    // The text as it is, empty included, for the entity's own setter and reader.
    void StoreData(std::u16string_view text) { data.assign(text); }
    void ClearPolygons() { polygons.Clear(); }

private:
    // Narrows and places the polygons of a successful generation; an inverted matrix symbol's
    // outer frame becomes the whole symbol area.
    void PlaceSymbol(CYqList& list) const;
    void DrawPlaceholderInto(CYqList& list) const;

    int32_t symbology = kBcCode39;
    CYqList polygons;
    int32_t status = kBcStatusDone;
    std::u16string data;
};
