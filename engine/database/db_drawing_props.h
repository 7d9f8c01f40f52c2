// The drawing property identifiers (CAD_PROP_DRW_*), 3001 to 3299, and the limits their puts
// check. The lineweight variables that report their changes are in db_drawing.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class ZvDbDrawing;
struct DbPropInfo;
struct ZvPropDesc;

inline constexpr int32_t kDrwPropFirst = 3001;
inline constexpr int32_t kDrwPropLast = 3299;

inline constexpr int32_t kDrwPropUid = 3001;
inline constexpr int32_t kDrwPropFileName = 3002;
inline constexpr int32_t kDrwPropDescription = 3003; // also CAD_PROP_DRW_COMMENT
inline constexpr int32_t kDrwPropReadOnly = 3004;
inline constexpr int32_t kDrwPropDirty = 3005;
inline constexpr int32_t kDrwPropIdMax = 3006;
inline constexpr int32_t kDrwPropSyncZoom = 3011;
inline constexpr int32_t kDrwPropHasAlphaBlend = 3013;
inline constexpr int32_t kDrwPropBlockRefGrips = 3014;
inline constexpr int32_t kDrwPropJumpBase = 3015;
inline constexpr int32_t kDrwPropJumpBaseX = 3016;
inline constexpr int32_t kDrwPropJumpBaseY = 3017;
inline constexpr int32_t kDrwPropJumpLayer = 3018;
inline constexpr int32_t kDrwPropExtentsOffLayers = 3019;
inline constexpr int32_t kDrwPropColorBackModel = 3031;
inline constexpr int32_t kDrwPropColorBackPaper = 3032;
inline constexpr int32_t kDrwPropColorForeModel = 3033;
inline constexpr int32_t kDrwPropColorForePaper = 3034;
inline constexpr int32_t kDrwPropColorCursorModel = 3035;
inline constexpr int32_t kDrwPropColorCursorPaper = 3036;
inline constexpr int32_t kDrwPropColorPaper = 3037;
inline constexpr int32_t kDrwPropLayer = 3051;
inline constexpr int32_t kDrwPropLinetype = 3052;
inline constexpr int32_t kDrwPropLtScale = 3053;
inline constexpr int32_t kDrwPropTextStyle = 3054;
inline constexpr int32_t kDrwPropDimStyle = 3055;
inline constexpr int32_t kDrwPropPntStyle = 3056;
inline constexpr int32_t kDrwPropMlineStyle = 3057;
inline constexpr int32_t kDrwPropFilling = 3058;
inline constexpr int32_t kDrwPropBlock = 3059;
inline constexpr int32_t kDrwPropVisibleBlock = 3060;
inline constexpr int32_t kDrwPropBarcodeType = 3061;
inline constexpr int32_t kDrwPropBarcodeSolid = 3062;
inline constexpr int32_t kDrwPropLineweight = 3065;
inline constexpr int32_t kDrwPropColor = 3081;
inline constexpr int32_t kDrwPropColorByLayer = 3082;
inline constexpr int32_t kDrwPropColorByBlock = 3083;
inline constexpr int32_t kDrwPropColorIndex = 3084;
inline constexpr int32_t kDrwPropColorRgb = 3085;
inline constexpr int32_t kDrwPropFillColor = 3086;
inline constexpr int32_t kDrwPropFillColorByLayer = 3087;
inline constexpr int32_t kDrwPropFillColorByBlock = 3088;
inline constexpr int32_t kDrwPropFillColorIndex = 3089;
inline constexpr int32_t kDrwPropFillColorRgb = 3090;
inline constexpr int32_t kDrwPropSelPenMode = 3101;
inline constexpr int32_t kDrwPropSelColor = 3102;
inline constexpr int32_t kDrwPropSelColor2 = 3103;
inline constexpr int32_t kDrwPropSelByLayer = 3104;
inline constexpr int32_t kDrwPropSelInPolygons = 3105;
inline constexpr int32_t kDrwPropSelInFilledPolygons = 3106;
inline constexpr int32_t kDrwPropSelInImages = 3107;
inline constexpr int32_t kDrwPropLockSelection = 3108;
inline constexpr int32_t kDrwPropEnableGrips = 3121;
inline constexpr int32_t kDrwPropGripsLimit = 3122;
inline constexpr int32_t kDrwPropGripColorFill = 3123;
inline constexpr int32_t kDrwPropGripColorBorder = 3124;
inline constexpr int32_t kDrwPropExplodeArcs = 3131;
inline constexpr int32_t kDrwPropExplodePlinesLinesArcs = 3132;
inline constexpr int32_t kDrwPropExplodeSimplePlines = 3133;
inline constexpr int32_t kDrwPropExplodeTextSplines = 3134;
inline constexpr int32_t kDrwPropBlockModel = 3151;
inline constexpr int32_t kDrwPropLayerZero = 3152;
inline constexpr int32_t kDrwPropLinetypeContinuous = 3153;
inline constexpr int32_t kDrwPropLinetypeByLayer = 3154;
inline constexpr int32_t kDrwPropLinetypeByBlock = 3155;
inline constexpr int32_t kDrwPropTextStyleStandard = 3156;
inline constexpr int32_t kDrwPropPntStyleStandard = 3157;
inline constexpr int32_t kDrwPropDimStyleStandard = 3158;
inline constexpr int32_t kDrwPropMlineStyleStandard = 3159;
inline constexpr int32_t kDrwPropFillNone = 3160;
inline constexpr int32_t kDrwPropFillSolid = 3161;
inline constexpr int32_t kDrwPropResolArc = 3171;
inline constexpr int32_t kDrwPropResolSpline = 3172;
inline constexpr int32_t kDrwPropResolText = 3173;
inline constexpr int32_t kDrwPropMinPixelSize = 3181;
inline constexpr int32_t kDrwPropMaxLeft = 3182;
inline constexpr int32_t kDrwPropMaxBottom = 3183;
inline constexpr int32_t kDrwPropMaxRight = 3184;
inline constexpr int32_t kDrwPropMaxTop = 3185;
inline constexpr int32_t kDrwPropMaxOn = 3186;
inline constexpr int32_t kDrwPropMarkView = 3191;
inline constexpr int32_t kDrwPropMarkAdd = 3192;
inline constexpr int32_t kDrwPropMarkEdit = 3193;
inline constexpr int32_t kDrwPropNeedle = 3194;
inline constexpr int32_t kDrwPropNeedleNewEnt = 3195; // only the window's drawing rows serve it
inline constexpr int32_t kDrwPropNeedleFile = 3196;
inline constexpr int32_t kDrwPropXDataSize = 3251;
inline constexpr int32_t kDrwPropXData = 3252;
inline constexpr int32_t kDrwPropInt0 = 3260;   // to 3269
inline constexpr int32_t kDrwPropFloat0 = 3270; // to 3279
inline constexpr int32_t kDrwPropStr0 = 3280;   // to 3289

