// Data Matrix ECC 200, square and rectangular: the encodation and size, the 253-state padding,
// Reed-Solomon over the interleaved blocks, the codeword placement of the mapping matrix and
// the finder and clock patterns of each data region.
#include "engine/barcodes/bc_dm_encodation.h"
#include "engine/barcodes/bc_encoders.h"

#include "engine/base/yqreedsolomon.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

// The outlines are at least the finder of one region and the module next to its clock track.
inline constexpr size_t kDmMinPolygons = 3;
// Written unchanged as the first pad; the later pads are varied by their position.
inline constexpr uint8_t kFirstPad = 129;

// Returns the data codewords, padded to the capacity of the size, followed by the check codewords.
// The bits must already fit the size, because padding only ever adds codewords.
std::vector<uint8_t> DmCodewords(const BcBits& bits, const BcDmSize& size)
{
    // Rounded up to whole bytes and zeroed, so the bits left over in the last codeword stay 0.
    std::vector<uint8_t> data((bits.Size() + 7) / 8, 0);
    for (size_t i = 0; i < bits.Size(); ++i)
        if (bits[i])
            data[i / 8] = static_cast<uint8_t>(data[i / 8] | (0x80u >> (i % 8)));
    for (bool first = true; data.size() < static_cast<size_t>(size.dataCodewords); first = false) {
        // Positions count from 1 and include the data codewords before the pad.
        const size_t position = data.size() + 1;
        uint32_t pad = kFirstPad;
        if (!first) {
            // With three data codewords the first pad is 129 at position 4. At position 5, 149 * 5
            // mod 253 = 239, so the pad is 129 + 239 + 1 = 369, less 254 = 115. The subtraction
            // keeps the result within a byte.
            pad = kFirstPad + (149u * position) % 253u + 1u;
            if (pad > 254)
                pad -= 254;
        }
        data.push_back(static_cast<uint8_t>(pad));
    }
    // Codeword k belongs to block k modulo the block count, its check codewords likewise.
    const auto blocks = static_cast<size_t>(size.blocks);
    const auto eccPerBlock = static_cast<size_t>(size.EccPerBlock());
    std::vector<uint8_t> all(data.size() + static_cast<size_t>(size.eccCodewords), 0);
    std::copy(data.begin(), data.end(), all.begin());
    // The check codewords are interleaved in the same way as the data: with two blocks, check
    // codeword 3 of block 1 lands 3 * 2 + 1 = 7 places after the data.
    for (size_t b = 0; b < blocks; ++b) {
        std::vector<uint8_t> block;
        for (size_t k = b; k < data.size(); k += blocks)
            block.push_back(data[k]);
        std::vector<uint8_t> check(eccPerBlock, 0);
        yqReedSolomon(kRsPolyDataMatrix, block, check);
        for (size_t j = 0; j < eccPerBlock; ++j)
            all[data.size() + j * blocks + b] = check[j];
    }
    return all;
}

// The placement of the codewords' bits in the mapping matrix: a module holds 0 while free,
// else 1 + 8 x codeword index + bit (bit 0 the most significant).
class DmPlacement {
public:
    DmPlacement(int32_t rowCount, int32_t columnCount)
        : rows(rowCount), columns(columnCount), cells(static_cast<size_t>(rows) * static_cast<size_t>(columns), 0)
    {
    }

    // Sweeps the matrix in diagonals, up to the right and then down to the left, numbering
    // codewords in the order they are placed. That number is the index Dark uses, so the order of
    // the steps decides which codeword a module shows. It must run before Dark is asked.
    void Run()
    {
        int32_t codeword = 0;
        int32_t row = 4;
        int32_t column = 0;
        do {
            // The corner shapes replace the normal one where the sweep meets particular edges,
            // depending on the matrix size. They come before the diagonal so that their modules
            // are taken when the sweep tests for free cells.
            if (row == rows && column == 0)
                Corner1(codeword++);
            if (row == rows - 2 && column == 0 && columns % 4 != 0)
                Corner2(codeword++);
            if (row == rows - 2 && column == 0 && columns % 8 == 4)
                Corner3(codeword++);
            if (row == rows + 4 && column == 2 && columns % 8 == 0)
                Corner4(codeword++);
            do {
                // The sweep starts and turns outside the matrix, so the range is tested before the
                // cell is read. A cell already taken is skipped without using up a codeword
                // number.
                if (row < rows && column >= 0 && Cell(row, column) == 0)
                    Utah(row, column, codeword++);
                row -= 2;
                column += 2;
            } while (row >= 0 && column < columns);
            row += 1;
            column += 3;
            do {
                if (row >= 0 && column < columns && Cell(row, column) == 0)
                    Utah(row, column, codeword++);
                row += 2;
                column -= 2;
            } while (row < rows && column >= 0);
            row += 3;
            column += 1;
        } while (row < rows || column < columns);
    }

