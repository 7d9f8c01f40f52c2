/*
 * Writes an archive front to back: entry bytes go out as they are added, while their records wait
 * in entries until Close writes the directory. When an old archive is rewritten, its entries are
 * copied only in Close, so added data lies in front of kept data in the file although the
 * directory keeps the old order. Write advances position, from which each header offset is taken,
 * so appended bytes must pass through it. Close comes last: it releases the old archive and
 * commits the output.
 */
#include "platform/zip/zip_writer.h"

#include "platform/zip/zip_bytes.h"
#include "support/text/zv_utf8.h"
#include "platform/zip/zip_reader.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <optional>

namespace {

constexpr size_t kWriteBlock = 64 * 1024;
// Above this size a file's local header carries ZIP64 sizes: deflate may grow stored-like data a
// little.
constexpr uint64_t kZip64FileSize = 0xFFFF0000u;
// Entries up to this size are packed in memory and written in one piece.
constexpr uint64_t kWholeEntry = 1u << 20;
// A name's length field holds 16 bits.
constexpr size_t kZipNameMax = 0xFFFF;

// A new entry's name: ASCII as it is, any other in UTF-8 with the flag that says so.
void Name(TZipEntry& entry, std::u16string_view name)
{
    entry.name = name;
    // The flag is set only for names outside ASCII; plain ASCII bytes read the same in UTF-8 and
    // code page 437.
    entry.storedName = zvToUtf8(entry.name);
    const bool ascii = std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; });
    entry.flags = ascii ? 0 : kZipUtf8Flag;
}

// Builds the header of a newly added entry. Its length depends only on the name and zip64, not on
// the CRC or sizes, which is what lets AddStream write it again over the first one.
std::string LocalHeader(const TZipEntry& e, bool zip64)
{
    std::string h;
    zipPut32(h, kZipLocalSig);
    zipPut16(h, e.versionNeeded);
    zipPut16(h, e.flags);
    zipPut16(h, e.method);
    zipPut16(h, e.dosTime);
    zipPut16(h, e.dosDate);
    zipPut32(h, e.crc);
    zipPut32(h, zip64 ? kZip32Max : static_cast<uint32_t>(e.packedSize));
    zipPut32(h, zip64 ? kZip32Max : static_cast<uint32_t>(e.size));
    zipPut16(h, static_cast<uint32_t>(e.storedName.size()));
    // The ZIP64 field takes 20 bytes: an id and a length of two bytes each, then two sizes of
    // eight.
    zipPut16(h, zip64 ? 20 : 0);
    h += e.storedName;
    if (zip64) {
        zipPut16(h, 1);
        zipPut16(h, 16);
        zipPut64(h, e.size);
        zipPut64(h, e.packedSize);
    }
    return h;
}

