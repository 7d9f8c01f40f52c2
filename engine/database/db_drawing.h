// ZvDbDrawing: the document of the engine. It owns the nine symbol tables, hands out the
// identifiers of everything inside it and keeps the current settings, display settings and
// user values of one drawing.
#pragma once

#include "engine/api/state/api_handles.h"
#include "engine/database/db_aids.h"
#include "engine/database/db_color.h"
#include "engine/database/db_settings.h"
#include "engine/database/db_tables.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kDrwFileNameMax = 250;
inline constexpr size_t kDrwUserValues = 10;
inline constexpr size_t kDrwUsedColorsMax = 150;

// Lineweight mode (CAD_LW_*) and the drawing variables that report their changes.
inline constexpr int32_t kLwModePixels = 2;
inline constexpr int32_t kDrwPropLwMode = 3063;
inline constexpr int32_t kDrwPropLwScale = 3064;
inline constexpr int32_t kDrwPropLwDefault = 3066;

class ZvDbEntity;

// Colours by layer resolve through the drawing's current layer.
class ZvDbDrawing : public DbDrawingColors {
public:
    ZvDbDrawing();
    ~ZvDbDrawing() override;
    ZvDbDrawing(const ZvDbDrawing&) = delete;
    ZvDbDrawing& operator=(const ZvDbDrawing&) = delete;

    // The drawing's handle in the engine's handle table.
    ApiHandle Handle() const { return handleReg.Handle(); }
    bool IsValid() const { return validity == kDbDrawingValidity; }

    // Empties the tables and restarts the identifiers; nothing happens unless really is set.
    void Clear(bool really);
    void ClearUserData();

    // Identifiers: a new one is the counter plus 1; the counter keeps the last one handed out.
    uint64_t NextId() { return ++idCounter; }
    uint64_t IdCounter() const { return idCounter; }
    // A non-zero value is taken only when above the counter; 0 takes the largest identifier in use.
    bool RecomputeIdCounter(uint64_t value);
    uint64_t Id() const { return identifier; }
    std::u16string GetIdText() const;
    // Up to 16 hexadecimal digits; an empty text gives a new random identifier.
    void SetIdFromText(std::u16string_view text);

    const std::u16string& FileName() const { return fileName; }
    // At most 250 characters; a name without an extension gets ".zvd" (a final point only "zvd").
    void SetFileName(std::u16string_view text);
    const std::optional<std::u16string>& Description() const { return description; }
    void SetDescription(std::u16string_view text);
    const std::optional<std::u16string>& UserString(size_t index) const { return userStrings.at(index); }
    bool SetUserString(size_t index, std::u16string_view text);
    // 1 to 255,999,999 bytes, zeroed; any other size leaves none.
    bool AllocXData(int32_t size);
    int32_t XDataSize() const { return static_cast<int32_t>(xdata.size()); }
    uint8_t* XData() { return xdata.empty() ? nullptr : xdata.data(); }

    ZvDbBlockTable& Blocks() { return blocks; }
    const ZvDbBlockTable& Blocks() const { return blocks; }
    ZvDbLayerTable& Layers() { return layers; }
    ZvDbLinetypeTable& Linetypes() { return linetypes; }
    ZvDbTextStyleTable& TextStyles() { return textStyles; }
    ZvDbPntStyleTable& PntStyles() { return pntStyles; }
    ZvDbDimStyleTable& DimStyles() { return dimStyles; }
    ZvDbMlineStyleTable& MlineStyles() { return mlineStyles; }
    ZvDbImageTable& Images() { return images; }
    ZvDbFillingTable& Fillings() { return fillings; }
    // The table of a record kind, or null for a kind without table.
    ZvDbSymbolTable* TableOf(uint16_t recordKind);

    // The record of a handle, when it is a live record of that kind in this drawing; a record of
    // another drawing is refused like any wrong handle.
    ZvDbTableRecord* RecordFromHandle(ApiHandle handle, uint16_t recordKind) const;

    ZvDbBlock* VisibleBlock() const { return visibleBlock; }
    // With check, only model space or a paper layout of this drawing's block table is taken.
    bool SetVisibleBlock(ZvDbBlock* block, bool check);
    bool SetCurrentBlockIfIn(ZvDbBlock* block);

    // Current settings given to new entities; each answers whether the value was taken.
    bool SetLtScale(double x);
    bool SetLineweight(int32_t v);
    bool SetLwDefault(int32_t v);
    bool SetLwScale(double x);
    bool SetLwMode(int32_t m);
    bool SetBarcodeType(int32_t code);
    bool SetBarcodeSolid(bool on);
    double LtScale() const { return ltScale; }
    int32_t Lineweight() const { return lineweight; }
    int32_t LwDefault() const { return lwDefault; }
    double LwScale() const { return lwScale; }
    int32_t LwMode() const { return lwMode; }
    int32_t BarcodeType() const { return barcodeType; }
    bool BarcodeSolid() const { return barcodeSolid; }

