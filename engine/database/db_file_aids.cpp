// The drawing aids in the header of the drawing file: grid, object snap, polar tracking and
// limits, writer and reader side by side. The reader resets each record first and takes the
// stored values through the records' own checks, so every changed value is reported.
#include "engine/database/db_file_parts.h"

#include "engine/base/yqstream.h"
#include "engine/database/db_drawing.h"

#include <algorithm>
#include <vector>

namespace {
// First versions that store each group of aids; for an older file the reader leaves that group as
// reset.
inline constexpr int32_t kGridVersion = 115;
inline constexpr int32_t kOsnapVersion = 137;
inline constexpr int32_t kLimitsVersion = 142;

// Holds the stored values until all of them are read, so a stream that breaks off inside the
// section changes nothing in the grid.
struct GridFields {
    bool shown = false;
    bool snap = false;
    double baseX = 0.0;
    double baseY = 0.0;
    double stepX = 0.0;
    double stepY = 0.0;
    int32_t boldX = 0;
    int32_t boldY = 0;
    uint32_t color = 0;
    uint32_t color2 = 0;
    bool dotted = false;
    bool dotted2 = false;
};

// The reads follow the order of the writes in dbWriteZvdAids, field by field and width by width.
// One error check after the last read covers them all, and only then do the setters run.
void ReadGrid(CYqStream& stream, ZvGrid& grid)
{
    GridFields f;
    f.shown = dbReadFlag(stream);
    f.snap = dbReadFlag(stream);
    f.baseX = stream.ReadDouble();
    f.baseY = stream.ReadDouble();
    f.stepX = stream.ReadDouble();
    f.stepY = stream.ReadDouble();
    f.boldX = stream.ReadI16();
    f.boldY = stream.ReadI16();
    f.color = stream.ReadU32();
    f.color2 = stream.ReadU32();
    f.dotted = dbReadFlag(stream);
    f.dotted2 = dbReadFlag(stream);
    if (stream.Error())
        return;
    grid.SetShown(f.shown);
    grid.SetSnap(f.snap);
    grid.SetBaseX(f.baseX);
    grid.SetBaseY(f.baseY);
    grid.SetStepX(f.stepX);
    grid.SetStepY(f.stepY);
    grid.SetBoldX(f.boldX);
    grid.SetBoldY(f.boldY);
    grid.SetColor(f.color);
    grid.SetColor2(f.color2);
    grid.SetDotted(f.dotted);
    grid.SetDotted2(f.dotted2);
}

// Object snap and polar tracking share one stored section, so they are gathered together and both
// stay as reset if any read fails.
struct SnapTrackFields {
    int32_t modes = 0;
    bool running = false;
    bool trackOn = false;
    double step = 0.0;
    uint8_t absolute = 0;
    bool distOn = false;
    double distStep = 0.0;
    bool extraOn = false;
    std::vector<double> extra;
};

void ReadSnapTrack(CYqStream& stream, ZvOsnap& osnap, ZvPtrack& ptrack)
{
    SnapTrackFields f;
    f.modes = stream.ReadI32();
    f.running = dbReadFlag(stream);
    f.trackOn = dbReadFlag(stream);
    f.step = stream.ReadDouble();
    f.absolute = stream.ReadU8();
    f.distOn = dbReadFlag(stream);
    f.distStep = stream.ReadDouble();
    f.extraOn = dbReadFlag(stream);
    // Every stored angle is read, also those beyond what the record takes, so that the fields
    // after them are read from their own place.
    const int8_t count = stream.ReadI8();
    // A negative count reads no angles, and a stream error ends the loop early.
    for (int32_t i = 0; i < count && !stream.Error(); ++i)
        f.extra.push_back(stream.ReadDouble());
    if (stream.Error())
        return;

    // These two fields are assigned directly, so the comparison and the report are done here. When
    // both differ from the reset values, FireChanged runs twice.
    if (osnap.modes != f.modes) {
        osnap.modes = f.modes;
        osnap.FireChanged();
    }
    if (osnap.running != f.running) {
        osnap.running = f.running;
        osnap.FireChanged();
    }
    ptrack.SetOn(f.trackOn);
    // With tracking off, the tracking line is hidden and its ends cleared, so none is left from
    // before.
    if (!f.trackOn) {
        ptrack.lineShown = false;
        ptrack.lineStart = ptrack.lineEnd = {};
    }
    ptrack.SetStep(f.step);
    // The file stores the opposite of the record's flag: 0 means relative, any other value
    // absolute.
    ptrack.relative = f.absolute == 0;
    ptrack.distOn = f.distOn;
    ptrack.SetDistStep(f.distStep);
    ptrack.extraOn = f.extraOn;
    for (const double angle : f.extra)
        ptrack.AddAngle(angle);
    // Comes last, when the step, the flags and the extra angles are all in place.
    ptrack.BuildAngleList();
}

// Reads into locals first, as ReadGrid does, but then assigns the fields directly, without setters
// or a change report.
void ReadLimits(CYqStream& stream, ZvLimits& limits)
{
    const bool on = dbReadFlag(stream);
    const bool snap = dbReadFlag(stream);
    const std::array<double, 4> rect = dbReadOrderedSides(stream);
    const uint32_t colorModel = stream.ReadU32();
    const uint32_t colorPaper = stream.ReadU32();
    if (stream.Error())
        return;
    limits.on = on;
    limits.snap = snap;
    limits.rect = rect;
    limits.colorModel = colorModel;
    limits.colorPaper = colorPaper;
}
} // namespace

