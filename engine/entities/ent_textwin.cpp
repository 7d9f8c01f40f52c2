// ZvDbTextWin: construction, copies, the setters (only the height reports), snapshots, grips and
// the silent transforms.
#include "engine/entities/ent_textwin.h"

#include "engine/runtime/api_state.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_grip.h"
#include "engine/database/db_record_walk.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/entities/ent_shared.h"
#include "engine/entities/ent_text.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Stores and changes the values of a one-line window text: placement, height, angle, width factor,
// alignment, pixel offsets, style and string. The setters that check a range refuse a bad value
// and leave the old one, but none of them measures, so Update must run before the box and the
// extents match the new values. RestoreSnapshot and PutGrip run Update themselves, while the
// transforms leave it to their caller. Snapshots pass through Values, a flat copy without style
// and string, so a restore leaves those two as they stand.
struct ZvDbTextWin::Values {
    CGePoint position;
    int32_t pixelDx = 0;
    int32_t pixelDy = 0;
    double height = 0.0;
    double angle = 0.0;
    double widthScale = 0.0;
    uint8_t align = 0;
    uint8_t pad[7] = {};
};

ZvDbTextWin::ZvDbTextWin(ZvDbBlock* ownerBlock, uint64_t entityId) : ZvDbEntity(kEntTypeTextWin, ownerBlock, entityId) {}

std::unique_ptr<ZvDbTextWin> ZvDbTextWin::Create(ZvDbBlock* ownerBlock)
{
    return std::make_unique<ZvDbTextWin>(ownerBlock);
}

// Only a height of exactly 0 defers to the style: 0 with a style of height 2.5 gives 2.5, while a
// screen text's -20 comes back as -20. Without a style the 0 itself is returned.
double ZvDbTextWin::EffHeight() const
{
    return height == 0.0 && style ? style->height : height;
}

double ZvDbTextWin::EffWidth() const
{
    return widthScale == 0.0 && style ? style->widthScale : widthScale;
}

ZvDbEntity* ZvDbTextWin::Clone(ZvDbBlock& target) const
{
    auto made = Create(&target);
    made->style = style;
    made->position = position;
    made->height = height;
    made->angle = angle;
    made->widthScale = widthScale;
    made->align = align;
    // The move leaves made empty, so from here on the copy is reached only through the pointer
    // AddEntity returns, which may be null.
    auto* added = static_cast<ZvDbTextWin*>(target.AddEntity(std::move(made)));
    if (added)
        added->StoreText(text);
    return added;
}

void ZvDbTextWin::VisitClassRecords(DbRecordVisitor& visitor)
{
    visitor.Slot(style);
}

bool ZvDbTextWin::Explode(int32_t* counter, ZvDbEntity** first)
{
    return entNoExplode(counter, first);
}

bool ZvDbTextWin::Offset(double distance, int32_t* counter, ZvDbEntity** first)
{
    return entNoOffset(distance, counter, first);
}

// Setters.

bool ZvDbTextWin::StoreText(std::u16string_view value)
{
    // The result is built apart and moved in at the end, so value may be a view of this text's own
    // string.
    std::u16string taken;
    taken.reserve(std::min(value.size(), kEntTextStoredMax));
    for (const char16_t c : value) {
        // The limit counts the units kept, not those read, so dropped control characters use up no
        // room.
        if (taken.size() >= kEntTextStoredMax)
            break;
        if (c >= 32)
            taken.push_back(c);
    }
    text = std::move(taken);
    return true;
}

bool ZvDbTextWin::StoreAlign(int32_t value)
{
    if (value < 0 || value > kTextWinAlignLast)
        return false;
    align = value;
    return true;
}

bool ZvDbTextWin::SetHeight(double value)
{
    // The negated comparison also refuses a NaN. Heights from -50 up pass: below 0 is a size in
    // pixels, and 0 takes the style's height.
    if (!(value >= kTextWinHeightMin))
        return false;
    // Storing the height it already has succeeds without a report. Otherwise the member changes
    // first, so code reached by the report reads the new height.
    if (value != height) {
        const double old = height;
        height = value;
        ReportDouble(kTextWinPropH, 0, old, value);
    }
    return true;
}

bool ZvDbTextWin::StoreWidthScale(double value)
{
    // 0 lies outside the range but is let through, since EffWidth reads it as the style's factor.
    // A NaN differs from 0 and fails both bounds, so it is refused.
    if (value != 0.0 && !(value >= kTextWinWidthMin && value <= kTextWinWidthMax))
        return false;
    widthScale = value;
    return true;
}

void ZvDbTextWin::StoreAngle(double value)
{
    angle = geNormAngle(value);
}

bool ZvDbTextWin::StoreStyle(ZvDbTextStyle* value)
{
    // The style is held as a plain pointer to a record of the drawing, so a null or another
    // drawing's style is refused and the present one stays.
    if (!value || &value->Drawing() != GetDrawing())
        return false;
    style = value;
    return true;
}

bool ZvDbTextWin::StoreStyleBySerial(int32_t serial)
{
    ZvDbTextStyle* found = entTextStyleBySerial(*this, serial);
    return found && StoreStyle(found);
}

bool ZvDbTextWin::StoreStyleByName()
{
    ZvDbTextStyle* found = entTextStyleByResultName(*this);
    return found && StoreStyle(found);
}

