// The linetype dialogs' rows, layouts, rules and entries.
#include "engine/dialogs/dlg_linetypes.h"

#include "engine/base/yqformat.h"
#include "engine/base/yqlang.h"
#include "engine/base/yqprintf.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_linetype.h"
#include "engine/database/db_record_edit.h"
#include "engine/database/db_tables.h"
#include "engine/dialogs/dlg_fields.h"
#include "engine/dialogs/dlg_frame.h"
#include "engine/dialogs/dlg_resize.h"
#include "engine/dialogs/dlg_yesnoall.h"
#include "engine/entities/ent_line.h"
#include "engine/window/wnd_hooks.h"

#include <algorithm>
#include <array>

namespace {

using K = DlgKind;

// The OK button carries kDlgIdGridOk, not kDlgIdOk, and dlgLinetypes tests for exactly that value.
// The buttons are 50 wide and 5 apart, so the last one ends at 340 + 50 = 390, which leaves a
// margin of 4 in the layout's width of 394.
constexpr auto kLinetypesControls = std::to_array<DlgControl>({
    {kDlgLtNewId, K::Swatch, 4, 4, 15, 14, {}},
    {kDlgLtDeleteId, K::Swatch, 20, 4, 15, 14, {}},
    {kDlgLtCurrentId, K::Swatch, 36, 4, 15, 14, {}},
    {kDlgLtCurrentTextId, K::Label, 57, 7, 333, 9, {}},
    {kDlgLtGridPlaceId, K::Label, 4, 21, 386, 152, {}},
    {kDlgLtPreviewId, K::Picture, 4, 175, 386, 23, {}},
    {kDlgIdGridOk, K::DefButton, 230, 206, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 285, 206, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 340, 206, 50, 14, u"DG_HELP"},
});
// The grid's place takes the extra height while the preview below it keeps its own and follows the
// bottom edge. The place ends at 21 + 152 = 173 and the preview starts at 175, so growing both in
// height would make them overlap.
constexpr auto kLinetypesAnchors = std::to_array<DlgAnchor>({
    {kDlgLtCurrentTextId, kDlgGrowWidth},
    {kDlgLtGridPlaceId, kDlgGrowWidth | kDlgGrowHeight},
    {kDlgLtPreviewId, kDlgGrowWidth | kDlgFollowBottom},
});
const DlgResize kLinetypesResize{kDlgMinSmall, kLinetypesAnchors};

// OK is kDlgIdOk here, unlike in the other two dialogs, and dlgLoadLinetypes compares with it.
constexpr auto kLoadLtControls = std::to_array<DlgControl>({
    {kDlgLltFileId, K::Button, 4, 4, 50, 14, u"DG_LLT_FILE"},
    {kDlgLltNameId, K::Edit, 61, 5, 329, 12, {}},
    {kDlgLltLabelId, K::Label, 4, 23, 386, 9, u"DG_LLT_AVAILABLE"},
    {kDlgLltGridPlaceId, K::Label, 4, 35, 386, 165, {}},
    {kDlgIdOk, K::DefButton, 230, 206, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 285, 206, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 340, 206, 50, 14, u"DG_HELP"},
});
constexpr auto kLoadLtAnchors = std::to_array<DlgAnchor>({
    {kDlgLltNameId, kDlgGrowWidth},
    {kDlgLltLabelId, kDlgGrowWidth},
    {kDlgLltGridPlaceId, kDlgGrowWidth | kDlgGrowHeight},
});
const DlgResize kLoadLtResize{kDlgMinSmall, kLoadLtAnchors};

constexpr auto kSelLtControls = std::to_array<DlgControl>({
    {kDlgSltGridPlaceId, K::Label, 4, 4, 292, 150, {}},
    {kDlgSltPreviewId, K::Picture, 4, 157, 292, 23, {}},
    {kDlgIdGridOk, K::DefButton, 136, 186, 50, 14, u"DG_OK"},
    {kDlgIdCancel, K::Button, 191, 186, 50, 14, u"DG_CANCEL"},
    {kDlgIdHelp, K::Button, 246, 186, 50, 14, u"DG_HELP"},
});

// The identifiers are those that CLtRow's GetCellText, SetCellText and Compare switch on, so a new
// column needs a case in each method that should handle it.
constexpr auto kLinetypeColumns = std::to_array<DlgGridColumnDef>({
    {kDlgLtColStatus, u"DG_LT_H_STATUS", 50, kGridKindPainted, true},
    {kDlgLtColName, u"DG_LT_H_NAME", 150, kGridKindLeft, true},
    {kDlgLtColLength, u"DG_LT_H_PATLEN", 50, kGridKindRight, true},
    {kDlgLtColScale, u"DG_LT_H_SCALE", 50, kGridKindRight | kGridKindKeepMarks, true},
    {kDlgLtColRefs, u"DG_LT_H_REFS", 50, kGridKindRight, true},
    {kDlgLtColDescription, u"DG_LT_H_DESCR", 200, kGridKindLeft, true},
    {kDlgLtColFormat, u"DG_LT_H_FORMAT", 250, kGridKindLeft, true},
});
// Just the name has true as its last value, and it is the one column CLoadLtRow::Compare orders.
constexpr auto kLoadLtColumns = std::to_array<DlgGridColumnDef>({
    {0, u"DG_LLT_H_NAME", 100, kGridKindLeft, true},
    {1, u"DG_LLT_H_DESCR", 150, kGridKindLeft, false},
    {2, u"DG_LLT_H_FORMAT", 150, kGridKindLeft, false},
});
constexpr auto kSelLtColumns = std::to_array<DlgGridColumnDef>({
    {0, u"DG_SLT_H_NAME", 150, kGridKindLeft, true},
    {1, u"DG_SLT_H_DESCR", 350, kGridKindLeft, true},
});

// The display names are compared on their first 255 units.
constexpr size_t kLtCompareChars = 255;
// The two kinds that dlgSelLtRows leaves out of the picker.
constexpr uint32_t kLtKindByBlock = 2;
constexpr uint32_t kLtKindByLayer = 3;

// Serves the ordering by name alone; the grid's cell shows the name uncut. Two names that differ
// only after the 255th unit compare as equal.
std::u16string LtDisplayName(const ZvDbLinetype& linetype)
{
    return linetype.GetDisplayName().substr(0, kLtCompareChars);
}

// The cast relies on the linetype table holding nothing but linetypes. An identifier that is not
// found comes back as null, which the callers test for.
ZvDbLinetype* LtById(ZvDbDrawing& drawing, uint64_t id)
{
    return static_cast<ZvDbLinetype*>(drawing.Linetypes().FindById(id));
}

// Compares addresses, so the linetype must be the drawing's own record; a copy with the same name
// is not current.
bool LtIsCurrent(ZvDbDrawing& drawing, const ZvDbLinetype& linetype)
{
    return drawing.Linetypes().CurrentRecord() == &linetype;
}

} // namespace

