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

// OK (or a double click) on an entry: true when the dialog ends with it. Otherwise the removal is
// asked (missing files, or extensions not allowed) with the owner's message box; Yes removes them
// through the host and tells how many; the dialog stays open either way.
bool dlgRecentConfirm(const DlgRecentFile& file, YqWindowRef owner);