bool ZvDbTextWin::StorePixelOffsetX(int32_t value)
{
    if (value < -kTextWinPixelOffsetMax || value > kTextWinPixelOffsetMax)
        return false;
    pixelDx = value;
    return true;
}

bool ZvDbTextWin::StorePixelOffsetY(int32_t value)
{
    if (value < -kTextWinPixelOffsetMax || value > kTextWinPixelOffsetMax)
        return false;
    pixelDy = value;
    return true;
}

bool ZvDbTextWin::IsBlank() const
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c == u' '; });
}

std::u16string ZvDbTextWin::ExpandCodes() const
{
    return entExpandTextCodes(text);
}

// Snapshots.

ZvDbTextWin::Values ZvDbTextWin::SnapshotValues() const
{
    Values v;
    v.position = position;
    v.pixelDx = pixelDx;
    v.pixelDy = pixelDy;
    v.height = height;
    v.angle = angle;
    v.widthScale = widthScale;
    // One byte is enough: StoreAlign admits 0 to 8, and the file reader takes the alignment from a
    // single byte.
    v.align = static_cast<uint8_t>(align);
    return v;
}

void ZvDbTextWin::ApplyValues(const Values& v)
{
    position = v.position;
    pixelDx = v.pixelDx;
    pixelDy = v.pixelDy;
    height = v.height;
    angle = v.angle;
    widthScale = v.widthScale;
    align = v.align;
}

bool ZvDbTextWin::SaveSnapshot(std::span<uint8_t> buffer) const
{
    // Pins the layout at 56 bytes: position 16, pixel offsets 8, three doubles 24, alignment 1 and
    // pad 7. A new member in Values breaks the build until the size constant follows.
    static_assert(sizeof(Values) == kTextWinSnapshotSize);
    static_assert(kTextWinSnapshotSize <= kTextWinSnapshotRoom);
    if (buffer.size() < static_cast<size_t>(kTextWinSnapshotSize))
        return false;
    // The explicit pad is zeroed with the other members, so equal values give equal bytes in the
    // buffer.
    const Values v = SnapshotValues();
    std::memcpy(buffer.data(), &v, sizeof v);
    return true;
}

bool ZvDbTextWin::RestoreSnapshot(std::span<const uint8_t> buffer)
{
    if (buffer.size() < static_cast<size_t>(kTextWinSnapshotSize))
        return false;
    // The bytes are copied into a local because the buffer need not be aligned for Values.
    Values v;
    std::memcpy(&v, buffer.data(), sizeof v);
    // The values go back directly, without the setters' checks or the height's report. Update must
    // come after them, as it derives the measured width, box and extents from them.
    ApplyValues(v);
    Update();
    return true;
}

// Grips.

bool ZvDbTextWin::GetGrip(int32_t n, ZvGrip& grip) const
{
    // The grip is set up with a non-const owner, though reading it changes nothing in the text.
    auto* self = const_cast<ZvDbTextWin*>(this);
    if (n == 0) {
        grip.Init(self, n, position, kGripPoint);
        return true;
    }
    if (n == 1) {
        grip.Init(self, n, position, kGripCenRot);
        grip.angle = angle;
        return true;
    }
    return false;
}

bool ZvDbTextWin::PutGrip(int32_t n, const CGePoint& point, double turn, int32_t)
{
    // Grip 0 uses only the point and grip 1 only the turn, which is the new angle itself and not
    // an addition to the old one. Another index returns before Update, with nothing changed.
    if (n == 0)
        position = point;
    else if (n == 1)
        angle = geNormAngle(turn);
    else
        return false;
    Update();
    return true;
}

// Transforms: silent, and the caller updates.

void ZvDbTextWin::Move(const CGePoint& vector)
{
    position = position + vector;
}

void ZvDbTextWin::Scale(const CGePoint& base, double sx, double sy)
{
    position = {base.x + sx * (position.x - base.x), base.y + sy * (position.y - base.y)};
    // A mirroring factor keeps the text a drawn one of the scaled size: the height takes the
    // factor's magnitude, and a style's or screen text's height becomes explicit.
    const double from = height > 0.0 ? height : (style ? style->height : 0.0);
    // Only sy sizes the text; sx moves the position alone. A height of 2.5 scaled by sy = -2
    // becomes 5, and a screen text of -20 whose style has height 3 becomes a drawn text of height
    // 6 with sy = 2.
    height = std::fabs(sy) * from;
}

void ZvDbTextWin::Rotate(const CGePoint& base, double turn)
{
    geRotatePoint(position, base, turn);
    angle = geNormAngle(angle + turn);
}

void ZvDbTextWin::Mirror(const CGePoint& p1, const CGePoint& p2)
{
    CGePoint direction;
    // The direction point must be taken while position and angle still hold their old values. Once
    // both points are mirrored, the angle is read back between them: 30 degrees mirrored in a
    // horizontal line becomes -30. The alignment is kept, and the characters are not reversed.
    gePolarPoint(position, angle, kTextWinMirrorReach, direction);
    const CGeLine line{p1, p2};
    geMirrorPoint(position, line);
    geMirrorPoint(direction, line);
    angle = geAngle(position, direction);
}
