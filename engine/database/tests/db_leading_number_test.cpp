// The number a typed text starts with: read the same in every build and locale, whatever follows
// it, and against the C library's reader in the C locale.
#include "engine/database/db_format.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

// A seed of the typed-text fuzz target: the text in UTF-16.
void WriteLeadingNumberSeed(std::u16string_view text, int index)
{
    const char* corpus = std::getenv("ZV_FUZZ_CORPUS");
    if (!corpus)
        return;
    std::string bytes;
    for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    const std::filesystem::path folder = std::filesystem::path(corpus) / "text";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / ("leading-" + std::to_string(index)), std::ios::binary | std::ios::trunc) << bytes;
}

TEST(DbLeadingNumber, IsReadUpToWhatFollowsIt)
{
    struct Case {
        std::u16string_view text;
        bool read;
        double value;
    };
    const std::vector<Case> cases{
        {u"12.5", true, 12.5},     {u"  -3e2abc", true, -300.0}, {u"+.5", true, 0.5},   {u"1,5", true, 1.0},
        {u"abc", false, 0.0},      {u"", false, 0.0},            {u"inf", false, 0.0}, {u"nan", false, 0.0},
        {u"0x10", true, 0.0},      {u"1e999", false, 0.0},       {u"+-1", false, 0.0}, {u"--1", false, 0.0},
        {u"\t7.\n", true, 7.0},    {u"5e", true, 5.0},           {u".", false, 0.0},   {u"-", false, 0.0},
    };
    int seed = 0;
    for (const Case& c : cases) {
        WriteLeadingNumberSeed(c.text, seed++);
        double out = -1.0;
        EXPECT_EQ(dbParseLeadingNumber(c.text, out), c.read) << std::string(c.text.begin(), c.text.end());
        EXPECT_EQ(out, c.read ? c.value : -1.0) << std::string(c.text.begin(), c.text.end());
    }
}

// Random texts of the characters a decimal real is made of, against the C library's reader in
// the C locale.
TEST(DbLeadingNumber, MatchesTheCLibraryInTheCLocale)
{
#ifdef _WIN32
    GTEST_SKIP() << "the reference is the C library of the native build";
#endif
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "C");
    std::mt19937 random(20261214);
    const std::string alphabet = "0123456789+-.eE  m";
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> size(0, 12);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = size(random); n > 0; --n)
            text.push_back(alphabet[pick(random)]);
        char* end = nullptr;
        errno = 0;
        const double expected = std::strtod(text.c_str(), &end);
        // Numbers beyond the range of a double are no numbers to the reader.
        const bool cRead = end != text.c_str() && errno != ERANGE;
        double got = 0.0;
        const bool read = dbParseLeadingNumber(std::u16string(text.begin(), text.end()), got);
        if (cRead) {
            EXPECT_TRUE(read) << text;
            EXPECT_EQ(got, expected) << text;
        } else if (end == text.c_str()) {
            EXPECT_FALSE(read) << text;
        }
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

} // namespace
