// ZvDbDrawing: the document of the engine. It owns the nine symbol tables, hands out the
// identifiers of everything inside it and keeps the current settings, display settings,
// user values and drawing aids of one drawing.
#pragma once

#include "engine/runtime/api_handles.h"
#include "engine/database/db_aids.h"
#include "engine/database/db_color.h"
#include "engine/database/db_menu_targets.h"
#include "engine/database/db_placement.h"
#include "engine/database/db_regen_buffers.h"
#include "engine/database/db_settings.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_undo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ZvNeedlePlan;

inline constexpr size_t kDrwFileNameMax = 250;
inline constexpr size_t kDrwUserValues = 10;
inline constexpr size_t kDrwUsedColorsMax = 150;
// The width the lineweight -3 (default) stands for in a new drawing, millimetres x 1000.
inline constexpr int32_t kDrwLwDefault = 250;

// Lineweight mode (CAD_LW_*) and the drawing variables that report their changes.
inline constexpr int32_t kLwModePixels = 2;
inline constexpr int32_t kDrwPropLwMode = 3063;
inline constexpr int32_t kDrwPropLwScale = 3064;
inline constexpr int32_t kDrwPropLwDefault = 3066;

// Modes of the explode of a whole drawing (CAD_DRWEXP_*).
inline constexpr int32_t kDrwExplodePlines = 0;
inline constexpr int32_t kDrwExplodeLines = 1;
inline constexpr int32_t kDrwExplodeLinesArcs = 2;
inline constexpr int32_t kDrwExplodeLinesCirclesArcs = 3;

class CYqStream;
class ProgressBox;
struct DbFixedSection;
class ZvDbEntity;

// The values of a drawing beside its tables and blocks: its header in the file, its current
// settings and display values. A load reads them into a drawing of its own together with the
// tables, and the drawing loaded into takes them over with one assignment, so none is left behind.
class ZvDbDrawingValues {
public:
    ZvDrwSettings settings;
    // The drawing aids saved with the drawing; each record has this drawing as its owner.
    ZvGrid grid;
    ZvOsnap osnap;
    ZvPtrack ptrack;
    ZvLimits limits;
    std::array<int32_t, kDrwUserValues> userInts{};
    std::array<double, kDrwUserValues> userReals{};
    uint32_t color = kDbColorByLayer;
    uint32_t fillColor = kDbColorByLayer;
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

protected:
    ZvDbDrawingValues();
    ~ZvDbDrawingValues() = default;
    ZvDbDrawingValues(const ZvDbDrawingValues&) = default;
    ZvDbDrawingValues& operator=(const ZvDbDrawingValues&) = default;
    ZvDbDrawingValues(ZvDbDrawingValues&&) = default;
    ZvDbDrawingValues& operator=(ZvDbDrawingValues&&) = default;

    uint64_t identifier;
    std::u16string fileName;
    std::optional<std::u16string> description;
    std::array<std::optional<std::u16string>, kDrwUserValues> userStrings;
    std::vector<uint8_t> xdata;
    double ltScale = 1.0;
    int32_t lineweight = -1;
    int32_t lwDefault = kDrwLwDefault;
    double lwScale = 0.2;
    int32_t lwMode = kLwModePixels;
    int32_t barcodeType = 0;
    bool barcodeSolid = true;
    uint64_t idCounter = 0;
    std::array<uint32_t, kDrwUsedColorsMax> usedColors{};
    size_t usedColorCount = 0;
};

// Colours by layer resolve through the drawing's current layer.
class ZvDbDrawing final : public DbDrawingColors, public ZvDbDrawingValues {
public:
    ZvDbDrawing();
    ~ZvDbDrawing() override;
    ZvDbDrawing(const ZvDbDrawing&) = delete;
    ZvDbDrawing& operator=(const ZvDbDrawing&) = delete;

    // The drawing's handle in the engine's handle table.
    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::Drawing;
    using HandleClass = ZvDbDrawing;
    // The drawing's handle, taken now when the drawing has none yet.
    ApiHandle Handle() const { return handleReg.Acquire(this); }
    bool IsValid() const { return validity == kDbDrawingValidity; }
    // The drawing windows held busy (a command, menu, message box or dialog of theirs open) that
    // show one of its blocks: while any is, what they hold of it by identifier must still be there,
    // so the drawing is neither deleted nor replaced, and no block of it cleared or purged.
    void HoldByWindow(bool on) { heldByWindows += on ? 1 : (heldByWindows > 0 ? -1 : 0); }
    bool HeldByWindows() const { return heldByWindows > 0; }

