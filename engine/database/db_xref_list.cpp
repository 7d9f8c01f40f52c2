// The external-drawing list: its records, the path rules of the files they read, reading and
// reading again, moving to another folder, and dropping records nobody uses.
#include "engine/database/db_xref_list.h"

#include "engine/base/yqfileinfo.h"
#include "engine/base/yqpath.h"
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_xref.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {
struct XrefList {
    XrefList() = default;
    XrefList(const XrefList&) = delete;
    XrefList& operator=(const XrefList&) = delete;
    // The records leave the list before they are destroyed: the external references inside
    // their drawings then find no record to give their use back to.
    ~XrefList()
    {
        current = nullptr;
        std::vector<std::unique_ptr<ZvXrefDrw>> leaving = std::move(records);
        records.clear();
    }

    std::vector<std::unique_ptr<ZvXrefDrw>> records;
    ZvXrefDrw* current = nullptr;
};

// Counts the reads in progress: a drawing read as an external drawing may clear itself and bind
// references to records, and the record being read must outlive that.
class XrefLoading {
public:
    explicit XrefLoading(bool& flag) : loading(flag) { loading = true; }
    ~XrefLoading() { loading = false; }
    XrefLoading(const XrefLoading&) = delete;
    XrefLoading& operator=(const XrefLoading&) = delete;

private:
    bool& loading;
};

XrefList& List()
{
    static XrefList list;
    return list;
}

char16_t XrefUpper(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool XrefEqualNoCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) {
               return XrefUpper(x) == XrefUpper(y);
           });
}

bool XrefStartsNoCase(std::u16string_view text, std::u16string_view prefix)
{
    return text.size() >= prefix.size() && XrefEqualNoCase(text.substr(0, prefix.size()), prefix);
}

// The last component without its extension and trailing dots and spaces names a device?
bool XrefIsDeviceName(std::u16string_view path)
{
    size_t start = path.size();
    while (start > 0 && !yqIsPathSeparator(path[start - 1]) && path[start - 1] != u':')
        --start;
    std::u16string_view base = path.substr(start);
    base = base.substr(0, std::min(base.find(u'.'), base.size()));
    while (!base.empty() && base.back() == u' ')
        base.remove_suffix(1);
    static constexpr std::array<std::u16string_view, 6> kPlain = {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"};
    for (const std::u16string_view name : kPlain)
        if (XrefEqualNoCase(base, name))
            return true;
    return base.size() == 4 && (XrefStartsNoCase(base, u"COM") || XrefStartsNoCase(base, u"LPT")) && base[3] >= u'0' &&
           base[3] <= u'9';
}
// The records some drawing outside the list uses, and those their drawings lead to. A use
// counted by a reference inside a drawing the list holds keeps a record only while that drawing's
// record is kept: a drawing that shows itself, or two that show each other, are no use of their own.
std::unordered_set<const ZvXrefDrw*> XrefRecordsInUse(const std::vector<std::unique_ptr<ZvXrefDrw>>& records)
{
    std::unordered_map<const ZvXrefDrw*, int32_t> innerUses;
    std::unordered_map<const ZvXrefDrw*, std::vector<const ZvXrefDrw*>> leadsTo;
    for (const auto& r : records) {
        const ZvDbDrawing* drw = r->Drawing();
        if (!drw)
            continue;
        for (const ZvDbBlock* b = drw->Blocks().FirstBlock(); b; b = b->NextBlock())
            for (const ZvDbEntity* e = b->FirstEntity(); e; e = e->NextEntity())
                if (const auto* x = dynamic_cast<const ZvDbXref*>(e); x && x->Record()) {
                    ++innerUses[x->Record()];
                    leadsTo[r.get()].push_back(x->Record());
                }
    }
    std::unordered_set<const ZvXrefDrw*> kept;
    std::vector<const ZvXrefDrw*> walk;
    for (const auto& r : records)
        if (r->Loading() || r->UseCount() > innerUses[r.get()])
            if (kept.insert(r.get()).second)
                walk.push_back(r.get());
    while (!walk.empty()) {
        const ZvXrefDrw* r = walk.back();
        walk.pop_back();
        for (const ZvXrefDrw* next : leadsTo[r])
            if (kept.insert(next).second)
                walk.push_back(next);
    }
    return kept;
}
} // namespace

