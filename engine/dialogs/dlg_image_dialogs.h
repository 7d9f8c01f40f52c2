// The small dialogs around raster images: Insert Image on the image command's record (the
// insertion point and the resolution, each typed or picked on screen), Img Pos on the two points
// that place an image, and Image Resolution on one image reference, whose resampling arithmetic is
// here and whose OK changes the reference only when something was changed.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/window/wnd_oneshot.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class ZvDbImageRef;

// Insert Image (template 1962).
inline constexpr int32_t kDlgInsertImageTemplate = 1962;
inline constexpr int32_t kDlgIimNameId = 102;
inline constexpr int32_t kDlgIimPathId = 104;
inline constexpr int32_t kDlgIimPointScreenId = 106;
inline constexpr int32_t kDlgIimXId = 107;
inline constexpr int32_t kDlgIimYId = 108;
inline constexpr int32_t kDlgIimScaleScreenId = 110;
inline constexpr int32_t kDlgIimDpiId = 111;
inline constexpr int32_t kDlgIimPerMmId = 112;
inline constexpr int32_t kDlgHelpInsertImage = 23;
extern const DlgLayout kDlgInsertImageLayout;

// A typed resolution is taken above 0 and below this many dots per inch.
inline constexpr double kDlgIimDpiLimit = 100000.0;
inline constexpr double kDlgIimMmPerInch = 25.4;
// The other unit's field of a typed one: dpi typed gives pixels per millimetre and the other way
// round, with 6 decimals; "*" for a text that does not read or lies outside the limit.
inline constexpr std::u16string_view kDlgIimOutOfRange = u"*";
std::u16string dlgInsertImagePerMmText(std::u16string_view dpiText);
std::u16string dlgInsertImageDpiText(std::u16string_view perMmText);
// A typed number with a decimal comma read as a point.
std::u16string dlgImageDecimalPoint(std::u16string_view text);
// A confirmed record: a resolution above 0 and finite values.
bool dlgInsertImageValid(const ZvImageParams& params);
// What the window shows and edits: the image's name and path, copied before it shows, the point,
// the resolution and whether each is picked on screen.
struct DlgInsertImageData {
    std::u16string name;
    std::u16string path;
    double x = 0.0;
    double y = 0.0;
    double dpi = 0.0;
    bool pointOnScreen = true;
    bool scaleOnScreen = true;
};
DlgInsertImageData dlgInsertImageDataOf(const ZvImageParams& params);
// The boxes OK reads: X and Y, and the resolution only above 0.
std::span<const DlgNumberField<DlgInsertImageData>> dlgInsertImageFields();
// kIdOk when confirmed with a resolution above 0 and finite values (the record then takes them);
// 0 otherwise, the record unchanged.
intptr_t dlgInsertImage(CBaseWnd& window, ZvImageParams& params);
intptr_t dlgShowInsertImage(CBaseWnd& window, DlgInsertImageData& data);
// Where Insert Image opens after the first time: where it was moved to.
DlgKeptLayout& dlgInsertImageKept();

// Img Pos (template 1963): the first point in 102, 103 and the second in 105, 106.
inline constexpr int32_t kDlgImagePosTemplate = 1963;
inline constexpr int32_t kDlgIposX1Id = 102;
inline constexpr int32_t kDlgIposY1Id = 103;
inline constexpr int32_t kDlgIposX2Id = 105;
inline constexpr int32_t kDlgIposY2Id = 106;
extern const DlgLayout kDlgImagePosLayout;
struct DlgImagePosData {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};
std::span<const DlgNumberField<DlgImagePosData>> dlgImagePosFields();
// kIdOk when confirmed with finite points, which are then written back.
intptr_t dlgImagePos(CBaseWnd& window, CmdImagePosRecord& record);
intptr_t dlgShowImagePos(CBaseWnd& window, CmdImagePosRecord& record);

// Image Resolution (template 1964).
inline constexpr int32_t kDlgImageResTemplate = 1964;
inline constexpr int32_t kDlgIresOwnSizeId = 103;
inline constexpr int32_t kDlgIresPixelId = 113;
inline constexpr int32_t kDlgIresColumnsId = 124;
inline constexpr int32_t kDlgIresWidthId = 125;
inline constexpr int32_t kDlgIresRowsId = 127;
inline constexpr int32_t kDlgIresHeightId = 128;
inline constexpr int32_t kDlgIresConstrainId = 141;
inline constexpr int32_t kDlgIresMethodLabelId = 142;
inline constexpr int32_t kDlgIresMethodId = 143;
inline constexpr int32_t kDlgIresOriginId = 145;
extern const DlgLayout kDlgImageResLayout;
inline constexpr std::u16string_view kDlgImageResName = kWndImageResDialog;
// Columns and rows are typed from 1 to 9,999; a typed value that would make either of them fall
// outside that range changes nothing.
inline constexpr int64_t kDlgIresCountMax = 9999;
inline constexpr int32_t kDlgIresMethods = 6;
// The method list's language keys, in method order.
std::span<const std::u16string_view> dlgImageResMethodKeys();

// The working copy: the pixel counts, sides in drawing units, pixel size and method as the fields
// show them; the image's own size; and the values before the dialog.
struct DlgImageResState {
    int64_t columns = 0;
    int64_t rows = 0;
    double width = 0.0;
    double height = 0.0;
    double pixel = 0.0;
    int32_t method = 0;
    bool constrain = true;
    int64_t ownColumns = 0;
    int64_t ownRows = 0;
    int64_t startColumns = 0;
    int64_t startRows = 0;
    double startWidth = 0.0;
    double startHeight = 0.0;
    int32_t startMethod = 0;
};
enum class DlgIresField : uint8_t { Pixel, Columns, Rows, Width, Height };
// The reference's values: its own pixel counts, else the image's; its sides, pixel size and method.
DlgImageResState dlgImageResStateOf(const ZvDbImageRef& reference);
// A value typed into a field; false, the state unchanged, when it lies outside the field's range
// or would make a pixel count fall outside 1 to 9,999.
bool dlgImageResTyped(DlgImageResState& state, DlgIresField field, double value);
// The field's text read and typed; false when it does not read.
bool dlgImageResTypedText(DlgImageResState& state, DlgIresField field, std::u16string_view text);
// Origin: the image's own pixel counts; the pixel size from the sides; the sides stay.
bool dlgImageResOrigin(DlgImageResState& state);
// The method list is enabled while the counts differ from the image's own.
bool dlgImageResMethodEnabled(const DlgImageResState& state);
// Whether OK has anything to do.
bool dlgImageResChanged(const DlgImageResState& state);
// OK on the reference: square pixels, the sides, then the resampling (sides 0 when they did not
// change). Nothing at all when nothing changed or a count is below 1. True when applied.
bool dlgImageResApply(ZvDbImageRef& reference, const DlgImageResState& state);
// The field's text: counts as integers, the rest with 5 decimals.
std::u16string dlgImageResFieldText(const DlgImageResState& state, DlgIresField field);
// The image's own size, "%d x %d".
std::u16string dlgImageResOwnSizeText(const DlgImageResState& state);
// The constrain switch, kept for the process.
bool& dlgImageResConstrain();
// Opens the dialog on the reference (looked up again by its identifier in the window's block once
// the dialog closed); kIdOk when it applied a change.
intptr_t dlgImageResolution(CBaseWnd& window, ZvDbImageRef& reference);
intptr_t dlgShowImageRes(CBaseWnd& window, DlgImageResState& state);

// Registers the three dialogs by name.
void dlgInstallImageDialogs();
