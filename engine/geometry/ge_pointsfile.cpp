// Point-list text files.
#include "engine/geometry/ge_pointsfile.h"

#include "engine/base/yqcfile.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The file is read in blocks of this size.
inline constexpr size_t kPointsFileBlockBytes = 64 * 1024;

bool NumberChar(char c)
{
    // There is no '+' here, so a leading plus sign is skipped as a separator and "+5" still reads
    // as 5.
    return c == '-' || c == '.' || (c >= '0' && c <= '9');
}

bool Digit(char c)
{
    return c >= '0' && c <= '9';
}

// The end of the number that starts at i.
size_t NumberEnd(std::string_view line, size_t i)
{
    while (i < line.size() && NumberChar(line[i]))
        ++i;
    // An exponent belongs to the number: "1e3" is a thousand, not the two numbers 1 and 3.
    if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
        // The look-ahead runs on its own index, and the exponent is taken only once a digit is
        // found. In "3em" the number ends after the 3 and the letters become separators.
        size_t j = i + 1;
        if (j < line.size() && (line[j] == '+' || line[j] == '-'))
            ++j;
        if (j < line.size() && Digit(line[j])) {
            while (j < line.size() && Digit(line[j]))
                ++j;
            return j;
        }
    }
    return i;
}

double Convert(std::string_view run)
{
    double value = 0.0;
    const auto result = std::from_chars(run.data(), run.data() + run.size(), value);
    // A value out of double's range also reports an error, so "1e999" gives 0, as does a lone "-".
    return result.ec == std::errc() ? value : 0.0;
}

} // namespace

size_t geScanPointLine(std::string_view line, double* values, size_t max)
{
    size_t count = 0;
    size_t i = 0;
    while (i < line.size()) {
        if (!NumberChar(line[i])) {
            ++i;
            continue;
        }
        const size_t end = NumberEnd(line, i);
        if (count < max)
            values[count] = Convert(line.substr(i, end - i));
        // Counts past max too, so the result can exceed the number of values stored.
        ++count;
        i = end;
    }
    return count;
}

int32_t yqLoadPointsFile(std::u16string_view fileName, CGePointGrid& target, const GePointsFileStep& step)
{
    YqCFile file = yqOpenCFile(fileName, false);
    if (!file)
        return 0;
    int32_t count = 0;
    std::string line;
    auto takeLine = [&] {
        // Zeroed afresh for each line, which is what gives a line of two numbers its z of 0.
        std::array<double, 3> values{};
        if (geScanPointLine(line, values.data(), values.size()) >= 2 && count < INT32_MAX) {
            geAddItemPointXY(target.points, values[0], values[1], values[2]);
            ++count;
            if (step && count % kPointsFileStepPoints == 0)
                step(count);
        }
        line.clear();
    };
    // The file in blocks, the lines as they come.
    std::vector<char> block(kPointsFileBlockBytes);
    for (size_t got = std::fread(block.data(), 1, block.size(), file.get()); got > 0;
         got = std::fread(block.data(), 1, block.size(), file.get())) {
        for (size_t k = 0; k < got; ++k) {
            const char c = block[k];
            if (c == '\n') {
                takeLine();
                continue;
            }
            line.push_back(c);
            // When a line feed follows exactly 254 characters, it hands over an empty line, which
            // holds no numbers and adds no point.
            if (line.size() == kPointsFileLineChars)
                takeLine();
        }
    }
    // The last line may end without a line feed.
    if (!line.empty())
        takeLine();
    yqCloseCFile(file);
    // The extents span the grid's whole list, including points it held before the call.
    if (count > 0)
        target.CalcExtents();
    return count;
}