    // Empties the tables and restarts the identifiers; nothing happens unless really is set.
    void Clear(bool really);
    void ClearUserData();

    // Identifiers: a new one is the counter plus 1; the counter keeps the last one handed out.
    uint64_t NextId() { return ++idCounter; }
    uint64_t IdCounter() const { return idCounter; }
    // Lowers the counter when the identifier is the last one handed out (and not 0).
    bool GiveBackId(uint64_t id);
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
    const uint8_t* XData() const { return xdata.empty() ? nullptr : xdata.data(); }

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
    // Marker editing on also shows the markers; off leaves them as they are.
    void SetMarkersEdit(bool on);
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
    // The defaults, then the colours and fill colours the entities of every block use, in order.
    void RebuildUsedColors();
    // False when the colour is listed already or the list is full.
    bool AddUsedColor(uint32_t value);
    // Searches from the end.
    bool FindUsedColor(uint32_t value, size_t& index) const;

    // Values as text for the property grid, the dialogs and the commands (db_format.h): a length
    // with the linear precision; FormatReal is the same for callers that hold only settings.
    void FormatLength(std::u16string& buffer, double x) const;
    static void FormatReal(std::u16string& buffer, const ZvDrwSettings& drawingSettings, double x);
    // unit -1 is the drawing's angle unit; normalise brings the angle into [0, 2 pi) first.
    void FormatAngle(std::u16string& buffer, int32_t unit, double angle, bool normalise) const;
    // By layer is told through the current layer.
    void FormatLineweight(std::u16string& buffer, int32_t value) const;

    // The drawing properties 3001 to 3299 through the value registers (db_drawing_props.cpp): a
    // get fills its registers, a put answers whether the value was taken; unlisted ids are
    // refused by both.
    bool GetProp(int32_t id);
    bool PutProp(int32_t id, int32_t valueType);
    // Some entity of some block is fillable, solid filled and not opaque.
    bool HasAlphaBlend() const;

    // The layers notifier: a layer's property changed, or with 0 the layer table as a whole. It
    // tells the host and then the engine's layer-order window.
    void OnLayersChanged(int32_t propId);

    CUndoManager& UndoManager() { return undoManager; }
    const CUndoManager& UndoManager() const { return undoManager; }

    // The notifiers: each fires its event to the host (when a procedure is registered and events
    // are on), appends its undo record when a group is open and recording, and marks the drawing
    // modified, as each one says. The entity's block must be of this drawing.
    void OnLoaded();
    // With ownGroup and no group open and recording, the addition becomes an undo step of its own.
    void OnEntityAdded(ZvDbEntity& entity, bool ownGroup);
    // The image reference (a ZvUndoImageRef) was resized; no event.
    void OnImageResized(ZvDbEntity& imageRef, const ZvUndoImageSize& oldSize);
    // Entity properties, one per kind of value; every setter of an entity reports through them.
    void OnEntPropBool(ZvDbEntity& entity, int32_t propId, bool oldValue, bool newValue);
    void OnEntPropInt(ZvDbEntity& entity, int32_t propId, int32_t oldValue, int32_t newValue);
    void OnEntPropIds(ZvDbEntity& entity, int32_t propId, uint64_t oldId, uint64_t newId);
    void OnEntPropDouble(ZvDbEntity& entity, int32_t propId, int32_t index, double oldValue, double newValue);
    void OnEntPropStr(ZvDbEntity& entity, int32_t propId, std::u16string_view oldText, std::u16string_view newText);
    // An entity of the selection was moved, scaled, rotated or mirrored; no undo record (the
    // operation records the whole selection).
    void OnEntMoved(ZvDbEntity& entity, const CGePoint& vector);
    void OnEntScaled(ZvDbEntity& entity, const CGePoint& base, double factor);
    void OnEntRotated(ZvDbEntity& entity, const CGePoint& centre, double angle);
    void OnEntMirrored(ZvDbEntity& entity, const CGePoint& p1, const CGePoint& p2);
    // Drawing variables.
    void OnDrwVarInt(int32_t propId, int32_t oldValue, int32_t newValue);
    void OnDrwVarDouble(int32_t propId, double oldValue, double newValue);
    // The block's extents were recomputed.
    void OnBlockExtents(const ZvDbBlock& block);
    // An entity's hit test succeeded in a pick (both flags 1) or a box (crossing, 0); false when
    // the host vetoes the pick.
    bool OnPickEntity(ZvDbEntity& entity, const CGeRect& box, bool flag1, bool flag2);
    // Before a grip of the entity is moved: the host's return code; with code 2 the point and the
    // value were replaced by the host's. Code 1 is a veto.
    int32_t OnGripDrag(ZvDbEntity& entity, int32_t gripNumber, int32_t gripKind, CGePoint& point, double& value,
                       bool flag1, bool flag2);
    // After the entity took the new grip position.
    void OnGripMove(ZvDbEntity& entity, int32_t gripNumber, int32_t gripKind, const CGePoint& point, double value,
                    bool flag1, bool flag2);
    // The freeing hook: called by every entity as it is destroyed, whatever frees it (a purge, a
    // cleared layer or block, an explode, a shape), so that nothing the drawing keeps still
    // points at it.
    void OnEntityFreed(const ZvDbEntity& entity);