// The layout refers to its control table and its resize record instead of owning them, so both
// stay at namespace scope.
const DlgLayout kDlgLinetypesLayout{kDlgLinetypesTemplate, u"DG_LINETYPES", kDlgHelpLinetypes, 394, 226,
                                    kLinetypesControls, &kLinetypesResize};
const DlgLayout kDlgLoadLtLayout{kDlgLoadLtTemplate, u"DG_LOADLTYPES", kDlgHelpLoadLt, 394, 226, kLoadLtControls,
                                 &kLoadLtResize};
const DlgLayout kDlgSelLtLayout{kDlgSelLtTemplate, u"DG_SELLTYPE", kDlgHelpSelLt, 300, 204, kSelLtControls};

std::span<const DlgGridColumnDef> dlgLinetypeColumns()
{
    return kLinetypeColumns;
}

std::span<const DlgGridColumnDef> dlgLoadLtColumns()
{
    return kLoadLtColumns;
}

std::span<const DlgGridColumnDef> dlgSelLtColumns()
{
    return kSelLtColumns;
}

// The row's flag is a snapshot taken when the row is made. SetCellText therefore asks the drawing
// itself again.
CLtRow::CLtRow(ZvDbDrawing& shown, uint64_t linetypeId) : drawing(shown), id(linetypeId)
{
    readOnly = shown.readOnly;
}

ZvDbLinetype* CLtRow::Linetype() const
{
    return LtById(drawing, id);
}