// Limits of the puts.
inline constexpr int32_t kDrwBlockRefGripsMax = 2;
inline constexpr int32_t kDrwGripsLimitMin = 1;
inline constexpr int32_t kDrwGripsLimitMax = 50;
inline constexpr int32_t kDrwArcResolutionMin = 16; // then doubling up to the maximum
inline constexpr int32_t kDrwArcResolutionMax = 512;
inline constexpr int32_t kDrwSplineResolutionMin = 3;
inline constexpr int32_t kDrwSplineResolutionMax = 50;
inline constexpr int32_t kDrwTextResolutionMin = 1;
inline constexpr int32_t kDrwTextResolutionMax = 10;
inline constexpr double kDrwMinPixelSizeFloor = 1e-6; // the minimum pixel size must lie above it
// The drawing's arc resolution takes kDrwArcResolutionMin and its doublings up to the maximum.
bool dbIsArcResolution(int32_t value);
// The kinds of the reserved linetypes (their two low flag bits).
inline constexpr uint32_t kDrwLinetypeKindContinuous = 1;
inline constexpr uint32_t kDrwLinetypeKindByBlock = 2;
inline constexpr uint32_t kDrwLinetypeKindByLayer = 3;

// What the drawing's property table tells of each property (for the tests that run over all).
std::span<const DbPropInfo> dbDrawingPropInfos();

// The drawing's rows the property window lists in a group (kPropGroup*), each row of it, and the
// text of and an edit typed into a listed row: false for a property the window does not list, and
// for an edit of a row that takes none.
int32_t dbDrawingRowCount(const ZvDbDrawing& drawing, int32_t group);
bool dbDrawingRow(const ZvDbDrawing& drawing, int32_t group, int32_t n, ZvPropDesc& desc);
bool dbDrawingRowText(const ZvDbDrawing& drawing, int32_t id, std::u16string& out);
bool dbDrawingRowSetText(ZvDbDrawing& drawing, int32_t id, std::u16string_view text);
