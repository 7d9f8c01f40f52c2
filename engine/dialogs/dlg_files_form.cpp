// The rules of the open, save and recent-files dialogs.
#include "engine/dialogs/dlg_files_form.h"

#include "engine/base/yqprintf.h"
#include "engine/dialogs/dlg_fields.h"

#include <algorithm>

namespace {

// Keeps the decisions of the file dialogs as plain functions over the values passed in, with no
// state of their own. Open and save first join the types' filters into one text with positions
// counted from 1, and a later call turns the chosen position back into an extension, so both calls
// need the same type list in the same order. For recent files one function classifies an entry,
// and the confirm step acts on that class, asking the host to remove entries only after a Yes. The
// remaining functions format times, sizes and plug-in details.
char16_t Lower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// The sizes are compared first because this form of std::equal takes no end for b and would read
// past a shorter one. Only A to Z are folded, so "DXF" equals "dxf" while accented letters must
// match exactly.
bool SameText(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

// The extension after the name's last point, when that point is in the file name part.
std::u16string_view ExtensionOf(std::u16string_view name)
{
    const size_t dot = name.find_last_of(u'.');
    const size_t folder = name.find_last_of(u"\\/");
    // A point before the last separator belongs to a folder: in "a.b/plan" the point is at 1 and
    // the separator at 3, so there is no extension.
    if (dot == std::u16string_view::npos || (folder != std::u16string_view::npos && dot < folder))
        return {};
    // The result is a view into name and lives no longer than its text. A name ending in a point
    // gives an empty view, just like a name without one.
    return name.substr(dot + 1);
}

// The pointer returned points into types, so it holds only while that vector is unchanged. Of two
// types with the same extension the first wins.
const DlgFileType* TypeOfExtension(const std::vector<DlgFileType>& types, std::u16string_view ext)
{
    // Without this a name with no extension would match a type whose own extension is empty.
    if (ext.empty())
        return nullptr;
    const auto found = std::find_if(types.begin(), types.end(),
                                    [ext](const DlgFileType& t) { return SameText(t.extension, ext); });
    return found != types.end() ? &*found : nullptr;
}

constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b)
{
    // Red goes in the lowest byte: Rgb(51, 153, 255) gives 0xFF9933.
    return r | g << 8 | b << 16;
}

} // namespace

DlgOpenFilter dlgOpenFilterOf(const std::vector<DlgFileType>& types, std::u16string_view lastExt)
{
    DlgOpenFilter shown;
    const std::u16string_view last = lastExt.substr(0, std::min(lastExt.size(), kDlgOpenExtCompared));
    for (size_t k = 0; k < types.size(); ++k) {
        shown.filter += types[k].filter;
        const std::u16string_view ext(types[k].extension);
        // An empty defaultExt doubles as the sign that nothing has matched yet, so the first match
        // stays. Both sides are cut to seven characters, so "template" and "templates" count as
        // the same.
        if (shown.defaultExt.empty() && !last.empty() &&
            SameText(ext.substr(0, std::min(ext.size(), kDlgOpenExtCompared)), last)) {
            shown.defaultExt = types[k].extension;
            shown.position = static_cast<int32_t>(k + 1);
        }
    }
    // The position is still 1 here, which agrees with taking the first type.
    if (shown.defaultExt.empty() && !types.empty())
        shown.defaultExt = types[0].extension;
    return shown;
}

std::u16string dlgOpenExtAt(const std::vector<DlgFileType>& types, int32_t position)
{
    // Position 0 has to be refused before the subtraction below, which would wrap around to a huge
    // index.
    if (position < 1 || static_cast<size_t>(position) > types.size())
        return {};
    return types[static_cast<size_t>(position) - 1].extension;
}

DlgSaveFilter dlgSaveFilterOf(const std::vector<DlgFileType>& types, std::u16string_view workName)
{
    DlgSaveFilter shown;
    const std::u16string_view ext = ExtensionOf(workName);
    const DlgFileType* match = TypeOfExtension(types, ext);
    // The match points into types, so the pointer difference is its index; no match gives index 0.
    const size_t first = match ? static_cast<size_t>(match - types.data()) : 0;
    if (!types.empty())
        shown.order.push_back(first);
    // With three types and a match at index 2 the order becomes 2, 0, 1, so position 2 in the
    // dialog means type 0.
    for (size_t k = 0; k < types.size(); ++k)
        if (k != first)
            shown.order.push_back(k);
    for (const size_t k : shown.order)
        shown.filter += types[k].filter;
    // The extra 1 removes the point: "plan.dxf" keeps 8 - 3 - 1 = 4 characters. The extension is
    // cut whether or not it is a listed one.
    shown.nameShown = std::u16string(ext.empty() ? workName : workName.substr(0, workName.size() - ext.size() - 1));
    return shown;
}

