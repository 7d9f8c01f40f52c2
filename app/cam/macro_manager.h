// The routines through which a macro reads its parameters and draws its result: look-ups in the
// Macros and MacroFields tables with fixed values for what is not found, and drawing into the
// macro manager's preview. The script library "MacroManager" offers each under the same name.
#pragma once

#include "app/cam/fdm_main.h"
#include "include/zorvik.h"

#include <cstdint>
#include <string>
#include <string_view>

// The tables the look-ups read: these (null: the program's data module frmdmMain).
void mmSetDataModule(TfrmdmMain* dm);
// The preview drawing and window the drawing routines work on (0: none; the engine then adds
// nothing and returns 0).
void mmSetPreview(ZVHANDLE drawing, ZVHANDLE window);
ZVHANDLE mmPreviewDrawing();
ZVHANDLE mmPreviewWindow();

// A macro by id or by name (ignoring case, the first in id order), made the current row when
// found; "INVALID_STRING_VALUE" and CAD_INVALID_INTEGER_VALUE when there is none.
std::u16string mmGetMacroName(int32_t AMacroId);
int64_t mmGetMacroID(std::u16string_view AMacroName);
// The current macro row: empty text and 0 when the table is empty.
std::u16string mmGetCurrMacroName();
int32_t mmGetCurrMacroID();

// A field of the macro with that id (the macro made current; the field's name ignoring case, the
// first row wins). Not found: CAD_INVALID_FLOAT_VALUE, CAD_INVALID_INTEGER_VALUE, empty text, the
// current date and time, an empty text. A value that is no value of the kind raises EDsError;
// an empty (NULL) value reads as 0.
double mmGetFloatFieldValue(int32_t AMacroId, std::u16string_view AFieldName);
int64_t mmGetIntegerFieldValue(int32_t AMacroId, std::u16string_view AFieldName);
std::u16string mmGetStringFieldValue(int32_t AMacroId, std::u16string_view AFieldName);
double mmGetDateTimeFieldValue(int32_t AMacroId, std::u16string_view AFieldName);
TDsValue mmGetVariantFieldValue(int32_t AMacroId, std::u16string_view AFieldName);

// Entities added to the preview drawing's first block, asked anew at every call; the new
// entity's handle, 0 when the engine refuses. Angles in radians, a negative sweep clockwise.
ZVHANDLE mmAddLine(double x0, double y0, double x1, double y1);
ZVHANDLE mmAddCircle(double x, double y, double radius, int32_t bFilled);
ZVHANDLE mmAddArc(double x, double y, double radius, double sa, double aa);
ZVHANDLE mmAddArc3P(double sx, double sy, double mx, double my, double ex, double ey);
// Zooms the preview window to the rectangle; all zero: the drawing's extents.
void mmZoomRect(int32_t Left, int32_t Bottom, int32_t Right, int32_t Top);
