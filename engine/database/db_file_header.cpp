// The header of the drawing file: every drawing-wide value, writer and reader side by side, each
// field with the first version whose files hold it.
#include "engine/database/db_file_parts.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_file.h"
#include "engine/database/db_marker.h"
#include "engine/geometry/ge_angle.h"

#include <algorithm>
#include <utility>

namespace {
// Writes and reads the drawing-wide values as one run of fields with no tags or lengths between
// them, so a field is known by its position alone. The writer puts out a single, newest layout,
// while the reader asks the stream for the file's version and steps over or fills in what an older
// layout lacks. Both must therefore keep the same order and the same width for each field. A value
// out of range is still read, so that the next field starts in the right place, and is then mostly
// ignored in favour of what the drawing already had. Failures are kept in the stream, which the
// caller has to ask, since neither function returns a result.
inline constexpr int32_t kIdVersion = 34;
inline constexpr int32_t kUserDataVersion = 46;
inline constexpr int32_t kColoursVersion = 47;
inline constexpr int32_t kPointModeVersion = 48;
inline constexpr int32_t kLinearUnitVersion = 50;
inline constexpr int32_t kSyncZoomVersion = 56;
inline constexpr int32_t kFurtherUnitVersion = 57;
inline constexpr int32_t kFurtherColourVersion = 102;
inline constexpr int32_t kResolutionVersion = 104;
inline constexpr int32_t kFurtherRealVersion = 108;
inline constexpr int32_t kBrushFillVersion = 110;
inline constexpr int32_t kExplodeVersion = 116;
inline constexpr int32_t kGripsVersion = 117;
inline constexpr int32_t kSelectInsideVersion = 119;
inline constexpr int32_t kExplodeSimpleVersion = 120;
inline constexpr int32_t kExplodeTextVersion = 121;
inline constexpr int32_t kMaxViewVersion = 122;
inline constexpr int32_t kEmulatorVersion = 130;
inline constexpr int32_t kBarcodeSolidVersion = 132;
inline constexpr int32_t kBlockRefGripsVersion = 134;
inline constexpr int32_t kJumpLineVersion = 141;
inline constexpr int32_t kJumpLineLayerVersion = 143;
inline constexpr int32_t kExtOffLayerVersion = 145;
// Decides where the field after the dropped block begins in files before version 47, so it must
// match those files to the byte.
inline constexpr int32_t kOldSettingsBytes = 230;

// The limits from here on are inclusive, except kFurtherUnitRealMax and kMinPixelSizeLow, which a
// value has to stay strictly below and strictly above. They guard the reader only; the writer
// stores what the drawing holds.
inline constexpr int32_t kLwFileMin = -3;
inline constexpr int32_t kLwFileMax = 300;
inline constexpr int32_t kLwDefaultFileMax = 32500;
inline constexpr int32_t kAngleUnitLast = 4;
inline constexpr int32_t kPrecisionLast = 8;
inline constexpr int32_t kFileInsUnitLast = 20;
inline constexpr int32_t kLinearUnitFirst = 1;
inline constexpr int32_t kLinearUnitLast = 5;
inline constexpr int32_t kFurtherUnitIntLast = 2;
inline constexpr double kFurtherUnitRealMax = 100000.0;
inline constexpr int32_t kTextResolutionLast = 10;
inline constexpr int32_t kSplineResolutionFirst = 3;
inline constexpr int32_t kSplineResolutionLast = 50;
inline constexpr double kMinPixelSizeLow = 1e-6;

// A text cut to what the reader of its field accepts.
std::u16string_view Bounded(std::u16string_view text, size_t capacity)
{
    // One unit of the capacity is kept back: with a capacity of 4, "abcdef" is written as "abc".
    // The capacity must be at least 1, as 0 - 1 would wrap round to the largest size_t and cut
    // nothing.
    return text.substr(0, capacity - 1);
}

bool HeaderIsArcResolution(int32_t v)
{
    // Accepts just the powers of two from 16 to 512, so 100 or 1024 from a file leaves the
    // drawing's resolution as it was.
    return v == 16 || v == 32 || v == 64 || v == 128 || v == 256 || v == 512;
}
} // namespace

bool dbReadFlag(CYqStream& stream)
{
    // A byte other than 0 counts as on, not just the 1 that dbWriteFlag stores.
    return stream.ReadU8() != 0;
}

void dbWriteFlag(CYqStream& stream, bool on)
{
    stream.WriteU8(on ? 1 : 0);
}