// A kept entry's record keeps its name's bytes, flags, extra fields and comment as they were read;
// only its place (and so the ZIP64 field) is new.
std::string CentralHeader(const TZipEntry& e)
{
    // Only values that need it go into the ZIP64 field, in the order ReadZip64Extra takes them:
    // size, packed size, offset. The test is >= because the maximum itself is the mark for "look
    // in the extra field" and cannot stand for a real value.
    std::string zip64;
    if (e.size >= kZip32Max)
        zipPut64(zip64, e.size);
    if (e.packedSize >= kZip32Max)
        zipPut64(zip64, e.packedSize);
    if (e.headerOffset >= kZip32Max)
        zipPut64(zip64, e.headerOffset);
    std::string extra;
    if (!zip64.empty()) {
        zipPut16(extra, 1);
        zipPut16(extra, static_cast<uint32_t>(zip64.size()));
        extra += zip64;
    }
    // The length field holds 16 bits: fields that no longer fit beside the ZIP64 one are dropped.
    if (e.extra.size() <= 0xFFFF - extra.size())
        extra += e.extra;
    // The low byte holds a version and the high byte the system, so only the low byte is raised to
    // 45, the version ZIP64 needs: 0x0314 becomes 0x032D.
    const uint16_t madeBy = zip64.empty() ? e.madeBy : static_cast<uint16_t>((e.madeBy & 0xFF00) | std::max(e.madeBy & 0xFF, 45));
    std::string h;
    zipPut32(h, kZipCentralSig);
    zipPut16(h, madeBy);
    zipPut16(h, zip64.empty() ? e.versionNeeded : std::max<uint16_t>(e.versionNeeded, 45));
    zipPut16(h, e.flags);
    zipPut16(h, e.method);
    zipPut16(h, e.dosTime);
    zipPut16(h, e.dosDate);
    zipPut32(h, e.crc);
    // Clamping writes the maximum exactly where the full value was put into the ZIP64 field above.
    zipPut32(h, static_cast<uint32_t>(std::min<uint64_t>(e.packedSize, kZip32Max)));
    zipPut32(h, static_cast<uint32_t>(std::min<uint64_t>(e.size, kZip32Max)));
    zipPut16(h, static_cast<uint32_t>(e.storedName.size()));
    zipPut16(h, static_cast<uint32_t>(extra.size()));
    zipPut16(h, static_cast<uint32_t>(e.comment.size()));
    zipPut16(h, 0);  // disk
    zipPut16(h, e.internalAttributes);
    zipPut32(h, e.externalAttributes);
    zipPut32(h, static_cast<uint32_t>(std::min<uint64_t>(e.headerOffset, kZip32Max)));
    return h + e.storedName + extra + e.comment;
}

// Owns a zlib deflate stream for one entry; ok tells whether there is one to end, and copying is
// barred so that it is ended once.
class TDeflater {
public:
    explicit TDeflater(int32_t level)
    {
        // Negative window bits give raw deflate data, the form TInflater reads.
        ok = deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    }
    ~TDeflater()
    {
        if (ok)
            deflateEnd(&stream);
    }
    TDeflater(const TDeflater&) = delete;
    TDeflater& operator=(const TDeflater&) = delete;
    z_stream stream{};
    bool ok = false;
};

} // namespace

// Packs local time into two 16-bit values: years since 1980, month and day, then hours, minutes
// and seconds halved. 15 March 2024, 13:45:31 gives 44 << 9 | 3 << 5 | 15 = 22639 and 13 << 11 |
// 45 << 5 | 15 = 28079; the odd second is lost.
void zipDosTime(const std::filesystem::file_time_type& time, uint16_t& dosDate, uint16_t& dosTime)
{
    const auto system = std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(time));
    const std::time_t seconds = std::chrono::system_clock::to_time_t(system);
    const std::tm* local = std::localtime(&seconds);
    // The format has no year before 1980, so earlier or unconvertible times become 1 January 1980,
    // midnight.
    if (!local || local->tm_year < 80) {
        dosDate = (0 << 9) | (1 << 5) | 1;
        dosTime = 0;
        return;
    }
    // The year has seven bits; 127, the year 2107, is the ceiling, so that a later year does not
    // spill out of the field.
    dosDate = static_cast<uint16_t>(std::min(local->tm_year - 80, 127) << 9 | (local->tm_mon + 1) << 5 | local->tm_mday);
    dosTime = static_cast<uint16_t>(local->tm_hour << 11 | local->tm_min << 5 | local->tm_sec / 2);
}

// The reverse of zipDosTime, for values that may come from any archive. Fields out of range are
// pulled in first: month 0 becomes January, day 0 the first, and a seconds field of 31, which
// would mean 62, becomes 59.
std::filesystem::file_time_type zipFileTime(uint16_t dosDate, uint16_t dosTime)
{
    std::tm local{};
    local.tm_year = (dosDate >> 9) + 80;
    local.tm_mon = std::clamp((dosDate >> 5) & 15, 1, 12) - 1;
    local.tm_mday = std::clamp(dosDate & 31, 1, 31);
    local.tm_hour = std::min(dosTime >> 11, 23);
    local.tm_min = std::min((dosTime >> 5) & 63, 59);
    local.tm_sec = std::min((dosTime & 31) * 2, 59);
    // A negative value lets mktime work out whether daylight saving time applied on that date.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    return std::chrono::time_point_cast<std::filesystem::file_time_type::duration>(
        std::chrono::file_clock::from_sys(std::chrono::system_clock::from_time_t(seconds)));
}

