// COPY's array dialogs: Array (rectangular) and Circ Array (circular) on the command's array
// record. Each asks the answer seam first under its own name with the texts of its fields, reads
// them into the record on OK and on a pick button, and stays open naming a field whose text is no
// number, or with DG_ARR_ERROR on values that give no array.
#pragma once

#include "engine/commands/cmd_dialogs.h"
#include "engine/database/db_block_edit.h"
#include "engine/database/db_drawing.h"
#include "engine/window/wnd_basewnd.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The dialogs' answers besides OK (1), Cancel (2) and the close box (0): a value to pick on screen.
inline constexpr int32_t kDlgArrayPickSpacings = 101;
inline constexpr int32_t kDlgArrayPickAngle = 102;
inline constexpr int32_t kDlgArrayPickObject = 103;
inline constexpr int32_t kDlgArrayPickCentre = 104;
inline constexpr int32_t kDlgArrayPickFill = 105;
inline constexpr int32_t kDlgArrayPickStep = 106;

// Integer fields keep this many characters, real and angle fields this many.
inline constexpr size_t kDlgArrayIntChars = 5;
inline constexpr size_t kDlgArrayRealChars = 12;
inline constexpr size_t kDlgArrayAngleChars = 10;

// The Array dialog's fields as shown and typed; the check box and the order take effect at once.
struct DlgArrayData {
    std::u16string columns;
    std::u16string rows;
    std::u16string columnSpacing;
    std::u16string rowSpacing;
    std::u16string angle;
    bool rotateItems = true;
    int32_t order = kArrayRowsSerpentine;
};
inline constexpr std::u16string_view kDlgArrayName = kCmdArrayDialog;

// The Circ Array dialog's fields; the method and the check boxes take effect at once.
struct DlgPolarArrayData {
    std::u16string objectX;
    std::u16string objectY;
    std::u16string centreX;
    std::u16string centreY;
    std::u16string items;
    std::u16string fillAngle;
    std::u16string stepAngle;
    int32_t method = kPolarItemsAndFill;
    bool clockwise = false;
    bool rotateItems = true;
};
inline constexpr std::u16string_view kDlgPolarArrayName = kCmdPolarArrayDialog;

// The fields as the dialogs show the record in the drawing's settings.
DlgArrayData dlgArrayFields(const ZvArrayParams& params, const ZvDrwSettings& settings);
DlgPolarArrayData dlgPolarArrayFields(const ZvArrayParams& params, const ZvDrwSettings& settings);
// Reads the fields into the record: counts only when they are above their least value, reals as
// read, angles in the drawing's settings; the fill angle 0 or above a full turn is a full turn, a
// negative one keeps the record's, the angle between is at most the fill angle. False, the record
// unchanged and refusal (when given) the message to show, when a field's text is no number (the
// message names the field) or the result gives no array (values that are not finite, a count above
// the array bound, an angle between of 0 where the method uses it).
bool dlgArrayRead(const DlgArrayData& data, const ZvDrwSettings& settings, ZvArrayParams& params,
                  std::u16string* refusal = nullptr);
bool dlgPolarArrayRead(const DlgPolarArrayData& data, const ZvDrwSettings& settings, ZvArrayParams& params,
                       std::u16string* refusal = nullptr);

// The Circ Array fields a method takes; the others are disabled with their pick buttons.
struct DlgPolarMethodFields {
    bool items;
    bool fill;
    bool step;
};
// The fields of a method; a method outside 0 to 2 takes none.
DlgPolarMethodFields dlgPolarMethodFields(int32_t method);

// The dialogs' template numbers (their Help sends the identifier of the template).
inline constexpr int32_t kDlgArrayTemplate = 1982;
inline constexpr int32_t kDlgPolarArrayTemplate = 1983;
// The text of the box that refuses the fields (DG_ARR_ERROR).
std::u16string_view dlgArrayErrorText();
// Whether the answer reads the fields (OK and the pick buttons).
bool dlgArrayAnswerReads(intptr_t answer);

// The dialogs over the drawing window: the answer, the record read on OK and on a pick.
int32_t dlgArray(CBaseWnd& window, ZvArrayParams& params);
int32_t dlgPolarArray(CBaseWnd& window, ZvArrayParams& params);

// The dialogs' own windows, shown when the answer seam lets them show. accept is asked with the
// fields on OK and on a pick button; false keeps the dialog open. The answer, 0 when this system
// has no dialogs.
using DlgArrayAccept = std::function<bool(const DlgArrayData&)>;
using DlgPolarArrayAccept = std::function<bool(const DlgPolarArrayData&)>;
intptr_t dlgShowArray(CBaseWnd& window, DlgArrayData& data, const DlgArrayAccept& accept);
intptr_t dlgShowPolarArray(CBaseWnd& window, DlgPolarArrayData& data, const DlgPolarArrayAccept& accept);
