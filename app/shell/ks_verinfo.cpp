// The version block's tree of nodes: each a length, a value length, a type, a zero-ended UTF-16
// key, its value and its children, every part aligned to four bytes from the block's start.
#include "app/shell/ks_verinfo.h"

#include "app/shell/common_utils.h"
#include "app/shell/ks_platform.h"

#include <algorithm>
#include <optional>

namespace {

// Low byte first: the bytes 09 04 give 0x0409. There is no bounds check here, so the caller makes
// sure that at + 1 lies within the block.
uint16_t VerWord(std::span<const uint8_t> block, size_t at)
{
    return static_cast<uint16_t>(block[at] | (block[at + 1] << 8));
}

// The upper bytes are widened before the shift, since a byte of 0x80 or more shifted by 24 as an
// int would reach the sign bit. The caller ensures four bytes.
uint32_t VerDword(std::span<const uint8_t> bytes, size_t at)
{
    return bytes[at] | (uint32_t{bytes[at + 1]} << 8) | (uint32_t{bytes[at + 2]} << 16) | (uint32_t{bytes[at + 3]} << 24);
}

// Rounds up to a multiple of four: 37 becomes 40, and 40 stays 40.
size_t VerAlign(size_t at)
{
    return (at + 3) & ~size_t{3};
}

// Folds the letters A to Z alone; other characters must match exactly.
char16_t VerFold(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
}

// One node as offsets from the block's start, so it holds only with the block it was read from.
// The offsets keep start <= valueStart <= childrenStart <= end.
struct VerNode {
    size_t start = 0;
    size_t end = 0; // one past the node, within its parent
    std::u16string key;
    size_t valueStart = 0;
    size_t valueSize = 0; // bytes
    bool text = false;
    size_t childrenStart = 0;
};

// The node at `at`, which must end by `limit`; none when it does not fit.
std::optional<VerNode> VerReadNode(std::span<const uint8_t> block, size_t at, size_t limit)
{
    // The three leading words take six bytes and must fit before they are read.
    if (at + 6 > limit)
        return std::nullopt;
    VerNode node;
    node.start = at;
    const size_t length = VerWord(block, at);
    const size_t valueLength = VerWord(block, at + 2);
    node.text = VerWord(block, at + 4) == 1;
    // The check above guarantees at + 6 <= limit, so the subtraction cannot wrap. Refusing a
    // length below six also makes each accepted node end after its start, which keeps the walk
    // over siblings moving forward.
    if (length < 6 || length > limit - at)
        return std::nullopt;
    node.end = at + length;
    size_t p = at + 6;
    // The key is read up to its zero, but not past the node: a key without a zero before the
    // node's end makes the node unreadable.
    for (;;) {
        if (p + 2 > node.end)
            return std::nullopt;
        const char16_t c = VerWord(block, p);
        p += 2;
        if (c == 0)
            break;
        node.key += c;
    }
    // A node may end right after its key, without the padding; the aligned offset would then lie
    // past the end and is held there.
    node.valueStart = std::min(VerAlign(p), node.end);
    // A text value gives its length in UTF-16 units, a binary one in bytes: a length of 10 means
    // 20 bytes of text.
    node.valueSize = node.text ? valueLength * 2 : valueLength;
    if (node.valueSize > node.end - node.valueStart)
        return std::nullopt;
    node.childrenStart = std::min(VerAlign(node.valueStart + node.valueSize), node.end);
    return node;
}

bool VerSameKey(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return VerFold(x) == VerFold(y); });
}

} // namespace

// Walks down from the root node, looking up each name of the path among the children of the node
// found last. On false, value and isText are left as they were.
bool ksVerQueryValue(std::span<const uint8_t> block, std::u16string_view path, std::span<const uint8_t>& value,
                     bool& isText)
{
    std::optional<VerNode> node = VerReadNode(block, 0, block.size());
    if (!node)
        return false;
    while (!path.empty()) {
        // Leading and doubled backslashes are skipped, so the path "\" names nothing further and
        // yields the root's own value.
        if (path.front() == u'\\') {
            path.remove_prefix(1);
            continue;
        }
        const size_t cut = path.find(u'\\');
        const std::u16string_view name = path.substr(0, cut);
        // The rest keeps its leading backslash, which the next round removes.
        path = cut == std::u16string_view::npos ? std::u16string_view() : path.substr(cut);
        std::optional<VerNode> found;
        for (size_t at = node->childrenStart; at < node->end;) {
            const std::optional<VerNode> child = VerReadNode(block, at, node->end);
            // An unreadable child gives no length from which to reach the next sibling, so the
            // search ends here.
            if (!child)
                break;
            if (VerSameKey(child->key, name)) {
                found = child;
                break;
            }
            // The aligned offset may pass the parent's end after the last child; the loop
            // condition then stops the walk.
            at = VerAlign(child->end);
        }
        if (!found)
            return false;
        node = found;
    }
    // A view into the caller's block, valid only while that block lives unchanged.
    value = block.subspan(node->valueStart, node->valueSize);
    isText = node->text;
    return true;
}