    // An integer as a palette index (asIndex) or as RGB; an index without colour changes nothing.
    bool SetColor(int32_t value, bool asIndex);
    bool SetFillColor(int32_t value, bool asIndex);
    // The colour text in the text register; false when it is no colour.
    bool SetColorFromText();
    bool SetFillColorFromText();

    // The foreground and background of the space the drawing shows, and the colour of its
    // current layer (index 7 without one).
    uint32_t ForegroundRgb() const override;
    uint32_t BackgroundRgb() const override;
    uint32_t CurrentLayerColor() const override;

    std::span<const uint32_t> UsedColors() const { return {usedColors.data(), usedColorCount}; }
    // The ten colours the list starts (and restarts) with.
    void ResetUsedColors();

    // The layers notifier: a layer's property changed, or with 0 the layer table as a whole. It
    // tells the host and then the engine's layer-order window.
    void OnLayersChanged(int32_t propId);

    // The notifiers of entity changes, one per kind of value; every setter of an entity reports
    // through them. They mark the drawing modified.
    void OnEntPropBool(ZvDbEntity& entity, int32_t propId, bool oldValue, bool newValue);
    void OnEntPropInt(ZvDbEntity& entity, int32_t propId, int32_t oldValue, int32_t newValue);
    void OnEntPropIds(ZvDbEntity& entity, int32_t propId, uint64_t oldId, uint64_t newId);
    void OnEntPropDouble(ZvDbEntity& entity, int32_t propId, int32_t index, double oldValue, double newValue);
    void OnEntPropStr(ZvDbEntity& entity, int32_t propId, std::u16string_view oldText, std::u16string_view newText);

    ZvDrwSettings settings;
    ZvLimits limits;
    std::array<int32_t, kDrwUserValues> userInts{};
    std::array<double, kDrwUserValues> userReals{};
    uint32_t color = kDbColorByLayer;
    uint32_t fillColor = kDbColorByLayer;
    bool loading = false;
    bool recentFile = true;
    bool readOnly = false;
    bool modified = false;
    int32_t blockRefGrips = 0;
    double minPixelSize = 0.001;
    std::array<double, 4> maxView{}; // left, bottom, right, top
    bool maxViewOn = false;
    uint64_t readCounter = 0;
    bool brushFillsAllowed = false;
    std::array<uint64_t, 6> solidFillingIds{};
    bool selectionLocked = false;
    double viewportX = 0.0;
    double viewportY = 0.0;
    double viewportScale = 0.0; // 0 until the model-space extents are first computed
    bool markersShown = true;
    bool markersAdd = true;
    bool markersEdit = true;
    bool needleDataForNew = true;
    int32_t needleOverlap = 0;
    double emulatorSpeed = 50.0;
    bool jumpLineUseBase = false;
    double jumpLineBaseX = 0.0;
    double jumpLineBaseY = 0.0;
    bool jumpLinePerLayer = false;
    bool extentsIncludeOffLayers = true;
    // TODO: the undo manager, the two regeneration buffers, the needle plan, the grid, object-snap
    // and polar-tracking records, the placement points and the lent progress box join the drawing
    // with their own subsystems.

private:
    // The notifications of drawing variables; they mark the drawing modified.
    // TODO: the drawing-property event and the undo record join them with change notification.
    void OnDrwVarInt(int32_t propId, int32_t oldValue, int32_t newValue);
    void OnDrwVarDouble(int32_t propId, double oldValue, double newValue);

    uint64_t identifier;
    int32_t validity = kDbDrawingValidity;
    std::u16string fileName;
    std::optional<std::u16string> description;
    std::array<std::optional<std::u16string>, kDrwUserValues> userStrings;
    std::vector<uint8_t> xdata;
    ZvDbBlockTable blocks;
    ZvDbLayerTable layers;
    ZvDbLinetypeTable linetypes;
    ZvDbTextStyleTable textStyles;
    ZvDbPntStyleTable pntStyles;
    ZvDbDimStyleTable dimStyles;
    ZvDbMlineStyleTable mlineStyles;
    ZvDbImageTable images;
    ZvDbFillingTable fillings;
    ZvDbBlock* visibleBlock = nullptr;
    double ltScale = 1.0;
    int32_t lineweight = -1;
    int32_t lwDefault = 250;
    double lwScale = 0.2;
    int32_t lwMode = kLwModePixels;
    int32_t barcodeType = 0;
    bool barcodeSolid = true;
    uint64_t idCounter = 0;
    std::array<uint32_t, kDrwUsedColorsMax> usedColors{};
    size_t usedColorCount = 0;
    // Registered last, so the drawing is whole before a host can reach it, and unregistered first.
    ApiHandleReg handleReg;
};
