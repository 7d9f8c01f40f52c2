// The terrain dialogs' records: what each shows, where TIN Point goes, and what OK writes back.
#include "engine/features/tin_dialogs.h"

#include "engine/base/yqanswer.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_platform.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs the terrain dialogs on records instead of on the model: a record is filled from the model,
// Open passes it to the function registered under the dialog's name, and the values go back only
// after kIdOk. A point is kept by handle and looked up again afterwards, as it may be deleted
// meanwhile. The Shown and Apply functions hold the copying rules without opening a window.
// tinRegisterDialogs supplies the functions that Open finds by name.
std::u16string Cut(std::u16string_view text, size_t units)
{
    return std::u16string(text.substr(0, units));
}

// The screen rectangle of the window the view lies in (the view's own when it has no parent).
YqPixelRect ParentRect(ZvWindow& window)
{
    YqWindowHandle parent = window.parentWindow ? window.parentWindow : window.view;
    int32_t width = 0;
    int32_t height = 0;
    if (!parent || !wndPlatform().ClientSize(parent, width, height))
        return {};
    // The size carries no position, so the client area's corner is converted to the screen: a
    // corner at (100, 50) with 800 by 600 gives {100, 50, 900, 650}.
    const WndPixel origin = wndPlatform().ClientToScreen(parent, 0, 0);
    return {origin.x, origin.y, origin.x + width, origin.y + height};
}

} // namespace

// With a click at (790, 300), a 270 by 120 dialog and a parent ending at (800, 600), x starts at
// 760; 760 + 271 passes 800, so x becomes 800 - 271 - 2 = 527. y = 280 fits and stays. A dialog
// moved back ends 3 pixels short of the parent's edge, on either axis.
YqPixelPoint tinPointPlacement(const YqPixelPoint& click, int32_t width, int32_t height, const YqPixelRect& parent)
{
    int32_t x = click.x - kTinPointOffsetX;
    int32_t y = click.y - kTinPointOffsetY;
    if (x + (width + 1) > parent.right)
        x = parent.right - (width + 1) - 2;
    if (y + (height + 1) > parent.bottom)
        y = parent.bottom - height - 3;
    return {x, y};
}

bool tinDlgPoint(CTinModel& model, CTinPoint& point, ZvWindow& owner, const YqPixelPoint& screen)
{
    TinPointRecord record{point.Handle(), point.x, point.y, point.z, screen, ParentRect(owner), {}};
    const bool confirmed = wndDialogs().Open(kTinPointDialog, owner, record, 0) == kIdOk;
    // The point may have gone while the dialog was open.
    CTinPoint* p = apiHandleGet<CTinPoint>(record.point);
    // OwnsPoint also refuses a point that still exists but has left this model. Nothing has been
    // written by then, so a cancel needs no undo.
    if (!confirmed || !p || !model.OwnsPoint(p))
        return false;
    p->x = record.x;
    p->y = record.y;
    p->z = record.z;
    // Has to follow the three assignments, as the triangles are recomputed from the new
    // coordinates.
    model.UpdatePointTriangles(p);
    return true;
}

TinPointFieldsRecord tinPointFieldsShown(const CTinModel& model, const CTinPoint& point)
{
    TinPointFieldsRecord shown;
    shown.point = const_cast<CTinPoint&>(point).Handle();
    // Attributes that don't split leave the lines empty, both in the shown record and in the copy
    // to be edited.
    if (const auto lines = point.SplitAttributes())
        for (size_t i = 0; i < kTinAttrLines; ++i)
            shown.lines[i] = Cut((*lines)[i], kTinFieldChars);
    shown.imageFile = Cut(point.ImageFile(), kTinFieldChars);
    shown.folder = Cut(model.imageFolder, kTinFolderChars);
    return shown;
}

// Compares with the cut text that was shown, not with the point's own: an image file name of 40
// characters appears as 31, and if left alone the full 40 survive.
void tinPointFieldsApply(const TinPointFieldsRecord& shown, const TinPointFieldsRecord& edited, CTinModel& model,
                         CTinPoint& point)
{
    for (size_t i = 0; i < kTinAttrLines; ++i)
        if (edited.lines[i] != shown.lines[i])
            point.SetAttribute(i, Cut(edited.lines[i], kTinFieldChars));
    if (edited.imageFile != shown.imageFile)
        point.SetImageFile(Cut(edited.imageFile, kTinFieldChars));
    // The folder belongs to the model, so this edit reaches beyond the one point.
    if (edited.folder != shown.folder)
        model.SetImageFolder(Cut(edited.folder, kTinFolderChars));
}

