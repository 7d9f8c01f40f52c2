// The text dialogs through the answer seam, their forms and the rules OK applies.
#include "engine/dialogs/dlg_text.h"

#include "engine/base/yqanswer.h"
#include "engine/base/yqformat.h"
#include "engine/base/yqutf8.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_entity.h"
#include "engine/database/db_format.h"
#include "engine/database/db_table.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/entities/ent_arctext.h"
#include "engine/entities/ent_shared.h"
#include "engine/entities/ent_text.h"
#include "engine/entities/ent_textwin.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_transform.h"
#include "engine/window/wnd_cmd.h"
#include "engine/window/wnd_hooks.h"

#include <algorithm>
#include <optional>

namespace {

// Used only for the obliquing field, which is shown in degrees but kept in radians; rotations go
// through the drawing's angle unit instead.
constexpr double kDlgDegreesPerRadian = 57.29577951308232;
constexpr double kDlgRadiansPerDegree = 0.017453292519943295;
constexpr int kDlgTextDecimals = 5;

std::u16string DlgNumber(double value)
{
    return yqFormatRealTrim(value, kDlgTextDecimals);
}

std::u16string DlgLength(double value, const ZvDrwSettings& settings)
{
    return yqFormatRealTrim(value, settings.linearPrecision);
}

// Coordinates, radius and distance are read this way, so a field with no leading number becomes 0.
// Sizes and angles use DlgTypedSize and DlgAngle, which can tell "no number" from a typed 0.
double DlgRead(const std::u16string& text)
{
    return CBaseCmd::ReadValue(text);
}

// A size field's number; none for a text that is not one, which leaves the value as it was.
std::optional<double> DlgTypedSize(const std::u16string& text)
{
    double value = 0.0;
    if (!dlgReadNumber(text, kDlgTextSizeChars, value))
        return std::nullopt;
    return value;
}

// The typed string as the entity keeps it: control characters dropped and, when longer than the
// entity holds, cut at a character boundary.
std::u16string DlgKeptText(std::u16string_view typed, size_t max)
{
    std::u16string kept;
    // One unit more than the limit is enough: it shows yqCutUnits that the text was too long and
    // whether the cut falls inside a surrogate pair. With max 3, "a", "b" and a pair make four
    // units, and the result is "ab", not "ab" with half a pair.
    kept.reserve(std::min(typed.size(), max + 1));
    for (const char16_t c : typed) {
        if (kept.size() > max)
            break;
        // Tabs and line breaks are dropped here, so they don't count towards the limit.
        if (c >= 32)
            kept.push_back(c);
    }
    return std::u16string(yqCutUnits(kept, max));
}

// A typed angle in the drawing's unit from its base angle; none for a text that is no angle.
std::optional<double> DlgAngle(const std::u16string& text, const ZvDrwSettings& settings)
{
    double angle = 0.0;
    // A parse can succeed and still give an infinite or NaN angle, so that is turned away as well
    // and callers keep the old angle.
    if (!dbParseAngle(std::u16string_view(text).substr(0, kAngleTextMax), settings, angle) || !std::isfinite(angle))
        return std::nullopt;
    return angle;
}

std::u16string DlgAngleText(double angle, const ZvDrwSettings& settings)
{
    return dbFormatAngle(settings, kAngleUnitDrawing, angle, true);
}

bool DlgBlank(std::u16string_view text)
{
    // True for an empty text too, so one test covers both strings a single-line text refuses. Only
    // the plain space counts as blank.
    return std::ranges::all_of(text, [](char16_t c) { return c == u' '; });
}

// The seam first, then the dialog's own window, the window held meanwhile.
template <class Record, class Show>
intptr_t DlgAsk(std::u16string_view name, CBaseWnd& window, Record& record, Show show)
{
    const intptr_t result = wndModal(&window, [&] {
        // An answer of 0 is still an answer: it cancels the dialog without showing it. The window
        // opens only when there is no answer at all.
        const std::optional<intptr_t> answer = yqDialogAnswer(name, &record, 0);
        return answer ? *answer : show(window, record);
    });
    // Callers see just two outcomes; any end other than OK becomes 0.
    return result == kIdOk ? kIdOk : 0;
}

} // namespace

