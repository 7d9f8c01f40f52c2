// The drawing browser's rules, apart from its window: which reader a chosen file goes through,
// the preview drawing filled from the template and the file, the pass through a temporary drawing
// file, and Export to CAD into the current document.
#pragma once

#include "app/cam/cad_figures.h"
#include "app/cam/fdrawing_browser_reading.h"
#include "app/cam/nc_program_text.h"
#include "app/shell/ks_answers.h"
#include "include/zorvik.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class TDbFileKind { NcProgram, Essi, Drawing };
// ".din" and ".nc" are NC programs and ".dat" the ESSI hook, in any case; the rest are drawings.
TDbFileKind dbFileKind(std::u16string_view fileName);

// A temporary drawing file in the folder, named so that no existing file is met.
std::u16string dbTemporaryDrawingName(std::u16string_view folder);

class TDrawingBrowserCore {
public:
    // The preview drawing and the window that shows it (0 for none).
    TDrawingBrowserCore(ZVHANDLE AhZvDrw, ZVHANDLE AhZvWnd) : hZvDrw(AhZvDrw), hZvWnd(AhZvWnd) {}

    // Fills the preview from the template and the file by its kind; false, with the reason in
    // ErrorText, when the file could not be read (the preview keeps what was added before).
    // An NC program is read as its machine or the program itself says (dbChooseReading), the
    // settings given deciding the rest; Reading() tells how. Lines the NC readers could not read
    // are in Report.
    bool LoadFile(std::u16string_view AFileName, const TDbReaderSettings& ASettings);
    // Puts the preview in place of the current document's model space as one undo step, after the
    // save prompt for its changes (false from it leaves the document as it was); false with
    // ErrorText on failure.
    bool ExportToCAD(ZVHANDLE ADocumentDrw, ZVHANDLE ADocumentWnd);

    // Asked before the current document's content is replaced; true goes on.
    std::function<bool(ZVHANDLE drawing)> AskSaveChanges;
    // The folder of the temporary drawings (TempPath when empty).
    std::u16string TemporaryFolder;
    // The machines whose output folders are looked in (the database's, dbMachineOutputs, when empty).
    std::function<std::vector<TDbMachineOutput>()> Machines;

    const std::u16string& ErrorText() const { return fError; }
    const TNcReport& Report() const { return fReport; }
    // How the last NC program was read.
    const TDbReading& Reading() const { return fReading; }
    ZVHANDLE Block() const { return zvDrwGetFirstObject(hZvDrw, CAD_OBJ_BLOCK); }

private:
    void LoadTemplate();
    bool LoadDINFile(std::u16string_view AFileName, const TDbReaderSettings& AAsSet);
    bool ReloadPreviewDrawing(std::u16string_view AFileName);
    std::u16string TemporaryName() const;
    std::vector<TDbMachineOutput> MachineOutputs() const;

    ZVHANDLE hZvDrw;
    ZVHANDLE hZvWnd;
    std::u16string fError;
    TNcReport fReport;
    TDbReading fReading;
};

// The window itself (win32/; natively there is none): made hidden once, shown by the main
// window's tool-window action, hidden by Close.
KsWindowRef dbCreateBrowserWindow(KsWindowRef owner);
void dbShowBrowserWindow();
void dbDestroyBrowserWindow();
