// The machines window's portable part: its pages and the developer-mode rules, the binding of the
// settings editors to the current machine row, and what Generate, Save Result, the save dialog's
// type change, batch output, Copy, Delete and the output-folder button do. The window in win32/
// only shows and forwards.
#pragma once

#include "app/cam/postprocessor.h"
#include "app/shell/ks_answers.h"

#include <string>
#include <string_view>
#include <vector>

// The pages, in the order of their tabs.
enum TFmPage : int { fpPostprocessorList = 0, fpSettings = 1, fpScript = 2, fpExtFields = 3, fpBatchOutput = 4 };
inline constexpr std::u16string_view kFmPageCaptions[] = {u"PostprocessorList", u"Settings", u"Script", u"ExtFields",
                                                         u"Batch Output"};
// The navigator strip under the pages shows on these pages only.
bool fmNavigatorStripVisible(int page);

// Navigator buttons, in their order on the strip.
enum TFmNavButton : int {
    nbFirst = 0, nbPrior = 1, nbNext = 2, nbLast = 3, nbInsert = 4, nbDelete = 5, nbEdit = 6, nbPost = 7,
    nbCancel = 8, nbRefresh = 9
};
inline constexpr std::u16string_view kFmNavCaptions[] = {u"First", u"Prior", u"Next", u"Last", u"Insert",
                                                        u"Delete", u"Edit", u"Post", u"Cancel", u"Refresh"};

// What the developer mode (read each time the window is shown) allows.
struct TFmModeRules {
    bool settingsPageEnabled = false;
    bool developerButtonsVisible = false; // Debug Script, Save Script, Copy Postp., Delete Postp.
    std::vector<TFmNavButton> machineNavigator;
    std::vector<TFmNavButton> otherNavigators;
};
TFmModeRules fmModeRules(bool developerMode);
// Outside developer mode only the batch flag and the counter can be changed.
bool fmColumnEditable(std::u16string_view column, bool developerMode);

// The grid of machines and the grid of a machine's extra options: columns and their widths.
struct TFmGridColumn {
    std::u16string_view column;
    int width;
};
extern const std::vector<TFmGridColumn> kFmMachineGrid;
// The result view's text for a drawing without contours on the CAM layers.
inline constexpr std::u16string_view kFmNoContoursText =
    u"The drawing has no lines, arcs, circles or polylines on the CAM layers (KerfOFF, Innercontour-..., "
    u"Outercontour-...): there is nothing to cut.";
inline constexpr TFmGridColumn kFmExtFieldsGrid[] = {{u"FieldName", 250}, {u"FieldValue", 500}, {u"Description", 300}};

// One editor of the settings page bound to a column of the current machine row.
enum class TFmEditorKind { Edit, Check };
struct TFmBinding {
    int id;                       // control identifier
    std::u16string_view caption;  // the label, or the check box's text
    std::u16string_view column;
    TFmEditorKind kind;
    std::u16string_view group;    // the group box it stands in; empty for none
};
extern const std::vector<TFmBinding> kFmSettingsBindings;
// The editor's text from the current row: a check box's is "1" or "0".
std::u16string fmBoundText(const TDsTable& machines, const TFmBinding& binding);
// The editors' texts written to the current row (only those that changed and may be changed) and
// posted; false when nothing changed. The decimal separator and the file filter are checked first,
// as a job set-up checks them: a bad one raises EDsError with the set-up's message and the row is
// not touched. EDsError of the database passes on with the row's edit cancelled.
bool fmPostBindings(TDsTable& machines, const std::vector<std::u16string>& texts, bool developerMode);
// The editors' texts typed for the machine with id `machineId` posted to its row (found again by
// its id; the current row is the same afterwards), as a data-aware binding posts its pending edit
// when another row is shown or the run ends. A refusal (a bad value, the database's error, the
// machine gone) is shown in an error box owned by `owner` with the reason, and the row keeps its
// values; false then.
bool fmPostTypedSettings(TDsTable& machines, int64_t machineId, const std::vector<std::u16string>& texts,
                         bool developerMode, KsWindowRef owner);

// The save dialog's data: asked through the answer seam as "SaveDialog1" first.
struct TFmSaveDialogData {
    std::u16string filter;
    std::u16string initialDir;
    std::u16string fileName;
    int filterIndex = 1; // counted from 1
};
// The platform's save dialog (natively none: cancelled); it calls fmTypeChangedName when the user
// picks another type.
bool fmShowSaveDialog(TFmSaveDialogData& data);
// The file name with its extension replaced by that of the filter's type (counted from 1).
std::u16string fmTypeChangedName(std::u16string_view fileName, int filterIndex);
// A name typed without an extension given that of the filter's type (counted from 1), unless
// the type's pattern names none; a name with an extension as it is.
std::u16string fmWithTypeExtension(std::u16string_view fileName, int filterIndex);

// The folder picker's data: asked through the answer seam as "SelectDirectory" first.
struct TFmFolderData {
    std::u16string folder;
};
bool fmShowFolderPicker(TFmFolderData& data);

// What a batch output did: files written, machines skipped with the reason, and the error that
// stopped it.
struct TFmBatchSummary {
    std::vector<std::u16string> written;
    std::vector<std::u16string> skipped; // "name: reason"
    std::vector<std::u16string> notes;   // "name: what was not cut as drawn"
    std::u16string error;
    std::u16string Text() const;
};

// The window's behaviour over the data module and the global postprocessor.
class TfrmMachines {
public:
    TfrmMachines(TfrmdmMain& dataModule, KsWindowRef owner) : dm(dataModule), window(owner) {}

    // Generate: a job for the current machine on that drawing, run; the result view's text (the
    // lines joined by CR LF), empty after an error, which is shown in a box; kFmNoContoursText for
    // a drawing with nothing on the CAM layers (Save Result then has nothing to save). What the job
    // did not cut as drawn (its notes) is shown in a warning box first.
    std::u16string Generate(ZVHANDLE drawing, IPpProgressBar* bar);
    // Save Result: with a generated program and a non-empty view, asks for a file and writes the
    // view's lines in the system code page with CR LF. Lines past the NC limit and characters the
    // code page lacks are reported. True when a file was written.
    bool SaveResult(std::u16string_view resultText);
    // Batch output of every flagged machine, by id; the current row is put back; the summary is
    // shown in a box and returned.
    TFmBatchSummary BatchOutput(ZVHANDLE drawing, IPpProgressBar* bar);
    // Copy and Delete of the current machine after a confirmation; true when done.
    bool CopyCurrent();
    bool DeleteCurrent();
    // The output folder of the current machine from the folder picker; true when set.
    bool PickOutputFolder();

    static constexpr std::u16string_view kCaption = u"Machines";

private:
    void ShowError(std::u16string_view text) const;

    TfrmdmMain& dm;
    KsWindowRef window;
};

// The text of an exception of the data layer, the CAM unit or any other, for a message box.
std::u16string fmErrorText();

// The window itself (win32/; natively there is none): made hidden once, shown by the main window's
// action with the developer-mode rules applied and its result view cleared, hidden by Close.
KsWindowRef fmCreateMachinesWindow(KsWindowRef owner);
void fmShowMachinesWindow();
// Shown as above and turned to the page (the settings page only in developer mode).
void fmShowMachinesPage(int page);
// When the run ends, while the data module is open: a script typed in the editor and not saved is
// stored to its machine first (a failure shown in an error box), then the window goes.
void fmDestroyMachinesWindow();
