// The archive's directory and an entry's bytes, every count, size and offset checked first.
#include "platform/zip/zip_reader.h"

#include "platform/zip/zip_bytes.h"
#include "support/text/zv_utf8.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>

bool TZipMemorySource::Read(uint64_t offset, std::span<uint8_t> out)
{
    // The offset is compared first, so the subtraction cannot wrap; adding offset and length
    // instead could overflow for a huge offset and pass the test.
    if (offset > bytes.size() || out.size() > bytes.size() - offset)
        return false;
    // An empty span may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!out.empty())
        std::memcpy(out.data(), bytes.data() + offset, out.size());
    return true;
}

// The size is taken once here and bounds each later Read. When it cannot be found the stream is
// closed, so IsOpen turns false and Read refuses everything.
TZipFileSource::TZipFileSource(const std::filesystem::path& file) : stream(file, std::ios::binary)
{
    std::error_code error;
    size = std::filesystem::file_size(file, error);
    if (error)
        stream.close();
}

bool TZipFileSource::Read(uint64_t offset, std::span<uint8_t> out)
{
    if (!stream.is_open() || offset > size || out.size() > size - offset)
        return false;
    // A read that came up short leaves the stream's fail bit set, and seekg would then do nothing;
    // clearing it lets one failed Read be followed by a good one.
    stream.clear();
    stream.seekg(static_cast<std::streamoff>(offset));
    stream.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<size_t>(stream.gcount()) == out.size();
}

