// ZvDbFilling: the table record that closed entities refer to for their inside (nothing, solid,
// a brush hatch or up to two families of parallel lines), and the drawing's filling table.
#pragma once

#include "engine/database/db_record.h"
#include "engine/database/db_table.h"

#include <array>
#include <cstdint>
#include <string_view>

// Filling kinds (CAD_FILL_*).
inline constexpr int32_t kFillSolid = 0;
inline constexpr int32_t kFillBDiagonal = 1;
inline constexpr int32_t kFillCross = 2;
inline constexpr int32_t kFillDiagCross = 3;
inline constexpr int32_t kFillFDiagonal = 4;
inline constexpr int32_t kFillHorizontal = 5;
inline constexpr int32_t kFillVertical = 6;
inline constexpr int32_t kFillNone = 100;
inline constexpr int32_t kFillLines = 101;
inline constexpr int32_t kFillHatch = 102;

// Filling properties (CAD_PROP_FILL_*).
inline constexpr int32_t kFillPropNone = 4501;
inline constexpr int32_t kFillPropSolid = 4502;
inline constexpr int32_t kFillPropType = 4503;

inline constexpr int32_t kFillFamilies = 2;
inline constexpr double kFillDefaultDistance = 0.05;
inline constexpr int32_t kFillNameNumberLast = 99;

// One family of parallel lines.
struct ZvFillLine {
    bool enabled = false;
    double distance = kFillDefaultDistance; // above 0
    double angle = 0.0;
    double borderGap = 0.0;   // at least 0
    double startOffset = 0.0; // at least 0
    double endOffset = 0.0;   // at least 0
};

class ZvDbFilling : public ZvDbTableRecord {
public:
    // Solid, priority 1, the default line families; in no table yet.
    explicit ZvDbFilling(ZvDbDrawing& drw);

    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t valueType) override;

    // The first family enabled, both at their defaults, angles relative.
    void InitLines();
    // Edits family 0 or 1: a distance above 0 enables it with the values and zero offsets, any
    // other distance disables it and keeps its values. The family becomes the current one.
    // False for another family.
    bool SetLine(int32_t lineFamily, double distance, double angle, double borderGap);
    // Each for the current family; false, changing nothing, for a value out of range.
    bool SetDistance(double value);
    bool SetBorderGap(double value);
    bool SetStartOffset(double value);
    bool SetEndOffset(double value);

    const ZvFillLine& Line(size_t index) const { return lines.at(index); }
    // The whole family as the Hatch Styles dialog edits it; false, changing nothing, for another
    // family or a value out of range (a distance not above 0, a gap or an offset below 0, a value
    // that is not finite).
    bool StoreLine(int32_t lineFamily, const ZvFillLine& line);

    // CAD_FILL_*.
    int32_t fillKind = kFillSolid;
    bool relativeAngle = true;

private:
    ZvFillLine& CurrentLine();

    std::array<ZvFillLine, kFillFamilies> lines;
};

class ZvDbFillingTable : public ZvDbSymbolTable {
public:
    explicit ZvDbFillingTable(ZvDbDrawing& owner)
        : ZvDbSymbolTable(owner, kDbKindFilling, {u"HatchStyle", kFillNameNumberLast})
    {
    }
    ZvDbFilling* FirstFilling() const { return static_cast<ZvDbFilling*>(FirstRecord()); }

    // An empty name takes "HatchStyle%d" with the first free number from 1 to 99. None (100)
    // only into an empty table, solid (0) only while the table holds fewer than two fillings.
    ZvDbFilling* Add(std::u16string_view text, int32_t fillKind);
    // "none" (current) and "solid", then the six brush hatches when the drawing allows them.
    void AddStandard();
    // The filling of the source's name, or a new one with its name, kind and common part.
    ZvDbFilling* FindOrCopy(const ZvDbFilling& source);
    // Refused (false) for a filling of another table and for one that entities still use. A
    // current filling hands over to the first one.
    bool DeleteRecord(ZvDbFilling* filling);
    // False for a null name, a reserved filling or a taken name; an empty name changes nothing.
    bool RenameFilling(const char16_t* text, ZvDbFilling& filling);
    // An empty filling for the file reader to load.
    ZvDbFilling* ReadRecord();

protected:
    bool InUse(const ZvDbTableRecord& record) const override;
};
