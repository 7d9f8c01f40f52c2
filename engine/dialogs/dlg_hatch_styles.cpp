// The Hatch Styles dialog's state on the drawing's filling table: the list, the shown filling
// and family, the line values written only where their text changed, adding, deleting and
// renaming, and the entry through the answer seam.
#include "engine/dialogs/dlg_hatch_styles.h"

#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_filling.h"
#include "engine/database/db_table.h"
#include "engine/database/db_record_edit.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_window.h"

#include <algorithm>
#include <cmath>

namespace {

using K = DlgKind;

// Lets the user edit a drawing's filling table through DlgHatchStyles, which keeps the serial
// number of the shown filling and its line family rather than a pointer. Display turns the stored
// line values into texts, and WriteTyped reads back only the texts that were changed. Anything
// that moves to another filling or family must therefore call WriteTyped first and Display last.
// Adding, deleting, renaming and toggling act on the table at once, inside the record edit that
// dlgHatchStyles opens. Finish runs after the dialog ends and restores the filling that was
// current before.
constexpr auto kHatchStylesControls = std::to_array<DlgControl>({
    {kDlgHatStylesListId, K::ListBox, 7, 7, 120, 150, {}},
    {kDlgHatEnableId, K::Check, 141, 28, 120, 10, u"DG_HAT_ENABLE"},
    {132, K::Label, 141, 46, 70, 9, u"DG_HAT_DIST"},
    {133, K::Edit, 214, 44, 90, 13, {}},
    {134, K::Label, 141, 62, 70, 9, u"DG_HAT_ANG"},
    {135, K::Edit, 214, 60, 90, 13, {}},
    {136, K::Label, 141, 78, 70, 9, u"DG_HAT_BEAM"},
    {137, K::Edit, 214, 76, 90, 13, {}},
    {138, K::Label, 141, 94, 70, 9, u"DG_HAT_STARTOFF"},
    {139, K::Edit, 214, 92, 90, 13, {}},
    {140, K::Label, 141, 110, 70, 9, u"DG_HAT_ENDOFF"},
    {141, K::Edit, 214, 108, 90, 13, {}},
    {kDlgHatRelativeId, K::Check, 141, 128, 120, 10, u"DG_HAT_RELANG"},
    {kDlgHatRefsId, K::Label, 141, 146, 170, 9, {}},
    {kDlgHatAddId, K::Button, 7, 162, 38, 14, u"DG_HAT_ADD"},
    {kDlgHatDeleteId, K::Button, 48, 162, 38, 14, u"DG_HAT_DELETE"},
    {kDlgHatRenameId, K::Button, 89, 162, 38, 14, u"DG_HAT_RENAME"},
    {kDlgIdGridOk, K::DefButton, 158, 162, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 211, 162, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 264, 162, 50, 14, u"DG_HELP"},
});

// Positions in the text arrays. They must keep the order of kDlgHatFieldTable and of the targets
// in WriteTyped, or a value would be shown in one field and stored from another.
constexpr size_t kHatDistance = 0;
constexpr size_t kHatAngle = 1;
constexpr size_t kHatGap = 2;
constexpr size_t kHatStart = 3;
constexpr size_t kHatEnd = 4;

// Zero is refused here, unlike for gaps and offsets; NaN fails both checks as well.
bool HatchDistanceOk(double value)
{
    return value > 0.0;
}

bool HatchAtLeastZero(double value)
{
    return value >= 0.0;
}

// Accepts null, so the result of Shown() can be passed straight in.
bool HasLineFamilies(const ZvDbFilling* filling)
{
    return filling && filling->fillKind == kFillLines;
}

} // namespace

const DlgLayout kDlgHatchStylesLayout{kDlgHatchStylesTemplate, u"DG_HATSYLES", kDlgHatchStylesHelp, 321, 183,
                                      kHatchStylesControls};