// Fields are tested in the order height, width factor, obliquing, and the first bad one wins.
// Window texts share the single-line keys but skip obliquing, which their form leaves empty.
std::optional<std::u16string_view> dlgTextBadSize(const DlgTextForm& form, DlgTextSizes sizes)
{
    const bool arc = sizes == DlgTextSizes::Arc;
    if (!DlgTypedSize(form.height))
        return arc ? u"DG_ATXT_HEIGHT" : u"DG_TXT_HEIGHT";
    if (!DlgTypedSize(form.widthScale))
        return arc ? u"DG_ATXT_WSCALE" : u"DG_TXT_WSCALE";
    if (sizes == DlgTextSizes::Text && !DlgTypedSize(form.oblique))
        return u"DG_TXT_OBLIQUE";
    return std::nullopt;
}

int32_t dlgAlignIndex(std::span<const DlgAlignItem> items, int32_t code)
{
    const auto found = std::ranges::find(items, code, &DlgAlignItem::code);
    // The index is the place in the list, not the code: in kDlgTextAlignments code 11 gives 9 and
    // code 12 gives 10, while the absent code 9 gives 0, the first entry.
    return found == items.end() ? 0 : static_cast<int32_t>(found - items.begin());
}

namespace {

// The fields a single-line and a window text share.
template <class Text> DlgTextForm DlgPlacedForm(const Text& text, const ZvDrwSettings& settings)
{
    DlgTextForm form;
    form.text = text.Text();
    form.x = DlgNumber(text.Position().x);
    form.y = DlgNumber(text.Position().y);
    form.z = DlgNumber(text.Elevation());
    // The effective value is shown, so confirming an untouched form passes the style's height to
    // SetHeight as the text's own. The same holds for the width factor.
    form.height = DlgNumber(text.EffHeight());
    form.widthScale = DlgNumber(text.EffWidth());
    form.rotation = DlgAngleText(text.Angle(), settings);
    return form;
}

} // namespace

DlgTextForm dlgTextFormOf(const ZvDbText& text, const ZvDrwSettings& settings)
{
    DlgTextForm form = DlgPlacedForm(text, settings);
    // An obliquing of 0.2617994 radians shows as 15.
    form.oblique = DlgNumber(text.EffOblique() * kDlgDegreesPerRadian);
    form.upsideDown = text.IsUpsideDown();
    form.backward = text.IsBackward();
    return form;
}

DlgTextForm dlgTextFormOf(const ZvDbTextWin& text, const ZvDrwSettings& settings)
{
    return DlgPlacedForm(text, settings);
}

DlgTextForm dlgTextFormOf(const ZvDbArcText& text, const ZvDrwSettings& settings)
{
    DlgTextForm form;
    form.text = text.Text();
    // Lengths follow the drawing's linear precision; the width factor below is a ratio and keeps
    // the fixed 5 decimals.
    form.x = DlgLength(text.Center().x, settings);
    form.y = DlgLength(text.Center().y, settings);
    form.z = DlgLength(text.Elevation(), settings);
    form.radius = DlgLength(text.Radius(), settings);
    form.height = DlgLength(text.EffHeight(), settings);
    form.widthScale = DlgNumber(text.EffWidth());
    form.rotation = DlgAngleText(text.Angle(), settings);
    form.clockwise = text.IsClockwise();
    return form;
}