TZipWriter::TZipWriter(const std::filesystem::path& archive) : out(archive) {}

TZipWriter::~TZipWriter() = default;

// Adding to an existing archive is a rewrite from the file onto itself. If there is none, or add
// is false, the writer starts with no old entries.
std::unique_ptr<TZipWriter> TZipWriter::Open(const std::filesystem::path& archive, bool add, std::u16string& error)
{
    std::error_code missing;
    if (add && std::filesystem::exists(archive, missing))
        return Rewrite(archive, archive, {}, error);
    return Rewrite({}, archive, {}, error);
}

std::unique_ptr<TZipWriter> TZipWriter::Rewrite(const std::filesystem::path& from, const std::filesystem::path& archive,
                                                std::span<const uint8_t> prefix, std::u16string& error)
{
    std::unique_ptr<TZipWriter> writer(new TZipWriter(archive));
    if (!writer->out.Ok()) {
        error = writer->WriteError();
        return nullptr;
    }
    // The prefix is written before any entry, so position starts at its length: behind a stub of
    // 1000 bytes the first header offset is 1000.
    writer->Write(std::string(prefix.begin(), prefix.end()));
    if (from.empty())
        return writer;
    writer->from = std::make_unique<TZipFileSource>(from);
    if (!writer->from->IsOpen()) {
        error = u"The archive cannot be read: " + from.u16string();
        return nullptr;
    }
    // The old directory is read and checked before anything is added; its entries' bytes stay
    // where they are until Close, so from must remain open.
    writer->old = zipReadDirectory(*writer->from, error);
    if (!writer->old)
        return nullptr;
    for (const TZipEntry& e : writer->old->entries)
        writer->oldNames.insert(e.name);
    return writer;
}

// Prefers the output's own reason and otherwise names the target, so a failure always has a text.
std::u16string TZipWriter::WriteError() const
{
    const std::u16string& reason = out.Error();
    return reason.empty() ? u"The archive cannot be written: " + out.Target().u16string() : reason;
}

// Appends and keeps two records in step: position, and in tail the last kZip64LocatorSize bytes
// written, which Close examines. With 20 bytes held, writing 5 more makes 25 and drops the first
// 5.
void TZipWriter::Write(const std::string& bytes)
{
    out.Write(bytes);
    position += bytes.size();
    tail += bytes.substr(bytes.size() - std::min(bytes.size(), kZip64LocatorSize));
    tail.erase(0, tail.size() - std::min(tail.size(), kZip64LocatorSize));
}

// Compares whole names exactly. AddFolder stores its names with a closing "/", so a folder is
// found only when asked for with it.
bool TZipWriter::Has(std::u16string_view storedName) const
{
    const std::u16string name(storedName);
    return added.contains(name) || oldNames.contains(name);
}

// Registers a finished entry. A name added twice keeps its first index and gets the later record,
// so the indexes in added stay valid for CopyKept.
void TZipWriter::Take(TZipEntry entry)
{
    // The bytes of an entry replaced within one run stay unused in the file: no directory entry
    // points at them.
    const auto [at, fresh] = added.try_emplace(entry.name, entries.size());
    if (fresh)
        entries.push_back(std::move(entry));
    else
        entries[at->second] = std::move(entry);
}