DlgHatchStyles::DlgHatchStyles(ZvWindow& shown) : window(shown), drawing(shown.GetDrawing())
{
    if (!drawing)
        return;
    // Counted before anything is shown, because Delete and ReferencesText read usageCount.
    drawing->CountRecordUsage();
    const auto* current = static_cast<const ZvDbFilling*>(drawing->Fillings().CurrentRecord());
    currentBefore = current ? current->Serial() : 0;
    shownSerial = currentBefore;
    // There may be no current filling, or it may be marked deleted; the first one in list order is
    // then shown, or none when the list is empty.
    if (!Shown()) {
        const std::vector<int32_t> listed = Listed();
        shownSerial = listed.empty() ? 0 : listed.front();
    }
    Display();
}

// Walks the table each time and passes over records marked deleted, so a serial whose filling has
// gone gives null instead of a stale pointer.
ZvDbFilling* DlgHatchStyles::BySerial(int32_t serial) const
{
    if (!drawing)
        return nullptr;
    for (ZvDbFilling* f = drawing->Fillings().FirstFilling(); f; f = static_cast<ZvDbFilling*>(f->NextRecord()))
        if (f->Serial() == serial && !f->IsDeleted())
            return f;
    return nullptr;
}

std::vector<int32_t> DlgHatchStyles::Listed() const
{
    std::vector<const ZvDbFilling*> shown;
    if (drawing)
        for (const ZvDbFilling* f = drawing->Fillings().FirstFilling(); f;
             f = static_cast<const ZvDbFilling*>(f->NextRecord()))
            if (!f->IsDeleted())
                shown.push_back(f);
    // Sorted as records, since the comparison needs them, and only then reduced to serials.
    // Records that compare equal keep their table order.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const ZvDbFilling* a, const ZvDbFilling* b) { return dbRecordSortsBefore(*a, *b); });
    std::vector<int32_t> serials;
    for (const ZvDbFilling* f : shown)
        serials.push_back(f->Serial());
    return serials;
}

ZvDbFilling* DlgHatchStyles::Shown() const
{
    return BySerial(shownSerial);
}

void DlgHatchStyles::Display()
{
    const ZvDbFilling* filling = Shown();
    if (!filling || !drawing) {
        // Both sets are emptied together so that no leftover text counts as a change.
        shownTexts = {};
        typed = shownTexts;
        return;
    }
    const ZvFillLine& line = filling->Line(static_cast<size_t>(family));
    const ZvDrwSettings& settings = drawing->settings;
    shownTexts[kHatDistance] = dlgFieldText(DlgFieldKind::Length, line.distance, settings);
    shownTexts[kHatAngle] = dlgFieldText(DlgFieldKind::Angle, line.angle, settings);
    shownTexts[kHatGap] = dlgFieldText(DlgFieldKind::Length, line.borderGap, settings);
    shownTexts[kHatStart] = dlgFieldText(DlgFieldKind::Length, line.startOffset, settings);
    shownTexts[kHatEnd] = dlgFieldText(DlgFieldKind::Length, line.endOffset, settings);
    // Makes the shown texts the baseline for WriteTyped. Without this, texts typed for the
    // previous filling or family would look like edits of the new one.
    typed = shownTexts;
}

std::optional<std::u16string_view> DlgHatchStyles::WriteTyped()
{
    ZvDbFilling* filling = Shown();
    if (!filling || !drawing)
        return std::nullopt;
    // Works on a copy of the line, which goes back in a single StoreLine call once all fields have
    // been looked at.
    ZvFillLine line = filling->Line(static_cast<size_t>(family));
    struct Target {
        double* value;
        DlgFieldKind kind;
        bool (*check)(double);
    };
    // The angle has no range check: whatever reads as an angle is taken.
    const std::array<Target, kDlgHatFields> targets{{{&line.distance, DlgFieldKind::Length, HatchDistanceOk},
                                                     {&line.angle, DlgFieldKind::Angle, nullptr},
                                                     {&line.borderGap, DlgFieldKind::Length, HatchAtLeastZero},
                                                     {&line.startOffset, DlgFieldKind::Length, HatchAtLeastZero},
                                                     {&line.endOffset, DlgFieldKind::Length, HatchAtLeastZero}}};
    std::optional<std::u16string_view> refused;
    for (size_t i = 0; i < kDlgHatFields; ++i) {
        // A text left as shown says nothing new: the stored value stays exactly as it is.
        if (typed[i] == shownTexts[i])
            continue;
        // A stored distance of 2.123456 shown as "2.12" is not rounded by looking at it, because
        // the unchanged text never gets here; typing "3" over it stores 3.
        const std::optional<double> read =
            dlgFieldRead(targets[i].kind, typed[i], kDlgHatFieldChars, targets[i].check, drawing->settings);
        // A refused field does not stop the others: with a bad distance and a good angle, the
        // angle is stored and the distance's label key is returned. Of several refusals only the
        // first is reported.
        if (read)
            *targets[i].value = *read;
        else if (!refused)
            refused = kDlgHatFieldTable[i].labelKey;
    }
    filling->StoreLine(family, line);
    return refused;
}