bool dlgTextApply(const DlgTextForm& form, ZvDbText& text, const ZvDrwSettings& settings)
{
    text.SetText(DlgKeptText(form.text, kTextStringMax));
    // The test runs on what the text holds after SetText, not on the raw field, so input made only
    // of control characters is refused too. Returning here leaves position, sizes and angles
    // untouched.
    if (DlgBlank(text.Text()))
        return false;
    text.SetPos({DlgRead(form.x), DlgRead(form.y)});
    text.SetElevation(DlgRead(form.z));
    if (const std::optional<double> height = DlgTypedSize(form.height))
        text.SetHeight(*height);
    if (const std::optional<double> width = DlgTypedSize(form.widthScale))
        text.SetWidthScale(*width);
    if (const std::optional<double> angle = DlgAngle(form.rotation, settings))
        text.SetAngle(*angle);
    // Back to radians before storing: 15 becomes about 0.2618.
    if (const std::optional<double> oblique = DlgTypedSize(form.oblique))
        text.SetOblique(*oblique * kDlgRadiansPerDegree);
    text.SetUpsideDown(form.upsideDown);
    text.SetBackward(form.backward);
    return true;
}

bool dlgTextApply(const DlgTextForm& form, ZvDbTextWin& text, const ZvDrwSettings& settings)
{
    text.StoreText(DlgKeptText(form.text, kEntTextStoredMax));
    // Unlike a single-line text, a window text made only of spaces is accepted.
    if (text.Text().empty())
        return false;
    text.StorePos({DlgRead(form.x), DlgRead(form.y)});
    text.SetElevation(DlgRead(form.z));
    if (const std::optional<double> height = DlgTypedSize(form.height))
        text.SetHeight(*height);
    if (const std::optional<double> width = DlgTypedSize(form.widthScale))
        text.StoreWidthScale(*width);
    // This entity gets its angle already normalised, while the other two overloads hand SetAngle
    // the angle as parsed.
    if (const std::optional<double> angle = DlgAngle(form.rotation, settings))
        text.StoreAngle(geNormAngle(*angle));
    return true;
}

bool dlgTextApply(const DlgTextForm& form, ZvDbArcText& text, const ZvDrwSettings& settings)
{
    text.SetText(DlgKeptText(form.text, kATextStringMax));
    text.SetCenter({DlgRead(form.x), DlgRead(form.y)});
    text.SetElevation(DlgRead(form.z));
    if (const std::optional<double> height = DlgTypedSize(form.height))
        text.SetHeight(*height);
    if (const std::optional<double> width = DlgTypedSize(form.widthScale))
        text.SetWidthScale(*width);
    if (const std::optional<double> angle = DlgAngle(form.rotation, settings))
        text.SetAngle(*angle);
    // The radius has no typed-size check: text that is no number arrives here as 0, and the setter
    // decides whether to take it.
    text.SetRadius(DlgRead(form.radius));
    text.SetClockwise(form.clockwise);
    return true;
}

intptr_t dlgText(CBaseWnd& window, CmdTextDialogRecord& record)
{
    // Without a prototype there is nothing to edit, so neither the answer seam nor the window is
    // asked.
    if (!record.text)
        return 0;
    return DlgAsk(kCmdTextDialog, window, record, dlgShowText);
}

intptr_t dlgTextWin(CBaseWnd& window, CmdTextWinDialogRecord& record)
{
    if (!record.text)
        return 0;
    return DlgAsk(kCmdTextWinDialog, window, record, dlgShowTextWin);
}

intptr_t dlgArcText(CBaseWnd& window, CmdArcTextDialogRecord& record)
{
    if (!record.text)
        return 0;
    const intptr_t result = DlgAsk(kCmdArcTextDialog, window, record, dlgShowArcText);
    // Focus goes back to the window after a cancel as well as after OK.
    window.Focus();
    return result;
}

intptr_t dlgTextEntry(CBaseWnd& window, CmdTextEntryRecord& record)
{
    // The size counts one unit beyond the text, so 0 has to be caught before the subtraction
    // below, which would wrap to a huge limit.
    if (record.size == 0)
        return 0;
    const size_t kept = record.size - 1;
    // The dialog works on a copy, already cut to the limit, so a cancel leaves the caller's text
    // exactly as it was, even if it was too long.
    CmdTextEntryRecord working = record;
    working.text = std::u16string(yqCutUnits(record.text, kept));
    // Whatever the answer, the buffer holds no more than size - 1 units, and no half pair.
    const intptr_t result = dlgRun<CmdTextEntryRecord>(
        {kCmdTextEntryDialog}, window, working, dlgShowTextEntry,
        [kept](const CmdTextEntryRecord& copy, CmdTextEntryRecord& live) {
            live.text = std::u16string(yqCutUnits(copy.text, kept));
        });
    if (result != kDlgIdOk)
        return 0;
    record.text = std::move(working.text);
    return kIdOk;
}

