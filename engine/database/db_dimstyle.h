// ZvDbDimStyle: the dimension style record (arrowheads, extension lines, text, colours, line
// weights and number formatting) and the arrowhead catalogue that dimensions, leaders and lines
// draw with.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/database/db_record.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class ZvDbBlock;
class ZvDbTextStyle;

// Dimension style properties (CAD_PROP_DIMST_*).
inline constexpr int32_t kDimStPropStandard = 4205;
inline constexpr int32_t kDimStPropAdec = 4211;
inline constexpr int32_t kDimStPropAsz = 4212;
inline constexpr int32_t kDimStPropAunit = 4213;
inline constexpr int32_t kDimStPropAzin = 4214;
inline constexpr int32_t kDimStPropBlk1 = 4215;
inline constexpr int32_t kDimStPropBlk2 = 4216;
inline constexpr int32_t kDimStPropCen = 4217;
inline constexpr int32_t kDimStPropClrd = 4218;
inline constexpr int32_t kDimStPropClre = 4219;
inline constexpr int32_t kDimStPropClrt = 4220;
inline constexpr int32_t kDimStPropDec = 4221;
inline constexpr int32_t kDimStPropDsep = 4222;
inline constexpr int32_t kDimStPropExe = 4223;
inline constexpr int32_t kDimStPropExo = 4224;
inline constexpr int32_t kDimStPropGap = 4225;
inline constexpr int32_t kDimStPropLdrBlk = 4226;
inline constexpr int32_t kDimStPropLfac = 4227;
inline constexpr int32_t kDimStPropLwd = 4228;
inline constexpr int32_t kDimStPropLwe = 4229;
inline constexpr int32_t kDimStPropPost = 4230;
inline constexpr int32_t kDimStPropRnd = 4231;
inline constexpr int32_t kDimStPropScale = 4232;
inline constexpr int32_t kDimStPropTad = 4233;
inline constexpr int32_t kDimStPropTih = 4234;
inline constexpr int32_t kDimStPropTxt = 4235;
inline constexpr int32_t kDimStPropTxSty = 4236;
inline constexpr int32_t kDimStPropLunit = 4237;
inline constexpr int32_t kDimStPropZin = 4238;

// Arrowhead types (CAD_ARROW_*).
inline constexpr int64_t kArrowClosedFilled = 0;
inline constexpr int64_t kArrowDot = 3;
inline constexpr int64_t kArrowOrigin2 = 8;
inline constexpr int64_t kArrowNone = 19;
inline constexpr int64_t kArrowTypeCount = 20;
// The most points an arrowhead outline has (two circles of 17 points).
inline constexpr int32_t kArrowOutlineMax = 36;

// From this file version a dimension style record has its present layout.
inline constexpr int32_t kDimStyleLayoutVersion = 60;
// The text template keeps 15 units.
inline constexpr size_t kDimStyleTemplateMax = 15;

// Which arrowhead of a style: first, second, leader.
inline constexpr int32_t kDimArrowFirst = 0;
inline constexpr int32_t kDimArrowSecond = 1;
inline constexpr int32_t kDimArrowLeader = 2;

// Reserved when named "Standard" (any letter case), through flag bit 7.
class ZvDbDimStyle : public ZvDbTableRecord {
public:
    explicit ZvDbDimStyle(ZvDbDrawing& drw) : ZvDbTableRecord(drw, kDbKindDimStyle) {}

    void OnNameSet() override;
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t valueType) override;

    void SetDefaults();
    // Every field of the style; the text style is matched by name in this style's drawing.
    using ZvDbTableRecord::CopyFrom;
    void CopyFrom(const ZvDbDimStyle& source);
    // The characters before the first "<" and those after a ">" outside a dropped part.
    void GetPrefixSuffix(std::u16string& prefix, std::u16string& suffix) const;
    void SetTemplate(std::u16string_view text);
    const std::u16string& Template() const { return textTemplate; }

    // The name of an arrowhead type, in a shared buffer; false outside 0..19.
    static bool ArrowName(int64_t type, std::u16string_view& out);
    // Upper-cased and compared with the names in type order; an empty text gives 0.
    static bool ParseArrowName(std::u16string_view text, int64_t& type);
    // The type of the first, second or leader arrowhead with its size and the length by which the
    // dimension line is shortened; -1 for another which. The type is kept as the last arrowhead.
    int64_t GetArrowSize(int32_t which, double& size, double& setback) const;
    // Up to kArrowOutlineMax points of the arrowhead, scaled, rotated by angle about the tip and
    // placed there; false for "_NONE" and for a which outside 0..2.
    bool BuildArrowOutline(const CGePoint& tip, int32_t which, std::array<CGePoint, kArrowOutlineMax>& points,
                           int32_t& count, bool& filled, double angle) const;
    // The outline appended to a list of polyline items; false when nothing was built.
    bool AddArrowOutline(int32_t which, const CGePoint& tip, CYqList& list, bool& filled, double angle) const;

    // Fills the block with sample geometry and dimensions of this style for the style dialog's
    // preview (mode 0 all kinds, 1 lines, 2 angles, 3 circles, 4 ordinates, 5 leaders), emptied
    // first. False, and the block untouched, for a block of another drawing or another mode.
    // Defined with the dimension classes (the annotations library), which it makes.
    bool BuildPreview(ZvDbBlock& block, int32_t mode);

    ZvDbTextStyle* TextStyle() const { return textStyle; }
    void SetTextStyle(ZvDbTextStyle* style) { textStyle = style; }

    int32_t angularDecimals = 0;
    double arrowSize = 2.5;
    int32_t angularUnits = 0;
    int32_t angularZeroSuppression = 2;
    double centreMark = 2.5;
    int32_t dimLineColour = 0;
    int32_t extLineColour = 0;
    int32_t textColour = 0;
    int32_t decimals = 2;
    int32_t decimalSeparator = 44;
    double extensionBeyond = 1.25;
    double extensionOffset = 0.625;
    double textGap = 0.625;
    double linearScale = 1.0;
    int32_t dimLineWeight = -2;
    int32_t extLineWeight = -2;
    double rounding = 0.0;
    double overallScale = 1.0;
    uint8_t textVertical = 1;
    uint8_t textInsideHorizontal = 0;
    double textHeight = 2.5;
    int16_t linearUnits = 2;
    uint8_t zeroSuppression = 8;
    int64_t arrow1 = 0;
    int64_t arrow2 = 0;
    int64_t leaderArrow = 0;

private:
    void LoadOldLayout(CYqStream& stream);
    int64_t ArrowOf(int32_t which) const;

    std::u16string textTemplate;
    ZvDbTextStyle* textStyle = nullptr;
};