namespace {

struct TEnd {
    uint64_t position = 0;  // of the record that ends the archive (the ZIP64 record when there is one)
    uint64_t entries = 0;
    uint64_t directorySize = 0;
    uint64_t directoryOffset = 0;
};

// The last end record whose comment reaches exactly to the end of the bytes.
std::optional<uint64_t> FindEnd(IZipSource& source)
{
    const uint64_t size = source.Size();
    if (size < kZipEndSize)
        return std::nullopt;
    // The end record's comment length has 16 bits, so the record starts at most kZipEndSize +
    // 0xFFFF bytes before the end and nothing further forward needs to be searched.
    const uint64_t span = std::min<uint64_t>(size, kZipEndSize + 0xFFFF);
    std::vector<uint8_t> tail(span);
    if (!source.Read(size - span, tail))
        return std::nullopt;
    // Goes backwards from the last place a whole record fits; the decrement inside the condition
    // lets index 0 be tested without the unsigned counter wrapping. The signature alone may also
    // occur inside a comment, so the comment length must fit too: in 1000 bytes with a 10-byte
    // comment, the record at 968 matches because 968 + 22 + 10 = 1000.
    for (size_t at = span - kZipEndSize + 1; at-- > 0;)
        if (zipGet32(tail, at) == kZipEndSig && at + kZipEndSize + zipGet16(tail, at + 20) == span)
            return size - span + at;
    return std::nullopt;
}

// Takes the counts and offsets from the plain end record, then looks for a ZIP64 locator directly
// in front of it. Without a locator the 16- and 32-bit values stand; with one, the ZIP64 record it
// points to supplies all of them, and a bad pointer is an error instead of a return to the short
// values.
std::optional<TEnd> ReadEnd(IZipSource& source, std::u16string& error)
{
    const std::optional<uint64_t> at = FindEnd(source);
    if (!at) {
        error = u"No archive directory found";
        return std::nullopt;
    }
    std::array<uint8_t, kZipEndSize> end{};
    source.Read(*at, end);
    TEnd result{*at, zipGet16(end, 10), zipGet32(end, 12), zipGet32(end, 16)};
    if (zipGet16(end, 4) != 0 || zipGet16(end, 6) != 0) {
        error = u"Archives on several disks are not read";
        return std::nullopt;
    }
    std::array<uint8_t, kZip64LocatorSize> locator{};
    if (*at < kZip64LocatorSize || !source.Read(*at - kZip64LocatorSize, locator) ||
        zipGet32(locator, 0) != kZip64LocatorSig)
        return result;
    // The locator gives the record's offset from the start of the source. The record has to begin
    // no later than the locator, which the comparison checks before anything is read there.
    const uint64_t record = zipGet64(locator, 8);
    std::array<uint8_t, kZip64EndSize> end64{};
    if (record > *at - kZip64LocatorSize || !source.Read(record, end64) || zipGet32(end64, 0) != kZip64EndSig) {
        error = u"The archive's ZIP64 record is damaged";
        return std::nullopt;
    }
    // The position handed back is that of the ZIP64 record, not of the plain one, because the
    // directory is expected to end where this record begins.
    return TEnd{record, zipGet64(end64, 32), zipGet64(end64, 40), zipGet64(end64, 48)};
}

// The ZIP64 extra field replaces each 32-bit field that holds its maximum, in this order.
bool ReadZip64Extra(std::span<const uint8_t> extra, TZipEntry& entry, bool sizeMax, bool packedMax, bool offsetMax)
{
    for (size_t at = 0; at + 4 <= extra.size();) {
        const uint16_t id = zipGet16(extra, at);
        const uint16_t length = zipGet16(extra, at + 2);
        // The loop condition guarantees the four header bytes, so the subtraction cannot wrap; a
        // field longer than what is left makes the whole extra area invalid.
        if (length > extra.size() - at - 4)
            return false;
        if (id == 1) {
            size_t field = at + 4;
            const size_t end = field + length;
            for (auto [wanted, value] : {std::pair{sizeMax, &entry.size}, std::pair{packedMax, &entry.packedSize},
                                         std::pair{offsetMax, &entry.headerOffset}}) {
                // A value that was not at its maximum takes no room in the field. With only the
                // header offset at its maximum, the offset is the first eight bytes and a length
                // of 8 is enough.
                if (!wanted)
                    continue;
                if (field + 8 > end)
                    return false;
                *value = zipGet64(extra, field);
                field += 8;
            }
            return true;
        }
        at += 4 + length;
    }
    // Without a ZIP64 field the entry is acceptable only when none of its 32-bit values asked for
    // one.
    return !sizeMax && !packedMax && !offsetMax;
}

std::string Text(std::span<const uint8_t> bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

std::u16string NameOf(std::string_view raw, uint16_t flags)
{
    // Without the UTF-8 flag the bytes are read as code page 437. The raw bytes stay in
    // storedName, so a kept entry can be written back unchanged whatever this conversion gives.
    return flags & kZipUtf8Flag ? zvFromUtf8(raw) : zipFromCp437(raw);
}

// The extra fields without the ZIP64 one; bytes that do not form a field are kept as they are.
std::string WithoutZip64(std::span<const uint8_t> extra)
{
    // The ZIP64 field is left out because CentralHeader builds a new one from the entry's new
    // place; keeping the old one would leave two in the record.
    std::string kept;
    size_t at = 0;
    while (at + 4 <= extra.size()) {
        const size_t length = zipGet16(extra, at + 2);
        if (length > extra.size() - at - 4)
            break;
        if (zipGet16(extra, at) != 1)
            kept += Text(extra.subspan(at, 4 + length));
        at += 4 + length;
    }
    return kept + Text(extra.subspan(at));
}

// Each entry's local header, name, extra field and data as its header states them (a header that
// cannot be read counts with its fixed part; reading the entry reports it) lie before the directory
// and within no other entry's (one entry's bytes read as many files): an entry's bytes then reach
// at most to the next header, and adding to the archive copies them so, in any order.
bool PlacesAgree(IZipSource& source, const TZipDirectory& directory, std::u16string& error)
{
    struct TSpan {
        uint64_t start, end;
        const TZipEntry* entry;
    };
    std::vector<TSpan> spans;
    spans.reserve(directory.entries.size());
    for (const TZipEntry& e : directory.entries) {
        std::array<uint8_t, kZipLocalSize> local{};
        uint64_t names = 0;
        // The name and extra lengths come from the local header, which may differ from those in
        // the directory.
        if (source.Read(directory.archiveStart + e.headerOffset, local) && zipGet32(local, 0) == kZipLocalSig)
            names = uint64_t{zipGet16(local, 26)} + zipGet16(local, 28);
        // The caller has already checked that headerOffset + packedSize does not pass the
        // directory, so this sum stays close to the file's size and does not wrap.
        const uint64_t end = e.headerOffset + kZipLocalSize + names + e.packedSize;
        if (end > directory.directoryOffset) {
            error = u"An entry lies outside the archive: " + e.name;
            return false;
        }
        spans.push_back({e.headerOffset, end, &e});
    }
    // Once sorted by start, comparing neighbours is enough, since each span passed so far ends no
    // later than the next one starts. A header of 30 bytes at 0 with 5 name bytes and 100 data
    // bytes ends at 135: a neighbour at 135 is accepted, one at 130 is refused. Two entries
    // sharing one header overlap as well.
    std::sort(spans.begin(), spans.end(), [](const TSpan& a, const TSpan& b) { return a.start < b.start; });
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].start < spans[i - 1].end) {
            error = u"The archive's entries overlap: " + spans[i].entry->name;
            return false;
        }
    return true;
}

} // namespace

