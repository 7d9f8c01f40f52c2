// The Page dialog: the paper of one layout (a standard paper, a size of the user's or unlimited
// paper, and the orientation) edited as a form and set into the page on OK.
#pragma once

#include "engine/dialogs/dlg_frame.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ZvDbPage;

inline constexpr int32_t kDlgPageTemplate = 1942;
inline constexpr int32_t kDlgPageHelp = 21;
inline constexpr int32_t kDlgPgListId = 104;
inline constexpr int32_t kDlgPgWidthLabelId = 105;
inline constexpr int32_t kDlgPgWidthId = 106;
inline constexpr int32_t kDlgPgHeightLabelId = 107;
inline constexpr int32_t kDlgPgHeightId = 108;
inline constexpr int32_t kDlgPgOrientId = 109;
inline constexpr int32_t kDlgPgBookId = 110;
inline constexpr int32_t kDlgPgAlbumId = 111;
extern const DlgLayout kDlgPageLayout;
inline constexpr std::u16string_view kDlgPageName = u"dlgPageProps";

// The list: position 0 the user's size, 1 to 30 the standard papers in table order, 31 unlimited.
inline constexpr int32_t kDlgPagePositionCustom = 0;
inline constexpr int32_t kDlgPagePositionUnlimited = 31;
// Characters read from each size edit.
inline constexpr size_t kDlgPageSizeChars = 7;

// The list position of a paper code (0 for a code no position has) and the code of a position
// (none outside the list).
int32_t dlgPagePositionOfCode(int32_t code);
std::optional<int32_t> dlgPageCodeOfPosition(int32_t position);
// The list's texts in order.
std::u16string dlgPagePositionText(int32_t position);

// What the dialog edits: the paper code, the orientation and the two size texts as shown and
// typed.
struct DlgPageRecord {
    int32_t code = 0;
    bool landscape = false;
    std::u16string width;
    std::u16string height;
};

// The record as the dialog opens on a page.
DlgPageRecord dlgPageRecordOf(const ZvDbPage& page);
// A list position chosen: a standard paper or unlimited takes its code; the user's size, when the
// code was another, takes code 0 and, in landscape, shows the two sizes exchanged.
void dlgPageChoose(DlgPageRecord& record, int32_t position);
// The sizes are edited only for the user's paper, the orientation for every paper but unlimited.
bool dlgPageSizesEnabled(const DlgPageRecord& record);
bool dlgPageOrientationEnabled(const DlgPageRecord& record);
// The label key of a size field that does not read as a side the page takes (only the user's paper
// reads them); none when the record can be set.
std::optional<std::u16string_view> dlgPageRefusedField(const DlgPageRecord& record);
// Sets the record into the page: the user's size as (smaller, larger), else the code; then the
// orientation. False, the page unchanged, for a record that dlgPageRefusedField refuses.
bool dlgPageApply(const DlgPageRecord& record, ZvDbPage& page);

// The dialog over the window on a page; the page changes only on OK.
bool dlgPageProps(ZvDbPage& page, CBaseWnd& window);
// Its window, shown when the answer seam lets it show; 0 when this system has no dialogs.
intptr_t dlgShowPage(CBaseWnd& window, DlgPageRecord& record);