// Returns false and leaves the text alone when the linetype is gone or the column is unknown.
bool CLtRow::GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text)
{
    const ZvDbLinetype* lt = Linetype();
    if (!lt)
        return false;
    switch (columnId) {
    case kDlgLtColName:
        text = lt->GetDisplayName();
        return true;
    case kDlgLtColLength:
        text = dlgLtLengthText(*lt);
        return true;
    case kDlgLtColScale:
        text = dlgLtScaleText(lt->Scale());
        return true;
    case kDlgLtColRefs:
        // This count is as fresh as the last CountRecordUsage, which the entries call before they
        // open a dialog.
        text = yqFormatPrintf(u"%d", {lt->usageCount});
        return true;
    case kDlgLtColDescription:
        text = lt->Description();
        return true;
    case kDlgLtColFormat:
        text = lt->Definition();
        return true;
    default:
        return false;
    }
}

// False means that nothing was taken: a read-only drawing, a linetype that is gone, an empty name,
// a rename or scale that was refused, or a column that cannot be typed in. A description is cut to
// its limit, not refused.
bool CLtRow::SetCellText(YqGridWnd*, int32_t columnId, std::u16string_view text)
{
    ZvDbLinetype* lt = Linetype();
    if (!lt || drawing.readOnly)
        return false;
    switch (columnId) {
    case kDlgLtColName: {
        if (text.empty())
            return false;
        // A string view need not end in a null character, and RenameLinetype is given a plain
        // pointer, so the name is copied first.
        const std::u16string name(text);
        return drawing.Linetypes().RenameLinetype(name.c_str(), *lt);
    }
    case kDlgLtColScale:
        return dlgLtTypeScale(*lt, text);
    case kDlgLtColDescription:
        lt->SetDescription(text.substr(0, kDlgLtDescriptionChars));
        return true;
    default:
        return false;
    }
}

// The cast takes the other row for a CLtRow without a check, so a grid must not mix row classes.
// If either linetype is gone the rows count as equal.
int32_t CLtRow::Compare(const CYqTRow& other, int32_t columnId, bool ascending) const
{
    const ZvDbLinetype* a = Linetype();
    const ZvDbLinetype* b = static_cast<const CLtRow&>(other).Linetype();
    if (!a || !b)
        return 0;
    int32_t r = 0;
    switch (columnId) {
    case kDlgLtColStatus: {
        const bool ca = LtIsCurrent(drawing, *a);
        const bool cb = LtIsCurrent(drawing, *b);
        // The current linetype comes before the others whatever its count: current with 0 uses
        // against another with 5 gives -1. Between two that are not current, the usage counts
        // decide.
        r = ca != cb ? (ca ? -1 : 1) : dlgCompareValues(a->usageCount, b->usageCount);
        break;
    }
    case kDlgLtColName:
        r = dlgCompareTexts(LtDisplayName(*a), LtDisplayName(*b));
        break;
    case kDlgLtColLength:
        // The full product is compared, not the text of the cell: 1.0001 and 1.0004 both show as
        // 1.000 and still have an order.
        r = dlgCompareValues(a->Scale() * a->PatternLength(), b->Scale() * b->PatternLength());
        break;
    case kDlgLtColScale:
        r = dlgCompareValues(a->Scale(), b->Scale());
        break;
    case kDlgLtColRefs:
        r = dlgCompareValues(a->usageCount, b->usageCount);
        break;
    case kDlgLtColDescription:
        r = dlgCompareTexts(a->Description(), b->Description());
        break;
    case kDlgLtColFormat:
        r = dlgCompareTexts(a->Definition(), b->Definition());
        break;
    default:
        break;
    }
    return dlgRowOrder(r, ascending);
}

// The tests run by rank: current wins over marked, and marked over used. A row whose linetype is
// gone gets the unused icon.
int32_t CLtRow::Icon() const
{
    const ZvDbLinetype* lt = Linetype();
    if (!lt)
        return kDlgLtIconUnused;
    if (LtIsCurrent(drawing, *lt))
        return kDlgLtIconCurrent;
    if (lt->IsDeleted())
        return kDlgLtIconDeleted;
    return lt->usageCount != 0 ? kDlgLtIconInUse : kDlgLtIconUnused;
}

bool CLoadLtRow::GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text)
{
    switch (columnId) {
    case 0:
        text = definition.name;
        return true;
    case 1:
        text = definition.description;
        return true;
    case 2:
        text = definition.definition;
        return true;
    default:
        return false;
    }
}

// Columns other than the name give 0, so they impose no order of their own.
int32_t CLoadLtRow::Compare(const CYqTRow& other, int32_t columnId, bool ascending) const
{
    const DbLtFileDefinition& b = static_cast<const CLoadLtRow&>(other).definition;
    const int32_t r = columnId == 0 ? dlgCompareTexts(definition.name, b.name) : 0;
    return dlgRowOrder(r, ascending);
}