// Works from the back: the end record gives the directory's size and offset, the directory is read
// in one piece, and its records are parsed one after another. Overlaps can be judged only when all
// entries are known, so PlacesAgree runs last. The caller gets a complete directory or none.
std::optional<TZipDirectory> zipReadDirectory(IZipSource& source, std::u16string& error)
{
    const std::optional<TEnd> end = ReadEnd(source, error);
    if (!end)
        return std::nullopt;
    // A stub in front of the archive (a self-extracting program whose offsets were not shifted)
    // shows as the room between the directory's stated and its real place.
    if (end->directorySize > end->position || end->directoryOffset > end->position - end->directorySize) {
        error = u"The archive's directory lies outside the file";
        return std::nullopt;
    }
    TZipDirectory directory;
    // The directory ends where the end record starts. With that record at 1500, a directory of 200
    // bytes and a stated offset of 300, the archive starts at 1000. Entry offsets stay relative to
    // this start, so each read from the source has to add it.
    directory.archiveStart = end->position - end->directorySize - end->directoryOffset;
    directory.directoryOffset = end->directoryOffset;
    directory.directorySize = end->directorySize;
    // Every record takes at least kZipCentralSize bytes, so this bounds the stated count by the
    // directory's real size before memory is reserved for it.
    if (end->entries > end->directorySize / kZipCentralSize) {
        error = u"The archive's directory holds fewer entries than it states";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(end->directorySize));
    if (!source.Read(directory.archiveStart + end->directoryOffset, bytes)) {
        error = u"The archive's directory cannot be read";
        return std::nullopt;
    }
    const std::span<const uint8_t> all(bytes);
    directory.entries.reserve(static_cast<size_t>(end->entries));
    size_t at = 0;
    for (uint64_t i = 0; i < end->entries; ++i) {
        // at never passes the end of the bytes, because each step forward is checked first; that
        // keeps this subtraction from wrapping.
        if (all.size() - at < kZipCentralSize || zipGet32(all, at) != kZipCentralSig) {
            error = u"The archive's directory is damaged";
            return std::nullopt;
        }
        const size_t nameLength = zipGet16(all, at + 28), extraLength = zipGet16(all, at + 30),
                     commentLength = zipGet16(all, at + 32);
        if (all.size() - at - kZipCentralSize < nameLength + extraLength + commentLength) {
            error = u"The archive's directory is damaged";
            return std::nullopt;
        }
        TZipEntry entry;
        entry.versionNeeded = zipGet16(all, at + 6);
        entry.flags = zipGet16(all, at + 8);
        entry.method = zipGet16(all, at + 10);
        entry.dosTime = zipGet16(all, at + 12);
        entry.dosDate = zipGet16(all, at + 14);
        entry.crc = zipGet32(all, at + 16);
        // The sizes and the offset are first taken as 32-bit values. ReadZip64Extra below replaces
        // those that hold the maximum, so range checks on them must come after that call.
        entry.packedSize = zipGet32(all, at + 20);
        entry.size = zipGet32(all, at + 24);
        entry.externalAttributes = zipGet32(all, at + 38);
        entry.headerOffset = zipGet32(all, at + 42);
        entry.madeBy = zipGet16(all, at + 4);
        entry.internalAttributes = zipGet16(all, at + 36);
        entry.storedName = Text(all.subspan(at + kZipCentralSize, nameLength));
        entry.name = NameOf(entry.storedName, entry.flags);
        entry.extra = WithoutZip64(all.subspan(at + kZipCentralSize + nameLength, extraLength));
        entry.comment = Text(all.subspan(at + kZipCentralSize + nameLength + extraLength, commentLength));
        if (!ReadZip64Extra(all.subspan(at + kZipCentralSize + nameLength, extraLength), entry,
                            entry.size == kZip32Max, entry.packedSize == kZip32Max, entry.headerOffset == kZip32Max)) {
            error = u"The archive's ZIP64 fields are damaged: " + entry.name;
            return std::nullopt;
        }
        // Every entry's header and data lie before the directory.
        if (entry.headerOffset > directory.directoryOffset ||
            entry.packedSize > directory.directoryOffset - entry.headerOffset) {
            error = u"An entry lies outside the archive: " + entry.name;
            return std::nullopt;
        }
        directory.entries.push_back(std::move(entry));
        at += kZipCentralSize + nameLength + extraLength + commentLength;
    }
    if (!PlacesAgree(source, directory, error))
        return std::nullopt;
    return directory;
}