void DlgHatchStyles::Select(int32_t serial)
{
    // Has to come before shownSerial and family change, since it writes to the filling and family
    // they name. A refused text is not reported here; Display replaces it with the stored value.
    WriteTyped();
    // An unknown or deleted serial leaves the same filling shown, though its first family comes up
    // again.
    if (BySerial(serial))
        shownSerial = serial;
    family = 0;
    Display();
}

void DlgHatchStyles::SelectFamily(int32_t lineFamily)
{
    WriteTyped();
    // Other numbers leave the family as it is; the texts are still written and shown anew.
    if (lineFamily == 0 || lineFamily == 1)
        family = lineFamily;
    Display();
}

// Switches only the shown family and leaves the typed texts alone, so edits not yet written
// survive.
void DlgHatchStyles::ToggleEnabled()
{
    ZvDbFilling* filling = Shown();
    if (!HasLineFamilies(filling))
        return;
    ZvFillLine line = filling->Line(static_cast<size_t>(family));
    line.enabled = !line.enabled;
    filling->StoreLine(family, line);
}

// The flag belongs to the filling, not to a line, so it holds for both families.
void DlgHatchStyles::ToggleRelative()
{
    if (ZvDbFilling* filling = Shown())
        filling->relativeAngle = !filling->relativeAngle;
}

bool DlgHatchStyles::Add()
{
    if (!drawing)
        return false;
    WriteTyped();
    ZvDbFilling* made = drawing->Fillings().Add(u"", kFillLines);
    if (!made)
        return false;
    // The new filling is current only while the dialog is open; Finish goes back to the earlier
    // one if it is still there.
    drawing->Fillings().SetCurrent(made);
    shownSerial = made->Serial();
    family = 0;
    Display();
    return true;
}

std::optional<std::u16string_view> DlgHatchStyles::Delete()
{
    ZvDbFilling* filling = Shown();
    if (!filling || !DeleteEnabled())
        return std::nullopt;
    // The usage count is tested first, so a filling in use never reaches DeleteRecord. After a
    // refusal the selection and the typed texts stay as they were.
    if (filling->usageCount > 0 || !drawing->Fillings().DeleteRecord(filling))
        return u"DG_HAT_NODEL";
    // The table's current filling is shown next, or the first listed one if that cannot be shown.
    // Texts typed for the deleted filling are dropped by Display.
    const auto* current = static_cast<const ZvDbFilling*>(drawing->Fillings().CurrentRecord());
    shownSerial = current ? current->Serial() : 0;
    if (!Shown()) {
        const std::vector<int32_t> listed = Listed();
        shownSerial = listed.empty() ? 0 : listed.front();
    }
    family = 0;
    Display();
    return std::nullopt;
}

// Asks until the name is free, the user cancels or the filling has gone. It is open to the same
// fillings as Delete, so none and solid keep their names.
bool DlgHatchStyles::Rename(YqWindowRef owner)
{
    ZvDbFilling* filling = Shown();
    if (!filling || !DeleteEnabled())
        return false;
    // Lives outside the loop so that after a duplicate the box opens again with the text just
    // typed.
    std::u16string name = filling->Name();
    const std::u16string caption(yqLangText(u"DG_HAT_RENAMEDG"));
    for (;;) {
        if (!dlgInputValueOver(owner, -1, -1, caption, yqLangText(u"DG_HAT_NEWNAME"), name, kDlgHatNameChars))
            return false;
        // The Input dialog may have let anything happen meanwhile: the filling is found again.
        filling = Shown();
        if (!filling)
            return false;
        if (!drawing->Fillings().FindByName(name)) {
            // An empty name that no filling bears ends the request without renaming.
            if (name.empty())
                return false;
            return drawing->Fillings().RenameFilling(name.c_str(), *filling);
        }
        yqMessageBox(owner, yqLangText(u"DG_HAT_DUPNAME"), caption, kMbOk | kMbIconWarning);
    }
}