DlgKeptLayout& dlgTextEntryPlace()
{
    static DlgKeptLayout kept;
    return kept;
}

int32_t& dlgCoordsMode()
{
    static int32_t mode = 0;
    return mode;
}

DlgCoordsForm dlgCoordsFormOf(const CmdInputCoordsRecord& record, int32_t mode, const ZvDrwSettings& settings)
{
    DlgCoordsForm form;
    // The kept mode is a plain reference anyone can write, so it is forced into 0 to 3 before use.
    form.mode = std::clamp(mode, 0, kDlgCoordsModes - 1);
    const bool relative = form.mode == 1 || form.mode == 3;
    // Absolute modes measure from the origin. With base (10, 10) and point (13, 14), mode 1 shows
    // x 3, y 4 and distance 5, while mode 0 shows x 13 and y 14. Both the cartesian and the polar
    // fields are filled whatever the mode.
    const CGePoint reference = relative ? record.base : CGePoint{};
    form.x = DlgNumber(record.point.x - reference.x);
    form.y = DlgNumber(record.point.y - reference.y);
    form.distance = DlgNumber(geDistance(reference, record.point));
    form.angle = DlgAngleText(geAngle(reference, record.point), settings);
    return form;
}

bool dlgCoordsRead(const DlgCoordsForm& form, const CGePoint& base, const ZvDrwSettings& settings, CGePoint& point)
{
    const bool relative = form.mode == 1 || form.mode == 3;
    // Modes 2 and 3 read angle and distance and ignore x and y; modes 0 and 1 do the reverse.
    const bool polar = form.mode >= 2;
    const CGePoint reference = relative ? base : CGePoint{};
    CGePoint read;
    if (polar) {
        // An unreadable angle counts as 0: in mode 3 with base (10, 10) and distance 5 the point
        // is then (15, 10).
        const double angle = DlgAngle(form.angle, settings).value_or(0.0);
        gePolarPoint(reference, angle, DlgRead(form.distance), read);
    } else {
        read = {reference.x + DlgRead(form.x), reference.y + DlgRead(form.y)};
    }
    // Adding two huge finite numbers can overflow, so the sum is tested, not the fields. The
    // result goes to the caller only after this test.
    if (!std::isfinite(read.x) || !std::isfinite(read.y))
        return false;
    point = read;
    return true;
}

intptr_t dlgInputCoords(CBaseWnd& window, CmdInputCoordsRecord& record)
{
    CmdInputCoordsRecord asked = record;
    const intptr_t result = dlgRun<CmdInputCoordsRecord>({kCmdInputCoordsDialog}, window, asked, dlgShowInputCoords);
    // The point is tested again because an answer from the seam need not have passed through
    // dlgCoordsRead.
    if (result != kDlgIdOk || !std::isfinite(asked.point.x) || !std::isfinite(asked.point.y))
        return 0;
    // Only the point is copied back; other changes to the working record are dropped.
    record.point = asked.point;
    return kIdOk;
}

void dlgInstallTextDialogs()
{
    WndDialogRegistry& dialogs = wndDialogs();
    // Each name is registered with the record type its handler takes, and the handler asks the
    // answer seam under that same name, so the three must be changed together.
    dialogs.Register<CmdTextDialogRecord>(kCmdTextDialog, dlgText);
    dialogs.Register<CmdTextWinDialogRecord>(kCmdTextWinDialog, dlgTextWin);
    dialogs.Register<CmdArcTextDialogRecord>(kCmdArcTextDialog, dlgArcText);
    dialogs.Register<CmdTextEntryRecord>(kCmdTextEntryDialog, dlgTextEntry);
    dialogs.Register<CmdInputCoordsRecord>(kCmdInputCoordsDialog, dlgInputCoords);
}
