// Markers: small notes pinned at a distance along a curve entity of a block, each of a type from
// the process-wide list of marker types, with a comment and nine short text fields.
#pragma once

#include "engine/base/yqdib.h"
#include "engine/base/yqobject.h"
#include "engine/geometry/ge_values.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

class CYqList;
class CYqStream;
class ZvDbBlock;
class ZvDbEntity;

inline constexpr int32_t kMarkFieldCount = 9;
// Text capacities with their terminator: a comment keeps 127 characters, a name, label or field 31.
inline constexpr size_t kMarkCommentCap = 128;
inline constexpr size_t kMarkFieldCap = 32;
inline constexpr size_t kMarkImageFileCap = 256;
// ZvDbBlock::GetEntityMarkers copies at most this many.
inline constexpr size_t kMarkCopyMax = 50;
// Files from this version carry the markers of each block.
inline constexpr int32_t kMarkersVersion = 125;

// One marker type: its name, picture and the labels of the nine fields.
class ZvMarkType : public CYqObject {
public:
    // The labels arrive as one text, "|" between them; each keeps its first 31 characters, and
    // labels past the ninth are dropped. The picture stays empty.
    ZvMarkType(std::u16string_view typeName, uint64_t typeId, std::u16string_view imageFileName,
               std::u16string_view labelsText, int32_t offsetX, int32_t offsetY);

    // Draws the picture at its own size into the device context for a marker whose point is at
    // the device point: its bottom-left corner at (x + offX, y - offY). Nothing without a picture.
    void Draw(void* dc, int32_t x, int32_t y) const;

    std::u16string name;
    std::u16string imageFile;
    int32_t offX = 0;
    int32_t offY = 0;
    std::array<std::u16string, kMarkFieldCount> labels;
    CYqDib image;
};

// The process-wide list of marker types, in the order of the type file.
CYqList& dbMarkTypes();
// Appends a type; the list owns it.
ZvMarkType* dbAddMarkType(std::unique_ptr<ZvMarkType> type);
// Loads the picture of every type from its image file; false when one could not be loaded.
bool dbLoadMarkTypeImages();
// The first type's id, 0 without types.
int16_t dbFirstMarkType();

class ZvMarker : public CYqObject {
public:
    ZvMarker();
    ZvMarker(ZvDbBlock* ownerBlock, ZvDbEntity* onEntity, double at, const CGePoint* position = nullptr);

    // The type is held in the object's kind as a signed 16-bit number.
    int16_t Type() const { return static_cast<int16_t>(kind); }
    void SetType(int16_t type) { kind = static_cast<uint16_t>(type); }
    // The first type whose name matches without regard to case; false (type unchanged) when none.
    bool SetTypeByName(std::u16string_view typeName);
    // Every field but the list links.
    void CopyFrom(const ZvMarker& other);

    // One marker record with the id of its entity (its own id while it is not linked); texts longer than their capacity are written cut to it, so that the file
    // reads back. True unless the stream failed.
    bool Save(CYqStream& stream) const;
    bool Load(CYqStream& stream);

    ZvDbBlock* block = nullptr;
    ZvDbEntity* entity = nullptr;
    double distance = 0.0;
    double x = 0.0;
    double y = 0.0;
    std::u16string comment;
    std::array<std::u16string, kMarkFieldCount> fields;
};

// Sort order by distance, smallest first: -1, 1, or 0 when equal or either is no number.
int32_t dbCompareMarkersByDistance(const ZvMarker& a, const ZvMarker& b);
