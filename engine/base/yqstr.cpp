// Text list items, word splitting and the output-line list.
#include "engine/base/yqstr.h"

#include "engine/base/base_state.h"
#include "engine/base/yqutf8.h"

#include <algorithm>
#include <memory>

namespace {
// Text lines pass from the shared base state into owned list items and on to a file. The line
// buffer is copied up to its first zero unit, or whole when it has none, and the copy joins the
// shared output list. Writing that list leaves its items in place, so a second write repeats them.
// The splitting, copying and lower-casing helpers work only on their arguments.
std::u16string_view LineBuffer()
{
    const auto& buffer = baseState().outLineBuffer;
    const auto end = std::find(buffer.begin(), buffer.end(), u'\0');
    return {buffer.data(), static_cast<size_t>(end - buffer.begin())};
}
} // namespace

void CYqStr::SetFromLineBuffer()
{
    text = LineBuffer();
}

int32_t yqSplitWords(std::u16string_view text, CStrWordList& words)
{
    words.Clear();
    words.count = 0;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] <= 32)
            ++i;
        const size_t start = i;
        while (i < text.size() && text[i] > 32)
            ++i;
        if (i > start) {
            ++words.count;
            // The cut shortens only the stored text: i already stands past the whole run, so a run
            // of 600 characters gives one word of 512.
            const std::u16string_view word = text.substr(start, std::min(i - start, kWordMaxChars));
            static_cast<void>(words.Append(std::make_unique<CStrWord>(static_cast<uint64_t>(words.count), word)));
        }
    }
    return words.count;
}

void yqCopyAfterKey(std::u16string_view key, std::u16string_view line, std::span<char16_t> dest, size_t start)
{
    if (dest.empty())
        return;
    const size_t n = dest.size() - 1;
    // A start beyond the array is pulled back to the last index, so only the terminator is written
    // there.
    size_t at = std::min(start, n);
    size_t from = key.size() + 1;
    while (at < n && from < line.size() && line[from] >= 32)
        dest[at++] = line[from++];
    dest[at] = 0;
}

bool yqInsertFrontUnit(std::span<uint16_t> units, size_t& count)
{
    if (count == 0 || count >= units.size())
        return false;
    // Source and destination overlap, so the copy runs from the last unit down; a forward copy
    // would overwrite units not yet moved.
    std::copy_backward(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(count),
                       units.begin() + static_cast<std::ptrdiff_t>(count) + 1);
    ++count;
    return true;
}

void yqOutLineAdd()
{
    auto line = std::make_unique<CYqStr>();
    line->SetFromLineBuffer();
    static_cast<void>(baseState().outLines.Append(std::move(line)));
}

bool yqOutLinesWrite(std::FILE* file)
{
    if (!file)
        return false;
    bool ok = true;
    for (auto* line = static_cast<CYqStr*>(baseState().outLines.First()); line; line = line->NextStr()) {
        std::string bytes = yqWideToUtf8(line->Text());
        bytes += '\n';
        // The write comes before the test of ok, so one failed line does not keep later lines from
        // being written.
        ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && ok;
    }
    // Closing comes first in the condition, so the file is closed even after a failed write; the
    // caller must not use it again.
    return std::fclose(file) == 0 && ok;
}

char16_t yqLowerUnit(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 32);
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x138 && c != 0x149) {
        // Latin Extended-A pairs capital and small letters; the pairs change parity at 0x139
        // and again at 0x14A, and 0x178 to 0x17E follow their own scheme.
        if (c == 0x178)
            return 0xFF;
        // Here capitals are odd: 0x139 gives 0x13A, while 0x13A stays.
        if (c >= 0x139 && c <= 0x148)
            return (c % 2 == 1) ? static_cast<char16_t>(c + 1) : c;
        if (c >= 0x179 && c <= 0x17E)
            return (c % 2 == 1) ? static_cast<char16_t>(c + 1) : c;
        if (c == 0x17F)
            return c;
        return (c % 2 == 0) ? static_cast<char16_t>(c + 1) : c;
    }
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return static_cast<char16_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F)
        return static_cast<char16_t>(c + 32);
    // These capitals lie 80 below their small letters: 0x401 gives 0x451.
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 80);
    return c;
}
