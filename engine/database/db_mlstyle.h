// ZvDbMlineStyle: the multiline style record, a band of up to 16 parallel elements each with its
// offset, colour and linetype, and the caps and joints drawn at ends and corners.
#pragma once

#include "engine/database/db_color.h"
#include "engine/database/db_record.h"

#include <array>
#include <cstdint>

class ZvDbLinetype;

// Multiline style properties (CAD_PROP_MLSTYLE_*). The common record properties 4001 to 4099 do
// not answer for multiline styles: the style's handlers know only its own ids, so the names
// CAD_PROP_MLSTYLE_ID to CAD_PROP_MLSTYLE_DELETED (4001 to 4005) fail like any other id.
inline constexpr int32_t kMlStylePropStandard = 4281;
inline constexpr int32_t kMlStylePropJoints = 4282;
inline constexpr int32_t kMlStylePropStartLine = 4283;
inline constexpr int32_t kMlStylePropStartArc = 4284;
inline constexpr int32_t kMlStylePropEndLine = 4285;
inline constexpr int32_t kMlStylePropEndArc = 4286;
inline constexpr int32_t kMlStylePropNLines = 4287;
inline constexpr int32_t kMlStylePropILine = 4288;
inline constexpr int32_t kMlStylePropOffset = 4289;
inline constexpr int32_t kMlStylePropLtype = 4290;
inline constexpr int32_t kMlStylePropColor = 4291;

inline constexpr uint32_t kMlStyleFlagJoints = 0x2;
inline constexpr uint32_t kMlStyleFlagStartLine = 0x10;
inline constexpr uint32_t kMlStyleFlagStartArc = 0x40;
inline constexpr uint32_t kMlStyleFlagEndLine = 0x100;
inline constexpr uint32_t kMlStyleFlagEndArc = 0x400;

inline constexpr int32_t kMlStyleElemMax = 16;

struct ZvMlElem {
    double offset = 0.0;
    uint32_t colour = kDbColorByLayer;
    ZvDbLinetype* linetype = nullptr;
};

// The style "Standard" (any letter case) is reserved through bit 12, not bit 7.
class ZvDbMlineStyle : public ZvDbTableRecord {
public:
    explicit ZvDbMlineStyle(ZvDbDrawing& drw) : ZvDbTableRecord(drw, kDbKindMlineStyle) {}

    void OnNameSet() override;
    bool IsReserved() const override { return (flags & kMlineFlagStandard) != 0; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    bool GetProp(int32_t id) override;
    bool PutProp(int32_t id, int32_t valueType) override;

    // False when the style has 16 elements or the offset is no number; the new one has colour by
    // layer and "Continuous".
    bool AddElement(double offset);
    // By offset ascending; sets the smallest and largest offsets.
    void Sort();
    // The current element's colour, or by block when it is not below the count.
    uint32_t GetElementColour() const;

    int32_t ElementCount() const { return count; }
    const ZvMlElem& Element(int32_t i) const { return elements[static_cast<size_t>(i)]; }
    int32_t CurrentElement() const { return current; }
    double MinOffset() const { return minOffset; }
    double MaxOffset() const { return maxOffset; }
    bool NeedsSort() const { return resort; }
    // Whether an element draws with that linetype.
    bool UsesLinetype(const ZvDbLinetype* linetype) const;

    uint32_t styleColour = kDbColorByLayer;
    double reserved1 = 0.0;
    double reserved2 = 0.0;

private:
    bool CurrentValid() const { return current >= 0 && current < count; }

    std::array<ZvMlElem, kMlStyleElemMax> elements{};
    int32_t count = 0;
    int32_t current = 0;
    double minOffset = 0.0;
    double maxOffset = 0.0;
    bool resort = false;
};