bool dbXrefPathAllowed(std::u16string_view path)
{
    if (path.empty() || path.size() > kXrefPathMax || path.find(u'\0') != std::u16string_view::npos)
        return false;
    // \\.\ and \\?\ in either kind of slash, and the object-manager form \??\.
    if (path.size() >= 4 && yqIsPathSeparator(path[0]) && yqIsPathSeparator(path[1]) &&
        (path[2] == u'.' || path[2] == u'?') && yqIsPathSeparator(path[3]))
        return false;
    if (XrefStartsNoCase(path, u"\\??\\"))
        return false;
    return !XrefIsDeviceName(path);
}

ZvXrefDrw::ZvXrefDrw(std::u16string_view name) : fileName(name.substr(0, std::min(name.size(), kXrefPathMax))) {}

ZvXrefDrw::~ZvXrefDrw() = default;

bool dbXrefPathAbsolute(std::u16string_view path)
{
    if (!path.empty() && yqIsPathSeparator(path[0]))
        return true;
    return path.size() >= 3 && path[1] == u':' && yqIsPathSeparator(path[2]) &&
           ((path[0] >= u'A' && path[0] <= u'Z') || (path[0] >= u'a' && path[0] <= u'z'));
}

bool dbXrefPathNetwork(std::u16string_view path)
{
    return path.size() >= 2 && yqIsPathSeparator(path[0]) && yqIsPathSeparator(path[1]);
}

std::u16string dbXrefResolvePath(std::u16string_view name, std::u16string_view drawingFile)
{
    if (name.empty() || dbXrefPathAbsolute(name) || !dbXrefPathAbsolute(drawingFile))
        return std::u16string(name);
    std::u16string path(drawingFile.substr(0, drawingFile.find_last_of(u"/\\") + 1));
    // "./name" and ".\name" name the same file as "name".
    if (name.size() >= 2 && name[0] == u'.' && yqIsPathSeparator(name[1]))
        name.remove_prefix(2);
    path.append(name);
    return path;
}

bool ZvXrefDrw::Load(std::u16string_view file, XrefReader reader)
{
    const std::u16string path(file.empty() ? std::u16string_view(fileName) : file);
    // Never a name relative to whatever folder the process stands in, never a pipe or a device
    // (reading it could block for ever), and a network location only at the user's word: refused
    // before the file system is asked anything, since asking about it contacts the server.
    if (loading || !dbXrefPathAllowed(path) || !dbXrefPathAbsolute(path) ||
        (reader == XrefReader::engine && dbXrefPathNetwork(path)) || !yqIsRegularFile(path))
        return false;
    const XrefLoading busy(loading);
    // Read into a drawing of its own: the held one stays until the new one is complete.
    auto fresh = std::make_unique<ZvDbDrawing>();
    std::u16string message;
    if (!fresh->Load(path, message, nullptr))
        return false;
    uint64_t time = 0;
    yqGetFileWriteTime(path, time);
    drawing = std::move(fresh);
    const std::u16string& held = drawing->FileName();
    const std::u16string_view name = held.empty() ? std::u16string_view(path) : std::u16string_view(held);
    fileName.assign(name.substr(0, std::min(name.size(), kXrefPathMax)));
    fileTime = time;
    return true;
}

bool ZvXrefDrw::Unload()
{
    if (loading)
        return false;
    drawing.reset();
    return true;
}

ZvXrefDrw* dbXrefFindOrAdd(std::u16string_view fileName)
{
    XrefList& list = List();
    const std::u16string_view key = fileName.substr(0, std::min(fileName.size(), kXrefPathMax));
    for (const auto& r : list.records)
        if (XrefEqualNoCase(r->FileName(), key))
            return r.get();
    list.records.push_back(std::make_unique<ZvXrefDrw>(key));
    list.current = list.records.back().get();
    return list.current;
}

