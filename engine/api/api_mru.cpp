// The recent-files list, its operations and the reader and writer of its file, side by side.
#include "engine/api/api_mru.h"

#include "engine/base/yqcfile.h"
#include "engine/base/yqcompress.h"
#include "engine/base/yqfileinfo.h"
#include "engine/base/yqpath.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

// Folds A to Z and nothing else; letters outside ASCII have to match exactly.
char16_t MruLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// Reads little-endian values from a block of bytes; a read past the end fails and stays failed.
class MruReader {
public:
    explicit MruReader(std::span<const uint8_t> data) : bytes(data) {}
    bool Failed() const { return failed; }
    size_t Left() const { return bytes.size() - at; }
    std::span<const uint8_t> Take(size_t n)
    {
        // Comparing with what is left, rather than adding n to the position, cannot overflow. The
        // returned span points into the source bytes, so these must outlive its use.
        if (failed || n > Left()) {
            failed = true;
            return {};
        }
        const auto part = bytes.subspan(at, n);
        at += n;
        return part;
    }
    uint64_t Unsigned(size_t n)
    {
        const auto part = Take(n);
        uint64_t v = 0;
        // Runs from the last byte to the first, so the bytes 34 12 (hex) give 0x1234. A failed
        // read yields 0, which looks like a stored zero; callers have to ask Failed().
        for (size_t i = part.size(); i-- > 0;)
            v = v << 8 | part[i];
        return v;
    }
    double Real() { return std::bit_cast<double>(Unsigned(8)); }

private:
    std::span<const uint8_t> bytes;
    size_t at = 0;
    bool failed = false;
};

void MruPut(std::vector<uint8_t>& out, uint64_t v, size_t n)
{
    // Low byte first, the mirror of MruReader::Unsigned: 0x1234 with n = 2 writes 34 12. Bits
    // above n bytes are dropped.
    for (size_t i = 0; i < n; ++i, v >>= 8)
        out.push_back(static_cast<uint8_t>(v & 0xFF));
}

void MruSortView(CItemFile& item)
{
    if (item.left > item.right)
        std::swap(item.left, item.right);
    if (item.bottom > item.top)
        std::swap(item.bottom, item.top);
}

// One entry in the form of the version; false when the entry is damaged.
bool MruReadEntry(MruReader& in, int32_t version, CItemFile& item)
{
    const size_t count = static_cast<size_t>(in.Unsigned(2));
    const auto units = in.Take(count * 2);
    // The check must stand before the loop: after a failed read units is empty, while count may
    // still be large.
    if (in.Failed())
        return false;
    // A longer name is consumed whole and kept to the bound the writer keeps to.
    for (size_t i = 0; i < std::min(count, kMruNameMax); ++i)
        item.fileName.push_back(static_cast<char16_t>(units[2 * i] | units[2 * i + 1] << 8));
    item.fileTime = in.Unsigned(8);
    const auto length = static_cast<int32_t>(static_cast<uint32_t>(in.Unsigned(4)));
    // The length comes from the file, so a negative one or one beyond the remaining bytes is
    // refused before memory is taken for the preview.
    if (in.Failed() || length < 0 || static_cast<size_t>(length) > in.Left())
        return false;
    const auto preview = in.Take(static_cast<size_t>(length));
    item.preview.assign(preview.begin(), preview.end());
    // Each version appends to the one before: 1 ends after the preview, 2 adds the four view
    // corners, 3 adds the view flag. What an older file lacks keeps the value a new CItemFile
    // starts with.
    if (version >= 2) {
        item.left = in.Real();
        item.bottom = in.Real();
        item.right = in.Real();
        item.top = in.Real();
        MruSortView(item);
    }
    if (version >= 3)
        item.useView = in.Unsigned(1) != 0;
    return !in.Failed();
}

// Writes the newest form. Order and widths must match MruReadEntry, and a further field belongs at
// the end, under a higher version.
void MruWriteEntry(std::vector<uint8_t>& out, const CItemFile& item)
{
    const std::u16string_view name = std::u16string_view(item.fileName).substr(0, kMruNameMax);
    MruPut(out, name.size(), 2);
    for (const char16_t c : name)
        MruPut(out, c, 2);
    MruPut(out, item.fileTime, 8);
    MruPut(out, item.preview.size(), 4);
    out.insert(out.end(), item.preview.begin(), item.preview.end());
    for (const double v : {item.left, item.bottom, item.right, item.top})
        MruPut(out, std::bit_cast<uint64_t>(v), 8);
    MruPut(out, item.useView ? 1 : 0, 1);
}

