/*
 * Turns file names into the forms an archive stores, and an entry's name back into a path for
 * extraction. It is plain text work that never asks the disk anything. Shortening and the path
 * check split the name with Parts and rebuild it part by part, while the stored form is edited in
 * one string.
 */
#include "platform/zip/zip_names.h"

#include <vector>

namespace {

std::vector<std::u16string> Parts(std::u16string_view name)
{
    // Starting with one empty part means the result is never empty, and doubled or closing
    // separators give empty parts: "a//b" becomes "a", "", "b".
    std::vector<std::u16string> parts(1);
    for (const char16_t c : name) {
        if (c == u'/' || c == u'\\')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

} // namespace

std::u16string zipStoredName(std::u16string_view name)
{
    std::u16string out(name);
    for (char16_t& c : out)
        if (c == u'\\')
            c = u'/';
    // The drive goes before the leading separators, so "C:\dir\a.txt" passes through "/dir/a.txt"
    // to "dir/a.txt".
    if (out.size() >= 2 && out[1] == u':')
        out.erase(0, 2);
    while (!out.empty() && out.front() == u'/')
        out.erase(0, 1);
    return out;
}

std::u16string zipShortName(std::u16string_view storedName)
{
    const auto shorten = [](std::u16string_view part, size_t most) {
        std::u16string out;
        for (const char16_t c : part) {
            if (out.size() == most)
                break;
            const bool plain = (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                               std::u16string_view(u"!#$%&'()-@^_`{}~").find(c) != std::u16string_view::npos;
            out.push_back(c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : plain ? c : u'_');
        }
        return out;
    };
    std::u16string out;
    const std::vector<std::u16string> parts = Parts(storedName);
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::u16string& part = parts[i];
        if (i)
            out.push_back(u'/');
        if (part.empty() || part == u"." || part == u"..") {
            out += part;
            continue;
        }
        const size_t dot = part.rfind(u'.');
        // A dot in front starts no extension: ".profile" is all stem and gives "_PROFILE", while
        // "archive.tar.gz" splits at its last dot and gives "ARCHIVE_.GZ".
        const std::u16string_view stem = std::u16string_view(part).substr(0, dot == 0 ? part.size() : dot);
        out += shorten(stem, 8);
        if (dot != std::u16string::npos && dot != 0 && dot + 1 < part.size())
            out += u"." + shorten(std::u16string_view(part).substr(dot + 1), 3);
    }
    return out;
}

std::optional<std::filesystem::path> zipSafeRelativePath(std::u16string_view entryName)
{
    if (entryName.empty() || entryName.front() == u'/' || entryName.front() == u'\\')
        return std::nullopt;
    std::filesystem::path path;
    for (const std::u16string& part : Parts(entryName)) {
        if (part == u"..")
            return std::nullopt;
        for (const char16_t c : part)
            if (c < 0x20 || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<' || c == u'>' || c == u'|')
                return std::nullopt;
        if (part.empty() || part == u".")
            continue;
        path /= std::filesystem::path(part);
    }
    // A name made up of skipped parts, such as "./", leaves no path to write to.
    if (path.empty())
        return std::nullopt;
    return path;
}