    // Dark where the module's codeword bit is set; the unused bottom-right corner gets the fixed
    // pattern.
    bool Dark(int32_t row, int32_t column, const std::vector<uint8_t>& codewords) const
    {
        const int32_t v = Cell(row, column);
        if (v == 0)
            return row == column - (columns - rows);
        // Undoes the numbering of Module: a cell of 12 gives index 11 / 8 = 1 and bit 11 % 8 = 3,
        // read with a shift of 4.
        const auto index = static_cast<size_t>((v - 1) / 8);
        return ((codewords[index] >> (7 - (v - 1) % 8)) & 1) != 0;
    }

private:
    int32_t& Cell(int32_t row, int32_t column)
    {
        return cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
    }
    int32_t Cell(int32_t row, int32_t column) const
    {
        return cells[static_cast<size_t>(row) * static_cast<size_t>(columns) + static_cast<size_t>(column)];
    }

    void Module(int32_t row, int32_t column, int32_t codeword, int32_t bit)
    {
        // Modules beyond the top or left edge wrap to the opposite side with a shift that depends
        // on the matrix size. The row goes first, because its shift can make the column negative,
        // which the second test then catches. In a 10 by 10 matrix, (2, -2) becomes (0, 8).
        if (row < 0) {
            row += rows;
            column += 4 - ((rows + 4) % 8);
        }
        if (column < 0) {
            column += columns;
            row += 4 - ((columns + 4) % 8);
        }
        Cell(row, column) = 1 + 8 * codeword + bit;
    }

    // The given cell is the lower right module of the shape and holds the least significant bit.
    // The shape is a 3 by 3 square without its upper right module; parts outside the top or left
    // edge are wrapped by Module.
    void Utah(int32_t row, int32_t column, int32_t codeword)
    {
        Module(row - 2, column - 2, codeword, 0);
        Module(row - 2, column - 1, codeword, 1);
        Module(row - 1, column - 2, codeword, 2);
        Module(row - 1, column - 1, codeword, 3);
        Module(row - 1, column, codeword, 4);
        Module(row, column - 2, codeword, 5);
        Module(row, column - 1, codeword, 6);
        Module(row, column, codeword, 7);
    }

    struct At {
        int32_t row, column;
    };
    // The order of the positions is the order of the bits, most significant first, so reordering a
    // corner's list changes the symbol.
    void Corner(int32_t codeword, const std::array<At, 8>& at)
    {
        for (int32_t bit = 0; bit < 8; ++bit)
            Module(at[static_cast<size_t>(bit)].row, at[static_cast<size_t>(bit)].column, codeword, bit);
    }
    void Corner1(int32_t c)
    {
        const int32_t r = rows;
        const int32_t k = columns;
        Corner(c, {{{r - 1, 0}, {r - 1, 1}, {r - 1, 2}, {0, k - 2}, {0, k - 1}, {1, k - 1}, {2, k - 1}, {3, k - 1}}});
    }
    void Corner2(int32_t c)
    {
        const int32_t r = rows;
        const int32_t k = columns;
        Corner(c, {{{r - 3, 0}, {r - 2, 0}, {r - 1, 0}, {0, k - 4}, {0, k - 3}, {0, k - 2}, {0, k - 1}, {1, k - 1}}});
    }
    void Corner3(int32_t c)
    {
        const int32_t r = rows;
        const int32_t k = columns;
        Corner(c, {{{r - 3, 0}, {r - 2, 0}, {r - 1, 0}, {0, k - 2}, {0, k - 1}, {1, k - 1}, {2, k - 1}, {3, k - 1}}});
    }
    void Corner4(int32_t c)
    {
        const int32_t r = rows;
        const int32_t k = columns;
        Corner(c, {{{r - 1, 0}, {r - 1, k - 1}, {0, k - 3}, {0, k - 2}, {0, k - 1}, {1, k - 3}, {1, k - 2}, {1, k - 1}}});
    }

