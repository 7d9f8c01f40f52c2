// The values the selection edits of a block take: the array record of the COPY command and its
// dialogs, the block-from-selection record, the alignment kinds and the bounds of an array.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

class ZvDbBlock;

// Alignment kinds (CAD_ALIGN_*).
inline constexpr int32_t kAlignLeft = 1;
inline constexpr int32_t kAlignRight = 2;
inline constexpr int32_t kAlignTop = 3;
inline constexpr int32_t kAlignBottom = 4;
inline constexpr int32_t kAlignCenter = 5;
inline constexpr int32_t kAlignCenX = 6;
inline constexpr int32_t kAlignCenY = 7;

// Fill orders of the rectangular array.
inline constexpr int32_t kArrayRowsSerpentine = 0;
inline constexpr int32_t kArrayRowsRaster = 1;
inline constexpr int32_t kArrayColumnsSerpentine = 2;
inline constexpr int32_t kArrayColumnsRaster = 3;

// Methods of the circular array.
inline constexpr int32_t kPolarItemsAndFill = 0;
inline constexpr int32_t kPolarItemsAndStep = 1;
inline constexpr int32_t kPolarFillAndStep = 2;

// An array places at most this many items (the selection itself counted as one): columns x rows
// of the rectangular array, the item count of the circular one. Larger counts are refused before
// anything is made.
inline constexpr int64_t kArrayItemsMax = 100000;
// A fill angle above this counts as the full turn.
inline constexpr double kPolarFullTurn = 2.0 * std::numbers::pi - 0.01;
// Split makes 2 to this many parts.
inline constexpr int32_t kSplitPartsMin = 2;
inline constexpr int32_t kSplitPartsMax = 1000;

// The array record (defaults of a new record in the initialisers).
struct ZvArrayParams {
    int32_t reserved = 0;
    int32_t columns = 2;
    int32_t rows = 2;
    double columnSpacing = 1.0;
    double rowSpacing = 1.0;
    double angle = 0.0;
    CGePoint objectPoint;
    CGePoint centre;
    int32_t method = kPolarItemsAndFill;
    int32_t items = 4;
    double fillAngle = 2.0 * std::numbers::pi;
    double stepAngle = std::numbers::pi / 2.0;
    bool clockwise = false;
    bool rotateItems = true;
    int32_t order = kArrayRowsSerpentine;
};

// The copies a circular array makes and the angle between them; false when the record gives no
// finite, bounded number of copies (an angle of 0 or not finite, a count below 1 or above the
// bound, an unknown method).
bool dbPolarCopies(const ZvArrayParams& params, int32_t& copies, double& step);
// True when the record describes a rectangular array that may be made.
bool dbRectArrayValid(const ZvArrayParams& params);

// One item of an array: the vector that carries the selection there and the angle it then turns
// through about the pivot (0 when it does not turn).
struct ZvArrayItem {
    CGePoint offset;
    CGePoint pivot;
    double turn = 0.0;
};
// The items of a rectangular array about the selection's centre, in fill order, the first one the
// selection itself; empty when the record is refused.
std::vector<ZvArrayItem> dbRectArrayItems(const ZvArrayParams& params, const CGePoint& centre);
// The copies of a circular array in order, the selection itself not counted; empty when the
// record is refused.
std::vector<ZvArrayItem> dbPolarArrayItems(const ZvArrayParams& params);

// Modes of the block made from a selection (CAD_BLK_ENT_*).
inline constexpr int32_t kBlkEntRetain = 0;
inline constexpr int32_t kBlkEntConvert = 1;
inline constexpr int32_t kBlkEntDelete = 2;
inline constexpr size_t kBlockDescriptionMax = 1023;

struct ZvBlockFromSel {
    std::u16string name;
    // The block to refill, or none for a new one of the name.
    ZvDbBlock* existing = nullptr;
    CGePoint basePoint;
    int32_t mode = kBlkEntRetain;
    std::u16string description;
};

class ZvDbEntity;

// The entities of the block's selection in selection order, taken before an edit changes it.
std::vector<ZvDbEntity*> dbSelectedEntities(const ZvDbBlock& block);
// The start of the entity's first contour item and the end of its last; false without contour.
bool dbPathEnds(ZvDbEntity& entity, CGePoint& start, CGePoint& end);
// The identifiers of the block's entities in list order.
std::vector<uint64_t> dbListOrder(const ZvDbBlock& block);
// After a change of the block's order from before: one undo record when recording and the
// drawing marked modified, both only when the order changed. True when it changed.
bool dbFinishOrder(ZvDbBlock& block, std::vector<uint64_t> before);
