// What the file, recent-files and plug-in dialogs read of the recent-files list and the plug-in
// host, which live above the dialogs: a small interface filled by the engine's start. The dialogs
// read through it and ask it to change things; they keep no copy of the lists.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One entry of the open or save type list.
struct DlgFileType {
    std::u16string extension;
    std::u16string filter; // description '|' pattern '|'
};

// One recent file as the list holds it.
struct DlgRecentFile {
    uint64_t id = 0;
    std::u16string fileName;
    bool exists = false;
    bool allowed = true; // its extension is one the list allows
    uint64_t openedTime = 0; // Windows file time
};

// One plug-in interface.
struct DlgPlugin {
    uint64_t id = 0;
    std::u16string name;
    std::u16string library; // file name without extension, empty for none
    std::array<uint16_t, 4> version{};
    uint64_t fileTime = 0;
    uint32_t fileSize = 0;
    std::u16string description;
    std::u16string author;
    std::u16string copyright;
    bool enabled = true;
    bool hasOptions = false;
};

inline constexpr int32_t kDlgRecentRemoveMissing = 1;
inline constexpr int32_t kDlgRecentRemoveNotAllowed = 2;

struct DlgFileHost {
    std::function<std::vector<DlgFileType>()> openTypes;
    std::function<std::vector<DlgFileType>()> saveTypes;
    std::function<std::vector<DlgRecentFile>()> recentFiles;
    // A recent file's stored preview, packed; empty for none.
    std::function<std::vector<uint8_t>(uint64_t id)> recentPreview;
    // Removes the missing files (1) or those of extensions not allowed (2); the number removed.
    std::function<int32_t(int32_t mode)> removeRecent;
    // A file's preview from the plug-in host (a bitmap file image); empty for none.
    std::function<std::vector<uint8_t>(const std::u16string& fileName)> filePreview;
    std::function<std::vector<DlgPlugin>()> plugins;
    std::function<void(uint64_t id, bool enabled)> enablePlugin;
    std::function<bool(uint64_t id, void* parent)> pluginOptions;
    // After the Plug-ins dialog: the type lists rebuilt and the enable list written.
    std::function<void()> pluginsChanged;
    // The Plugins list's remembered width of a column (0 to 3) in the engine's settings; null for
    // none.
    std::function<int32_t*(int32_t column)> pluginColumnWidth;
    // The engine's last file folder in its settings: where the drawing-file dialogs start, and
    // where an open keeps the folder of the file chosen; null for none.
    std::function<std::u16string*()> lastFolder;
    // What the last file folder holds until a dialog chooses one (the engine's folder); null for
    // none.
    std::function<std::u16string()> defaultFolder;
};
// The one host of the process; empty members until the engine's start fills them.
DlgFileHost& dlgFileHost();
// The engine's last file folder; empty while the host keeps none.
std::u16string dlgLastFileFolder();
// Where the drawing-file dialogs start: the last file folder once a dialog chose one; before that
// (it still holds the default folder) empty, so that they start in the process's current folder,
// where the host may have put them.
std::u16string dlgDrawingStartFolder();
// Makes the folder the engine's last file folder, where the host keeps one.
void dlgStoreLastFileFolder(const std::u16string& folder);