// Packs size bytes pulled from read, which must fill each block it is given or return false. Take
// is called only at the very end, so an entry that failed or was cancelled is not listed in the
// directory, even if some of its bytes were already written.
template <class Reader>
bool TZipWriter::AddStream(Reader&& read, uint64_t size, TZipEntry entry, int32_t level, const TZipProgress& progress,
                           std::u16string& error)
{
    if (entry.storedName.size() > kZipNameMax) {
        error = u"The name is too long for an archive: " + entry.name;
        return false;
    }
    // Decided from the unpacked size before packing starts, because the header's length must be
    // settled before the data behind it is written.
    const bool zip64 = size >= kZip64FileSize;
    entry.method = level <= 0 ? kZipStored : kZipDeflated;
    entry.versionNeeded = zip64 ? 45 : 20;
    entry.size = size;
    entry.headerOffset = position;
    // A small entry is packed in memory and written once; a large one streams and its header is
    // written again with the CRC and sizes.
    const bool streamed = size > kWholeEntry;
    std::string held;
    const auto emit = [&](const char* bytes, size_t n) {
        if (streamed)
            Write(std::string(bytes, n));
        else
            held.append(bytes, n);
    };
    // This first header only holds the place, since the CRC and packed size are not known yet.
    if (streamed)
        Write(LocalHeader(entry, zip64));

    std::optional<TDeflater> deflating;
    if (entry.method == kZipDeflated && !deflating.emplace(std::clamp(level, 1, 9)).ok) {
        error = u"Out of memory";
        return false;
    }
    uLong crc = crc32(0, nullptr, 0);
    // A stored entry needs no buffer for packed bytes.
    std::vector<uint8_t> in(static_cast<size_t>(std::min<uint64_t>(kWriteBlock, std::max<uint64_t>(size, 1)))),
        packed(entry.method == kZipDeflated ? kWriteBlock : 0);
    uint64_t done = 0, packedSize = 0;
    // The loop leaves from its end, so an empty entry still makes one pass; deflate needs that
    // call with Z_FINISH to write the end of its stream.
    for (;;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(kWriteBlock, size - done));
        if (n && !read(std::span(in).first(n))) {
            error = u"The file cannot be read: " + entry.name;
            return false;
        }
        done += n;
        crc = crc32(crc, in.data(), static_cast<uInt>(n));
        const bool last = done == size;
        if (entry.method == kZipStored) {
            emit(reinterpret_cast<const char*>(in.data()), n);
            packedSize += n;
        } else {
            TDeflater& deflater = *deflating;
            deflater.stream.next_in = in.data();
            deflater.stream.avail_in = static_cast<uInt>(n);
            int status = Z_OK;
            // A full output buffer may mean that more is waiting inside deflate, so it is called
            // again. On the last block it goes on until Z_STREAM_END, or the stream would lack its
            // end.
            do {
                deflater.stream.next_out = packed.data();
                deflater.stream.avail_out = static_cast<uInt>(packed.size());
                status = deflate(&deflater.stream, last ? Z_FINISH : Z_NO_FLUSH);
                const size_t made = packed.size() - deflater.stream.avail_out;
                emit(reinterpret_cast<const char*>(packed.data()), made);
                packedSize += made;
            } while (deflater.stream.avail_out == 0 || (last && status != Z_STREAM_END));
        }
        // Checked for each block, so a full disk ends a long add early.
        if (!out.Ok()) {
            error = WriteError();
            return false;
        }
        if (progress && !progress(done)) {
            error = u"Cancelled";
            return false;
        }
        if (last)
            break;
    }
    entry.crc = static_cast<uint32_t>(crc);
    entry.packedSize = packedSize;
    // Without ZIP64 the header has just 32 bits for the packed size. Sizes below 0xFFFF0000 leave
    // deflate some room to grow; if the data still grows past the limit, the add fails.
    if (!zip64 && packedSize >= kZip32Max) {
        error = u"The file does not fit the archive: " + entry.name;
        return false;
    }
    const std::string header = LocalHeader(entry, zip64);
    // WriteAt goes past Write on purpose: the header replaces bytes already counted, so position
    // must not move. A small entry goes out here for the first time, header and data together.
    if (streamed)
        out.WriteAt(entry.headerOffset, header);
    else
        Write(header + held);
    if (!out.Ok()) {
        error = WriteError();
        return false;
    }
    Take(std::move(entry));
    return true;
}

