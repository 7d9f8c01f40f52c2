// Reading a needle-machine definition file into a plan of its own, taken over when it is whole.
#include "engine/features/ndl_nmd.h"

#include "engine/base/yqcfile.h"
#include "engine/base/yqcodepage.h"
#include "engine/database/db_color.h"
#include "engine/features/ndl_plan.h"
#include "engine/geometry/ge_textnum.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The comment keeps at most this many characters.
constexpr size_t kCommentMax = kNdlTextCapacity - 1;
// MINDIST's number starts at this index of its line.
constexpr size_t kMinDistColumn = 8;

bool IsSeparator(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i]))
            ++i;
        const size_t start = i;
        while (i < line.size() && !IsSeparator(line[i]))
            ++i;
        if (i > start)
            words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

double Number(std::string_view text)
{
    const double value = geLeadingReal(text);
    return std::isfinite(value) ? value : 0.0;
}

std::u16string Wide(std::string_view text)
{
    std::vector<char16_t> buffer(text.size() + 1);
    const size_t units = yqAnsiToWide(text, buffer);
    return std::u16string(buffer.data(), units);
}

// The state of one read: the plan being built, the current bar, the master origin and the last
// accepted colour.
struct Reader {
    ZvNeedlePlan plan;
    int32_t bar = -1;
    double originBar = 0.0;
    double originNeedle = 0.0;
    uint32_t lastColour = dbColorToRgb(kDbColorByBlock, nullptr);

    // False when the line overflows the plan.
    bool Line(std::string_view line);
    void Comment(std::string_view line, std::string_view keyword);
    bool Needle(const std::vector<std::string_view>& words);
};

void Reader::Comment(std::string_view line, std::string_view keyword)
{
    // The keyword and one separator character.
    const size_t start = static_cast<size_t>(keyword.data() - line.data()) + keyword.size() + 1;
    std::string text;
    for (size_t i = start; i < line.size() && static_cast<unsigned char>(line[i]) >= 32 && text.size() < kCommentMax; ++i)
        text.push_back(line[i]);
    plan.comment = Wide(text);
}

bool Reader::Needle(const std::vector<std::string_view>& words)
{
    if (bar < 0)
        return true;
    ZvNeedleBar& slot = plan.bars[static_cast<size_t>(bar)];
    if (slot.count >= static_cast<uint32_t>(kNeedlesPerBarMax))
        return false;
    const uint32_t index = slot.count++;
    ZvNeedle& needle = slot.needles[index];
    needle.position = words.size() > 1 ? Number(words[1]) : 0.0;
    if (words.size() > 2) {
        uint32_t colour = 0;
        const std::u16string text = Wide(words[2]);
        if (dbColorFromText(colour, text, false))
            lastColour = dbColorToRgb(colour, nullptr);
        needle.colour = lastColour & 0x00FFFFFFu;
    }
    if (words.size() > 3) {
        const std::string_view mark = words[3];
        if (EqualsNoCase(mark, "MASTER")) {
            plan.masterBar = static_cast<uint32_t>(bar);
            plan.masterNeedle = index;
            originBar = slot.position;
            originNeedle = needle.position;
        } else if (EqualsNoCase(mark, "OFF")) {
            needle.off = true;
        } else if (EqualsNoCase(mark, "NOTACTIVE")) {
            needle.notActive = true;
        } else if (EqualsNoCase(mark, "MIRROR")) {
            needle.mirror = true;
        }
    }
    return true;
}

bool Reader::Line(std::string_view line)
{
    const std::vector<std::string_view> words = Words(line);
    if (words.empty() || words[0].front() == '<')
        return true;
    const std::string_view first = words[0];
    if (EqualsNoCase(first, "COMMENT")) {
        Comment(line, first);
    } else if (EqualsNoCase(first, "MINDIST")) {
        if (line.size() > kMinDistColumn)
            ndlSetMinDist(plan, Number(line.substr(kMinDistColumn)));
    } else if (first.starts_with("BAR")) {
        if (plan.barCount >= static_cast<uint32_t>(kNeedleBarsMax))
            return false;
        bar = static_cast<int32_t>(plan.barCount++);
        plan.bars[static_cast<size_t>(bar)].position = words.size() > 1 ? Number(words[1]) : 0.0;
    } else if (first.front() == 'N') {
        return Needle(words);
    }
    return true;
}

} // namespace

bool ndlParseDefinition(std::string_view bytes, std::u16string_view fileName, ZvNeedlePlan& plan)
{
    Reader reader;
    reader.plan.fileName = std::u16string(fileName.substr(0, kNdlTextCapacity - 1));
    bool first = true;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.size() > kNdlLineMax)
            return false;
        if (first) {
            if (!line.starts_with(kNdlHeader))
                return false;
            first = false;
            continue;
        }
        if (!reader.Line(line))
            return false;
    }
    ZvNeedlePlan& read = reader.plan;
    if (first || read.barCount < 1 || read.bars[0].count < 2)
        return false;
    for (uint32_t b = 0; b < read.barCount; ++b) {
        ZvNeedleBar& bar = read.bars[b];
        bar.position -= reader.originBar;
        for (uint32_t n = 0; n < bar.count; ++n)
            bar.needles[n].position -= reader.originNeedle;
    }
    if (!ndlPlanIsSound(read))
        return false;
    ndlDeriveTwoNeedle(read);
    plan = std::move(read);
    return true;
}

bool ndlLoadFile(std::u16string_view fileName, ZvNeedlePlan& plan)
{
    YqCFile file = yqOpenCFile(fileName, false);
    if (!file)
        return false;
    std::string bytes;
    std::array<char, 4096> chunk{};
    size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0) {
        bytes.append(chunk.data(), got);
        if (bytes.size() > kNdlFileBytesMax)
            return false;
    }
    if (std::ferror(file.get()))
        return false;
    return ndlParseDefinition(bytes, fileName, plan);
}
