// The process-wide list of external drawings (ZvXrefDrw): one record per file that external
// references name, shared by every drawing, counted by its users, read and read again on request.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class ZvDbDrawing;

inline constexpr size_t kXrefPathMax = 259;
inline constexpr int32_t kXrefReloadIntervalMs = 5000;

// Whether a path named by a drawing may be opened as an external drawing: not empty, no longer
// than 259 characters, without a zero unit, and naming no device (the \\.\ and \\?\ forms and
// the reserved device names such as CON or COM1 are refused). Network paths are taken.
bool dbXrefPathAllowed(std::u16string_view path);
// Whether a path names its folder from the root (a drive and a separator, or a separator): any
// other is relative to the folder of the drawing that names it.
bool dbXrefPathAbsolute(std::u16string_view path);
// Whether a path names a network location (\\server\share or //server/share): such a file is read
// only when the user asks for it, never by a load or the reload check.
bool dbXrefPathNetwork(std::u16string_view path);
// A drawing's external-reference name as a full path: a relative one is taken from the folder of
// the drawing's own file; without that folder the name stays as it is.
std::u16string dbXrefResolvePath(std::u16string_view name, std::u16string_view drawingFile);

// Binds every external reference of the drawing whose name is relative to the file of that name
// in the drawing's own folder (after the drawing was read from its file).
void dbXrefResolveRelative(ZvDbDrawing& drw);

// Who asks a record to read its file: the user (the external references dialog), or the engine
// by itself (after a drawing is loaded, and the reload check).
enum class XrefReader : int32_t { user = 0, engine = 1 };

class ZvXrefDrw {
public:
    explicit ZvXrefDrw(std::u16string_view name);
    ~ZvXrefDrw();
    ZvXrefDrw(const ZvXrefDrw&) = delete;
    ZvXrefDrw& operator=(const ZvXrefDrw&) = delete;

    // Reads the file (the given one, or the record's own) into a new drawing that replaces the
    // held one only when it was read; a failed read keeps the drawing, name and time as they
    // were. Only an allowed, full path of an existing regular file is read, and only as a
    // drawing; a network path only when the user asks.
    bool Load(std::u16string_view file = {}, XrefReader reader = XrefReader::user);
    // Frees the held drawing; the record stays in the list. Refused while its file is being read.
    bool Unload();

    const std::u16string& FileName() const { return fileName; }
    int32_t UseCount() const { return useCount; }
    uint64_t FileTime() const { return fileTime; }
    ZvDbDrawing* Drawing() const { return drawing.get(); }
    // While its file is being read the record is neither read again nor removed.
    bool Loading() const { return loading; }
    void AddUse() { ++useCount; }
    void ReleaseUse()
    {
        if (useCount > 0)
            --useCount;
    }

private:
    std::u16string fileName;
    int32_t useCount = 0;
    uint64_t fileTime = 0;
    std::unique_ptr<ZvDbDrawing> drawing;
    bool loading = false;
};

// The first record whose file name equals the name without regard to case; otherwise a new
// unloaded record (the name cut to 259 characters) appended and made current.
ZvXrefDrw* dbXrefFindOrAdd(std::u16string_view fileName);
// Whether the record is in the list.
bool dbXrefContains(const ZvXrefDrw* record);
int32_t dbXrefCount();
// The record at the index in list order, null outside the list.
ZvXrefDrw* dbXrefAt(int32_t index);
ZvXrefDrw* dbXrefCurrent();
// Makes the record current when it is in the list; otherwise none is current.
void dbXrefSetCurrent(const ZvXrefDrw* record);
// Reads every record again; the number that failed (network paths are left unread and count).
int32_t dbXrefLoadAll();
// Reads again every loaded record whose file is newer than when it was read; the number read.
// Network paths are not looked at.
int32_t dbXrefReloadChanged();
// Reads every record whose folder equals the old one (without regard to case) from the new
// folder; the number read.
int32_t dbXrefMoveFolder(std::u16string_view oldFolder, std::u16string_view newFolder);
// Removes a record of the list that nobody uses.
bool dbXrefRemove(ZvXrefDrw* record);
// Marks deleted every live external reference of the drawing's blocks that shows the record, in
// one undo step of the drawing, and takes each off the record, those erased before too; the number
// marked. Immortal references keep the record. Undone, each reference binds to its file again.
int32_t dbXrefDeleteEntities(ZvDbDrawing& drw, const ZvXrefDrw* record);
// Removes every record that nobody uses; the number removed. Uses by references inside the
// external drawings the list holds count only while their own record is used: records that only
// show themselves or each other go.
int32_t dbXrefUnloadUnused();