// The size is fixed before reading. If the file shrinks meanwhile, a block comes up short and the
// add fails; if it grows, the bytes beyond that size are not read.
bool TZipWriter::AddFile(const std::filesystem::path& file, std::u16string_view storedName, int32_t level,
                         const TZipProgress& progress, std::u16string& error)
{
    std::error_code fault;
    const uint64_t size = std::filesystem::file_size(file, fault);
    const auto changed = std::filesystem::last_write_time(file, fault);
    std::ifstream in(file, std::ios::binary);
    if (fault || !in) {
        error = u"The file cannot be read: " + file.u16string();
        return false;
    }
    TZipEntry entry;
    Name(entry, storedName);
    zipDosTime(changed, entry.dosDate, entry.dosTime);
    entry.externalAttributes = 0x20;
    const auto reader = [&](std::span<uint8_t> block) {
        in.read(reinterpret_cast<char*>(block.data()), static_cast<std::streamsize>(block.size()));
        return static_cast<size_t>(in.gcount()) == block.size();
    };
    return AddStream(reader, size, std::move(entry), level, progress, error);
}

bool TZipWriter::AddBytes(std::span<const uint8_t> bytes, std::u16string_view storedName, int32_t level,
                          uint16_t dosDate, uint16_t dosTime, std::u16string& error)
{
    TZipEntry entry;
    Name(entry, storedName);
    entry.dosDate = dosDate;
    entry.dosTime = dosTime;
    entry.externalAttributes = 0x20;
    size_t at = 0;
    const auto reader = [&](std::span<uint8_t> block) {
        // AddStream asks for no more than bytes.size() in all, so the copy stays inside the span.
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), block.size(), block.begin());
        at += block.size();
        return true;
    };
    return AddStream(reader, bytes.size(), std::move(entry), level, {}, error);
}

// Writes a header with no data behind it. The closing "/" is what marks a folder, so "docs" is
// stored as "docs/". There is no error text: false means that the name is too long or that the
// output failed.
bool TZipWriter::AddFolder(std::u16string_view storedName, uint16_t dosDate, uint16_t dosTime)
{
    TZipEntry entry;
    std::u16string name(storedName);
    if (name.empty() || name.back() != u'/')
        name.push_back(u'/');
    Name(entry, name);
    if (entry.storedName.size() > kZipNameMax)
        return false;
    entry.dosDate = dosDate;
    entry.dosTime = dosTime;
    entry.externalAttributes = 0x10;
    entry.headerOffset = position;
    entry.crc = static_cast<uint32_t>(crc32(0, nullptr, 0));
    Write(LocalHeader(entry, false));
    Take(std::move(entry));
    return out.Ok();
}

// Builds the final list of records in kept and copies the old entries that were not replaced, byte
// for byte, without unpacking them. Old entries whose names were added again give their place to
// the new record.
bool TZipWriter::CopyKept(std::vector<TZipEntry>& kept, const TZipProgress& progress, std::u16string& error)
{
    // Each old entry's bytes reach to the next entry's header (or the directory): a data
    // descriptor behind its data goes along.
    std::vector<uint64_t> starts;
    for (const TZipEntry& e : old->entries)
        starts.push_back(e.headerOffset);
    std::sort(starts.begin(), starts.end());
    std::vector<uint8_t> block(kWriteBlock);
    // Marks added entries already listed, by their index in entries. If the old archive held one
    // name twice, the replacement is then listed once, and the last loop adds only what replaced
    // nothing.
    std::vector<bool> placed(entries.size());
    uint64_t copied = 0;
    for (const TZipEntry& e : old->entries) {
        if (const auto replacing = added.find(e.name); replacing != added.end()) {
            if (!placed[replacing->second])
                kept.push_back(entries[replacing->second]);
            placed[replacing->second] = true;
            continue;
        }
        // Finds the first header beyond this one. With headers at 0, 500 and 900 and the directory
        // at 1200, the entry at 500 copies 400 bytes and the one at 900 copies 300.
        const auto next = std::upper_bound(starts.begin(), starts.end(), e.headerOffset);
        const uint64_t end = next == starts.end() ? old->directoryOffset : *next;
        TZipEntry moved = e;
        // Taken before the copy starts, while position is still where the entry's header will
        // land.
        moved.headerOffset = position;
        for (uint64_t done = e.headerOffset; done < end;) {
            const size_t n = static_cast<size_t>(std::min<uint64_t>(kWriteBlock, end - done));
            if (!from->Read(old->archiveStart + done, std::span(block).first(n))) {
                error = u"The archive cannot be read: " + e.name;
                return false;
            }
            Write(std::string(reinterpret_cast<const char*>(block.data()), n));
            done += n;
            copied += n;
            // copied runs on over all entries, so the progress counts bytes of the whole copy and
            // not of one entry.
            if (progress && !progress(copied)) {
                error = u"Cancelled";
                return false;
            }
        }
        kept.push_back(std::move(moved));
    }
    for (size_t i = 0; i < entries.size(); ++i)
        if (!placed[i])
            kept.push_back(entries[i]);
    return true;
}

