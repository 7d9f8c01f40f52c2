// The elements of a linear symbol (bars and spaces alternating, a bar first) laid out as bar
// rectangles over the symbol area.
#pragma once

#include "engine/barcodes/bc_barcode.h"

#include <string_view>
#include <vector>

struct BcElement {
    double width; // in modules, or narrow widths
    bool guard = false; // an EAN guard bar reaches down by the text offset
};
using BcElements = std::vector<BcElement>;

// Appends the elements of a pattern of width digits ("2331112"), bar first.
void bcAddWidths(BcElements& elements, std::string_view widths);

// Module width (W - 2q) / (sum of widths), the first element at x = q; one rectangle per bar
// into the list, inverted when the value asks for it (unless noInvert). Sets the module width
// and bar count. Returns the left x of each element and, last, the right end of the symbol.
std::vector<double> bcLayBars(CGeBarcode& value, const BcElements& elements, CYqList& out, bool noInvert = false);