ZvDbLinetype* CSltRow::Linetype() const
{
    return LtById(drawing, id);
}

bool CSltRow::GetCellText(YqGridWnd*, int32_t columnId, std::u16string& text)
{
    const ZvDbLinetype* lt = Linetype();
    if (!lt || (columnId != 0 && columnId != 1))
        return false;
    text = columnId == 0 ? lt->GetDisplayName() : lt->Description();
    return true;
}

int32_t CSltRow::Compare(const CYqTRow& other, int32_t columnId, bool ascending) const
{
    const ZvDbLinetype* a = Linetype();
    const ZvDbLinetype* b = static_cast<const CSltRow&>(other).Linetype();
    if (!a || !b)
        return 0;
    const int32_t r = columnId == 0 ? dlgCompareTexts(a->Name(), b->Name())
                                    : dlgCompareTexts(a->Description(), b->Description());
    return dlgRowOrder(r, ascending);
}

// The rows keep identifiers, not record pointers, and there is no filter on flags, so a marked
// linetype the table still lists gets a row and can be unmarked there.
std::vector<std::unique_ptr<CYqTRow>> dlgLinetypeRows(ZvDbDrawing& drawing)
{
    std::vector<std::unique_ptr<CYqTRow>> rows;
    for (ZvDbTableRecord* r = drawing.Linetypes().FirstRecord(); r; r = r->NextRecord())
        rows.push_back(std::make_unique<CLtRow>(drawing, r->id));
    return rows;
}

std::vector<std::unique_ptr<CYqTRow>> dlgSelLtRows(ZvDbDrawing& drawing)
{
    std::vector<std::unique_ptr<CYqTRow>> rows;
    for (ZvDbTableRecord* r = drawing.Linetypes().FirstRecord(); r; r = r->NextRecord()) {
        const uint32_t kind = static_cast<ZvDbLinetype*>(r)->LinetypeKind();
        if (kind != kLtKindByBlock && kind != kLtKindByLayer)
            rows.push_back(std::make_unique<CSltRow>(drawing, r->id));
    }
    return rows;
}

std::u16string dlgLtScaleText(double scale)
{
    return dlgNumberText(scale, 3);
}

// For example, scale 2 and pattern length 1.25 give 2.500.
std::u16string dlgLtLengthText(const ZvDbLinetype& linetype)
{
    return yqFormatReal(linetype.Scale() * linetype.PatternLength(), 3, false, false, u'f', u'.');
}

// With no current linetype the line is still built, with an empty name and description.
std::u16string dlgLtCurrentLine(ZvDbDrawing& drawing)
{
    const ZvDbTableRecord* current = drawing.Linetypes().CurrentRecord();
    return current ? dlgCurrentLine(u"DG_LT_CURRENT", current->GetDisplayName(), current->Description())
                   : dlgCurrentLine(u"DG_LT_CURRENT", u"", u"");
}

std::u16string dlgLtCaption(size_t rows)
{
    // The count is narrowed because %d takes a 32-bit integer.
    return std::u16string(dlgKeyText(u"DG_LINETYPES")) + yqFormatPrintf(u"  (%d)", {static_cast<int32_t>(rows)});
}

// Read-only is asked of the linetype's own drawing, so callers need not test it first. A number
// that was read goes to SetScale, whose answer is returned.
bool dlgLtTypeScale(ZvDbLinetype& linetype, std::u16string_view typed)
{
    double value = 0.0;
    if (linetype.Drawing().readOnly || !dlgReadNumber(typed, kDlgLtScaleChars, value))
        return false;
    return linetype.SetScale(value);
}

// Null entries are not counted. With a marked linetype, an unused one and one with 4 uses
// selected, the first is unmarked, the second marked and the third refused: selected is 3 and
// refused is 1.
DlgDeleteCount dlgLtDelete(ZvDbDrawing& drawing, std::span<ZvDbLinetype* const> selected)
{
    DlgDeleteCount count;
    if (drawing.readOnly)
        return count;
    for (ZvDbLinetype* lt : selected) {
        if (!lt)
            continue;
        ++count.selected;
        // Unmarking is tested before the refusals, so a marked linetype can be restored even if it
        // would now be refused for marking.
        if (lt->IsDeleted()) {
            lt->flags &= ~kRecFlagDeleted;
            lt->priority = 0;
        } else if (lt->IsReserved() || LtIsCurrent(drawing, *lt) || (lt->flags & kDlgLtFixedFlag) != 0 ||
                   lt->usageCount != 0) {
            ++count.refused;
        } else {
            // This only sets the mark. The record stays in the table until dlgLtPurge runs on OK,
            // so a second Delete can take the mark back.
            lt->flags |= kRecFlagDeleted;
            lt->priority = 0;
        }
    }
    return count;
}