std::u16string MruExtension(std::u16string_view path)
{
    // The folder part goes first so that a dot in it is not taken for an extension: "C:\a.b\plan"
    // gives an empty text, "plan.tar.gz" gives "gz".
    const size_t sep = path.find_last_of(u"\\/");
    const std::u16string_view name = sep == std::u16string_view::npos ? path : path.substr(sep + 1);
    const size_t dot = name.find_last_of(u'.');
    return dot == std::u16string_view::npos ? std::u16string() : std::u16string(name.substr(dot + 1));
}

} // namespace

uint64_t apiMruNow()
{
    // 100 ns units between 1601-01-01 and 1970-01-01.
    constexpr uint64_t kEpochDifference = 116444736000000000ull;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    // One second after the start of 1970 is 10000000 ticks, giving 116444736010000000. A clock set
    // before 1970 counts as 1970.
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(since).count();
    return kEpochDifference + static_cast<uint64_t>(std::max<int64_t>(ticks, 0));
}

std::u16string apiMruShortName(const CItemFile& item)
{
    const std::u16string& path = item.fileName;
    // A slash is looked for when the path has no backslash at all, so "a\b/c" gives "b/c".
    size_t cut = path.find_last_of(u'\\');
    if (cut == std::u16string::npos)
        cut = path.find_last_of(u'/');
    return cut == std::u16string::npos ? path : path.substr(cut + 1);
}

// Ids are positions counted from 1, not lasting keys: they change whenever the order does, so each
// operation that adds, moves or removes entries ends with this call.
void CMruList::Renumber()
{
    uint64_t n = 1;
    for (CItemFile* item = First(); item; item = item->NextItem())
        item->id = n++;
}

bool CMruList::LoadBytes(std::span<const uint8_t> bytes)
{
    // Cleared before anything is checked, so a refused file leaves an empty list rather than the
    // former one.
    items.Clear();
    MruReader in(bytes);
    const auto head = in.Take(8);
    if (in.Failed() || !std::equal(head.begin(), head.begin() + 5, kMruSignature) ||
        !std::all_of(head.begin() + 5, head.end(), [](uint8_t c) { return c >= '0' && c <= '9'; }))
        return false;
    // Three decimal digits after the five signature bytes: "003" gives 3. A version above the one
    // written here is refused, as its entries could not be followed.
    const int32_t version = (head[5] - '0') * 100 + (head[6] - '0') * 10 + (head[7] - '0');
    if (version < 1 || version > kMruVersion)
        return false;
    const size_t count = static_cast<size_t>(in.Unsigned(2));
    for (size_t i = 0; i < count && !in.Failed(); ++i) {
        auto item = std::make_unique<CItemFile>();
        // A damaged entry ends the reading, since the start of the next one is unknown. The
        // entries before it are kept and the load still counts as successful.
        if (!MruReadEntry(in, version, *item))
            break;
        // Of two entries for the same path the earlier one stays, which is the more recent in a
        // list kept by AddFile.
        if (Find(item->fileName))
            continue;
        item->exists = yqIsExistingFile(item->fileName);
        static_cast<void>(items.Append(std::move(item)));
    }
    Renumber();
    return true;
}

bool CMruList::Load(std::u16string_view path)
{
    items.Clear();
    // Set before the file is opened, so that a list whose file does not exist yet knows where to
    // save.
    SetFileName(path);
    YqCFile file = yqOpenCFile(path, false);
    if (!file)
        return false;
    // The largest list the writer makes is far below this; a larger file is read up to here.
    constexpr size_t kMaxBytes = 64u << 20;
    const int64_t size = yqCFileSize(file.get());
    std::vector<uint8_t> bytes(size > 0 ? std::min<size_t>(static_cast<size_t>(size), kMaxBytes) : 0);
    // Shrinks the block to what was really read; a short read then shows up as a truncated entry
    // instead of trailing zeros.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    return LoadBytes(bytes);
}

std::vector<uint8_t> CMruList::SaveBytes() const
{
    std::vector<uint8_t> out(kMruSignature, kMruSignature + 5);
    // The version is written as one digit behind two zeros, which holds for kMruVersion up to 9.
    for (const char c : {'0', '0', static_cast<char>('0' + kMruVersion)})
        out.push_back(static_cast<uint8_t>(c));
    const size_t count = std::min(Count(), kMruSaveMax);
    MruPut(out, count, 2);
    size_t n = 0;
    for (const CItemFile* item = First(); item && n < count; item = item->NextItem(), ++n)
        MruWriteEntry(out, *item);
    return out;
}

bool CMruList::Save() const
{
    // An empty list reports success without opening the file, so an existing one keeps its
    // contents.
    if (items.Empty())
        return true;
    YqCFile file = yqOpenCFile(fileName, true);
    if (!file)
        return false;
    const std::vector<uint8_t> bytes = SaveBytes();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // Closing stands first so that it happens even after a failed write, and an error while the
    // last buffered bytes go out also makes the save fail.
    return yqCloseCFile(file) && written;
}