bool DlgHatchStyles::LineControlsEnabled() const
{
    return HasLineFamilies(Shown());
}

bool DlgHatchStyles::LineFieldsEnabled() const
{
    const ZvDbFilling* filling = Shown();
    return HasLineFamilies(filling) && filling->Line(static_cast<size_t>(family)).enabled;
}

bool DlgHatchStyles::DeleteEnabled() const
{
    const ZvDbFilling* filling = Shown();
    return filling && filling->fillKind != kFillNone && filling->fillKind != kFillSolid;
}

// The check mark and the enabling of the line fields are one condition: clearing the box for a
// family also disables its fields.
bool DlgHatchStyles::EnabledChecked() const
{
    return LineFieldsEnabled();
}

bool DlgHatchStyles::RelativeChecked() const
{
    const ZvDbFilling* filling = Shown();
    return filling && filling->relativeAngle;
}

// A filling used 3 times gives the label, two blanks and 3; with no filling shown the number is 0.
std::u16string DlgHatchStyles::ReferencesText() const
{
    const ZvDbFilling* filling = Shown();
    return yqFormatPrintf(u"%s  %d", {yqLangText(u"DG_HAT_REFS"), filling ? filling->usageCount : 0});
}

// Walks the table itself instead of using BySerial, which passes over deleted records and so could
// not tell a marked filling from one that has gone.
void DlgHatchStyles::Finish()
{
    if (!drawing)
        return;
    // The filling current before comes back; a marked one hands over to the first, a gone one
    // leaves the table as deleting left it.
    for (ZvDbFilling* f = drawing->Fillings().FirstFilling(); f; f = static_cast<ZvDbFilling*>(f->NextRecord())) {
        if (f->Serial() != currentBefore)
            continue;
        drawing->Fillings().SetCurrent(f->IsDeleted() ? drawing->Fillings().FirstFilling() : f);
        return;
    }
}

bool dlgHatchStyles(ZvWindow& window)
{
    if (!window.GetDrawing())
        return false;
    intptr_t result = 0;
    // Opened before the dialog object touches the table and finished after its Finish, so that
    // restoring the current filling is still part of the edit.
    DbRecordEdit edits(*window.GetDrawing(), {kDbKindFilling});
    {
        // The inner block ends the quiet period before the edit is finished and the window is
        // redrawn.
        const DlgEventsOff events(true);
        DlgHatchStyles styles(window);
        result = wndModal(&window, [&] {
            // The answer receives the dialog object itself, so a host can select, toggle and type
            // through it just as the window does.
            const std::optional<intptr_t> answer = yqDialogAnswer(kDlgHatchStylesName, &styles, 0);
            const intptr_t ended = answer ? *answer : dlgShowHatchStyles(styles);
            // A host's OK writes what it typed as the window's OK does.
            if (answer && ended == kDlgIdGridOk)
                styles.WriteTyped();
            return ended;
        });
        styles.Finish();
    }
    edits.Finish(result == kDlgIdGridOk);
    window.Redraw();
    window.Focus();
    return result == kDlgIdGridOk;
}

void dlgInstallHatchStyleDialogs()
{
    wndDialogs().Register<WndOneShotDialogRecord>(kWndFillingsDialog, [](CBaseWnd& window, WndOneShotDialogRecord&) {
        // A window that is not a ZvWindow gives null here, and the command then returns 0 without
        // opening anything.
        auto* shown = dynamic_cast<ZvWindow*>(&window);
        return shown && dlgHatchStyles(*shown) ? kIdOk : 0;
    });
}