// Writes all the groups with no version test, as a file is always written in the current version.
// A field added here needs a matching read in the same place, behind a version check, or older
// files would be read out of step.
void dbWriteZvdAids(CYqStream& stream, const ZvDbDrawing& drw)
{
    const ZvGrid& g = drw.grid;
    dbWriteFlag(stream, g.shown);
    dbWriteFlag(stream, g.snap);
    for (const double v : {g.baseX, g.baseY, g.stepX, g.stepY})
        stream.WriteDouble(v);
    stream.WriteI16(static_cast<int16_t>(g.boldX));
    stream.WriteI16(static_cast<int16_t>(g.boldY));
    stream.WriteU32(g.color);
    stream.WriteU32(g.color2);
    dbWriteFlag(stream, g.dotted);
    dbWriteFlag(stream, g.dotted2);

    stream.WriteI32(drw.osnap.modes);
    dbWriteFlag(stream, drw.osnap.running);
    const ZvPtrack& t = drw.ptrack;
    dbWriteFlag(stream, t.on);
    stream.WriteDouble(t.step);
    // Stored inverted; ReadSnapTrack turns it back into relative.
    dbWriteFlag(stream, !t.relative);
    dbWriteFlag(stream, t.distOn);
    stream.WriteDouble(t.distStep);
    dbWriteFlag(stream, t.extraOn);
    // The count written must equal the number of angles that follow. The clamp also keeps the loop
    // inside the array: an extraCount of -3 stores 0 and no angles.
    const int32_t count = std::clamp(t.extraCount, 0, kPtrackExtraMax);
    stream.WriteI8(static_cast<int8_t>(count));
    for (int32_t i = 0; i < count; ++i)
        stream.WriteDouble(t.extra[static_cast<size_t>(i)]);

    const ZvLimits& l = drw.limits;
    dbWriteFlag(stream, l.on);
    dbWriteFlag(stream, l.snap);
    for (const double v : l.rect)
        stream.WriteDouble(v);
    stream.WriteU32(l.colorModel);
    stream.WriteU32(l.colorPaper);
}

// Version 120 reads the grid only, 140 also object snap and tracking, 142 and later the limits
// too. Each group is reset whether or not the file holds it, so nothing of the drawing's earlier
// aids remains.
void dbReadZvdAids(CYqStream& stream, ZvDbDrawing& drw)
{
    const int32_t version = stream.FileVersion();

    drw.grid = ZvGrid{};
    // Assigning a fresh record replaces the owner as well, so the link to the drawing is set again
    // before ReadGrid calls the setters.
    drw.grid.owner = &drw;
    if (version >= kGridVersion)
        ReadGrid(stream, drw.grid);

    drw.osnap = ZvOsnap{};
    drw.osnap.owner = &drw;
    drw.ptrack.Init();
    if (version >= kOsnapVersion)
        ReadSnapTrack(stream, drw.osnap, drw.ptrack);

    drw.limits = ZvLimits{};
    // The owner is restored here too, even for files that store no limits.
    drw.limits.owner = &drw;
    if (version >= kLimitsVersion)
        ReadLimits(stream, drw.limits);
}