CItemFile* CMruList::Find(std::u16string_view path) const
{
    for (CItemFile* item = First(); item; item = item->NextItem())
        if (yqPathEqual(item->fileName, path))
            return item;
    return nullptr;
}

CItemFile* CMruList::AddFile(std::u16string_view path, bool useView)
{
    CItemFile* item = Find(path);
    if (item) {
        // A known file moves to the front and keeps its preview and view rectangle; time and flag
        // are renewed below in both cases.
        items.MoveToStart(item);
    } else {
        auto fresh = std::make_unique<CItemFile>();
        fresh->fileName = path.substr(0, kMruNameMax);
        fresh->exists = true;
        item = items.Prepend(std::move(fresh));
    }
    item->fileTime = apiMruNow();
    item->useView = useView;
    Renumber();
    return item;
}

bool CMruList::SetPreview(std::u16string_view path, std::span<const uint8_t> image)
{
    CItemFile* item = Find(path);
    if (!item || image.empty())
        return false;
    // Data that does not compress can grow, hence the reserve: 10000 bytes get room for 10074.
    std::vector<uint8_t> packed(image.size() + image.size() / 1000 + 64);
    const int64_t n = yqCompress(image, packed, kMruPreviewLevel);
    // The old preview is still in place here and survives a failed compression.
    if (n <= 0)
        return false;
    packed.resize(static_cast<size_t>(n));
    item->preview = std::move(packed);
    return true;
}

bool CMruList::HasPreview(std::u16string_view path) const
{
    const CItemFile* item = Find(path);
    return item && !item->preview.empty();
}

int64_t CMruList::GetPreview(std::u16string_view path, std::span<uint8_t> dest) const
{
    const CItemFile* item = Find(path);
    // An unknown file and one without a preview both give -1; otherwise the result is that of
    // yqUncompress, and dest must be large enough for the unpacked image.
    if (!item || item->preview.empty())
        return -1;
    return yqUncompress(item->preview, dest);
}

bool CMruList::SetView(std::u16string_view path, double x1, double y1, double x2, double y2)
{
    CItemFile* item = Find(path);
    // A rectangle without width or height is refused and the former view stays. The corners may
    // come in any order: (10,5) and (2,1) are stored as left 2, bottom 1, right 10, top 5.
    if (!item || x1 == x2 || y1 == y2)
        return false;
    item->left = x1;
    item->bottom = y1;
    item->right = x2;
    item->top = y2;
    MruSortView(*item);
    return true;
}

bool CMruList::GetView(std::u16string_view path, double& left, double& bottom, double& right, double& top) const
{
    const CItemFile* item = Find(path);
    if (!item)
        return false;
    left = item->left;
    bottom = item->bottom;
    right = item->right;
    top = item->top;
    return true;
}

bool CMruList::AllowExtension(std::u16string_view extension)
{
    // The list is one text in which a semicolon closes each entry, as in "abc;de;". A semicolon
    // inside an extension would split it in two, and the added 1 counts the closing one.
    if (extension.empty() || extension.size() > kMruExtMax || extension.find(u';') != std::u16string_view::npos ||
        allowed.size() + extension.size() + 1 > kMruAllowedMax)
        return false;
    allowed += extension;
    allowed += u';';
    return true;
}

bool CMruList::IsAllowed(std::u16string_view extension) const
{
    const std::u16string_view wanted = extension.substr(0, kMruExtCompared);
    std::u16string_view rest = allowed;
    while (!rest.empty()) {
        const size_t end = rest.find(u';');
        const std::u16string_view entry = rest.substr(0, end);
        // Entries are at least one character long, so an empty extension matches none, and with
        // nothing registered every extension is refused.
        if (entry.size() == wanted.size() &&
            std::equal(entry.begin(), entry.end(), wanted.begin(),
                       [](char16_t a, char16_t b) { return MruLower(a) == MruLower(b); }))
            return true;
        if (end == std::u16string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

int32_t CMruList::Remove(int32_t mode)
{
    if (mode != kMruRemoveMissing && mode != kMruRemoveNotAllowed)
        return 0;
    int32_t removed = 0;
    for (CItemFile* item = First(); item;) {
        // Fetched before the deletion, after which item can no longer be asked for its successor.
        CItemFile* const next = item->NextItem();
        // The exists flag dates from loading or adding; the disk is not looked at again here. In
        // the other mode a file without an extension is dropped too.
        const bool drop = mode == kMruRemoveMissing ? !item->exists : !IsAllowed(MruExtension(item->fileName));
        if (drop && items.Delete(item))
            ++removed;
        item = next;
    }
    Renumber();
    return removed;
}
