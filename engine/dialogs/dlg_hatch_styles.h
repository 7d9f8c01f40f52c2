// The Hatch Styles dialog: the drawing's fillings listed, user line fillings added, deleted and
// renamed, and the two line families of the shown filling edited. Table changes happen at once;
// the typed line values go into the shown filling at a switch, at Add and on OK, each field only
// when its text was changed, so that a filling that is only looked at keeps its values exactly.
#pragma once

#include "engine/base/yqanswer.h"
#include "engine/dialogs/dlg_frame.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZvDbDrawing;
class ZvDbFilling;
class ZvWindow;

inline constexpr int32_t kDlgHatchStylesTemplate = 1970;
inline constexpr int32_t kDlgHatchStylesHelp = 14;
inline constexpr int32_t kDlgHatStylesListId = 101;
// The tab control of the two families, made by the window in this rectangle of dialog units.
inline constexpr int32_t kDlgHatTabId = 102;
inline constexpr std::array<int16_t, 4> kDlgHatTabUnits{134, 7, 180, 14};
inline constexpr int32_t kDlgHatEnableId = 106;
inline constexpr int32_t kDlgHatRelativeId = 107;
inline constexpr int32_t kDlgHatAddId = 123;
inline constexpr int32_t kDlgHatDeleteId = 124;
inline constexpr int32_t kDlgHatRenameId = 125;
inline constexpr int32_t kDlgHatRefsId = 150;
extern const DlgLayout kDlgHatchStylesLayout;
inline constexpr std::u16string_view kDlgHatchStylesName = u"dlgHatchStyles";

// Characters read from each line-value edit; the longest name a filling takes.
inline constexpr size_t kDlgHatFieldChars = 12;
inline constexpr size_t kDlgHatNameChars = 159;

// The line values of one family as texts: distance, angle, border gap, start and end offset.
inline constexpr size_t kDlgHatFields = 5;
struct DlgHatField {
    int32_t labelId;
    int32_t editId;
    std::u16string_view labelKey;
};
inline constexpr std::array<DlgHatField, kDlgHatFields> kDlgHatFieldTable{{{132, 133, u"DG_HAT_DIST"},
                                                                           {134, 135, u"DG_HAT_ANG"},
                                                                           {136, 137, u"DG_HAT_BEAM"},
                                                                           {138, 139, u"DG_HAT_STARTOFF"},
                                                                           {140, 141, u"DG_HAT_ENDOFF"}}};
using DlgHatTexts = std::array<std::u16string, kDlgHatFields>;

class DlgHatchStyles {
public:
    explicit DlgHatchStyles(ZvWindow& shown);

    // The fillings listed (not marked deleted), by priority, higher first, then by name without
    // regard to case; by serial number.
    std::vector<int32_t> Listed() const;
    // The shown filling, found again in the table; null when there is none.
    ZvDbFilling* Shown() const;
    int32_t Family() const { return family; }
    // The texts the edits show for the shown filling and family, and what they hold now (the
    // window puts the edits' texts here, a host's answer types into it).
    const DlgHatTexts& ShownTexts() const { return shownTexts; }
    DlgHatTexts typed;

    // Writes each typed field whose text differs from the one shown into the shown filling; a
    // field that does not read, or is out of range (a distance not above 0, a gap or offset below
    // 0), keeps the stored value. The label key of the first such field; none when all were taken.
    std::optional<std::u16string_view> WriteTyped();
    // The typed values written, then that filling shown with line family 1.
    void Select(int32_t serial);
    // The typed values written, then the family (0 or 1) of the same filling shown.
    void SelectFamily(int32_t lineFamily);
    void ToggleEnabled();
    void ToggleRelative();
    // The typed values written; a new user filling becomes current and shown. False when the
    // table has no free name.
    bool Add();
    // Refused with the key of the error while the filling is used (or for none and solid).
    std::optional<std::u16string_view> Delete();
    // The name, asked with the Input dialog over the owner (again with the typed text while a
    // filling has it); false when cancelled or refused.
    bool Rename(YqWindowRef owner);

    // What the window enables: the tab and check boxes, the line fields, Delete and Rename.
    bool LineControlsEnabled() const;
    bool LineFieldsEnabled() const;
    bool DeleteEnabled() const;
    bool EnabledChecked() const;
    bool RelativeChecked() const;
    // "References:  n".
    std::u16string ReferencesText() const;

    // The end: the filling current before the dialog is current again when it is still there.
    void Finish();
    ZvWindow& Window() const { return window; }

private:
    void Display();
    ZvDbFilling* BySerial(int32_t serial) const;

    ZvWindow& window;
    ZvDbDrawing* drawing;
    int32_t shownSerial = 0;
    int32_t family = 0;
    int32_t currentBefore = 0;
    DlgHatTexts shownTexts;
};

// The dialog over the window; true when it ended with OK.
bool dlgHatchStyles(ZvWindow& window);
// Its window, shown when the answer seam lets it show (kDlgIdGridOk on OK); 0 when this system
// has no dialogs.
intptr_t dlgShowHatchStyles(DlgHatchStyles& styles);
// Registers it for the window's fillings command.
void dlgInstallHatchStyleDialogs();
