// The Dimension Styles manager's state on the drawing's dimension-style table, its preview block
// in a drawing of its own, the pages opened on the chosen style, and the entry through the answer
// seam.
#include "engine/dialogs/dlg_dimstyles.h"

#include "engine/base/yqlang.h"
#include "engine/database/db_block.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_table.h"
#include "engine/database/db_tables.h"
#include "engine/database/db_textstyle.h"
#include "engine/database/db_record_edit.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_values.h"
#include "engine/window/wnd_hooks.h"
#include "engine/window/wnd_oneshot.h"
#include "engine/window/wnd_window.h"

#include <algorithm>

namespace {

// The preview kind the manager shows, for the life of the process.
int32_t& DimPreviewKind()
{
    // A function-local static, so one value serves every manager opened in this process. It starts
    // at 0, the first entry of kDlgDimPreviewKinds, and SetPreviewKind keeps it within that array.
    static int32_t kind = 0;
    return kind;
}

// A page: asked through the seam with its record, else its window; the record stored on OK when
// its fields can be, the list choices also when it is cancelled. True when stored on OK.
template <class Page, class Show, class Apply>
bool RunDimPage(CBaseWnd& window, std::u16string_view name, Page page, const Show& show, const Apply& apply,
                ZvDbDimStyle& style)
{
    // The page is edited as a copy, so the style keeps its values until apply runs below. An
    // answer from the seam replaces the window altogether; without one, show runs the window
    // inside the same modal call.
    const intptr_t result = wndModal(&window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(name, &page, 0);
        return answer ? *answer : show(window, page);
    });
    // apply gives back the label key of a refused field, so an empty result means that everything
    // was stored. An OK with a refused field goes on to the call below, which stores the list
    // choices alone, and the page then counts as not stored.
    if (result == kDlgIdOk && !apply(page, style, true))
        return true;
    apply(page, style, false);
    return false;
}

} // namespace

DlgDimStyles::DlgDimStyles(ZvWindow& shown)
    : window(shown), drawing(shown.GetDrawing()), scratch(std::make_unique<ZvDbDrawing>())
{
    // Without a drawing the preview stays null and chosenSerial stays 0. The other methods rely on
    // BySerial returning null and ReadOnly returning true in that state.
    if (!drawing)
        return;
    // Done once at opening: RowReferences reads usageCount from the style and counts nothing
    // itself.
    drawing->CountRecordUsage();
    const ZvDbTableRecord* current = drawing->DimStyles().CurrentRecord();
    chosenSerial = current ? current->Serial() : 0;
    // The sample dimensions are made in a drawing of the dialog's own, with the units and formats
    // of the user's, so that nothing of the user's drawing changes for them.
    scratch->InitNew();
    // Copied after InitNew, so that the user's settings have the last word over those of a new
    // drawing.
    scratch->settings = drawing->settings;
    preview = std::make_unique<ZvDbBlock>(*scratch, kBlockOrdinary);
    preview->SetName(kDlgDimPreviewBlockName);
    RebuildPreview();
}

// Defaulted here because the header only declares ZvDbBlock and ZvDbDrawing, and unique_ptr needs
// the complete types to delete them. Members are destroyed in reverse order of declaration, so the
// preview block goes before the scratch drawing it was made in.
DlgDimStyles::~DlgDimStyles() = default;

// Walks the whole table, styles marked deleted included, unlike Listed. Null when there is no
// drawing or no record has the serial.
ZvDbDimStyle* DlgDimStyles::BySerial(int32_t serial) const
{
    if (!drawing)
        return nullptr;
    for (ZvDbTableRecord* r = drawing->DimStyles().FirstRecord(); r; r = r->NextRecord())
        if (r->Serial() == serial)
            return static_cast<ZvDbDimStyle*>(r);
    return nullptr;
}

