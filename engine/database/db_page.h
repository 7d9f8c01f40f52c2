// ZvDbPage: the page of model space or of a paper layout (caption, paper, units, origin, layout
// number and print parameters), its paper operations and texts, and its record in the native file.
#pragma once

#include "engine/database/db_paper.h"
#include "engine/database/db_print.h"

#include <cstdint>
#include <string>
#include <string_view>

class CYqStream;

inline constexpr size_t kPageCaptionUnits = 64; // at most 63 characters
inline constexpr int32_t kPageUnitsNone = 0;    // model space
inline constexpr int32_t kPageUnitsInches = 1;
inline constexpr int32_t kPageUnitsMillimetres = 4;
inline constexpr int32_t kPageCaptionVersion = 77;       // files from here store the caption
inline constexpr int32_t kPageLayoutNumberVersion = 100; // files from here store the layout number

// Bits of the print switches byte of the page record.
inline constexpr uint8_t kPagePrintCentre = 0x01;
inline constexpr uint8_t kPagePrintFit = 0x02;
inline constexpr uint8_t kPagePrintScaleLineweights = 0x04;
inline constexpr uint8_t kPagePrintAllBlack = 0x08;

class ZvDbPage {
public:
    explicit ZvDbPage(bool paperSpace);

    const std::u16string& Caption() const { return caption; }
    // Cut to kPageCaptionUnits - 1 units.
    void SetCaption(std::u16string_view text);
    int32_t Units() const { return units; }
    void SetUnits(int32_t value) { units = value; }
    bool Inches() const { return units == kPageUnitsInches; }
    bool PaperSpace() const { return paperSpace; }
    ZvPrintParams& PrintParams() { return printParams; }
    const ZvPrintParams& PrintParams() const { return printParams; }
    const ZvPaper& Paper() const { return paper; }
    double OriginX() const { return originX; }
    double OriginY() const { return originY; }
    void SetOrigin(double x, double y)
    {
        originX = x;
        originY = y;
    }
    int32_t LayoutNumber() const { return layoutNumber; }
    void SetLayoutNumber(int32_t value) { layoutNumber = value; }

    void InitPaperA4();
    // A code of the table: its sizes, portrait (true). CAD_PAPER_UNLIMITED sets the code and the
    // unlimited switch and answers false; any other code changes nothing (false).
    bool SetPaperByCode(int32_t code);
    // Both sides above kPaperMinSide: the shorter one becomes the width, landscape when the first
    // is not the shorter; a standard paper within kPaperMatchTol gives its code and exact sizes,
    // otherwise the code is CAD_PAPER_CUSTOM.
    bool SetPaperBySize(double width, double height);
    // Unlimited for CAD_PAPER_UNLIMITED; else the sizes when they are usable; else a code of the
    // table in the given orientation.
    bool SetPaper(int32_t code, double width, double height, bool landscape);
    // Used by the page dialog after it set the paper.
    void SetOrientation(bool landscape) { paper.orientation = landscape ? CAD_PAPER_LANDSCAPE : CAD_PAPER_PORTRAIT; }

    // The language text that names the paper.
    std::u16string GetPaperName() const;
    // The paper with its lower-left corner at (x0, y0), in millimetres.
    CGeRect PaperRectAt(double x0, double y0) const;
    // The paper at the origin, in drawing units.
    CGeRect GetPaperRect() const;
    // Empty for model space; otherwise the paper's name or size and its orientation.
    std::u16string GetPaperText() const;

    void SavePaper(CYqStream& stream) const;
    void LoadPaper(CYqStream& stream);
    void Save(CYqStream& stream) const;
    // False when the stream has failed by the end of the record.
    bool Load(CYqStream& stream);

private:
    std::u16string caption;
    int32_t units = kPageUnitsNone;
    bool paperSpace = false;
    ZvPrintParams printParams;
    ZvPaper paper;
    double originX = 0.0;
    double originY = 0.0;
    int32_t layoutNumber = 0;
};
