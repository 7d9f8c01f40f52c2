// The terrain dialogs as records and rules: TIN Point (2035) placed beside the click and held
// inside its parent, TIN Point fields (2036) writing back only what the user changed, and TIN Props
// (2037) on a working copy of the model's display settings. The windows are in win32/, found by
// name in the window's dialog registry.
#pragma once

#include "engine/base/yqpixel.h"
#include "engine/features/tin_model.h"
#include "engine/runtime/api_handles.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class CBaseWnd;
class ZvWindow;

inline constexpr std::u16string_view kTinPointDialog = u"tinDlgPoint";
inline constexpr std::u16string_view kTinPointFieldsDialog = u"tinDlgPointFields";
inline constexpr std::u16string_view kTinPropsDialog = u"tinDlgProps";
inline constexpr int32_t kTinPointTemplate = 2035;
inline constexpr int32_t kTinPointFieldsTemplate = 2036;
inline constexpr int32_t kTinPropsTemplate = 2037;
// TIN Point opens this far left of and above the click.
inline constexpr int32_t kTinPointOffsetX = 30;
inline constexpr int32_t kTinPointOffsetY = 20;
// Edit boxes: coordinates and isoline values take 13 characters, the bold step 3, a field line
// and the image file 31, the image folder 255.
inline constexpr size_t kTinCoordChars = 13;
inline constexpr size_t kTinBoldChars = 3;
inline constexpr size_t kTinFieldChars = kTinAttrLineMax;
inline constexpr size_t kTinFolderChars = 255;
inline constexpr int32_t kTinBoldMin = 2;
inline constexpr int32_t kTinBoldMax = 10;

// TIN Point: the point by its handle (looked up again after the dialog), its coordinates, where
// the click was on the screen and the parent's screen rectangle.
struct TinPointRecord {
    ApiHandle point = 0;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    YqPixelPoint click{};
    YqPixelRect parent{};
    // Where the dialog was placed, for the fields dialog it opens.
    YqPixelPoint placed{};
};

// The top-left corner of TIN Point: the click less (30, 20), moved back inside the parent.
YqPixelPoint tinPointPlacement(const YqPixelPoint& click, int32_t width, int32_t height, const YqPixelRect& parent);

// Opens TIN Point for the point; on OK its coordinates are written and its triangles and the model
// extents recomputed. True when confirmed.
bool tinDlgPoint(CTinModel& model, CTinPoint& point, ZvWindow& owner, const YqPixelPoint& screen);

// TIN Point fields: what the dialog shows (each line and the file cut to 31 characters, the folder
// to 255) and what the user left there.
struct TinPointFieldsRecord {
    ApiHandle point = 0;
    YqPixelPoint at{};
    std::array<std::u16string, kTinAttrLines> lines;
    std::u16string imageFile;
    std::u16string folder;
};

TinPointFieldsRecord tinPointFieldsShown(const CTinModel& model, const CTinPoint& point);
// Writes back what differs from what was shown: a line only when the point's attributes split,
// the image file and the folder (first 128 characters kept) only when edited.
void tinPointFieldsApply(const TinPointFieldsRecord& shown, const TinPointFieldsRecord& edited, CTinModel& model,
                         CTinPoint& point);
// Opens the fields dialog for the point at the screen position, its OK applied at once.
bool tinDlgPointFields(CTinModel& model, CTinPoint& point, ZvWindow& owner, const YqPixelPoint& at);

// TIN Props: the working copy.
struct TinPropsRecord {
    std::array<bool, kTinViewCount> view{};
    bool stepOption = false;
    bool pointColourInUse = false;
    uint32_t pointColour = kTinColourUnknown;
    std::array<uint32_t, kTinColourCount> colours{};
    double isoBase = 0.0;
    double isoStep = 1.0;
    int32_t isoBold = 5;
    // Shown only: file name, counts and extents.
    std::u16string fileName;
    int32_t points = 0;
    int32_t triangles = 0;
    int32_t boundary = 0;
    std::array<double, 6> extents{}; // x, y, z maximum, then minimum
};

TinPropsRecord tinPropsShown(const CTinModel& model);
// The flags, the option and the colours; the first point slot only when one is in use; the bold
// step only when 2 to 10; the isoline step only above 0.
void tinPropsApply(const TinPropsRecord& edited, CTinModel& model);
bool tinDlgProps(ZvWindow& owner);

// Registers the three dialogs' windows (win32/; none natively).
void tinRegisterDialogs();

// The platform's windows of the dialogs (win32/; natively they count as cancelled): each answers
// kIdOk when confirmed, with the record edited.
intptr_t tinShowPointDialog(CBaseWnd& owner, TinPointRecord& record);
intptr_t tinShowPointFieldsDialog(CBaseWnd& owner, TinPointFieldsRecord& record);
intptr_t tinShowPropsDialog(CBaseWnd& owner, TinPropsRecord& record);