bool TZipWriter::Close(std::u16string& error, const TZipProgress& progress)
{
    // The old entries in their order (an added one in the place of the one it replaces), then
    // the added ones.
    if (old) {
        // Collected in a separate list, because CopyKept still reads entries through the indexes
        // in added.
        std::vector<TZipEntry> all;
        if (!CopyKept(all, progress, error))
            return false;
        entries = std::move(all);
    }
    const uint64_t directoryOffset = position;
    for (const TZipEntry& e : entries)
        Write(CentralHeader(e));
    const uint64_t directorySize = position - directoryOffset;
    // Bytes kept from the old archive (an entry's comment, a stub) that end the directory as a ZIP64
    // locator would be read as one: the ZIP64 records are written then, and the locator is ours.
    std::string locator;
    zipPut32(locator, kZip64LocatorSig);
    // ReadEnd looks for a locator directly in front of the end record, and those are the bytes
    // tail holds at this point.
    const bool lookalike = tail.size() == kZip64LocatorSize && tail.starts_with(locator);
    // The limits count as too large themselves, because 0xFFFF and the 32-bit maximum are the
    // marks for ZIP64; 65535 entries already need it.
    const bool zip64 = entries.size() >= 0xFFFF || directoryOffset >= kZip32Max || directorySize >= kZip32Max || lookalike;
    std::string end;
    if (zip64) {
        const uint64_t record = position;
        zipPut32(end, kZip64EndSig);
        // The record's stated size leaves out its first 12 bytes, the signature and this size
        // field.
        zipPut64(end, kZip64EndSize - 12);
        zipPut16(end, 45);
        zipPut16(end, 45);
        zipPut32(end, 0);
        zipPut32(end, 0);
        zipPut64(end, entries.size());
        zipPut64(end, entries.size());
        zipPut64(end, directorySize);
        zipPut64(end, directoryOffset);
        zipPut32(end, kZip64LocatorSig);
        zipPut32(end, 0);
        // The place of the ZIP64 record from the file's first byte, which ReadEnd takes from
        // offset 8 of the locator.
        zipPut64(end, record);
        zipPut32(end, 1);
    }
    zipPut32(end, kZipEndSig);
    zipPut16(end, 0);
    zipPut16(end, 0);
    zipPut16(end, static_cast<uint32_t>(std::min<size_t>(entries.size(), 0xFFFF)));
    zipPut16(end, static_cast<uint32_t>(std::min<size_t>(entries.size(), 0xFFFF)));
    zipPut32(end, static_cast<uint32_t>(std::min<uint64_t>(directorySize, kZip32Max)));
    zipPut32(end, static_cast<uint32_t>(std::min<uint64_t>(directoryOffset, kZip32Max)));
    // No archive comment is written, so the end record closes the file, as FindEnd requires of a
    // comment length of 0.
    zipPut16(end, 0);
    Write(end);
    // The old archive may be the target: it is let go before the new one takes its place.
    from.reset();
    // Every failure above returns before this call, so an unfinished archive is not committed.
    if (!out.Commit()) {
        error = WriteError();
        return false;
    }
    return true;
}
