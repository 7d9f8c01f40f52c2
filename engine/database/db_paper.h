// The paper of a page (ZvPaper) and the table of standard papers with their codes, sizes in
// millimetres and the language keys that name them.
#pragma once

#include "include/zorvik.h"

#include <cstdint>
#include <span>
#include <string_view>

struct ZvPaper {
    int32_t code = CAD_PAPER_A4;              // CAD_PAPER_*
    uint8_t orientation = CAD_PAPER_PORTRAIT; // CAD_PAPER_PORTRAIT or CAD_PAPER_LANDSCAPE
    double width = 210.0;                     // millimetres, the shorter side
    double height = 297.0;
    bool unlimited = false;                   // code CAD_PAPER_UNLIMITED

    bool Landscape() const { return orientation != CAD_PAPER_PORTRAIT; }
};

struct ZvPaperSize {
    int32_t code;
    std::u16string_view key; // names the paper in the language table
    double width;
    double height;
};

inline constexpr double kPaperMinSide = 0.99;        // a side must be longer than this
inline constexpr double kPaperMatchTol = 0.1;        // sides this close find a standard paper
inline constexpr double kPaperUnlimitedSide = 100.0; // the square that stands for unlimited paper
inline constexpr double kPaperMmPerInch = 25.4;      // a page in inches divides the paper by this
inline constexpr std::u16string_view kPaperCustomKey = u"PAPER_CUSTOM";
inline constexpr std::u16string_view kPaperUnlimitedKey = u"PAPER_UNLIMITED";

// The standard papers in table order (the order of the page dialog's list and of the size search).
std::span<const ZvPaperSize> dbPaperTable();
// The entry of a code of the table, or null.
const ZvPaperSize* dbPaperByCode(int32_t code);
// The first entry whose sides both lie within kPaperMatchTol of width and height, or null.
const ZvPaperSize* dbPaperBySize(double width, double height);
// The paper rule of pages and windows. A code of the table: its sizes, portrait (true);
// CAD_PAPER_UNLIMITED sets the code and the unlimited switch and answers false; any other code
// changes nothing (false).
bool dbPaperSetByCode(ZvPaper& paper, int32_t code);
// Both sides above kPaperMinSide: the shorter one becomes the width, landscape when the first is
// not the shorter; a standard paper within kPaperMatchTol gives its code and exact sizes,
// otherwise the code is CAD_PAPER_CUSTOM. False, the paper unchanged, for other sides.
bool dbPaperSetBySize(ZvPaper& paper, double width, double height);
