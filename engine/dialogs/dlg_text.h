// The text dialogs of the text commands: Add Text Object (single-line texts), Add WinText Object
// (window texts) and Add Arc Text Object, each on the command's hidden prototype; and the text
// entry and Input Coordinates dialogs. Each asks the answer seam first, under its name, with its
// record; its own window shows the prototype's values as field texts (a form) and applies the form
// back on OK, by the rules below, which need no window.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/database/db_settings.h"
#include "engine/dialogs/dlg_styles.h"
#include "engine/window/wnd_basewnd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class ZvDbDrawing;
class ZvDbTextStyle;

// The alignment codes in the order of the Alignment lists, with their language keys.
struct DlgAlignItem {
    int32_t code;
    std::u16string_view key;
};
inline constexpr std::array<DlgAlignItem, 11> kDlgTextAlignments{{
    {0, u"PROP_TEXT_LEFBOT"},
    {1, u"PROP_TEXT_CENBOT"},
    {2, u"PROP_TEXT_RIGBOT"},
    {3, u"PROP_TEXT_LEFCEN"},
    {4, u"PROP_TEXT_CENTER"},
    {5, u"PROP_TEXT_RIGCEN"},
    {6, u"PROP_TEXT_LEFTOP"},
    {7, u"PROP_TEXT_CENTOP"},
    {8, u"PROP_TEXT_RIGTOP"},
    {11, u"PROP_TEXT_ALIGNED"},
    {12, u"PROP_TEXT_FIT"},
}};
// Window texts take the first nine; arc texts their own three.
inline constexpr size_t kDlgTextWinAlignCount = 9;
inline constexpr std::array<DlgAlignItem, 3> kDlgArcTextAlignments{{
    {0, u"PROP_LEFT"},
    {1, u"PROP_CENTER"},
    {2, u"PROP_RIGHT"},
}};
// The list index of an alignment code (0 for one not listed).
int32_t dlgAlignIndex(std::span<const DlgAlignItem> items, int32_t code);

// The fields of the three text dialogs as the user sees them. Window texts have no obliquing and
// no mirrors; arc texts have a radius, a position angle (in rotation) and a direction instead.
struct DlgTextForm {
    std::u16string text;
    std::u16string x;
    std::u16string y;
    std::u16string z;
    std::u16string height;
    std::u16string widthScale;
    std::u16string rotation;
    std::u16string oblique;
    std::u16string radius;
    bool upsideDown = false;
    bool backward = false;
    bool clockwise = false;
};

// The form of a prototype: numbers with 5 decimals (arc texts: coordinates, radius and height with
// the drawing's linear precision), sizes the prototype leaves at 0 as its style's, angles in the
// drawing's unit from its base angle.
DlgTextForm dlgTextFormOf(const ZvDbText& text, const ZvDrwSettings& settings);
DlgTextForm dlgTextFormOf(const ZvDbTextWin& text, const ZvDrwSettings& settings);
DlgTextForm dlgTextFormOf(const ZvDbArcText& text, const ZvDrwSettings& settings);
// The form into the prototype, as OK does. A field that does not begin with a number reads as 0;
// each setter keeps its old value for one outside its range. False, with only the string taken,
// when the dialog refuses the string and stays open: a single-line text empty or of blanks only,
// a window text empty once control characters are dropped; an arc text's is never refused.
bool dlgTextApply(const DlgTextForm& form, ZvDbText& text, const ZvDrwSettings& settings);
bool dlgTextApply(const DlgTextForm& form, ZvDbTextWin& text, const ZvDrwSettings& settings);
bool dlgTextApply(const DlgTextForm& form, ZvDbArcText& text, const ZvDrwSettings& settings);

// The height, width factor and (single-line texts) obliquing fields: the label key of the first
// that is no number, which OK names while the dialog stays open; such a field never stores 0.
inline constexpr size_t kDlgTextSizeChars = 10;
enum class DlgTextSizes { Text, Win, Arc };
std::optional<std::u16string_view> dlgTextBadSize(const DlgTextForm& form, DlgTextSizes sizes);

// The Style lists show the drawing's styles as dlgListedTextStyles (dlg_styles.h) orders them.

// The dialogs: kIdOk when confirmed (the prototype then holds what was entered and the record the
// boxes ticked), 0 when cancelled or when the prototype or the window went away.
intptr_t dlgText(CBaseWnd& window, CmdTextDialogRecord& record);
intptr_t dlgTextWin(CBaseWnd& window, CmdTextWinDialogRecord& record);
intptr_t dlgArcText(CBaseWnd& window, CmdArcTextDialogRecord& record);
// The text entry: kIdOk when confirmed, the text then cut at a character boundary to size - 1
// units; cancelled, the text is as it was.
intptr_t dlgTextEntry(CBaseWnd& window, CmdTextEntryRecord& record);

// The Input Coordinates dialog's forms: 0 cartesian absolute, 1 cartesian relative, 2 polar
// absolute, 3 polar relative (from the base point). The mode is kept for the process.
inline constexpr int32_t kDlgCoordsModes = 4;
struct DlgCoordsForm {
    int32_t mode = 0;
    std::u16string x;
    std::u16string y;
    std::u16string angle;
    std::u16string distance;
};
// The point shown in both forms from the mode's reference.
DlgCoordsForm dlgCoordsFormOf(const CmdInputCoordsRecord& record, int32_t mode, const ZvDrwSettings& settings);
// The point the mode's fields give (a field that is no number reads as 0); false for a result
// that is no finite point, the point then unchanged.
bool dlgCoordsRead(const DlgCoordsForm& form, const CGePoint& base, const ZvDrwSettings& settings, CGePoint& point);
int32_t& dlgCoordsMode();
// Where the text entry was left, for the process (its first opening centres it on the screen).
struct DlgKeptLayout;
DlgKeptLayout& dlgTextEntryPlace();
intptr_t dlgInputCoords(CBaseWnd& window, CmdInputCoordsRecord& record);

// Their own windows, shown when the answer seam lets them show: 1 when confirmed, 0 when
// cancelled or when this system has no dialogs.
intptr_t dlgShowText(CBaseWnd& window, CmdTextDialogRecord& record);
intptr_t dlgShowTextWin(CBaseWnd& window, CmdTextWinDialogRecord& record);
intptr_t dlgShowArcText(CBaseWnd& window, CmdArcTextDialogRecord& record);
intptr_t dlgShowTextEntry(CBaseWnd& window, CmdTextEntryRecord& record);
intptr_t dlgShowInputCoords(CBaseWnd& window, CmdInputCoordsRecord& record);

// Registers these dialogs in the window's dialog registry (dlgInstallWindowHooks runs it).
void dlgInstallTextDialogs();
