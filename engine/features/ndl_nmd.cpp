// Reading a needle-machine definition file into a plan of its own, taken over when it is whole.
#include "engine/features/ndl_nmd.h"

#include "engine/base/yqcfile.h"
#include "engine/base/yqcodepage.h"
#include "engine/database/db_color.h"
#include "engine/features/ndl_plan.h"
#include "engine/geometry/ge_textnum.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The comment keeps at most this many characters.
constexpr size_t kCommentMax = kNdlTextCapacity - 1;
// MINDIST's number starts at this index of its line.
constexpr size_t kMinDistColumn = 8;

// The cast to unsigned matters because char may be signed: a byte of 128 or more would otherwise
// compare as negative and split words at accented letters. Space, tab and the other control
// characters separate.
bool IsSeparator(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

// The words are views into the line, not copies, so they hold only while the line's storage
// stands. Comment relies on this to find the keyword's place in the line.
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

// An infinity or NaN counts as 0. Finite values of any size pass here and meet their limit in
// Finish, through ndlPlanIsSound.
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

// The state of one read: the plan being built, the current bar, the master origin, the last
// accepted colour and the part of a line not yet ended.
class Reader {
public:
    explicit Reader(std::u16string_view fileName)
    {
        plan.fileName = std::u16string(fileName.substr(0, kNdlTextCapacity - 1));
    }

    // The next bytes of the file.
    void Feed(std::string_view bytes)
    {
        // Bytes without a line end wait in pending, so a line may be spread over several calls.
        // With 600 such bytes, two pieces of 249 are taken at once and 102 stay for the next call.
        while (!bytes.empty()) {
            const size_t end = bytes.find('\n');
            pending.append(bytes.substr(0, end));
            if (end == std::string_view::npos) {
                // A line is taken in pieces: a full piece need not wait for the line's end.
                while (pending.size() > kNdlLineMax) {
                    Piece(std::string_view(pending).substr(0, kNdlLineMax));
                    pending.erase(0, kNdlLineMax);
                }
                return;
            }
            EndLine();
            bytes.remove_prefix(end + 1);
        }
    }

    // After the last byte: true when the read gave a plan with a bar 0 of two needles, then
    // moved into the target.
    bool Finish(ZvNeedlePlan& target, NdlReadNotes* notes)
    {
        // A last line without a line feed still counts.
        if (!pending.empty())
            EndLine();
        // The notes are handed out before the checks, so a refused definition reports its ignored
        // lines too.
        if (notes)
            *notes = read;
        if (!header || plan.barCount < 1 || plan.bars[0].count < 2)
            return false;
        // The file may name the master after other bars and needles, so the shift waits until all
        // are read. Bars and needles shift separately: with the master at needle position 2.5 on a
        // bar at 10, a bar at 15 becomes 5 and a needle at 7.5 on whichever bar becomes 5. Without
        // a master both origins are 0 and nothing moves.
        for (uint32_t b = 0; b < plan.barCount; ++b) {
            ZvNeedleBar& slot = plan.bars[b];
            slot.position -= originBar;
            for (uint32_t n = 0; n < slot.count; ++n)
                slot.needles[n].position -= originNeedle;
        }
        // Checked after the shift, since a difference of two positions can exceed the limit though
        // each lies within it.
        if (!ndlPlanIsSound(plan))
            return false;
        ndlDeriveTwoNeedle(plan);
        // The target is replaced as a whole, its current needle included; a file without a usable
        // MINDIST therefore leaves the starting distance, not the target's earlier one.
        target = std::move(plan);
        return true;
    }

private:
    void EndLine()
    {
        std::string_view line = pending;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // The body runs once even for an empty line. An empty first line is thus taken as the
        // header line, and the read fails.
        do {
            Piece(line.substr(0, kNdlLineMax));
            line.remove_prefix(std::min(line.size(), kNdlLineMax));
        } while (!line.empty());
        pending.clear();
    }

    void Piece(std::string_view piece)
    {
        // Only the first piece is tested for the header, by its beginning and with case. Without
        // it each later piece is dropped and Finish returns false.
        if (first) {
            first = false;
            header = piece.starts_with(kNdlHeader);
            return;
        }
        if (header)
            Line(piece);
    }

    void Line(std::string_view line);
    void Comment(std::string_view line, std::string_view keyword);
    void Needle(const std::vector<std::string_view>& words);

    ZvNeedlePlan plan;
    NdlReadNotes read;
    std::string pending;
    bool first = true;
    bool header = false;
    // Index of the bar that takes the needle lines; -1 before the first bar line and after one
    // that found no room.
    int32_t bar = -1;
    bool barIgnored = false;
    double originBar = 0.0;
    double originNeedle = 0.0;
    uint32_t lastColour = dbColorToRgb(kDbColorByBlock, nullptr);
};

void Reader::Comment(std::string_view line, std::string_view keyword)
{
    // The keyword and one separator character.
    const size_t start = static_cast<size_t>(keyword.data() - line.data()) + keyword.size() + 1;
    std::string text;
    // The text ends at the first control character, a tab included. With the keyword alone on the
    // line, start lies past the end, the loop does not run and the comment becomes empty.
    for (size_t i = start; i < line.size() && static_cast<unsigned char>(line[i]) >= 32 && text.size() < kCommentMax; ++i)
        text.push_back(line[i]);
    plan.comment = Wide(text);
}

void Reader::Needle(const std::vector<std::string_view>& words)
{
    // Needle lines before the first bar are skipped without being counted.
    if (bar < 0) {
        // The needles of a bar the plan had no room for go with it.
        if (barIgnored)
            ++read.ignoredLines;
        return;
    }
    ZvNeedleBar& slot = plan.bars[static_cast<size_t>(bar)];
    if (slot.count >= static_cast<uint32_t>(kNeedlesPerBarMax)) {
        ++read.ignoredLines;
        return;
    }
    const uint32_t index = slot.count++;
    ZvNeedle& needle = slot.needles[index];
    needle.position = words.size() > 1 ? Number(words[1]) : 0.0;
    // A needle without a colour word keeps colour 0. One whose colour word is refused takes the
    // last accepted colour, which may come from an earlier bar.
    if (words.size() > 2) {
        uint32_t colour = 0;
        const std::u16string text = Wide(words[2]);
        if (dbColorFromText(colour, text, false))
            lastColour = dbColorToRgb(colour, nullptr);
        needle.colour = lastColour & 0x00FFFFFFu;
    }
    // Just the fourth word is looked at, so a needle carries one mark at most.
    if (words.size() > 3) {
        const std::string_view mark = words[3];
        // A later MASTER replaces an earlier one. The origins are kept as read from the file,
        // before any shift, because Finish subtracts them from every position, the master's own
        // included.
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
}

void Reader::Line(std::string_view line)
{
    const std::vector<std::string_view> words = Words(line);
    // Lines whose first word starts with '<' are passed over, like blank ones.
    if (words.empty() || words[0].front() == '<')
        return;
    const std::string_view keyword = words[0];
    // COMMENT and MINDIST match in either case as whole words. BAR and N are matched by their
    // beginning and in capitals only, so a numbered keyword such as "BAR2" or "N7" works and its
    // number is not used.
    if (EqualsNoCase(keyword, "COMMENT")) {
        Comment(line, keyword);
    } else if (EqualsNoCase(keyword, "MINDIST")) {
        // In "MINDIST 2.5" index 8 is the '2'. A value that ndlSetMinDist refuses, such as 0,
        // leaves the distance as it was.
        if (line.size() > kMinDistColumn)
            ndlSetMinDist(plan, Number(line.substr(kMinDistColumn)));
    } else if (keyword.starts_with("BAR")) {
        if (plan.barCount >= static_cast<uint32_t>(kNeedleBarsMax)) {
            ++read.ignoredLines;
            bar = -1;
            barIgnored = true;
            return;
        }
        bar = static_cast<int32_t>(plan.barCount++);
        plan.bars[static_cast<size_t>(bar)].position = words.size() > 1 ? Number(words[1]) : 0.0;
    } else if (keyword.front() == 'N') {
        Needle(words);
    }
}

constexpr size_t kReadChunk = 4096;

} // namespace

bool ndlParseDefinition(std::string_view bytes, std::u16string_view fileName, ZvNeedlePlan& plan, NdlReadNotes* notes)
{
    Reader reader(fileName);
    reader.Feed(bytes);
    return reader.Finish(plan, notes);
}

bool ndlLoadFile(std::u16string_view fileName, ZvNeedlePlan& plan, NdlReadNotes* notes)
{
    YqCFile file = yqOpenCFile(fileName, false);
    if (!file)
        return false;
    Reader reader(fileName);
    std::array<char, kReadChunk> chunk{};
    size_t got = 0;
    // fread returns 0 at the end of the file and on an error alike; the ferror test afterwards
    // tells them apart, so that a file read in part never replaces the plan.
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file.get())) > 0)
        reader.Feed(std::string_view(chunk.data(), got));
    if (std::ferror(file.get()))
        return false;
    return reader.Finish(plan, notes);
}