// Refusing marked linetypes here matches dlgLtDelete refusing the current one: through these two
// functions the current linetype never carries the mark.
bool dlgLtMakeCurrent(ZvDbDrawing& drawing, ZvDbLinetype& linetype)
{
    if (drawing.readOnly || linetype.IsDeleted() || (linetype.flags & kDlgLtFixedFlag) != 0)
        return false;
    return drawing.Linetypes().SetCurrent(&linetype);
}

int32_t dlgLtPurge(ZvDbDrawing& drawing)
{
    return drawing.readOnly ? 0 : drawing.Linetypes().PurgeDeleted();
}

// Each name is looked up when its turn comes, so it also meets linetypes added earlier in the same
// run. A read-only drawing gives an empty result and no question.
DlgLoadLtResult dlgLoadLtApply(ZvDbDrawing& drawing, std::span<const DbLtFileDefinition* const> chosen,
                               const std::function<intptr_t(std::u16string_view name)>& ask)
{
    DlgLoadLtResult result;
    if (drawing.readOnly)
        return result;
    intptr_t held = 0; // the answer that holds for the rest of the run: yes to all or no to all
    for (const DbLtFileDefinition* d : chosen) {
        if (!d || d->name.empty())
            continue;
        auto* found = static_cast<ZvDbLinetype*>(drawing.Linetypes().FindByName(d->name));
        if (!found) {
            // A failed addition changes neither the count nor the selection.
            if (ZvDbLinetype* added = drawing.Linetypes().AddLinetype(d->name, d->definition.c_str(),
                                                                       d->description.c_str())) {
                ++result.count;
                // Overwritten at each success, so the manager ends on the last linetype added or
                // redefined.
                result.selectId = added->id;
            }
            continue;
        }
        // A reserved linetype takes no definition from a file.
        if (found->IsReserved() || held == kAskNoToAll)
            continue;
        // Say A, B and C exist already and the answers are yes for A, then no to all for B: A is
        // redefined, B is left, and C is skipped without a question. New names later in the list
        // are still added, because the held answer is consulted only for linetypes that exist.
        intptr_t answer = held;
        if (answer != kAskYesToAll) {
            // Without a question function the answer is cancel. Only the two "all" answers are
            // held, so any other applies to this one definition and the run goes on.
            answer = ask ? ask(d->name) : kIdCancel;
            if (answer == kAskYesToAll || answer == kAskNoToAll)
                held = answer;
        }
        if (!dlgYesNoAllIsYes(answer) || !found->SetDefinition(d->definition))
            continue;
        // Binding comes after SetDefinition because it has to work on the new definition.
        found->BindComplex();
        ++result.count;
        result.redefined = true;
        result.selectId = found->id;
    }
    return result;
}

std::u16string dlgLoadLtQuestion(std::u16string_view name)
{
    const std::u16string quoted = u"\"" + std::u16string(name) + u"\"";
    return yqLangFormat(u"DG_LLT_LOADED", {u"s"}, {quoted});
}

// One string for the whole program, handed out by reference: what a caller assigns through it is
// what later calls see.
std::u16string& dlgLinetypeFile()
{
    static std::u16string file;
    return file;
}

// The line belongs to the private drawing's block, and the class keeps a plain pointer that is
// valid as long as that drawing. If the new drawing has no block the pointer stays null and Show
// does nothing.
DlgLtPreview::DlgLtPreview() : drawing(std::make_unique<ZvDbDrawing>())
{
    drawing->InitNew();
    drawing->settings.foreColorModel = 0xFFFFFF;
    drawing->settings.backColorModel = 0x000000;
    if (ZvDbBlock* model = drawing->Blocks().FirstBlock()) {
        model->quiet = true;
        line = entAddLine(*model, {0.0, 0.0}, {kDlgLtPreviewLength, 0.0});
        model->UpdateExtents();
    }
}

// Defined here because the header only declares ZvDbDrawing, and destroying the unique_ptr needs
// the full type.
DlgLtPreview::~DlgLtPreview() = default;

