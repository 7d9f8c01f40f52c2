// The platform's common dialogs (save and open a file, browse for a folder, choose a colour) asked
// through the answer seam first, so a test or a host answers them; the colour dialog's custom
// colours, kept for the life of the process.
#pragma once

#include "engine/base/yqanswer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The file name buffer of the file dialogs and the folder buffer, with their terminators: a
// chosen path that does not fit is refused.
inline constexpr size_t kFileDialogNameUnits = 256;
inline constexpr size_t kFolderUnits = 260;
inline constexpr size_t kCustomColorCount = 16;
using YqCustomColors = std::array<uint32_t, kCustomColorCount>;

inline constexpr std::u16string_view kDlgSaveFileName = u"yqSaveFileDialog";
inline constexpr std::u16string_view kDlgOpenFileName = u"yqOpenFileDialog";
inline constexpr std::u16string_view kDlgBrowseFolderName = u"yqBrowseFolder";
inline constexpr std::u16string_view kDlgChooseColorName = u"yqChooseColor";

// What the caller of an open dialog adds inside it while it runs, called with the dialog's own
// window: once it has laid out its controls, whenever the selected file or the type changes, and
// when a file is accepted. The platform runs it; what it draws is up to the caller.
class IYqFileDialogHook {
public:
    virtual ~IYqFileDialogHook() = default;
    virtual void Opened(YqWindowRef dialog) = 0;
    virtual void Selected(YqWindowRef dialog, std::u16string_view path) = 0;
    virtual void TypeChanged(int32_t filterIndex) = 0;
    virtual void Accepted(YqWindowRef dialog) = 0;
};

// What a file dialog shows and, when it ends with a non-zero result, what the user chose. The
// answerer gets a pointer to it as the dialog's data.
struct YqFileDialogData {
    YqWindowRef owner = 0;
    bool save = false;
    std::u16string filter; // '|'-separated description and pattern pairs
    std::u16string folder; // the folder shown first
    std::u16string defaultExt;
    std::u16string fileName;  // in: the name offered; out: the full path chosen
    int32_t filterIndex = 1;  // in: the filter shown first; out: the one the user picked last
    std::u16string title;     // empty: the platform's own
    IYqFileDialogHook* hook = nullptr; // open dialogs only
};

struct YqFolderDialogData {
    YqWindowRef owner = 0;
    std::u16string title;
    std::u16string folder; // in: preselected; out: chosen
};

struct YqScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
};

struct YqColorDialogData {
    YqWindowRef owner = 0;
    bool hasPosition = false;
    YqScreenPoint position; // where the dialog is moved when it opens
    uint32_t color = 0;     // in: the colour shown first; out: the one chosen (0x00BBGGRR)
    YqCustomColors* customColors = nullptr; // the process's; the user may change them
};

// The save dialog (overwrite prompt, path must exist). True when a file was chosen: fileName
// becomes its full path, folder its folder with the trailing separator and filterIndex (when
// given) the filter the user picked. On false nothing changes.
bool yqSaveFileDialog(std::u16string_view filter, std::u16string& folder, YqWindowRef owner,
                      std::u16string_view defaultExt, std::u16string& fileName, int32_t* filterIndex);
// The open dialog (file must exist); filterIndex is in and out, 1 when it is below 1. A title and
// a hook are optional.
bool yqOpenFileDialog(std::u16string& folder, YqWindowRef owner, std::u16string_view filter,
                      std::u16string_view defaultExt, std::u16string& fileName, int32_t& filterIndex,
                      std::u16string_view title = {}, IYqFileDialogHook* hook = nullptr);
// The folder browser with the folder preselected; true with the chosen folder.
bool yqBrowseFolder(std::u16string& folder, YqWindowRef owner, std::u16string_view title);
// The colour dialog opened in full on the colour, with the custom colours; moved to the position
// when one is given. True with the chosen colour (its low 24 bits).
bool yqChooseColor(const YqScreenPoint* position, YqWindowRef owner, uint32_t& color);

// The 16 custom colours every colour dialog shows; all black at the start.
YqCustomColors& yqCustomColors();

// The platform's dialogs, run when the answerer leaves a dialog to show itself: implemented once
// for Windows and once (no dialogs: false) for other systems.
bool yqRunFileDialog(YqFileDialogData& data);
bool yqRunFolderDialog(YqFolderDialogData& data);
bool yqRunColorDialog(YqColorDialogData& data);
