// The arithmetic of the text and barcode commands, apart from any window: blank strings, texts
// cut to a buffer, the multi-line text's rectangle, the barcode's span and its symbologies.
#pragma once

#include "engine/geometry/ge_values.h"
#include "include/zorvik.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// True when the string holds no character other than blanks (spaces, tabs and line breaks).
bool cmdTextIsBlank(std::u16string_view text);
// A text as a buffer of that many units holds it: at most units - 1 of them, cut at a character
// boundary (a surrogate pair is kept whole or left out).
std::u16string cmdTextForBuffer(std::u16string_view text, size_t units);

// The multi-line text in the rectangle of two corners: its position, the lower-left corner, and
// its wrap width, the rectangle's width.
struct CmdMTextPlace {
    CGePoint position;
    double wrapWidth = 0.0;
};
CmdMTextPlace cmdMTextPlace(const CGePoint& a, const CGePoint& b);

// The barcode spanned from its first corner towards a point: a linear symbol's corner is the
// point; a square one's side is the larger distance in x or y, laid off from the first corner
// towards the point's side in each axis.
struct CmdBarcodeSpan {
    CGePoint corner;
    CGePoint centre;
    double width = 0.0;
    double height = 0.0;
};
CmdBarcodeSpan cmdBarcodeSpan(const CGePoint& first, const CGePoint& point, bool square);

// The symbologies of the command: the start parameter, the engine's code, the menu item.
struct CmdBarcodeKind {
    int32_t param;
    int32_t code;
    int32_t menuItem;
};
inline constexpr std::array<CmdBarcodeKind, 10> kCmdBarcodeKinds{{
    {CAD_BARCODE_39, 0, 10},
    {CAD_BARCODE_93, 1, 11},
    {CAD_BARCODE_128, 6, 12},
    {CAD_BARCODE_EAN13, 7, 13},
    {CAD_BARCODE_EAN8, 9, 14},
    {CAD_BARCODE_ITF, 8, 15},
    {CAD_BARCODE_QR, 21, 16},
    {CAD_BARCODE_MQR, 22, 17},
    {CAD_BARCODE_DMATRIX, 23, 18},
    {CAD_BARCODE_DMATRIXR, 24, 19},
}};
// Codes from this one on are two-dimensional symbols, placed square.
inline constexpr int32_t kCmdBarcodeFirstSquare = 21;
// The content a new barcode gets.
inline constexpr std::u16string_view kCmdBarcodeContent = u"1234567";
// The engine code of a start parameter, or -1 for a parameter that names none.
int32_t cmdBarcodeCodeOfParam(int32_t param);
// The engine code of a menu item, or -1.
int32_t cmdBarcodeCodeOfItem(int32_t item);
bool cmdBarcodeIsSquare(int32_t code);