// Takes four doubles as left, bottom, right, top and swaps each pair that is the wrong way round:
// 10, 0, 2, 5 comes back as 2, 0, 10, 5. Callers can then take right minus left as a width that is
// not negative.
std::array<double, 4> dbReadOrderedSides(CYqStream& stream)
{
    std::array<double, 4> r{};
    for (double& v : r)
        v = stream.ReadDouble();
    if (r[0] > r[2])
        std::swap(r[0], r[2]);
    if (r[1] > r[3])
        std::swap(r[1], r[3]);
    return r;
}

// Puts out each field whatever its value, without looking at a version. A field added here needs a
// version constant of its own and a read under that version at the same place in dbReadZvdHeader,
// or later fields shift in older files.
void dbWriteZvdHeader(CYqStream& stream, ZvDbDrawing& drw)
{
    const ZvDrwSettings& s = drw.settings;
    stream.WriteString(drw.GetIdText());
    // A missing description is written as an empty text, because the reader expects a string here
    // in any case.
    stream.WriteString(Bounded(drw.Description().value_or(u""), kZvdUserTextCapacity));
    for (const int32_t v : drw.userInts)
        stream.WriteI32(v);
    for (const double v : drw.userReals)
        stream.WriteDouble(v);
    for (size_t i = 0; i < kDrwUserValues; ++i)
        stream.WriteString(Bounded(drw.UserString(i).value_or(u""), kZvdUserTextCapacity));
    // The size is written even when it is 0, and the bytes follow only for a size above 0; the
    // reader makes the same test.
    stream.WriteI32(drw.XDataSize());
    if (drw.XDataSize() > 0)
        stream.Write(drw.XData(), static_cast<size_t>(drw.XDataSize()));

    // Ten colours in a fixed order. The seventh is a constant 0 that keeps its place in the
    // layout, and the reader drops it.
    for (const uint32_t c : {s.cursorColorModel, s.foreColorModel, s.backColorModel, s.cursorColorPaper,
                             s.foreColorPaper, s.paperColor, 0u, s.backColorPaper, s.furtherColor, s.clipRectColor})
        stream.WriteU32(c);
    // Stored as a float although the setting is a double, so 0.2 comes back as about 0.200000003.
    // Comparing a reloaded value for equality with the one saved can fail.
    stream.WriteFloat(static_cast<float>(s.furtherReal));
    stream.WriteI16(static_cast<int16_t>(s.newPointMode));
    stream.WriteFloat(static_cast<float>(s.newPointSize));
    stream.WriteU8(static_cast<uint8_t>(s.angleUnit));
    stream.WriteDouble(s.baseAngle);
    dbWriteFlag(stream, s.clockwise != 0);
    stream.WriteU8(static_cast<uint8_t>(s.anglePrecision));
    stream.WriteU32(drw.color);
    stream.WriteU32(drw.fillColor);
    stream.WriteI16(static_cast<int16_t>(drw.Lineweight()));
    stream.WriteI16(static_cast<int16_t>(drw.LwDefault()));
    stream.WriteDouble(drw.LwScale());
    stream.WriteU8(static_cast<uint8_t>(drw.LwMode()));
    stream.WriteFloat(static_cast<float>(drw.LtScale()));
    stream.WriteI8(static_cast<int8_t>(drw.BarcodeType()));
    dbWriteFlag(stream, drw.BarcodeSolid());
    dbWriteFlag(stream, drw.brushFillsAllowed);
    stream.WriteI8(static_cast<int8_t>(s.insertionUnits));
    stream.WriteU8(static_cast<uint8_t>(s.linearUnit));
    stream.WriteU8(static_cast<uint8_t>(s.linearPrecision));
    dbWriteFlag(stream, s.syncZoom);
    stream.WriteI8(static_cast<int8_t>(s.furtherUnitInt));
    stream.WriteFloat(static_cast<float>(s.furtherUnitReal));
    stream.WriteI16(static_cast<int16_t>(s.textResolution));
    stream.WriteI16(static_cast<int16_t>(s.arcResolution));
    stream.WriteI16(static_cast<int16_t>(s.splineResolution));
    // These five flags came with different versions: 116 for the first two, 120, 121, and 117 for
    // the grips. The order in the file is not the order of the versions, so the reader tests each
    // group by itself.
    for (const bool on : {s.explodeArcs, s.explodePlinesToLinesArcs, s.explodeToSimplePlines, s.explodeTextToSplines,
                          s.gripsEnabled})
        dbWriteFlag(stream, on);
    stream.WriteI8(static_cast<int8_t>(s.gripsLimit));
    stream.WriteU32(s.gripFillColor);
    stream.WriteU32(s.gripBorderColor);
    stream.WriteI8(static_cast<int8_t>(s.selectionPenMode));
    stream.WriteU32(s.selectionColor);
    stream.WriteU32(s.selectionColor2);
    // The first flag belongs to the grips group of version 117, the other three to version 119.
    for (const bool on : {s.selectByLayer, s.selectInsidePolygons, s.selectInsideFilledPolygons, s.selectInsideImages})
        dbWriteFlag(stream, on);

    dbWriteZvdAids(stream, drw);

    stream.WriteDouble(drw.minPixelSize);
    // Written as held, in the order left, bottom, right, top that dbReadOrderedSides expects.
    for (const double v : drw.maxView)
        stream.WriteDouble(v);
    dbWriteFlag(stream, drw.maxViewOn);
    dbWriteFlag(stream, drw.markersShown);
    dbWriteFlag(stream, drw.markersAdd);
    dbWriteFlag(stream, drw.markersEdit);
    stream.WriteDouble(drw.emulatorSpeed);
    stream.WriteI8(static_cast<int8_t>(drw.blockRefGrips));
    dbWriteFlag(stream, drw.jumpLineUseBase);
    stream.WriteDouble(drw.jumpLineBaseX);
    stream.WriteDouble(drw.jumpLineBaseY);
    dbWriteFlag(stream, drw.jumpLinePerLayer);
    dbWriteFlag(stream, drw.extentsIncludeOffLayers);
}