std::u16string dlgSaveNameOf(const std::vector<DlgFileType>& types, const DlgSaveFilter& shown,
                             std::u16string_view chosen, int32_t position)
{
    std::u16string name(chosen);
    // A listed extension that was typed wins over the chosen position. An unlisted one is treated
    // as part of the name, so "plan.v2" with a type "dwg" chosen becomes "plan.v2.dwg".
    if (TypeOfExtension(types, ExtensionOf(chosen)))
        return name;
    // A position outside the order falls back to its first type. With an empty order, types.size()
    // stands for no type, and the bounds check below then leaves the name as it is.
    const size_t at = position >= 1 && static_cast<size_t>(position) <= shown.order.size()
                          ? shown.order[static_cast<size_t>(position) - 1]
                          : (shown.order.empty() ? types.size() : shown.order[0]);
    if (at < types.size() && !types[at].extension.empty())
        name += u"." + types[at].extension;
    return name;
}

DlgRecentColours dlgRecentColoursOf(const DlgRecentFile& file, bool selected)
{
    // A selected row shows missing and not allowed files alike; only unselected rows tell the two
    // apart.
    const bool usable = file.exists && file.allowed;
    if (selected)
        return usable ? DlgRecentColours{Rgb(255, 255, 255), Rgb(51, 153, 255)}
                      : DlgRecentColours{Rgb(200, 200, 200), Rgb(255, 100, 100)};
    const uint32_t white = Rgb(255, 255, 255);
    if (!file.exists)
        return {Rgb(180, 180, 180), white};
    return {file.allowed ? Rgb(0, 0, 0) : Rgb(255, 200, 200), white};
}

DlgRecentAction dlgRecentActionOf(const DlgRecentFile& file)
{
    // Existence is tested first, so a missing file of an extension not allowed is asked about as
    // missing.
    if (!file.exists)
        return DlgRecentAction::AskMissing;
    return file.allowed ? DlgRecentAction::Take : DlgRecentAction::AskNotAllowed;
}

std::u16string dlgRecentShortName(std::u16string_view fileName)
{
    const size_t folder = fileName.find_last_of(u"\\/");
    return std::u16string(folder == std::u16string_view::npos ? fileName : fileName.substr(folder + 1));
}

DlgRecentOutcome dlgRecentConfirm(const DlgRecentFile& file, YqWindowRef owner)
{
    const DlgRecentAction action = dlgRecentActionOf(file);
    if (action == DlgRecentAction::Take)
        return DlgRecentOutcome::End;
    const std::u16string title = yqLangFormat(u"MRU_MSGTITLE", {}, {});
    const bool missing = action == DlgRecentAction::AskMissing;
    const std::u16string question =
        missing ? yqLangFormat(u"MRU_NOTEXIST", {}, {})
                : yqLangFormat(u"MRU_NOEXT",
                                {}, {});
    // Every answer other than Yes leaves the list alone.
    if (yqMessageBox(owner, question, title, kMbYesNo | kMbIconError) != kIdYes)
        return DlgRecentOutcome::Stay;
    // When the host gives no removal function nothing is removed, the count shown is 0 and the
    // outcome is still Removed.
    const DlgFileHost& host = dlgFileHost();
    const int32_t removed =
        host.removeRecent ? host.removeRecent(missing ? kDlgRecentRemoveMissing : kDlgRecentRemoveNotAllowed) : 0;
    yqMessageBox(owner, yqLangFormat(u"MRU_NDELS", {u"d"}, {removed}), title,
                 kMbOk | kMbIconInformation);
    return DlgRecentOutcome::Removed;
}

std::u16string dlgRecentTimeText(const DlgLocalTime& t)
{
    // The day comes first: 5 March 2024 at 9:07 shows "05/03/2024  09:07".
    return yqFormatPrintf(u"%02d/%02d/%04d  %02d:%02d", {t.day, t.month, t.year, t.hour, t.minute});
}

std::u16string dlgPluginTimeText(const DlgLocalTime& t)
{
    return yqFormatPrintf(u"%d.%d.%d  %02d:%02d", {t.day, t.month, t.year, t.hour, t.minute});
}

std::u16string dlgRecentSizeText(uint64_t bytes)
{
    // Dividing as double keeps the fraction, so 1536 bytes show "1.5 Kb".
    return yqFormatPrintf(u"%.1f Kb", {static_cast<double>(bytes) / 1024.0});
}

DlgPluginTexts dlgPluginTextsOf(const DlgPlugin& plugin)
{
    const auto& v = plugin.version;
    DlgPluginTexts texts;
    texts.version = yqFormatPrintf(u"%d.%d.%d.%d", {int32_t{v[0]}, int32_t{v[1]}, int32_t{v[2]}, int32_t{v[3]}});
    // The empty case is kept apart so that a plug-in without a library does not show a bare
    // ".dll".
    texts.file = plugin.library.empty() ? std::u16string() : yqFormatPrintf(u"%s.%s", {plugin.library, u"dll"});
    texts.size = yqFormatPrintf(u"%d K", {plugin.fileSize / 1024});
    return texts;
}
