// An NC program's blocks read as a controller reads them: the words of a line (a letter and its
// number, comments left out) and the modal state they carry from block to block (units, absolute
// or incremental coordinates and arc centres, motion, plane, the current point). Each block gives
// the move it makes in millimetres, or the reason it is not drawn as written. Both NC readers draw
// from it; the tolerances are those of LinuxCNC's interpreter.
#pragma once

#include "app/cam/cad_figures.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// A longer line is not read; the reader reports it.
inline constexpr size_t kCamNcMaxLineLength = 4096;

// The words of one block. G and M codes are held in tenths (G90.1 is 901, G1 is 10); every other
// letter, and the polar words "@" and "^", holds its number.
struct TNcBlock {
    static constexpr size_t kMaxCodes = 16;
    static constexpr size_t kSlots = 28; // A to Z, "@", "^"

    std::array<int32_t, kMaxCodes> g{}, m{};
    uint8_t gCount = 0, mCount = 0;
    std::array<double, kSlots> value{};
    uint32_t given = 0; // a bit per slot
    bool words = false; // the line holds at least one word
    std::u16string problem; // why the line is not read whole; empty when it is
    bool geometryLost = false; // a coordinate, centre or radius word was not read

    static size_t Slot(char16_t letter);
    bool Has(char16_t letter) const { return (given >> Slot(letter)) & 1U; }
    double Value(char16_t letter) const { return value[Slot(letter)]; }
    bool HasG(int32_t tenths) const;
    bool HasM(int32_t code) const;
    void RemoveG(int32_t tenths);
};

// Reads the words of a line into ABlock (cleared first). The decimal separator is ASeparator, or
// when it is 0 "." for a line that holds one and "," otherwise. A word without a readable number,
// a letter given twice and a character that begins no word are told in ABlock.problem; the words
// read before and after them stay. A line longer than kCamNcMaxLineLength is not read.
void camNcReadBlock(std::u16string_view ALine, char16_t ASeparator, TNcBlock& ABlock);

// What a block does in the plane of the drawing. Points are in millimetres.
struct TNcMove {
    enum class TKind : uint8_t { None, Rapid, Line, Arc };
    TKind kind = TKind::None;
    double sx = 0, sy = 0, sz = 0, ex = 0, ey = 0, ez = 0;
    double cx = 0, cy = 0, radius = 0;
    double startAngle = 0, sweep = 0; // radians; a clockwise arc has a negative sweep
    bool clockwise = false, fullTurn = false;
};

class TNcController {
public:
    // How I and J give centres until the program says G90.1 (absolute) or G91.1 (from the start);
    // atRadiusValue reads them from the start. An arc whose block gives R is always read by it.
    TArcType ArcType = atRelativeToStart;
    // Absolute centres only while coordinates are absolute (in incremental mode they are offsets).
    bool AbsoluteCentresOnlyInG90 = false;
    bool Absolute = true;
    int32_t Motion = -1; // tenths: 0, 10, 20, 30, a canned cycle's code, or -1 for none
    int32_t Plane = 170;
    double Scale = 1; // millimetres per program unit: 25.4 after G20
    double X = 0, Y = 0, Z = 0;
    bool Ended = false; // after M2 or M30

    // The move of one block. When the block is not drawn as written the reason goes to AProblem
    // (joined to what is there) and ALostMove says whether a move or cut went missing.
    TNcMove Step(const TNcBlock& ABlock, std::u16string& AProblem, bool& ALostMove);

private:
    bool ArcCentre(const TNcBlock& ABlock, TNcMove& AMove, std::u16string& AProblem) const;
    bool fArcTypeFromProgram = false;
};

// Joins a reason to those a line already has.
void camNcAddProblem(std::u16string& AProblem, std::u16string_view AReason);