    // The active clipping rectangle (an entity of model space), null for none; the freeing hook
    // clears it when that entity goes.
    ZvDbEntity* ActiveClipRect() const { return activeClipRect; }
    void SetActiveClipRect(ZvDbEntity* rect) { activeClipRect = rect; }

    // Drawing-wide passes over every block and every entity of each block in list order.
    // Updates the live block references to the block; without one, those whose block changed.
    void UpdateBlockRefs(const ZvDbBlock* block);
    // Moves the live block references to the block; returns how many.
    int32_t MoveBlockRefsOf(const ZvDbBlock& block, double dx, double dy);
    void ClearBlockChangeFlags();
    // Updates every external reference that shows the external drawing; with none, all of them.
    void UpdateXrefs(const ZvDbDrawing* xrefDrawing);
    // Deletes the external references that show the external drawing and takes them off their
    // record; updates each block that lost one; returns how many.
    int32_t RemoveXrefsOf(const ZvDbDrawing* xrefDrawing);
    // Takes every external reference off its record, then drops the records nobody uses.
    void DetachXrefs();
    // Updates the image references whose image changed and clears the images' changed flags.
    void UpdateImageRefs();
    // Updates every entity that names a text style, through what it owns as well (the attributes
    // of a reference), or only those that name the given style: after a text style changed.
    void UpdateTexts(const ZvDbTableRecord* style = nullptr);
    // Updates every entity, block references last, then the extents of every block.
    void UpdateAll();
    // UpdateAll after a load, once each block's pass has updated its entities: those of classes
    // whose update reads only themselves (kDbClassOwnUpdate) that the pass updated are left.
    void UpdateAllAfterLoad();
    // Deletes the image references that show the image, then removes the record; false when it
    // is not in the image table.
    bool DeleteImage(ZvDbImage* image);
    // Sets the usage count of every record of the counted tables.
    void CountRecordUsage();
    // Marks every ordinary block that nothing uses as deleted; returns how many.
    int32_t PurgeUnusedBlocks();
    // Marks every ordinary block whose list is empty and removes the marked blocks; returns how
    // many were marked.
    int32_t RemoveEmptyBlocks();
    // Replaces every live entity of model space by pieces (kDrwExplode*): polylines, or lines
    // with arcs and circles. The pieces are reported as added and the originals marked deleted
    // through their reports, so both can be undone.
    bool ExplodeAll(int32_t mode);
    // The first placement point within the tolerance of the point whose entity takes the
    // block's name; false when none.
    bool FindPlacement(const CGePoint& point, const ZvDbBlock& block, ZvPlacementFit& result) const;
    CYqList& Placements() { return placements; }
    // The points a block being placed snaps to: the positions of the point entities that name it
    // (filled and emptied by the window), each with the handle of its point entity.
    struct PlacePoint {
        CGePoint point;
        ApiHandle entity = 0;
    };
    std::vector<PlacePoint> placePoints;
    // Cleared by the window on Esc.
    ZvMenuTargets menuTargets;
    // Synchronised layout views: switched on, a given block's view becomes every paper layout's.
    void SetSyncZoom(bool on, const ZvDbBlock* block);
    void SyncLayoutViews(const CGeRect& rect);
    void ClearNeedleData();