void DlgLtPreview::Show(const ZvDbLinetype* shown)
{
    if (!line)
        return;
    ZvDbLinetype* own = nullptr;
    double length = 0.0;
    if (shown) {
        // FindOrCopy may return a copy from an earlier call, which can be older than the linetype
        // being shown.
        own = drawing->Linetypes().FindOrCopy(*shown);
        // A copy made for an earlier look takes the linetype as it is now.
        if (own && !own->IsReserved() && &own->Drawing() != &shown->Drawing()) {
            // The comparison of drawings above keeps a linetype that already belongs to the
            // preview from being copied onto itself.
            shown->CopyDefinition(*own);
            own->BindComplex();
        }
        // Taken from the shown linetype, so a scale just typed counts at once: scale 0.5 and
        // pattern length 2 give 0.5 x 2 x 8 = 8.
        length = shown->Scale() * shown->PatternLength() * kDlgLtPreviewPatterns;
    }
    // A null linetype or a pattern length of 0 would shrink the line to a point, so it gets length
    // 1 instead.
    line->SetEndPoint({length != 0.0 ? length : 1.0, 0.0});
    line->SetLinetype(own);
    // Runs after both the end point and the linetype are set, and the block's extents follow last
    // because they depend on the finished line.
    line->Update();
    if (ZvDbBlock* model = line->Block())
        model->UpdateExtents();
}

bool dlgLinetypes(CBaseWnd& window, WndOneShotDialogRecord& record)
{
    if (!record.drawing)
        return false;
    ZvDbDrawing& drawing = *record.drawing;
    // Must precede the dialog: the References column, the status icons and the refusals in
    // dlgLtDelete all read these counts.
    drawing.CountRecordUsage();
    DlgLinetypesData data{&drawing};
    // Opened before the dialog because the grid changes linetypes while it is still up, not on OK.
    DbRecordEdit edits(drawing, {kDbKindLinetype});
    const intptr_t result = wndModal(&window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kDlgLinetypesName, &data, 0);
        return answer ? *answer : dlgShowLinetypes(window, data);
    });
    // Any other result, including the 0 of a system without dialogs, counts as not confirmed.
    const bool ok = result == kDlgIdGridOk;
    if (ok)
        dlgLtPurge(drawing);
    edits.Finish(ok);
    window.Redraw();
    window.Focus();
    return ok;
}

bool dlgLoadLinetypes(CBaseWnd* window, DlgLoadLtData& data)
{
    // Cleared first, so that a caller reusing the data does not see the counts of an earlier run,
    // even when the function leaves early.
    data.result = {};
    if (!data.drawing || data.drawing->readOnly)
        return false;
    const intptr_t result = wndModal(window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kDlgLoadLtName, &data, 0);
        return answer ? *answer : dlgShowLoadLinetypes(window, data);
    });
    // OK alone is not enough: if every chosen definition was refused or failed, the count is 0 and
    // the answer is false.
    return result == kDlgIdOk && data.result.count > 0;
}

bool dlgSelectLinetype(CBaseWnd& window, YqWindowRef owner, ZvDbDrawing& drawing, ZvDbLinetype*& linetype)
{
    drawing.CountRecordUsage();
    // The identifier carries the selection both ways: the caller's linetype going in, or 0 for
    // none, and the chosen one coming out.
    DlgSelLtData data{&drawing, linetype ? linetype->id : 0};
    const intptr_t result = wndModal(&window, [&] {
        const std::optional<intptr_t> answer = yqDialogAnswer(kDlgSelLtName, &data, 0);
        return answer ? *answer : dlgShowSelectLinetype(window, owner, data);
    });
    if (result != kDlgIdGridOk)
        return false;
    // Looked up again after the dialog, since the identifier may be 0 or no longer in the table.
    // The caller's pointer is changed only once a linetype is found.
    ZvDbLinetype* chosen = LtById(drawing, data.chosenId);
    if (!chosen)
        return false;
    linetype = chosen;
    return true;
}

void dlgInstallLinetypeDialogs()
{
    // The lambda turns the manager's bool into the code the registry expects, kIdOk or 0.
    wndDialogs().Register<WndOneShotDialogRecord>(kWndLinetypesDialog, [](CBaseWnd& window, WndOneShotDialogRecord& r) {
        return dlgLinetypes(window, r) ? kIdOk : 0;
    });
}
