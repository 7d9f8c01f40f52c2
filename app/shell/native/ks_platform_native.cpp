// The native stand-ins: Windows-1252 as the 8-bit code page, folder listings through the standard
// library, no dialogs and no version blocks.
#include "app/shell/ks_platform.h"

#include <array>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

// 0x80 to 0x9F of Windows-1252; the five bytes it leaves free map to the control characters of
// the same number, as Windows maps them.
constexpr std::array<char16_t, 32> kKsCp1252High{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Folds only A to Z, so 'A' (65) becomes 'a' (97) while a letter such as U+00C4 passes unchanged.
// Masks therefore ignore case for ASCII letters and compare other letters exactly.
char16_t KsLowerAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

bool KsMaskMatchesExactly(std::u16string_view mask, std::u16string_view name);

// As the system matches: a mask ending in ".*" also takes names without an extension.
bool KsMaskMatches(std::u16string_view mask, std::u16string_view name)
{
    // For "plan.*" the mask is first tried as "plan", which takes a file named just "plan"; "*.*"
    // is tried as "*" and takes every name. If that fails, the whole mask is still tried below, so
    // "plan.zvd" matches too.
    if (mask.ends_with(u".*") && KsMaskMatchesExactly(mask.substr(0, mask.size() - 2), name))
        return true;
    return KsMaskMatchesExactly(mask, name);
}

// Compares one mask character per call and recurses on the rest of both texts. The match must
// cover the whole name: an empty mask takes only an empty name.
bool KsMaskMatchesExactly(std::u16string_view mask, std::u16string_view name)
{
    if (mask.empty())
        return name.empty();
    // A star may swallow zero or more characters, so each tail of the name is tried, including the
    // empty one (hence <=). For "*.zvd" and "a.zvd", skipping one character leaves ".zvd" and
    // succeeds.
    if (mask[0] == u'*') {
        for (size_t skip = 0; skip <= name.size(); ++skip)
            if (KsMaskMatchesExactly(mask.substr(1), name.substr(skip)))
                return true;
        return false;
    }
    // Tested before '?' is looked at, so a question mark needs one real character and name[0] is
    // never read from an empty view.
    if (name.empty())
        return false;
    if (mask[0] != u'?' && KsLowerAscii(mask[0]) != KsLowerAscii(name[0]))
        return false;
    return KsMaskMatchesExactly(mask.substr(1), name.substr(1));
}

// Passes each question to its own scripted answers. Every object made by ksMakePlatformAnswers has
// a separate script.
class CKsNativeAnswers final : public IKsAnswers {
public:
    int32_t AskMessageBox(KsWindowRef owner, std::u16string_view text, std::u16string_view caption,
                          uint32_t style) override
    {
        return scripted.AskMessageBox(owner, text, caption, style);
    }
    std::optional<int32_t> AskDialog(std::u16string_view name, void* data) override
    {
        return scripted.AskDialog(name, data);
    }

private:
    CKsScriptedAnswers scripted;
};

} // namespace

std::u16string ksSystemProgramFileName()
{
    std::error_code error;
    // Linux keeps the running program's path in this link. If it cannot be read, the result is an
    // empty string, not an exception.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::u16string() : self.u16string();
}

// Yields one byte per UTF-16 unit, so the result is as long as the text. A character outside the
// code page becomes '?', and a surrogate pair becomes two of them.
std::string ksToAnsi(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (const char16_t c : text) {
        char out = '?';
        // ASCII and U+00A0 to U+00FF have the same number in the code page. The rest is looked up
        // in the table: U+20AC sits at index 0 and gives byte 0x80.
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out = static_cast<char>(c);
        } else {
            for (size_t i = 0; i < kKsCp1252High.size(); ++i)
                if (kKsCp1252High[i] == c)
                    out = static_cast<char>(0x80 + i);
        }
        bytes.push_back(out);
    }
    return bytes;
}

std::u16string ksFromAnsi(std::string_view bytes)
{
    // Written through a pointer: a program of megabytes goes through here, and each push_back
    // is a chain of calls in the unoptimised builds.
    std::u16string text(bytes.size(), u'\0');
    char16_t* const out = text.data();
    const char* const in = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The cast to unsigned comes first because plain char may be signed; byte 0xE9 would
        // otherwise be negative and miss both the range test and the right character.
        const auto u = static_cast<unsigned char>(in[i]);
        out[i] = (u >= 0x80 && u < 0xA0) ? kKsCp1252High[u - 0x80] : static_cast<char16_t>(u);
    }
    return text;
}

// Lists the entries of one folder whose names match the last part of the pattern. A missing folder
// or one that cannot be opened gives an empty list, and the order is whatever the directory
// iterator yields.
std::vector<KsDirEntry> ksFindEntries(std::u16string_view pattern)
{
    std::vector<KsDirEntry> entries;
    const size_t cut = pattern.find_last_of(u"/\\");
    // The separator stays with the folder, so "/x" is searched in "/" and not in an empty path. A
    // pattern without a separator is searched in the current folder.
    const std::u16string folder(cut == std::u16string_view::npos ? u"." : pattern.substr(0, cut + 1));
    const std::u16string_view mask = cut == std::u16string_view::npos ? pattern : pattern.substr(cut + 1);
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::path(folder), error))
        return entries;
    // The directory iterator leaves out "." and "..", so they are added by hand when the mask
    // takes them: "*" does, "*.zvd" does not.
    for (const char16_t* dots : {u".", u".."})
        if (KsMaskMatches(mask, dots))
            entries.push_back({dots, kKsAttrDirectory});
    std::filesystem::directory_iterator it(std::filesystem::path(folder), error);
    for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        const std::u16string name = it->path().filename().u16string();
        if (!KsMaskMatches(mask, name))
            continue;
        uint32_t attributes = it->is_directory(error) ? kKsAttrDirectory : kKsAttrArchive;
        // The leading dot is the Unix mark of a hidden file, translated here into the attribute.
        if (!name.empty() && name[0] == u'.')
            attributes |= kKsAttrHidden;
        // Read-only means that this process may not write the entry, whatever the reason, so the
        // same file can differ between users.
        if (access(it->path().c_str(), W_OK) != 0)
            attributes |= kKsAttrReadOnly;
        entries.push_back({name, attributes});
    }
    return entries;
}

bool ksShowFileDialog(bool, KsFileDialogData&)
{
    return false;
}

uint32_t ksVersionBlockSize(std::u16string_view)
{
    return 0;
}

bool ksReadVersionBlock(std::u16string_view, std::vector<uint8_t>&)
{
    return false;
}

std::unique_ptr<IKsAnswers> ksMakePlatformAnswers()
{
    return std::make_unique<CKsNativeAnswers>();
}
