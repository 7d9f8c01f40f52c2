// The Draw Polygon dialog on Win32, on the frame: sides, inscribed or circumscribed, and centre,
// radius and rotation (in degrees) each with its "Specify on-screen" box, which disables its edits.
// It opens where it was last moved in the process, centred the first time.
#include "engine/dialogs/dlg_polygon.h"

#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_params_layouts.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/win32/dlg_frame_win32.h"

#include <windows.h>

#include <array>

namespace {

// Ties one on-screen box to its slot in onScreen and to the edits it switches off. A 0 in edits
// marks an unused place.
struct PolygonPick {
    int checkId;
    size_t pick;
    std::array<int, 2> edits;
};
// Filling, clicks and enabling all walk this table, so a row added here reaches all three.
constexpr auto kPolygonPicks = std::to_array<PolygonPick>({
    {kDlgPolyPickCentreId, kPolygonPickCentre, {kDlgPolyCentreXId, kDlgPolyCentreYId}},
    {kDlgPolyPickRadiusId, kPolygonPickRadius, {kDlgPolyRadiusId, 0}},
    {kDlgPolyPickAngleId, kPolygonPickAngle, {kDlgPolyAngleId, 0}},
});

// Makes the edits follow the flags. With the centre flag set, both X and Y are disabled; for the
// radius the second place is 0 and is skipped.
void EnablePolygonEdits(HWND dialog, const CmdPolygonParams& params)
{
    for (const PolygonPick& p : kPolygonPicks)
        for (const int edit : p.edits)
            if (edit != 0)
                EnableWindow(GetDlgItem(dialog, edit), params.onScreen[p.pick] ? FALSE : TRUE);
}

DlgKeptLayout& PolygonKept()
{
    // Created at the first call and shared by every later dialog in the process.
    static DlgKeptLayout kept;
    return kept;
}

} // namespace

// Returns 1 after OK and 0 otherwise; the caller's parameters change only in the first case.
intptr_t dlgShowPolygon(CBaseWnd& window, CmdPolygonParams& shown)
{
    // The boxes edit a copy; the record takes it only on OK.
    CmdPolygonParams params = shown;
    DlgWindowPart part;
    part.window = &window;
    part.kept = &PolygonKept();
    part.fill = [&params](HWND dialog) {
        // TRUE has the value written as signed, which undoes the cast to UINT for a negative
        // number.
        SetDlgItemInt(dialog, kDlgPolySidesId, static_cast<UINT>(params.sides), TRUE);
        SendDlgItemMessageW(dialog, kDlgPolySidesId, EM_LIMITTEXT, kDlgIntegerChars, 0);
        dlgSetItemText(dialog, kDlgPolyCentreXId, dlgNumberText(params.centre.x));
        dlgSetItemText(dialog, kDlgPolyCentreYId, dlgNumberText(params.centre.y));
        dlgSetItemText(dialog, kDlgPolyRadiusId, dlgNumberText(params.radius));
        // The angle is kept in radians and shown in degrees, so a quarter turn appears as 90.
        dlgSetItemText(dialog, kDlgPolyAngleId, dlgNumberText(params.angle * kDlgPolygonToDegrees));
        // Checking one button clears the others in the id range, so the two ids must enclose only
        // this pair.
        CheckRadioButton(dialog, kDlgPolyInscribedId, kDlgPolyCircumscribedId,
                         params.inscribed ? kDlgPolyInscribedId : kDlgPolyCircumscribedId);
        for (const PolygonPick& p : kPolygonPicks)
            CheckDlgButton(dialog, p.checkId, params.onScreen[p.pick] ? BST_CHECKED : BST_UNCHECKED);
        EnablePolygonEdits(dialog, params);
    };
    part.command = [&params](HWND dialog, int id, int code) {
        // Changes in the edits pass unhandled; their text is read when the dialog is accepted.
        if (code != BN_CLICKED)
            return false;
        if (id == kDlgPolyInscribedId || id == kDlgPolyCircumscribedId) {
            CheckRadioButton(dialog, kDlgPolyInscribedId, kDlgPolyCircumscribedId, id);
            params.inscribed = id == kDlgPolyInscribedId;
            return true;
        }
        for (const PolygonPick& p : kPolygonPicks)
            if (p.checkId == id) {
                // The flag is read from the box instead of being flipped, so it cannot drift from
                // what the box shows.
                params.onScreen[p.pick] = IsDlgButtonChecked(dialog, id) == BST_CHECKED;
                EnablePolygonEdits(dialog, params);
                return true;
            }
        return false;
    };
    part.read = [&params](HWND dialog) {
        const auto textOf = [dialog](int32_t id) { return dlgItemText(dialog, id); };
        // Starts from params so that the choices already taken from the buttons are carried along.
        // If a field is refused, half-read values are dropped with this copy.
        CmdPolygonParams read = params;
        const std::optional<std::u16string_view> refused = dlgPolygonRead(read, textOf);
        if (!refused) {
            params = read;
            return true;
        }
        // The first box whose text is no number is named and gets the focus.
        for (const int id : {kDlgPolySidesId, kDlgPolyCentreXId, kDlgPolyCentreYId, kDlgPolyRadiusId, kDlgPolyAngleId}) {
            double ignored = 0.0;
            if (!dlgReadNumber(textOf(id), kDlgCoordChars, ignored)) {
                dlgNameRefusedField(dialog, id, *refused);
                break;
            }
        }
        // False keeps the dialog open, with the user's text still in the boxes.
        return false;
    };
    // Any result but OK, a failed start included, leaves the caller's parameters alone.
    if (dlgShowFrame(kDlgPolygonLayout, dlgOwnerOf(window), part) != kDlgIdOk)
        return 0;
    shown = params;
    return 1;
}