// Fills the drawing in file order. A field that the file's version lacks gets a fixed default in
// some branches and is left untouched in others, so the drawing must hold sensible values before
// the call.
void dbReadZvdHeader(CYqStream& stream, ZvDbDrawing& drw)
{
    const int32_t version = stream.FileVersion();
    ZvDrwSettings& s = drw.settings;
    std::u16string text;

    if (version >= kIdVersion) {
        // The text is read for any version that holds it, even where it is then discarded, to move
        // the stream past it.
        stream.ReadString(text, kZvdIdTextCapacity);
        if (version >= kZvdNewFirstVersion && !stream.Error())
            drw.SetIdFromText(text);
        else
            drw.SetIdFromText(u"");
        if (drw.Id() == 0)
            drw.SetIdFromText(u"");
    } else {
        drw.SetIdFromText(u"");
    }
    if (version >= kUserDataVersion) {
        if (stream.ReadString(text, kZvdUserTextCapacity))
            drw.SetDescription(text);
    }
    // Clearing comes before the version test, so a file with a single user integer does not leave
    // the other values of an earlier content behind.
    drw.ClearUserData();
    if (version >= kUserDataVersion) {
        for (int32_t& v : drw.userInts)
            v = stream.ReadI32();
        for (double& v : drw.userReals)
            v = stream.ReadDouble();
        for (size_t i = 0; i < kDrwUserValues && !stream.Error(); ++i)
            if (stream.ReadString(text, kZvdUserTextCapacity))
                drw.SetUserString(i, text);
    } else {
        // Files before version 46 hold one integer here in place of the full set of integers,
        // reals and strings.
        drw.userInts[0] = stream.ReadI32();
    }
    const int32_t xdataSize = stream.ReadI32();
    // The size is checked against the bytes left before memory is asked for, so a damaged count
    // cannot cause a huge allocation. The sign is tested first because the cast would turn -1 into
    // 4294967295.
    if (xdataSize < 0 || static_cast<uint32_t>(xdataSize) > stream.Remaining()) {
        stream.SetError();
        return;
    }
    if (xdataSize > 0) {
        if (!drw.AllocXData(xdataSize)) {
            stream.SetError();
            return;
        }
        stream.Read(drw.XData(), static_cast<size_t>(xdataSize));
    }
    // The last early return. After it the fields are read straight through, and a failure further
    // on shows only in the stream's error state.
    if (stream.Error())
        return;

    if (version >= kColoursVersion) {
        s.cursorColorModel = stream.ReadU32();
        s.foreColorModel = stream.ReadU32();
        s.backColorModel = stream.ReadU32();
        s.cursorColorPaper = stream.ReadU32();
        s.foreColorPaper = stream.ReadU32();
        s.paperColor = stream.ReadU32();
        stream.ReadU32();
        s.backColorPaper = stream.ReadU32();
        // Versions 47 to 101 end after eight colours and leave these two as the drawing had them;
        // the defaults in the branch below are for files before 47 only.
        if (version >= kFurtherColourVersion) {
            s.furtherColor = stream.ReadU32();
            s.clipRectColor = stream.ReadU32();
        }
        if (version >= kFurtherRealVersion)
            s.furtherReal = stream.ReadFloat();
    } else {
        s.cursorColorModel = 0xFFFFFF;
        s.foreColorModel = 0xFFFFFF;
        s.backColorModel = 0;
        s.cursorColorPaper = 0;
        s.foreColorPaper = 0;
        s.paperColor = 0xFFFFFF;
        s.backColorPaper = 0xA9A9A9;
        s.furtherColor = 0;
        s.clipRectColor = 255;
        s.furtherReal = 0.2;
    }
    if (version >= kPointModeVersion) {
        s.newPointMode = stream.ReadI16();
        s.newPointSize = stream.ReadFloat();
        const uint8_t angleUnit = stream.ReadU8();
        // The byte is already consumed when its range is tested, so a 5 is passed over and the
        // unit stays as it was.
        if (angleUnit <= kAngleUnitLast)
            s.angleUnit = angleUnit;
        s.baseAngle = geNormAngle(stream.ReadDouble());
        s.clockwise = dbReadFlag(stream) ? 1 : 0;
        const uint8_t precision = stream.ReadU8();
        if (precision <= kPrecisionLast)
            s.anglePrecision = precision;
    } else {
        // Provisional for files before version 48: their own point mode and size come further down
        // and may replace these two.
        s.newPointMode = 3;
        s.newPointSize = -0.5;
        s.angleUnit = 0;
        s.baseAngle = 0.0;
        s.clockwise = 0;
        s.anglePrecision = 2;
    }
    drw.color = stream.ReadU32();
    drw.fillColor = stream.ReadU32();
    const int32_t lineweight = stream.ReadI16();
    if (lineweight >= kLwFileMin && lineweight <= kLwFileMax)
        drw.SetLineweight(lineweight);
    const int32_t lwDefault = stream.ReadI16();
    // The error test is needed because a number from a failed read could still fall inside the
    // range.
    if (!stream.Error() && lwDefault >= 0 && lwDefault <= kLwDefaultFileMax)
        drw.SetLwDefault(lwDefault);
    // Older files have an int16 and a byte here, three bytes against the nine of the double and
    // byte that replaced them. Both are dropped, and the scale and mode keep their values.
    if (version < kZvdNewFirstVersion) {
        stream.ReadI16();
        stream.ReadU8();
    } else {
        const double lwScale = stream.ReadDouble();
        if (!stream.Error())
            drw.SetLwScale(lwScale);
        const uint8_t lwMode = stream.ReadU8();
        if (!stream.Error())
            drw.SetLwMode(lwMode);
    }
    drw.SetLtScale(stream.ReadFloat());
    if (version >= kZvdNewFirstVersion)
        drw.SetBarcodeType(stream.ReadI8());
    else
        drw.SetBarcodeType(0);
    drw.SetBarcodeSolid(version >= kBarcodeSolidVersion ? dbReadFlag(stream) : true);
    // The version test must stand first: && then skips the read for older files, where the next
    // byte already belongs to the insertion units.
    drw.brushFillsAllowed = version >= kBrushFillVersion && dbReadFlag(stream);
    const int32_t insUnits = stream.ReadI8();
    if (insUnits >= 0 && insUnits <= kFileInsUnitLast)
        s.insertionUnits = insUnits;
    if (version >= kLinearUnitVersion) {
        const uint8_t unit = stream.ReadU8();
        if (unit >= kLinearUnitFirst && unit <= kLinearUnitLast)
            s.linearUnit = unit;
        const uint8_t precision = stream.ReadU8();
        if (precision <= kPrecisionLast)
            s.linearPrecision = precision;
    } else {
        s.linearUnit = 2;
        s.linearPrecision = 3;
    }
    // In files before version 48 the point mode and size stand here. Both are read in any case,
    // but a size of 0 means that neither is used, which leaves mode 3 and size -0.5 from above.
    if (version < kPointModeVersion) {
        const int16_t mode = stream.ReadI16();
        const float size = stream.ReadFloat();
        if (size != 0.0f) {
            s.newPointMode = mode;
            s.newPointSize = size;
        }
    }
    if (version < kColoursVersion) {
        uint8_t dropped[kOldSettingsBytes];
        stream.Read(dropped, sizeof dropped);
    }
    s.syncZoom = version >= kSyncZoomVersion && dbReadFlag(stream);
    if (version >= kFurtherUnitVersion) {
        const int32_t unitInt = stream.ReadI8();
        if (unitInt >= 0 && unitInt <= kFurtherUnitIntLast)
            s.furtherUnitInt = unitInt;
        const double unitReal = stream.ReadFloat();
        // Written as two positive tests so that a NaN, which fails any comparison, is refused
        // along with 0, negatives and values from 100000 up.
        if (unitReal > 0.0 && unitReal < kFurtherUnitRealMax)
            s.furtherUnitReal = unitReal;
    }
    if (version >= kResolutionVersion) {
        const int32_t textRes = stream.ReadI16();
        if (textRes >= 1 && textRes <= kTextResolutionLast)
            s.textResolution = textRes;
        const int32_t arcRes = stream.ReadI16();
        if (HeaderIsArcResolution(arcRes))
            s.arcResolution = arcRes;
        const int32_t splineRes = stream.ReadI16();
        if (splineRes >= kSplineResolutionFirst && splineRes <= kSplineResolutionLast)
            s.splineResolution = splineRes;
    }
    if (version >= kExplodeVersion) {
        s.explodeArcs = dbReadFlag(stream);
        s.explodePlinesToLinesArcs = dbReadFlag(stream);
    }
    if (version >= kExplodeSimpleVersion)
        s.explodeToSimplePlines = dbReadFlag(stream);
    if (version >= kExplodeTextVersion)
        s.explodeTextToSplines = dbReadFlag(stream);
    // Set ahead of the version tests because files before 119 hold none of the three; they are the
    // values InitNew gives a new drawing.
    s.selectInsidePolygons = false;
    s.selectInsideFilledPolygons = true;
    s.selectInsideImages = true;
    if (version >= kGripsVersion) {
        s.gripsEnabled = dbReadFlag(stream);
        s.gripsLimit = stream.ReadI8();
        s.gripFillColor = stream.ReadU32();
        s.gripBorderColor = stream.ReadU32();
        s.selectionPenMode = stream.ReadI8();
        s.selectionColor = stream.ReadU32();
        s.selectionColor2 = stream.ReadU32();
        s.selectByLayer = dbReadFlag(stream);
    }
    if (version >= kSelectInsideVersion) {
        s.selectInsidePolygons = dbReadFlag(stream);
        s.selectInsideFilledPolygons = dbReadFlag(stream);
        s.selectInsideImages = dbReadFlag(stream);
    }
    // This section reads itself and must end exactly where dbWriteZvdAids ended, since the fields
    // below follow it directly.
    dbReadZvdAids(stream, drw);
    if (version >= kMaxViewVersion) {
        const double minPixel = stream.ReadDouble();
        if (minPixel > kMinPixelSizeLow)
            drw.minPixelSize = minPixel;
        const std::array<double, 4> view = dbReadOrderedSides(stream);
        // The sides are already in order, so this turns away a view without width or height: 10,
        // 0, 10, 5 has width 0 and becomes four zeros. A NaN side fails the test too.
        if (view[2] - view[0] > 0.0 && view[3] - view[1] > 0.0)
            drw.maxView = view;
        else
            drw.maxView = {};
        drw.maxViewOn = dbReadFlag(stream);
    } else {
        drw.minPixelSize = 0.001;
        drw.maxView = {};
        drw.maxViewOn = false;
    }
    if (version >= kMarkersVersion) {
        drw.markersShown = dbReadFlag(stream);
        drw.markersAdd = dbReadFlag(stream);
        drw.markersEdit = dbReadFlag(stream);
    } else {
        drw.markersShown = drw.markersAdd = drw.markersEdit = true;
    }
    // The conditional operator evaluates one side only, so an older file loses no bytes to this
    // read.
    drw.emulatorSpeed = version >= kEmulatorVersion ? stream.ReadDouble() : 50.0;
    drw.blockRefGrips = version >= kBlockRefGripsVersion ? stream.ReadI8() : 0;
    if (version >= kJumpLineVersion) {
        drw.jumpLineUseBase = dbReadFlag(stream);
        drw.jumpLineBaseX = stream.ReadDouble();
        drw.jumpLineBaseY = stream.ReadDouble();
    } else {
        drw.jumpLineUseBase = false;
        drw.jumpLineBaseX = drw.jumpLineBaseY = 0.0;
    }
    // A version of its own, two after the base point: a version 142 file brings its base point but
    // has no byte here, so the flag is off.
    drw.jumpLinePerLayer = version >= kJumpLineLayerVersion && dbReadFlag(stream);
    // Older files get true here, unlike the flag above, which falls back to false.
    drw.extentsIncludeOffLayers = version >= kExtOffLayerVersion ? dbReadFlag(stream) : true;
}