    // The native drawing file (db_file*.cpp). Save and Load choose the native format or a
    // plug-in by the file's extension; the progress box is lent for the one call.
    bool Save(ProgressBox* box, std::u16string_view file, std::span<const uint8_t> preview, intptr_t hostParam);
    bool WriteStream(CYqStream& stream, std::span<const uint8_t> preview);
    // Bytes written plus 8; with no block only counts.
    uint32_t MeasureStream(void* block, uint32_t size);
    // message: why a failed load failed; after an import by a plug-in that succeeded, the
    // plug-in's note on what the file holds that it did not import (empty when nothing).
    bool Load(std::u16string_view file, std::u16string& message, ProgressBox* box);
    bool ReadStream(std::u16string& message, CYqStream& stream);
    // Never reads past size bytes.
    bool LoadFromMemory(const void* block, uint32_t size);
    // Reads a file into a drawing of its own and merges its model space; blocks of the same
    // name as those its references show are kept, refilled or asked for by the overwrite rule
    // (kBlockOverwrite*), the question shown over the window.
    bool InsertFile(std::u16string_view file, std::u16string& message, int32_t overwrite, YqWindowRef window,
                    ProgressBox* box);
    // Copies the live entities of the source's model space into this drawing's model space.
    bool MergeModelSpace(const ZvDbDrawing& source, int32_t overwrite, YqWindowRef window);
    void InitNew();
    bool AfterLoad();
    // Drops what the blocks' reads noted, once the load's passes are done.
    void ForgetReadNotes();
    bool UpdateAllBlocks();
    void RebindFonts();
    // The fixed section of the file; the writer always writes a fresh record.
    static void WriteFixedSection(CYqStream& stream, const DbFixedSection& record);
    static bool ReadFixedSection(CYqStream& stream, DbFixedSection& record);
    // Files up to version 64: the block whose layout handle is the identifier (model space or a
    // paper layout) becomes the visible block; false when none has it.
    bool SetVisibleLayoutById(uint64_t layoutId);
    // The progress box lent for one save or load, or null.
    ProgressBox* progressBox = nullptr;
    // Set while a file is read into the drawing.
    bool loading = false;

    // The drawing's own regeneration buffer and the one its hit tests use (db_regen_buffers.h):
    // allocated on first use; every user empties it before regenerating into it.
    CRegenBuffer& RegenBuffer() { return regenBuffers.Own(); }
    CRegenBuffer& HitRegenBuffer() { return regenBuffers.HitTest(); }

    // The needle-machine plan, kept by the needle subsystem (engine/features), which makes it on
    // first use and reads, clears and takes it over through the needle hooks.
    std::shared_ptr<ZvNeedlePlan> needlePlan;

private:
    ZvDbEntity* activeClipRect = nullptr;
    // UpdateAll, or UpdateAllAfterLoad.
    void UpdateEveryEntity(bool afterLoad);
    // Reads a whole native stream into a drawing of its own that starts from this drawing's
    // values; only a stream that reads whole replaces this drawing's content, so a failed read
    // leaves the drawing as it was. The stream is open on a file or a memory block.
    bool ReadAllOrNothing(CYqStream& stream, bool oldIds, std::u16string& message);
    // The old content goes; the tables, blocks, values and needle plan of the loaded drawing take
    // its place, and the loaded drawing is left empty.
    void TakeContentFrom(ZvDbDrawing& loaded);
    // The drawing aids name this drawing as their owner again after their values were taken over.
    void OwnAids();

    // Made before the tables and gone after them, so the freeing hook of their entities finds them.
    CUndoManager undoManager;
    CYqList placements;
    int32_t validity = kDbDrawingValidity;
    int32_t heldByWindows = 0;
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
    ZvDbRegenBuffers regenBuffers;
    // Registered last, so the drawing is whole before a host can reach it, and unregistered first.
    mutable ApiHandleReg handleReg;
};