uint32_t GetVerInfoSize(std::u16string_view fileName)
{
    return ksVersionBlockSize(fileName);
}

std::vector<uint8_t> GetVerInfo(std::u16string_view fileName, uint32_t size)
{
    std::vector<uint8_t> block;
    if (!ksReadVersionBlock(fileName, block))
        throw KsVerInfoError("Can't load version information");
    // The result never holds more bytes than the caller asked for.
    if (block.size() > size)
        block.resize(size);
    return block;
}

KsFixedFileInfo GetFixedFileInfo(std::span<const uint8_t> block)
{
    std::span<const uint8_t> value;
    bool isText = false;
    if (!ksVerQueryValue(block, u"\\", value, isText))
        throw KsVerInfoError("Can't read fixed file information");
    if (value.size() != kKsFixedFileInfoSize)
        throw KsVerInfoError("Fixed file information record wrong size");
    KsFixedFileInfo info;
    // In the order in which the record stores them: thirteen fields of four bytes make the 52
    // checked above, so each read below stays within the value.
    uint32_t* const fields[] = {&info.dwSignature,        &info.dwStrucVersion,     &info.dwFileVersionMS,
                                &info.dwFileVersionLS,    &info.dwProductVersionMS, &info.dwProductVersionLS,
                                &info.dwFileFlagsMask,    &info.dwFileFlags,        &info.dwFileOS,
                                &info.dwFileType,         &info.dwFileSubtype,      &info.dwFileDateMS,
                                &info.dwFileDateLS};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = VerDword(value, 4 * i);
    return info;
}

TTransRecArray GetTransTable(std::span<const uint8_t> block)
{
    TTransRecArray table;
    std::span<const uint8_t> value;
    bool isText = false;
    if (!ksVerQueryValue(block, u"\\VarFileInfo\\Translation", value, isText))
        return table;
    // Each pair is a language and a code page of two bytes each; a rest shorter than four bytes is
    // ignored.
    for (size_t at = 0; at + 4 <= value.size(); at += 4)
        table.push_back({VerWord(value, at), VerWord(value, at + 2)});
    return table;
}

std::u16string GetVerInfoString(std::span<const uint8_t> block, std::u16string_view trans, std::u16string_view name)
{
    std::u16string path = u"\\StringFileInfo\\";
    path += trans;
    path += u'\\';
    path += name;
    std::span<const uint8_t> value;
    bool isText = false;
    if (!ksVerQueryValue(block, path, value, isText))
        return {};
    std::u16string text;
    // The text ends at its first zero or at the value's end, whichever comes first.
    for (size_t at = 0; at + 2 <= value.size(); at += 2) {
        const char16_t c = VerWord(value, at);
        if (c == 0)
            break;
        text += c;
    }
    return text;
}

TVerInfo::TVerInfo(std::u16string_view fileName)
{
    const uint32_t size = GetVerInfoSize(fileName);
    // A size of 0 leaves the object empty without an exception, while a block that fails to load
    // or parse throws out of the constructor.
    if (size == 0)
        return;
    fVerInfo = GetVerInfo(fileName, size);
    Load();
}

TVerInfo::TVerInfo(std::vector<uint8_t> block) : fVerInfo(std::move(block))
{
    if (!fVerInfo.empty())
        Load();
}

void TVerInfo::Load()
{
    fHasVerInfo = true;
    fFixedFileInfo = GetFixedFileInfo(fVerInfo);
    fTransTable = GetTransTable(fVerInfo);
}

std::u16string TVerInfo::GetTranslation(size_t idx) const
{
    if (!fHasVerInfo || idx >= fTransTable.size())
        return {};
    constexpr char16_t kHex[] = u"0123456789abcdef";
    std::u16string key;
    // Four bits at a time, highest first, so leading zeros are kept: Lang 0x0409 and CharSet
    // 0x04B0 give "040904b0", the form GetString takes as trans.
    for (const uint16_t word : {fTransTable[idx].Lang, fTransTable[idx].CharSet})
        for (int shift = 12; shift >= 0; shift -= 4)
            key += kHex[(word >> shift) & 0xF];
    return key;
}

std::u16string TVerInfo::GetString(std::u16string_view trans, std::u16string_view name) const
{
    return fHasVerInfo ? GetVerInfoString(fVerInfo, trans, name) : std::u16string();
}

std::u16string ksVersionText(const TVerInfo& info)
{
    if (!info.HasVerInfo())
        return {};
    const KsFixedFileInfo& fixed = info.FixedFileInfo();
    return cuIntToStr(fixed.dwFileVersionMS >> 16) + u'.' + cuIntToStr(fixed.dwFileVersionMS & 0xFFFF) + u'.' +
           cuIntToStr(fixed.dwFileVersionLS >> 16) + u'.' + cuIntToStr(fixed.dwFileVersionLS & 0xFFFF);
}
