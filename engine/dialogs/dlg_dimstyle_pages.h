// The dimension-style pages as forms: Geometry, Text and Units on one style. Each page's record
// holds the texts and choices it shows; OK stores them when every field reads and every size is
// in its range (a divisor above 0, other sizes not below 0, the centre mark and the text frame
// keeping their signed encodings), else the page names the field and the style keeps its values.
// The list choices are stored at once, also when the page is cancelled.
#pragma once

#include "engine/dialogs/dlg_frame.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZvDbDimStyle;

inline constexpr int32_t kDlgDimGeometryTemplate = 2007;
inline constexpr int32_t kDlgDimTextTemplate = 2008;
inline constexpr int32_t kDlgDimUnitsTemplate = 2009;
inline constexpr std::u16string_view kDlgDimGeometryName = u"dlgDimStyleGeometry";
inline constexpr std::u16string_view kDlgDimTextName = u"dlgDimStyleText";
inline constexpr std::u16string_view kDlgDimUnitsName = u"dlgDimStyleUnits";
// Characters read from a page's real fields, and from the prefix and the suffix.
inline constexpr size_t kDlgDimRealChars = 11;
inline constexpr size_t kDlgDimAffixChars = 11;
inline constexpr int32_t kDlgDimPrecisionRows = 9;

// The centre mark: 0 none, above 0 a mark of that size, below 0 a line of the absolute size.
inline constexpr int32_t kDlgDimCentreNone = 0;
inline constexpr int32_t kDlgDimCentreMark = 1;
inline constexpr int32_t kDlgDimCentreLine = 2;
struct DlgDimCentre {
    int32_t row;
    double size;
};
DlgDimCentre dlgDimCentreOf(double centreMark);
double dlgDimCentreMark(int32_t row, double size);
// The text gap: its absolute value is the offset, below 0 the text has a frame.
struct DlgDimGap {
    double offset;
    bool frame;
};
DlgDimGap dlgDimGapOf(double gap);
double dlgDimGap(double offset, bool frame);

// The text template "prefix<>suffix" (split by the style itself) joined so that the "<>" where
// the measurement goes is always kept within the template's 15 units: '<' and '>' leave the two
// texts, the suffix and then the prefix are cut to make room.
std::u16string dlgDimJoinTemplate(std::u16string_view prefix, std::u16string_view suffix);

// The precision rows (precisions 0 to 8) of a linear unit (1 to 5) and an angular unit (0 to 3).
std::array<std::u16string, kDlgDimPrecisionRows> dlgDimLinearPrecisionRows(int32_t unit);
std::array<std::u16string, kDlgDimPrecisionRows> dlgDimAngularPrecisionRows(int32_t unit);
// The text of an arrowhead type ("DIMS_ARR_" and the number, looked up).
std::u16string dlgDimArrowText(int64_t type);

struct DlgDimGeometryPage {
    std::u16string extensionBeyond;
    std::u16string extensionOffset;
    std::u16string arrowSize;
    std::u16string centreSize;
    int32_t centreRow = 0;
    int64_t arrow1 = 0;
    int64_t arrow2 = 0;
    int64_t leaderArrow = 0;
};
DlgDimGeometryPage dlgDimGeometryOf(const ZvDbDimStyle& style);
// The first arrowhead chosen: a second arrowhead equal to the first's old type follows it.
void dlgDimChooseFirstArrow(DlgDimGeometryPage& page, int64_t type);

struct DlgDimTextPage {
    std::u16string height;
    std::u16string offset;
    bool frame = false;
    std::u16string textStyle; // the chosen text style's name, empty for none
    bool above = false;
    bool horizontal = false;
};
DlgDimTextPage dlgDimTextOf(const ZvDbDimStyle& style);

struct DlgDimUnitsPage {
    int32_t linearUnit = 2;
    int32_t linearPrecision = 2;
    char16_t separator = u'.';
    int32_t angularUnit = 0;
    int32_t angularPrecision = 0;
    std::u16string roundOff;
    std::u16string prefix;
    std::u16string suffix;
    std::u16string measurementScale;
    std::u16string overallScale;
    bool suppressLinearZeros = false;
    bool suppressAngularZeros = false;
};
DlgDimUnitsPage dlgDimUnitsOf(const ZvDbDimStyle& style);

// The label key of the first field OK would refuse; none when the page's fields can be stored.
std::optional<std::u16string_view> dlgDimGeometryRefused(const DlgDimGeometryPage& page);
std::optional<std::u16string_view> dlgDimTextRefused(const DlgDimTextPage& page);
std::optional<std::u16string_view> dlgDimUnitsRefused(const DlgDimUnitsPage& page);
// OK of a page: the label key of the first field that does not read or is out of range, the style
// unchanged; none when everything was stored. Cancel stores only the list choices.
std::optional<std::u16string_view> dlgDimGeometryApply(const DlgDimGeometryPage& page, ZvDbDimStyle& style, bool ok);
std::optional<std::u16string_view> dlgDimTextApply(const DlgDimTextPage& page, ZvDbDimStyle& style, bool ok);
std::optional<std::u16string_view> dlgDimUnitsApply(const DlgDimUnitsPage& page, ZvDbDimStyle& style, bool ok);
