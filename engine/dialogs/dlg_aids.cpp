// The drawing aids' settings dialogs without their windows: what OK reads from the boxes, the
// object-snap modes, the polar angles, the selection options' enabling, and each entry's sequence.
#include "engine/dialogs/dlg_aids.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_state.h"
#include "engine/dialogs/dlg_aids_layouts.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/geometry/ge_tolerances.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_state.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Holds the rules behind the drawing aids' settings dialogs. An entry function hands dlgRun a
// record, the function that shows the window and a callback that carries an accepted copy into the
// live record. The read functions turn box texts into values of the copy and return the label key
// of a refused box, while values outside a range are mostly dropped without a message. The grid
// and object-snap entries pass their copy on through the shared database state, and
// dlgInstallAidDialogs makes four of the dialogs reachable by name.
constexpr double kAidsDegree = kGePi / 180.0;
constexpr double kAidsFullTurn = 2.0 * kGePi;

// The grid's number boxes as read by OK, before the ranges are judged.
struct GridBoxes {
    // The bold steps are doubles here, though the grid stores integers, because the field table
    // below reads through members of one type.
    double baseX = 0.0;
    double baseY = 0.0;
    double stepX = 0.0;
    double stepY = 0.0;
    double boldX = 0.0;
    double boldY = 0.0;
};

// The X and Y boxes of a pair share a label key, so a refusal names the pair and not the single
// box.
constexpr auto kGridBoxFields = std::to_array<DlgNumberField<GridBoxes>>({
    {kDlgGridBaseXId, u"DG_GRID_ORIGIN", DlgFieldKind::Number, &GridBoxes::baseX, kDlgGridRealChars, nullptr},
    {kDlgGridBaseYId, u"DG_GRID_ORIGIN", DlgFieldKind::Number, &GridBoxes::baseY, kDlgGridRealChars, nullptr},
    {kDlgGridStepXId, u"DG_GRID_STEP", DlgFieldKind::Number, &GridBoxes::stepX, kDlgGridRealChars, nullptr},
    {kDlgGridStepYId, u"DG_GRID_STEP", DlgFieldKind::Number, &GridBoxes::stepY, kDlgGridRealChars, nullptr},
    {kDlgGridBoldXId, u"DG_GRID_STEPBOLD", DlgFieldKind::Number, &GridBoxes::boldX, kDlgGridBoldChars, nullptr},
    {kDlgGridBoldYId, u"DG_GRID_STEPBOLD", DlgFieldKind::Number, &GridBoxes::boldY, kDlgGridBoldChars, nullptr},
});

// A bold step as "%d" reads it: the whole part, taken only inside its range.
void TakeGridBold(double read, int32_t& into)
{
    // The range is judged on the double, before the cast, so a huge number cannot overflow the
    // integer. With a range of 5 to 100, 100.7 becomes 100 and is taken, while 4.9 becomes 4 and
    // leaves the old step.
    const double whole = std::trunc(read);
    if (whole >= kGridBoldMin && whole <= kGridBoldMax)
        into = static_cast<int32_t>(whole);
}

// Each row ties a check box and its icon to a label key and one mode value; the row order is the
// order that dlgOsnapModeBoxes hands out.
constexpr auto kOsnapBoxes = std::to_array<DlgOsnapModeBox>({
    {111, 131, u"DG_OSNAP_END", kOsnapEndpoint},
    {112, 132, u"DG_OSNAP_MID", kOsnapMidpoint},
    {113, 133, u"DG_OSNAP_CENTER", kOsnapCenter},
    {114, 134, u"DG_OSNAP_NODE", kOsnapNode},
    {115, 135, u"DG_OSNAP_QUAD", kOsnapQuadrant},
    {116, 136, u"DG_OSNAP_INTER", kOsnapInter},
    {117, 137, u"DG_OSNAP_INS", kOsnapInsert},
    {118, 138, u"DG_OSNAP_PERP", kOsnapPerpend},
    {119, 139, u"DG_OSNAP_TANG", kOsnapTangent},
    {120, 140, u"DG_OSNAP_NEAR", kOsnapNearest},
});

// A typed angle in decimal degrees as a direction of the drawing, from its base angle.
double DirectionOfDegrees(double degrees, const ZvDrwSettings& drawing)
{
    // With a base angle of 90 degrees, a typed 30 gives 120 degrees counter-clockwise and 60
    // clockwise, both in radians. The result is not wrapped into one turn; dlgPtrackAddAngle
    // judges its range.
    const double a = degrees * kAidsDegree;
    return drawing.clockwise != 0 ? drawing.baseAngle - a : drawing.baseAngle + a;
}

} // namespace

