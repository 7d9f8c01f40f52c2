// The rules of the open, save and recent-files dialogs apart from their windows: the filter text
// with its positions and starting type, the name a save gives, the recent files' colours and what
// OK on an entry does.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_file_host.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Only this many characters of the last used extension are compared.
inline constexpr size_t kDlgOpenExtCompared = 7;

// The open dialog's filter: every type in order, type k at position k + 1; it starts on the type
// of the last used extension, else on the first.
struct DlgOpenFilter {
    std::u16string filter;
    std::u16string defaultExt;
    int32_t position = 1;
};
DlgOpenFilter dlgOpenFilterOf(const std::vector<DlgFileType>& types, std::u16string_view lastExt);
// The extension of the type at a position; empty for a position outside the list.
std::u16string dlgOpenExtAt(const std::vector<DlgFileType>& types, int32_t position);

// The save dialog's filter: the type of the offered name's extension first (the native one when
// none matches), then every other in list order. order[p - 1] is the type at position p.
struct DlgSaveFilter {
    std::u16string filter;
    std::vector<size_t> order;
    std::u16string nameShown; // the offered name without its extension
};
DlgSaveFilter dlgSaveFilterOf(const std::vector<DlgFileType>& types, std::u16string_view workName);
// The name saved: as typed when its extension is a listed one, else with the extension of the
// type at the chosen position appended.
std::u16string dlgSaveNameOf(const std::vector<DlgFileType>& types, const DlgSaveFilter& shown,
                             std::u16string_view chosen, int32_t position);

// A recent file's colours in the list (0x00BBGGRR).
struct DlgRecentColours {
    uint32_t text = 0;
    uint32_t background = 0;
};
DlgRecentColours dlgRecentColoursOf(const DlgRecentFile& file, bool selected);
// What OK on an entry does: end with it, or ask to remove the missing files or those of
// extensions not allowed.
enum class DlgRecentAction { Take, AskMissing, AskNotAllowed };
DlgRecentAction dlgRecentActionOf(const DlgRecentFile& file);
// The entry's name without its folder.
std::u16string dlgRecentShortName(std::u16string_view fileName);

// OK (or a double click) on an entry: End when the dialog ends with it. Otherwise the removal is
// asked (missing files, or extensions not allowed) with the owner's message box; Yes removes them
// through the host and tells how many (Removed: the list is shown again), No changes nothing
// (Stay); the dialog stays open either way.
enum class DlgRecentOutcome { End, Stay, Removed };
DlgRecentOutcome dlgRecentConfirm(const DlgRecentFile& file, YqWindowRef owner);

// A local time as the recent files show it ("%02d/%02d/%04d  %02d:%02d") and as the plug-ins do
// ("%d.%d.%d  %02d:%02d").
struct DlgLocalTime {
    int32_t year = 0;
    int32_t month = 0;
    int32_t day = 0;
    int32_t hour = 0;
    int32_t minute = 0;
};
std::u16string dlgRecentTimeText(const DlgLocalTime& time);
std::u16string dlgPluginTimeText(const DlgLocalTime& time);
// A file's size as the recent files show it: "%.1f Kb".
std::u16string dlgRecentSizeText(uint64_t bytes);

// A plug-in's row and details: its version, its library's file name ("" for none) and size.
struct DlgPluginTexts {
    std::u16string version;
    std::u16string file;
    std::u16string size;
};
DlgPluginTexts dlgPluginTextsOf(const DlgPlugin& plugin);