std::vector<int32_t> DlgDimStyles::Listed() const
{
    std::vector<const ZvDbTableRecord*> shown;
    if (drawing)
        for (const ZvDbTableRecord* r = drawing->DimStyles().FirstRecord(); r; r = r->NextRecord())
            if (!r->IsDeleted())
                shown.push_back(r);
    // The sort is stable, so two styles that neither sort before the other keep their order in the
    // table.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const ZvDbTableRecord* a, const ZvDbTableRecord* b) { return dbRecordSortsBefore(*a, *b); });
    std::vector<int32_t> serials;
    for (const ZvDbTableRecord* r : shown)
        serials.push_back(r->Serial());
    return serials;
}

ZvDbDimStyle* DlgDimStyles::Chosen() const
{
    // Looked up by serial at each call instead of keeping a pointer, so a style that has left the
    // table gives null here and callers must test for it.
    return BySerial(chosenSerial);
}

void DlgDimStyles::Choose(int32_t serial)
{
    // An unknown serial leaves the previous choice in place; the preview is rebuilt either way.
    if (BySerial(serial))
        chosenSerial = serial;
    RebuildPreview();
}

std::u16string DlgDimStyles::RowName(int32_t serial) const
{
    const ZvDbDimStyle* style = BySerial(serial);
    return style ? style->GetDisplayName() : std::u16string();
}

int32_t DlgDimStyles::RowReferences(int32_t serial) const
{
    const ZvDbDimStyle* style = BySerial(serial);
    return style ? style->usageCount : 0;
}

std::u16string DlgDimStyles::CurrentName() const
{
    const ZvDbTableRecord* current = drawing ? drawing->DimStyles().CurrentRecord() : nullptr;
    return current ? current->GetDisplayName() : std::u16string();
}

bool DlgDimStyles::RenameEnabled() const
{
    const ZvDbDimStyle* style = Chosen();
    return style && !style->IsReserved();
}

bool DlgDimStyles::ReadOnly() const
{
    return !drawing || drawing->readOnly;
}

int32_t DlgDimStyles::PreviewKind() const
{
    return DimPreviewKind();
}

void DlgDimStyles::SetPreviewKind(int32_t kind)
{
    // In a read-only drawing, or for a kind outside the list, the old kind stays and the preview
    // is rebuilt with it.
    if (!ReadOnly() && kind >= 0 && kind < static_cast<int32_t>(kDlgDimPreviewKinds.size()))
        DimPreviewKind() = kind;
    RebuildPreview();
}

void DlgDimStyles::RebuildPreview()
{
    const ZvDbDimStyle* style = Chosen();
    if (!style || !preview)
        return;
    // The chosen style, and the text style it names, as they are now.
    ZvDbDimStyleTable& styles = scratch->DimStyles();
    // A style of this name left by an earlier rebuild is reused, so choosing the same style again
    // does not add a second one to the scratch table.
    ZvDbTableRecord* found = styles.FindByName(style->Name());
    auto* own = found ? static_cast<ZvDbDimStyle*>(found) : styles.AddDimStyle(style->Name());
    if (!own)
        return;
    own->CopyFrom(*style);
    // Asked for after CopyFrom, so that it is the text style the copied dimension style now refers
    // to. The contents are copied only when both sides have one.
    if (ZvDbTextStyle* text = own->TextStyle(); text && style->TextStyle())
        text->CopyFrom(*style->TextStyle());
    own->BuildPreview(*preview, DimPreviewKind());
}

bool DlgDimStyles::New()
{
    if (ReadOnly())
        return false;
    ZvDbDimStyle* made = drawing->DimStyles().AddDimStyle(u"");
    if (!made)
        return false;
    // The new style becomes the chosen one, so a following Rename or page works on it.
    Choose(made->Serial());
    return true;
}

void DlgDimStyles::SetCurrent()
{
    if (!ReadOnly())
        drawing->DimStyles().SetCurrent(Chosen());
}