std::optional<std::u16string_view> dlgGridRead(ZvGrid& copy, const DlgTextOf& textOf)
{
    // The boxes start from the copy's present values, so a text that cannot be read leaves its
    // field as it was.
    GridBoxes boxes{copy.baseX, copy.baseY, copy.stepX, copy.stepY, static_cast<double>(copy.boldX),
                    static_cast<double>(copy.boldY)};
    const std::optional<std::u16string_view> refused =
        dlgReadFields<GridBoxes>(kGridBoxFields, boxes, textOf, ZvDrwSettings{});
    // A refusal does not stop these assignments: the boxes that were read are taken even when
    // another one was refused.
    copy.baseX = boxes.baseX;
    copy.baseY = boxes.baseY;
    // Zero and negative steps fail this test and keep the old step, with no key returned for them.
    if (boxes.stepX > 0.0)
        copy.stepX = boxes.stepX;
    if (boxes.stepY > 0.0)
        copy.stepY = boxes.stepY;
    TakeGridBold(boxes.boldX, copy.boldX);
    TakeGridBold(boxes.boldY, copy.boldY);
    return refused;
}

bool dlgGrid(CBaseWnd& window, ZvGrid& grid)
{
    const DlgRunPlan plan{kWndGridDialog, kDlgIdOk, true};
    const intptr_t result =
        dlgRun<ZvGrid>(plan, window, grid, dlgShowGrid, [](const ZvGrid& copy, ZvGrid& live) {
            // The live record takes the copy through its own setters, in its own order, each
            // changed field reported once.
            dbState().gridWork = copy;
            // LoadDefaults takes no argument; the copy reaches it through gridWork, so the
            // assignment above has to come first.
            live.LoadDefaults();
        });
    return result == kDlgIdOk;
}

std::span<const DlgOsnapModeBox> dlgOsnapModeBoxes()
{
    return kOsnapBoxes;
}

void dlgOsnapSetAll(ZvOsnap& copy, bool all)
{
    const int32_t modes = all ? kOsnapAll : kOsnapNull;
    // Compared before the modes are overwritten. Dropping the one-shot mode alone does not fire a
    // change.
    const bool changed = copy.modes != modes;
    copy.modes = modes;
    copy.oneShot = 0;
    if (changed)
        copy.FireChanged();
}

void dlgOsnapStoreSizes(int32_t markSize, int32_t aperSize)
{
    WndState& state = wndState();
    // Out-of-range sizes move to the nearest end: 0 is stored as 1, and 40 as 15.
    state.osnapMarkSize = std::clamp(markSize, kDlgOsnapSizeMin, kDlgOsnapSizeMax);
    state.osnapAperSize = std::clamp(aperSize, kDlgOsnapSizeMin, kDlgOsnapSizeMax);
}

bool dlgOsnap(CBaseWnd& window, ZvOsnap& osnap)
{
    const DlgRunPlan plan{kWndOsnapDialog, kDlgIdOk, true};
    const intptr_t result =
        dlgRun<ZvOsnap>(plan, window, osnap, dlgShowOsnap, [](const ZvOsnap& copy, ZvOsnap& live) {
            // The same handover as for the grid: osnapWork must hold the copy before LoadDefaults
            // runs.
            dbState().osnapWork = copy;
            live.LoadDefaults();
        });
    return result == kDlgIdOk;
}

ZvDrwSettings dlgStepAngleSettings(const ZvDrwSettings& drawing)
{
    // Works on a copy, so the drawing's own direction settings stay. Without the two resets, a 30
    // degree step in a drawing with a base angle of 90 degrees would be treated as a direction
    // measured from that base.
    ZvDrwSettings settings = drawing;
    settings.baseAngle = 0.0;
    settings.clockwise = 0;
    return settings;
}

std::optional<std::u16string_view> dlgPtrackRead(ZvPtrack& copy, std::u16string_view stepText,
                                                 std::u16string_view shownStepText, std::u16string_view distText,
                                                 const ZvDrwSettings& drawing)
{
    // Both boxes are handled whatever happens to the other. If neither can be read, the distance's
    // key is returned, because the step sets its key only when none is there yet.
    std::optional<std::u16string_view> refused;
    double distance = 0.0;
    if (dlgReadNumber(distText, kDlgPtrackChars, distance))
        copy.SetDistStep(distance);
    else
        refused = u"DG_PSNAP_DIST";
    // The step as it was shown keeps its exact value: a shown text is rounded.
    if (stepText != shownStepText) {
        // The angle goes through the settings with zero base, so it is read the way
        // dlgStepAngleSettings has it shown.
        const std::optional<double> step =
            dlgFieldRead(DlgFieldKind::Angle, stepText, kDlgPtrackChars, nullptr, dlgStepAngleSettings(drawing));
        if (step)
            copy.SetStep(*step);
        else if (!refused)
            refused = u"DG_PSNAP_ANGLE";
    }
    return refused;
}

