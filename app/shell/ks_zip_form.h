// The zip utility's form without its window: the source list and its drop rules, the five
// actions over the archive library, the options of the settings file's [Zip] section, and what the
// window shows (status line, report, gauge, busy state), with the German texts of the program.
// Dialogs go through the answer seam: the open dialog ("OpenFileDialog"), the folder picker and
// the input dialog (ks_zip_dialogs.h).
#pragma once

#include "app/shell/ks_answers.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TZipFormOptions {
    bool DeleteSourceFiles = false;
    bool ZipSaveRelativePath = true;
    int32_t ZipCompressLevel = 9;
    bool UnZipCreateRelativePath = true;
    bool UnZipOverwriteReadonly = true;
    int32_t UnZipOverwriteDestination = 1;  // 0 replace, 1 ask, 2 older, 3 newer, 4 never
    bool MSDOS83FileFormat = false;
};

class TfrmZip {
public:
    // The settings file and the folder that holds the self-extracting stub "zipsfx32.bin".
    TfrmZip(std::u16string iniFileName, std::u16string programFolder);

    void LoadOptions();
    void SaveOptions() const;
    void SetAction(int32_t index);
    // Items dragged onto the source list, in the shell list's order.
    void DropItems(const std::vector<std::u16string>& paths);
    void DeleteSelected(const std::vector<int32_t>& selected);
    void ClearList();
    // "Start".
    void Start();
    // "Abbruch": the running action stops at its next block.
    void Cancel();
    // False (and the status says why) while an action runs.
    bool CanClose();
    // Existing archive: shown for unzipping.
    void SetDefaultZIP(const std::u16string& zipName);

    TZipFormOptions options;
    int32_t action = 0;
    std::vector<std::u16string> list;
    std::u16string sourceLabel = u"Source";
    std::u16string status;
    std::vector<std::u16string> report;
    int32_t gaugeMax = 100;
    int32_t gaugePos = 0;
    bool gaugeVisible = false;
    bool busy = false;
    // Called as an action goes on, so the window can take its messages (and Cancel).
    std::function<void()> onProgress;
    // Asked when an existing file would be replaced under "Fragen"; true replaces it.
    std::function<bool(const std::u16string& file)> askOverwrite;

private:
    void SetBusy();
    void SetIdle();
    bool Poll();
    void DoZip();
    void DoUnzip();
    void DoConvert(bool toSfx);
    void DoSearch();
    int32_t FindInArchive(const std::u16string& archive, const std::u16string& name);
    std::u16string AskFileName();

    std::u16string iniFileName;
    std::u16string programFolder;
    bool cancelled = false;
};

// The window over the form (Win32; natively there is none): made hidden at start over the main
// window and shown by the main window's "Zip" action; closing it only hides it. Destroyed when the
// run ends.
KsWindowRef ksCreateZipWindow(KsWindowRef owner);
void ksShowZipWindow();
void ksDestroyZipWindow();