bool dbXrefContains(const ZvXrefDrw* record)
{
    const auto& records = List().records;
    return record && std::any_of(records.begin(), records.end(), [record](const auto& r) { return r.get() == record; });
}

int32_t dbXrefCount()
{
    return static_cast<int32_t>(List().records.size());
}

ZvXrefDrw* dbXrefAt(int32_t index)
{
    const auto& records = List().records;
    return index >= 0 && static_cast<size_t>(index) < records.size() ? records[static_cast<size_t>(index)].get()
                                                                     : nullptr;
}

ZvXrefDrw* dbXrefCurrent()
{
    return List().current;
}

void dbXrefSetCurrent(const ZvXrefDrw* record)
{
    XrefList& list = List();
    list.current = nullptr;
    for (const auto& r : list.records)
        if (r.get() == record)
            list.current = r.get();
}

int32_t dbXrefLoadAll()
{
    // By index: reading a drawing may append records for the references it holds.
    int32_t failed = 0;
    const auto& records = List().records;
    for (size_t i = 0; i < records.size(); ++i)
        if (!records[i]->Load({}, XrefReader::engine))
            ++failed;
    return failed;
}

int32_t dbXrefReloadChanged()
{
    int32_t read = 0;
    const auto& records = List().records;
    for (size_t i = 0; i < records.size(); ++i) {
        ZvXrefDrw* r = records[i].get();
        uint64_t now = 0;
        if (!r->Drawing() || dbXrefPathNetwork(r->FileName()))
            continue;
        if (yqGetFileWriteTime(r->FileName(), now) && now > r->FileTime() && r->Load({}, XrefReader::engine))
            ++read;
    }
    return read;
}

int32_t dbXrefMoveFolder(std::u16string_view oldFolder, std::u16string_view newFolder)
{
    while (!oldFolder.empty() && yqIsPathSeparator(oldFolder.back()))
        oldFolder.remove_suffix(1);
    // A backslash, unless the new folder is written with slashes only; a root keeps its own.
    const char16_t separator =
        newFolder.find(u'\\') == std::u16string_view::npos && newFolder.find(u'/') != std::u16string_view::npos
            ? u'/'
            : u'\\';
    int32_t read = 0;
    const auto& records = List().records;
    for (size_t i = 0; i < records.size(); ++i) {
        ZvXrefDrw* r = records[i].get();
        if (!XrefEqualNoCase(yqFileDir(r->FileName(), false), oldFolder))
            continue;
        std::u16string moved(newFolder);
        if (moved.empty() || !yqIsPathSeparator(moved.back()))
            moved.push_back(separator);
        moved += yqFileName(r->FileName(), true);
        if (r->Load(moved))
            ++read;
    }
    return read;
}

bool dbXrefRemove(ZvXrefDrw* record)
{
    XrefList& list = List();
    const auto found = std::find_if(list.records.begin(), list.records.end(), [record](const auto& r) { return r.get() == record; });
    if (found == list.records.end() || record->UseCount() != 0 || record->Loading())
        return false;
    if (list.current == record)
        list.current = nullptr;
    // Out of the list first: the references in its drawing then give nothing back to it.
    const std::unique_ptr<ZvXrefDrw> leaving = std::move(*found);
    list.records.erase(found);
    return true;
}

int32_t dbXrefUnloadUnused()
{
    XrefList& list = List();
    const std::unordered_set<const ZvXrefDrw*> kept = XrefRecordsInUse(list.records);
    std::vector<std::unique_ptr<ZvXrefDrw>> leaving;
    std::vector<std::unique_ptr<ZvXrefDrw>> staying;
    for (std::unique_ptr<ZvXrefDrw>& r : list.records) {
        if (kept.contains(r.get())) {
            staying.push_back(std::move(r));
            continue;
        }
        if (list.current == r.get())
            list.current = nullptr;
        leaving.push_back(std::move(r));
    }
    list.records = std::move(staying);
    // Destroyed once the list is whole again: their drawings' references give their uses back
    // to the records that stay, and may drop more records to 0 uses (removed next time).
    const auto removed = static_cast<int32_t>(leaving.size());
    leaving.clear();
    return removed;
}