std::u16string dlgPtrackAddAngle(ZvPtrack& copy, std::u16string_view text, const ZvDrwSettings& drawing)
{
    double degrees = 0.0;
    if (!dlgReadNumber(text, kDlgPtrackNewChars, degrees))
        return dlgBadFieldMessage(u"DG_PSNAP_ENTER");
    const double angle = DirectionOfDegrees(degrees, drawing);
    // Written as a negated range, so a value that is not a number is refused too. The check
    // applies to the converted direction, not to the typed degrees.
    if (!(angle >= 0.0 && angle <= kAidsFullTurn))
        return std::u16string(yqLangText(u"DG_PSNAP_ARANGE"));
    int32_t reason = 0;
    // AddAngle gives its reason for refusing through the second argument; a reason other than a
    // full list is reported as an angle that already exists.
    if (copy.AddAngle(angle, &reason))
        return {};
    return std::u16string(yqLangText(reason == kPtrackAnglesFull ? u"DG_PSNAP_AFULL" : u"DG_PSNAP_AEXIST"));
}

std::u16string dlgPtrackAngleText(const ZvPtrack& copy, int32_t index, const ZvDrwSettings& drawing)
{
    // The count is capped at the array's limit, so an extraCount that is too large cannot lead to
    // a read past the extra angles.
    if (index < 0 || index >= std::min(copy.extraCount, kPtrackExtraMax))
        return {};
    return dlgFieldText(DlgFieldKind::Angle, copy.extra[static_cast<size_t>(index)], drawing);
}

bool dlgPolarTracking(CBaseWnd& window, ZvPtrack& ptrack)
{
    const DlgRunPlan plan{kWndPtrackDialog, kDlgIdOk, false};
    // The dialog edits a copy that belongs to no drawing: what it changes reaches the drawing (as a
    // change that marks it modified) only on OK, and Cancel leaves the drawing untouched.
    ZvPtrack detached = ptrack;
    detached.owner = nullptr;
    // The callback ignores its second parameter, which stands for the detached record, and writes
    // to the captured ptrack instead.
    const intptr_t result =
        dlgRun<ZvPtrack>(plan, window, detached, dlgShowPolarTracking, [&ptrack](const ZvPtrack& copy, ZvPtrack&) {
            ZvPtrack& live = ptrack;
            // The comparison, the switch state and the owner must all be taken before the copy
            // overwrites the live record.
            const bool changed = !dbPtrackSameSettings(live, copy);
            const bool wasOn = live.on;
            ZvDbDrawing* const owner = live.owner;
            live = copy;
            // The copy's owner is null since the record was detached, so the drawing has to be put
            // back here.
            live.owner = owner;
            // The old switch state is restored so that SetOn below sees a real change from old to
            // new. With the copy's state already in place it would find nothing to switch.
            live.on = wasOn;
            live.BuildAngleList();
            // OK without an edit leaves the drawing unreported, as changed is then false.
            if (changed)
                dbAidChanged(owner);
            // Switching reports to the host and drops the held line as the tracking key does.
            live.SetOn(copy.on);
        });
    return result == kDlgIdOk;
}

std::optional<std::u16string_view> dlgSelOptionsRead(WndSelOptionsRecord& copy, std::u16string_view limitText)
{
    double limit = 0.0;
    if (!dlgReadNumber(limitText, kDlgIntegerChars, limit))
        return u"DG_SEL_GRIPLIM";
    // The fraction is cut before the range test: 50.9 is taken as 50, while 0.9 becomes 0 and is
    // dropped. A dropped number still returns no key, so the caller sees success.
    const double whole = std::trunc(limit);
    if (whole >= kDlgGripsLimitMin && whole <= kDlgGripsLimitMax)
        copy.settings.gripsLimit = static_cast<int32_t>(whole);
    return std::nullopt;
}

