// The editor's tests: language files put together unit by unit, and a view that keeps the rows
// and records what the editor shows.
#pragma once

#include "tools/parlune/lng_editor.h"

#include "engine/base/tests/fuzz_seed_support.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A language file, little-endian.
struct LngBytes {
    std::vector<uint8_t> bytes;

    LngBytes& Count(uint32_t value)
    {
        bytes.push_back(static_cast<uint8_t>(value & 0xFF));
        bytes.push_back(static_cast<uint8_t>(value >> 8));
        return *this;
    }
    LngBytes& Units(std::u16string_view text)
    {
        for (const char16_t unit : text)
            Count(unit);
        return *this;
    }
    LngBytes& Text(std::u16string_view text) { return Count(static_cast<uint32_t>(text.size())).Units(text); }
    LngBytes& Record(std::u16string_view key, std::u16string_view text) { return Text(key).Text(text); }
    // The 16-byte header: the given units padded with zero units.
    LngBytes& Header(std::u16string_view units = u"ZVLNG01")
    {
        std::u16string header(units);
        header.resize(8, u'\0');
        return Units(header);
    }
    LngBytes& End() { return Count(0x7A65); }
};

inline std::vector<uint8_t> lngReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the file; a good one is also a seed of the files fuzz target, which reads a language
// file within the editor's bounds after a first byte of 3.
inline void lngWriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes, bool seed = false)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    static int seeds = 3000;
    if (seed)
        yqWriteFuzzSeed("files", std::string(1, '\3') + std::string(bytes.begin(), bytes.end()), seeds++);
}

// The grid's rows kept in a list, the column titles and the caption recorded.
class RecordingView final : public ILngView {
public:
    YqWindowRef Owner() const override { return 0; }
    void DeleteAllRows() override { rows.Clear(); }
    void AddRow(std::unique_ptr<CLngRow> row) override { (void)rows.Append(std::move(row)); }
    CLngRow* FirstRow() const override { return static_cast<CLngRow*>(rows.First()); }
    void SetColumnTitle(int32_t columnId, std::u16string_view title) override { titles[columnId] = title; }
    void ShowRows(int32_t columnId) override { cursorColumn = columnId; }
    void Refresh() override { ++refreshes; }
    void SetCaption(std::u16string_view text) override { caption = text; }

    CLngRow* Row(size_t index) const
    {
        CLngRow* row = FirstRow();
        for (; row && index > 0; --index)
            row = row->NextLngRow();
        return row;
    }
    size_t RowCount() const { return rows.Count(); }

    CYqList rows;
    std::map<int32_t, std::u16string> titles;
    int32_t cursorColumn = -1;
    int refreshes = 0;
    std::u16string caption;
};