bool DlgDimStyles::Rename(YqWindowRef owner)
{
    ZvDbDimStyle* style = Chosen();
    if (ReadOnly() || !style)
        return false;
    std::u16string name = style->Name();
    const std::u16string caption(yqLangText(u"DG_DS_RENAME"));
    // Asks again until the name is free or the user cancels. The refused text stays in name, so
    // the next round starts from what was typed.
    for (;;) {
        if (!dlgInputValueOver(owner, -1, -1, caption, yqLangText(u"DG_DS_NEWNAME"), name, kDlgDimNameChars))
            return false;
        // Looked up again because the input dialog has run since the first lookup.
        style = Chosen();
        if (!style)
            return false;
        // Deleted styles keep their names too.
        if (!drawing->DimStyles().FindByName(name))
            return !name.empty() && drawing->DimStyles().RenameRecord(name, *style);
        yqMessageBox(owner, yqLangText(u"DG_DS_DUPNAME"), caption, kMbOk | kMbIconWarning);
    }
}

bool DlgDimStyles::Geometry()
{
    ZvDbDimStyle* style = Chosen();
    if (!style)
        return false;
    const bool stored =
        RunDimPage(window, kDlgDimGeometryName, dlgDimGeometryOf(*style), dlgShowDimGeometry, dlgDimGeometryApply, *style);
    RebuildPreview();
    return stored;
}

bool DlgDimStyles::Text()
{
    ZvDbDimStyle* style = Chosen();
    if (!style)
        return false;
    // A chosen style implies a drawing, since BySerial returns null without one, so drawing needs
    // no test here.
    std::vector<std::u16string> names;
    for (const ZvDbTableRecord* r = drawing->TextStyles().FirstRecord(); r; r = r->NextRecord())
        names.push_back(r->GetDisplayName());
    const auto show = [&names](CBaseWnd& w, DlgDimTextPage& page) { return dlgShowDimText(w, page, names); };
    const bool stored = RunDimPage(window, kDlgDimTextName, dlgDimTextOf(*style), show, dlgDimTextApply, *style);
    RebuildPreview();
    return stored;
}

bool DlgDimStyles::Units()
{
    ZvDbDimStyle* style = Chosen();
    if (!style)
        return false;
    const bool stored =
        RunDimPage(window, kDlgDimUnitsName, dlgDimUnitsOf(*style), dlgShowDimUnits, dlgDimUnitsApply, *style);
    RebuildPreview();
    return stored;
}

bool dlgDimStyles(ZvWindow& window)
{
    if (!window.GetDrawing())
        return false;
    intptr_t result = 0;
    ZvDbDrawing& drawing = *window.GetDrawing();
    // Opened before the manager, because New, Rename and the pages write straight into the
    // drawing's tables while the dialog is up.
    DbRecordEdit edits(drawing, {kDbKindTextStyle, kDbKindDimStyle});
    {
        const DlgEventsOff events(true);
        DlgDimStyles styles(window);
        result = wndModal(&window, [&] {
            const std::optional<intptr_t> answer = yqDialogAnswer(kDlgDimStylesName, &styles, 0);
            return answer ? *answer : dlgShowDimStyles(styles);
        });
    }
    // Runs after the inner block has destroyed the manager and its scratch drawing. Any result but
    // OK counts as a cancel of the whole session, including pages that were themselves closed with
    // OK.
    edits.Finish(result == kDlgIdOk);
    window.Redraw();
    window.Focus();
    return result == kDlgIdOk;
}

void dlgInstallDimStyleDialogs()
{
    wndDialogs().Register<WndOneShotDialogRecord>(kWndDimStylesDialog, [](CBaseWnd& window, WndOneShotDialogRecord&) {
        auto* shown = dynamic_cast<ZvWindow*>(&window);
        // A window that is not a ZvWindow gives a null cast, and the command then returns 0
        // without opening anything.
        return shown && dlgDimStyles(*shown) ? kIdOk : 0;
    });
}