namespace {

constexpr size_t kReadBlock = 64 * 1024;

// Owns a zlib inflate stream for one entry. It cannot be copied, since two owners would end the
// same stream; ok records whether there is a stream to end.
class TInflater {
public:
    // Negative window bits select raw deflate data, without zlib's own header and checksum; the
    // archive format keeps its CRC outside the data.
    TInflater() { ok = inflateInit2(&stream, -MAX_WBITS) == Z_OK; }
    ~TInflater()
    {
        if (ok)
            inflateEnd(&stream);
    }
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;
    z_stream stream{};
    bool ok = false;
};

} // namespace

// Checks the entry's header and place again, then reads the packed bytes in blocks and passes them
// to the sink stored or inflated. The size and CRC can be judged only at the end, so the sink has
// already received bytes when a mismatch is found: the caller must not treat them as good until
// this returns true.
bool zipReadEntry(IZipSource& source, const TZipDirectory& directory, const TZipEntry& entry, const TZipBlockSink& sink,
                  std::u16string& error)
{
    const auto fail = [&](std::u16string_view why) {
        error = std::u16string(why) + u": " + entry.name;
        return false;
    };
    if (entry.flags & 1)
        return fail(u"Encrypted entries are not read");
    if (entry.method != kZipStored && entry.method != kZipDeflated)
        return fail(u"Unknown compression method");
    if (entry.method == kZipStored && entry.packedSize != entry.size)
        return fail(u"The entry's sizes do not agree");
    std::array<uint8_t, kZipLocalSize> local{};
    const uint64_t header = directory.archiveStart + entry.headerOffset;
    // The header must fit whole before the directory. The min keeps the subtraction at zero when
    // the directory offset is smaller than a header.
    if (entry.headerOffset > directory.directoryOffset - std::min(directory.directoryOffset, uint64_t{kZipLocalSize}) ||
        !source.Read(header, local) || zipGet32(local, 0) != kZipLocalSig)
        return fail(u"The entry's header is damaged");
    // The data begins behind the local header's own name and extra field, whose lengths need not
    // equal the directory's.
    const uint64_t dataStart = entry.headerOffset + kZipLocalSize + zipGet16(local, 26) + zipGet16(local, 28);
    if (dataStart > directory.directoryOffset || entry.packedSize > directory.directoryOffset - dataStart)
        return fail(u"The entry's data lies outside the archive");

    uLong crc = crc32(0, nullptr, 0);
    uint64_t produced = 0;
    const auto deliver = [&](std::span<const uint8_t> block) {
        crc = crc32(crc, block.data(), static_cast<uInt>(block.size()));
        produced += block.size();
        return sink(block);
    };
    std::vector<uint8_t> in(kReadBlock), out(kReadBlock);
    TInflater inflater;
    if (entry.method == kZipDeflated && !inflater.ok)
        return fail(u"Out of memory");
    // Stored data has no end mark, so it counts as ended from the start. Deflated data must reach
    // Z_STREAM_END, which also makes a deflated entry with no packed bytes an error.
    bool ended = entry.method == kZipStored;
    for (uint64_t read = 0; read < entry.packedSize;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(kReadBlock, entry.packedSize - read));
        if (n && !source.Read(directory.archiveStart + dataStart + read, std::span(in).first(n)))
            return fail(u"The entry's data cannot be read");
        read += n;
        if (entry.method == kZipStored) {
            if (!deliver(std::span(in).first(n)))
                return fail(u"Cancelled");
            continue;
        }
        inflater.stream.next_in = in.data();
        inflater.stream.avail_in = static_cast<uInt>(n);
        do {
            inflater.stream.next_out = out.data();
            inflater.stream.avail_out = static_cast<uInt>(out.size());
            // Z_BUF_ERROR means only that no progress was possible with the present input and
            // room, so it is not treated as damage.
            const int status = inflate(&inflater.stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
                return fail(u"The entry's data is damaged");
            // The amount is compared before delivery, so produced never exceeds entry.size, the
            // subtraction cannot wrap, and the sink gets no byte beyond the stated size, however
            // far the data would expand.
            const size_t made = out.size() - inflater.stream.avail_out;
            // Never more than the entry says it holds.
            if (made > entry.size - produced)
                return fail(u"The entry holds more than its stated size");
            if (made && !deliver(std::span(out).first(made)))
                return fail(u"Cancelled");
            if (status == Z_STREAM_END) {
                ended = true;
                break;
            }
            // Nothing was made and nothing more can be: leave the inner loop to fetch the next
            // packed block.
            if (status == Z_BUF_ERROR && made == 0)
                break;
        } while (inflater.stream.avail_in > 0 || inflater.stream.avail_out == 0);
        if (ended)
            break;
    }
    if (!ended)
        return fail(u"The entry's data ends early");
    if (produced != entry.size)
        return fail(u"The entry's size does not match");
    if (crc != entry.crc)
        return fail(u"The entry's CRC does not match");
    return true;
}
