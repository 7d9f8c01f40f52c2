// ZvDbPntStyle: the point style record (the mark drawn at a point, its size, and a block and a
// labelling text style that may go with it).
#pragma once

#include "engine/database/db_record.h"

#include <cstdint>

class ZvDbBlock;
class ZvDbTextStyle;

// Point style properties (CAD_PROP_PSTYLE_*).
inline constexpr int32_t kPStylePropStandard = 4265;
inline constexpr int32_t kPStylePropBlock = 4266;
inline constexpr int32_t kPStylePropBScale = 4267;
inline constexpr int32_t kPStylePropTStyle = 4268;
inline constexpr int32_t kPStylePropTh = 4269;
inline constexpr int32_t kPStylePropTws = 4270;
inline constexpr int32_t kPStylePropPtMode = 4271;
inline constexpr int32_t kPStylePropPtSize = 4272;
inline constexpr int32_t kPStylePropSnap = 4273;
inline constexpr int32_t kPStylePropFixed = 4274;

inline constexpr uint32_t kPStyleFlagSnap = 0x1;
inline constexpr uint32_t kPStyleFlagFixed = 0x2;
inline constexpr uint32_t kPStyleFlagBlock = 0x1000;
inline constexpr uint32_t kPStyleFlagTextStyle = 0x2000;

inline constexpr int32_t kPointModeX = 3; // CAD_POINT_X
inline constexpr double kPStyleWidthMin = 0.1;
inline constexpr double kPStyleWidthMax = 10.0;
// The painter's own size of a point.
inline constexpr double kPStyleDefaultSize = -1.0;

// Reserved when named "Standard" (any letter case), through flag bit 7. Flag bits 12 and 13
// always say whether a block and a text style are set.
class ZvDbPntStyle : public ZvDbTableRecord {
public:
    // Point mode and size come from the drawing's settings for new points.
    ZvDbPntStyle(ZvDbDrawing& drw, double blockScaleGiven = 1.0, double textHeightGiven = 2.5,
                 double textWidthGiven = 1.0, ZvDbTextStyle* style = nullptr, ZvDbBlock* blockGiven = nullptr);

    void OnNameSet() override;
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t valueType) override;

    // Reference, identifier and flag bit together; none clears all three.
    void SetBlock(ZvDbBlock* value);
    void SetTextStyle(ZvDbTextStyle* value);
    // Finds block and text style again by their identifiers; one that is gone is dropped.
    void RebindAfterLoad();
    // Flags, block scale, text height, text width scale, point mode and size.
    using ZvDbTableRecord::CopyFrom;
    void CopyFrom(const ZvDbPntStyle& source);

    ZvDbBlock* Block() const { return block; }
    ZvDbTextStyle* TextStyle() const { return textStyle; }
    uint64_t BlockId() const { return blockId; }
    uint64_t TextStyleId() const { return textStyleId; }

    double blockScale = 1.0;
    double textHeight = 2.5;
    double textWidthScale = 1.0;
    int32_t pointMode = kPointModeX;
    double pointSize = kPStyleDefaultSize;

private:
    ZvDbBlock* block = nullptr;
    uint64_t blockId = 0;
    ZvDbTextStyle* textStyle = nullptr;
    uint64_t textStyleId = 0;
};