bool dlgSelOptionsEnabled(const WndSelOptionsRecord& record, int32_t controlId)
{
    const bool on = record.selectEnabled;
    // The colour controls look only at the pen mode and stay enabled with selection off. An
    // identifier not listed here counts as enabled.
    switch (controlId) {
    case kDlgSelPickAutoId:
    case kDlgSelPickAddId:
    case kDlgSelInnerId:
    case kDlgSelImageInnerId:
    case kDlgSelCurLayerId:
    case kDlgSelGripsId:
        return on;
    case kDlgSelPickDragId:
        return on && record.pickByRect;
    case kDlgSelInnerFilledId:
        return on && record.settings.selectInsidePolygons;
    case kDlgSelColorLabelId:
    case kDlgSelColorButtonId:
    case kDlgSelColor2ButtonId:
    case kDlgSelColorId:
    case kDlgSelColor2Id:
        return record.settings.selectionPenMode == 0;
    default:
        return true;
    }
}

intptr_t dlgSelectionOptions(CBaseWnd& window, WndSelOptionsRecord& record)
{
    const DlgRunPlan plan{kWndSelOptionsDialog, kDlgIdOk, false};
    const intptr_t result =
        dlgRun<WndSelOptionsRecord>(plan, window, record, dlgShowSelectionOptions,
                                    [](const WndSelOptionsRecord& copy, WndSelOptionsRecord& live) {
                                        // A host's answer is held to the boxes' own ranges.
                                        const int32_t limit = live.settings.gripsLimit;
                                        // The whole record is copied first and single fields are
                                        // corrected after it, so the old grip limit has to be
                                        // saved beforehand.
                                        live = copy;
                                        live.pickBoxSize = std::clamp(copy.pickBoxSize, kDlgSelSizeMin, kDlgSelSizeMax);
                                        live.gripSize = std::clamp(copy.gripSize, kDlgSelSizeMin, kDlgSelSizeMax);
                                        // Unlike the two sizes, a bad grip limit is not clamped:
                                        // 60 over an earlier 20 leaves 20, whereas a pick box size
                                        // of 40 becomes 15.
                                        if (copy.settings.gripsLimit < kDlgGripsLimitMin ||
                                            copy.settings.gripsLimit > kDlgGripsLimitMax)
                                            live.settings.gripsLimit = limit;
                                        // Pen modes other than 1 become 0, the mode in which
                                        // dlgSelOptionsEnabled enables the colours.
                                        live.settings.selectionPenMode = copy.settings.selectionPenMode == 1 ? 1 : 0;
                                    });
    return result == kDlgIdOk ? kIdOk : 0;
}

std::optional<std::u16string_view> dlgMagnifierRead(DlgMagnifierData& copy, std::u16string_view widthText,
                                                    std::u16string_view heightText)
{
    double width = 0.0;
    double height = 0.0;
    // Both texts are read before either is judged, so a bad width does not keep a good height from
    // being stored.
    const bool widthRead = dlgReadNumber(widthText, kDlgMagChars, width);
    const bool heightRead = dlgReadNumber(heightText, kDlgMagChars, height);
    // The whole part, as "%d" reads it; a number past what a size can hold ("9e99") keeps the size.
    const auto fits = [](double v) { return std::fabs(v) <= 2147483647.0; };
    // The limit keeps the cast within int32_t. A width of 120.9 is stored as 120; a number that is
    // too large is skipped without a key.
    if (widthRead && fits(width))
        copy.width = static_cast<int32_t>(std::trunc(width));
    if (heightRead && fits(height))
        copy.height = static_cast<int32_t>(std::trunc(height));
    // When both texts are refused, only the width's key is returned.
    if (!widthRead)
        return u"DG_MAG_W";
    if (!heightRead)
        return u"DG_MAG_H";
    return std::nullopt;
}

void dlgInstallAidDialogs()
{
    // The lambdas turn the bool results into kIdOk or 0. dlgSelectionOptions already returns those
    // values and is registered directly.
    WndDialogRegistry& dialogs = wndDialogs();
    dialogs.Register<ZvGrid>(kWndGridDialog, [](CBaseWnd& window, ZvGrid& grid) {
        return dlgGrid(window, grid) ? kIdOk : 0;
    });
    dialogs.Register<ZvOsnap>(kWndOsnapDialog, [](CBaseWnd& window, ZvOsnap& osnap) {
        return dlgOsnap(window, osnap) ? kIdOk : 0;
    });
    dialogs.Register<ZvPtrack>(kWndPtrackDialog, [](CBaseWnd& window, ZvPtrack& ptrack) {
        return dlgPolarTracking(window, ptrack) ? kIdOk : 0;
    });
    dialogs.Register<WndSelOptionsRecord>(kWndSelOptionsDialog, dlgSelectionOptions);
}