    // The row and column counts must stay declared before the cells, whose initializer reads both
    // members.
    int32_t rows;
    int32_t columns;
    std::vector<int32_t> cells;
};

BcMatrix DmSymbol(const BcDmSize& size, const std::vector<uint8_t>& codewords)
{
    DmPlacement placement(size.MappingRows(), size.MappingColumns());
    placement.Run();
    BcMatrix m(size.rows, size.columns);
    // A region with its finder and clock tracks is two modules larger each way than its data area.
    const int32_t h = size.regionRows + 2;
    const int32_t w = size.regionColumns + 2;
    for (int32_t r = 0; r < size.rows; ++r)
        for (int32_t c = 0; c < size.columns; ++c) {
            // The position inside the region decides between border and data. For data the borders
            // are dropped from the coordinates: with 14 data rows per region, symbol row 17 is row
            // 1 of the second region and maps to 1 * 14 + 1 - 1 = 14.
            const int32_t i = r % h;
            const int32_t j = c % w;
            bool dark = false;
            // The solid left column and bottom row are tested first, so they win over the
            // alternating top row and right column at the shared corners.
            if (j == 0 || i == h - 1)
                dark = true;
            else if (i == 0)
                dark = j % 2 == 0;
            else if (j == w - 1)
                dark = i % 2 == 1;
            else
                dark = placement.Dark(r / h * size.regionRows + i - 1, c / w * size.regionColumns + j - 1, codewords);
            if (dark)
                m.At(r, c) = kBcModuleDark;
        }
    return m;
}

// Chooses the encodation, then the size, and records both in the value before drawing. The
// refusals for an empty result and for a text that is too long set their status first, so the
// caller can tell them apart.
bool DmEncode(CGeBarcode& value, CYqList& out, int32_t mode, bool rectangular)
{
    const BcDmData data = bcDmChooseEncodation(value.Data(), rectangular);
    // Nothing that Base256 could write.
    if (!data.tooLong && data.bits.Size() == 0) {
        value.SetStatus(kBcStatusRefused);
        return false;
    }
    int32_t number = 0;
    const BcDmSize* size = data.tooLong ? nullptr : bcDmChooseSize(rectangular, (data.bits.Size() + 7) / 8, number);
    if (!size) {
        value.SetStatus(kBcStatusTooLong);
        return false;
    }
    value.dataEncoding = data.mode;
    value.symbolSize = number;
    value.modulesAcross = size->columns;
    value.modulesDown = size->rows;
    // Pads count whole codewords, unused bits also the rest of the last one: 20 bits in a size of
    // 5 data codewords leave 5 - 3 = 2 pads and 40 - 20 = 20 unused bits.
    value.padCodewords = size->dataCodewords - static_cast<int32_t>((data.bits.Size() + 7) / 8);
    value.unusedBits = size->dataCodewords * 8 - static_cast<int32_t>(data.bits.Size());
    value.moduleWidth = (value.symbolWidth - 2.0 * value.quietZone) / size->columns;
    if (rectangular) {
        // The height follows from the module width, so the modules stay square and the width set
        // by the user is kept.
        value.SetHeight(2.0 * value.quietZone + value.moduleWidth * size->rows);
        if (mode == kBcGenerateMeasure)
            return false;
    } else {
        value.SetHeight(value.symbolWidth);
    }
    return bcMatrixSymbol(value, DmSymbol(*size, DmCodewords(data.bits, *size)), kDmMinPolygons, out);
}

} // namespace

bool bcEncodeDataMatrix(CGeBarcode& value, CYqList& out, int32_t mode)
{
    return DmEncode(value, out, mode, false);
}

bool bcEncodeDataMatrixRect(CGeBarcode& value, CYqList& out, int32_t mode)
{
    return DmEncode(value, out, mode, true);
}