bool tinDlgPointFields(CTinModel& model, CTinPoint& point, ZvWindow& owner, const YqPixelPoint& at)
{
    TinPointFieldsRecord shown = tinPointFieldsShown(model, point);
    shown.at = at;
    // Copied after the position is set, so the dialog receives it, while shown stays untouched as
    // the baseline for the comparison.
    TinPointFieldsRecord edited = shown;
    const bool confirmed = wndDialogs().Open(kTinPointFieldsDialog, owner, edited, 0) == kIdOk;
    CTinPoint* p = apiHandleGet<CTinPoint>(shown.point);
    if (!confirmed || !p || !model.OwnsPoint(p))
        return false;
    // Written at once: a later Cancel in TIN Point does not take these changes back.
    tinPointFieldsApply(shown, edited, model, *p);
    return true;
}

TinPropsRecord tinPropsShown(const CTinModel& model)
{
    TinPropsRecord r;
    r.view = model.view;
    r.stepOption = model.stepOption;
    r.pointColourInUse = model.pointColourCount > 0;
    r.pointColour = r.pointColourInUse ? model.pointColours[0] : kTinColourUnknown;
    r.colours = model.colours;
    r.isoBase = model.isoBase;
    r.isoStep = model.isoStep;
    r.isoBold = model.isoBold;
    r.fileName = model.fileName;
    r.points = static_cast<int32_t>(model.PointCount());
    r.triangles = static_cast<int32_t>(model.TrianCount());
    r.boundary = static_cast<int32_t>(model.Boundary().size());
    // Maxima come first, in the order the header fixes for this array.
    r.extents = {model.xmax, model.ymax, model.zmax, model.xmin, model.ymin, model.zmin};
    return r;
}

void tinPropsApply(const TinPropsRecord& edited, CTinModel& model)
{
    // No check box edits this flag, so the model's current value is carried over the wholesale
    // copy of the view array.
    const bool stored = model.view[kTinViewStored];
    model.view = edited.view;
    model.view[kTinViewStored] = stored;
    model.stepOption = edited.stepOption;
    // Asks the model's present count, not the record's pointColourInUse, so an unused slot is not
    // written.
    if (model.pointColourCount > 0)
        model.pointColours[0] = edited.pointColour;
    model.colours = edited.colours;
    // An infinite value or NaN leaves the old base in place; likewise a bold step of 1 or 11 is
    // ignored below.
    if (std::isfinite(edited.isoBase))
        model.isoBase = edited.isoBase;
    if (edited.isoBold >= kTinBoldMin && edited.isoBold <= kTinBoldMax)
        model.isoBold = edited.isoBold;
    model.SetIsoStep(edited.isoStep);
}

bool tinDlgProps(ZvWindow& owner)
{
    TinPropsRecord record = tinPropsShown(tinModel());
    const bool confirmed = wndDialogs().Open(kTinPropsDialog, owner, record, 0) == kIdOk;
    if (confirmed)
        tinPropsApply(record, tinModel());
    return confirmed;
}

// The record type given to Register must match the one passed to Open under the same name.
void tinRegisterDialogs()
{
    // The answer seam first (tests, scripted hosts), else the window of the platform.
    wndDialogs().Register<TinPointRecord>(kTinPointDialog, [](CBaseWnd& window, TinPointRecord& record) {
        // An answer of 0 still counts as one, since the test is for its presence; the window is
        // then not shown.
        const auto answer = yqDialogAnswer(kTinPointDialog, &record, 0);
        return answer ? *answer : tinShowPointDialog(window, record);
    });
    wndDialogs().Register<TinPointFieldsRecord>(kTinPointFieldsDialog, [](CBaseWnd& window, TinPointFieldsRecord& record) {
        const auto answer = yqDialogAnswer(kTinPointFieldsDialog, &record, 0);
        return answer ? *answer : tinShowPointFieldsDialog(window, record);
    });
    wndDialogs().Register<TinPropsRecord>(kTinPropsDialog, [](CBaseWnd& window, TinPropsRecord& record) {
        const auto answer = yqDialogAnswer(kTinPropsDialog, &record, 0);
        return answer ? *answer : tinShowPropsDialog(window, record);
    });
}
