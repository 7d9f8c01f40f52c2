// The undo records: one class per kind of change, held by the undo manager between begin and
// end markers (plain CYqObject of kinds 1 and 2). A record's identifier is its committed mark:
// 0 while its group is open, 1 once the group is closed.
#pragma once

#include "engine/base/yqobject.h"
#include "engine/database/db_undo_subjects.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

class CYqList;
class ZvDbEntity;

inline constexpr uint16_t kUndoBegin = 1;
inline constexpr uint16_t kUndoEnd = 2;
inline constexpr uint16_t kUndoDrwProp = 10;
inline constexpr uint16_t kUndoEntProp = 11;
inline constexpr uint16_t kUndoAddEntity = 12;
inline constexpr uint16_t kUndoPlineVer = 13;
inline constexpr uint16_t kUndoPlineReduce = 14;
inline constexpr uint16_t kUndoSelEdit = 15;
inline constexpr uint16_t kUndoSelCopy = 16;
inline constexpr uint16_t kUndoSelAlign = 17;
inline constexpr uint16_t kUndoExplode = 18;
inline constexpr uint16_t kUndoJoin = 19;
inline constexpr uint16_t kUndoResizeImage = 21;
inline constexpr uint16_t kUndoEntGeometry = 22;
inline constexpr uint16_t kUndoOrder = 23;
inline constexpr uint16_t kUndoBlockBase = 24;
// 25: table records (db_record_edit.h).
inline constexpr uint16_t kUndoLayerOverrides = 26;

// Sub-kinds of CUndoPlineVer.
inline constexpr int32_t kUndoVerDeleted = 0;
inline constexpr int32_t kUndoVerAdded = 1;
inline constexpr int32_t kUndoVerReversed = 2;
inline constexpr int32_t kUndoVerStart = 3;

// Sub-kinds of CUndoSelEdit.
inline constexpr int32_t kUndoSelErase = 0;
inline constexpr int32_t kUndoSelMove = 1;
inline constexpr int32_t kUndoSelRotate = 2;
inline constexpr int32_t kUndoSelScale = 3;
inline constexpr int32_t kUndoSelMirror = 4;

// Modes of CUndoJoin.
inline constexpr int32_t kUndoJoinOne = 0;
inline constexpr int32_t kUndoJoinPairs = 1;

// A record about one entity. The entity is named by reference; when the entity is freed the
// drawing's freeing hook clears the reference, and the record then changes nothing.
class CUndoEntityRecord : public CYqObject {
public:
    CUndoEntityRecord(uint16_t recordKind, ZvDbEntity* subject) : CYqObject(0, recordKind, 0), entity(subject) {}
    ZvDbEntity* entity;
};

class CUndoDrwPropVar : public CYqObject {
public:
    CUndoDrwPropVar(int32_t property, std::variant<int32_t, double> before, std::variant<int32_t, double> after)
        : CYqObject(0, kUndoDrwProp, 0), propId(property), oldValue(before), newValue(after)
    {
    }
    int32_t propId;
    std::variant<int32_t, double> oldValue;
    std::variant<int32_t, double> newValue;
};

// A boolean, an integer, a real, a table-record identifier or an owned text.
using UndoValue = std::variant<bool, int32_t, double, uint64_t, std::u16string>;

class CUndoEntPropVar : public CUndoEntityRecord {
public:
    // The family word is 1 when the values are texts.
    CUndoEntPropVar(ZvDbEntity* subject, int32_t property, UndoValue before, UndoValue after, int32_t vertexIndex = 0);
    int32_t propId;
    UndoValue oldValue;
    UndoValue newValue;
    int32_t index;
};

class CUndoAddEntity : public CUndoEntityRecord {
public:
    explicit CUndoAddEntity(ZvDbEntity* subject) : CUndoEntityRecord(kUndoAddEntity, subject) {}
};

class CUndoPlineVer : public CUndoEntityRecord {
public:
    CUndoPlineVer(ZvDbEntity* polyline, int32_t what, int32_t vertexNumber)
        : CUndoEntityRecord(kUndoPlineVer, polyline), subKind(what), number(vertexNumber)
    {
    }
    int32_t subKind;
    // Counted from 0 along the vertex list; for a start-vertex change the number of the vertex
    // that became the first.
    int32_t number;
    // The vertex deleted or added, whole, so that undo puts back its bulge and widths too.
    ZvUndoVertex vertex;
    // Start vertex: the point of the first vertex before the change.
    CGePoint firstPoint;
    // Start vertex: the number of vertices then; a later count tells the polyline changed.
    int32_t count = 0;
};

class CUndoPlineReduce : public CUndoEntityRecord {
public:
    CUndoPlineReduce(ZvDbEntity* polyline, std::vector<ZvUndoVertex> before, std::vector<ZvUndoVertex> after)
        : CUndoEntityRecord(kUndoPlineReduce, polyline), oldVertices(std::move(before)), newVertices(std::move(after))
    {
    }
    std::vector<ZvUndoVertex> oldVertices;
    std::vector<ZvUndoVertex> newVertices;
    // Set when the change rewrote the polyline's own values too; they go back before the vertices.
    bool hasValues = false;
    ZvUndoPlineValues oldValues;
    ZvUndoPlineValues newValues;
};

// The snapshots of the entities of a set edit before and after it, one span per entity in
// offsets[i] .. offsets[i + 1], so that undo and redo put the coordinates back bit for bit; an
// entity whose class keeps no snapshot has an empty span and is transformed back instead.
struct ZvUndoShots {
    std::vector<uint8_t> before;
    std::vector<uint8_t> after;
    std::vector<size_t> offsets;
    // Takes the entity's snapshot before its edit; Finish takes the one after.
    void Begin(const ZvDbEntity& entity);
    void Finish(const ZvDbEntity& entity);
    bool Has(size_t i) const { return i + 1 < offsets.size() && offsets[i + 1] > offsets[i]; }
};

class CUndoSelEdit : public CYqObject {
public:
    CUndoSelEdit(int32_t subKind, const CYqList& list);
    int32_t subKind;
    std::vector<uint64_t> entityIds;
    // Move: dx, dy; rotate and scale: the centre; mirror: x1, y1, x2, y2 of the mirror line.
    double params[4] = {0.0, 0.0, 0.0, 0.0};
    // Rotate: the angle in radians; scale: the factor.
    double value = 0.0;
    ZvUndoShots shots;
};

class CUndoSelCopy : public CYqObject {
public:
    explicit CUndoSelCopy(const CYqList& copies);
    std::vector<uint64_t> entityIds;
};

// The item the align operation hands over: the entity's identifier and its move vector.
class CUndoEntMove : public CYqObject {
public:
    CUndoEntMove(uint64_t entityId, double moveX, double moveY) : CYqObject(entityId, 0, 0), dx(moveX), dy(moveY) {}
    double dx;
    double dy;
};

class CUndoSelAlign : public CYqObject {
public:
    // Of CUndoEntMove items.
    explicit CUndoSelAlign(const CYqList& moves);
    std::vector<uint64_t> entityIds;
    std::vector<CGePoint> vectors;
    ZvUndoShots shots;
};

// A new order of a block's list: the identifiers of its entities before and after.
class CUndoOrder : public CYqObject {
public:
    CUndoOrder(std::vector<uint64_t> beforeIds, std::vector<uint64_t> afterIds)
        : CYqObject(0, kUndoOrder, 0), before(std::move(beforeIds)), after(std::move(afterIds))
    {
    }
    std::vector<uint64_t> before;
    std::vector<uint64_t> after;
};

// A new base point of a block, named by its record identifier.
class CUndoBlockBase : public CYqObject {
public:
    CUndoBlockBase(uint64_t block, const CGePoint& beforePoint, const CGePoint& afterPoint)
        : CYqObject(0, kUndoBlockBase, 0), blockId(block), before(beforePoint), after(afterPoint)
    {
    }
    uint64_t blockId;
    CGePoint before;
    CGePoint after;
};

// The identifier list is a run of groups: the replaced entity, the number of pieces N, then the
// N pieces.
class CUndoExplode : public CYqObject {
public:
    explicit CUndoExplode(std::vector<uint64_t> idList) : CYqObject(0, kUndoExplode, 0), entityIds(std::move(idList)) {}
    std::vector<uint64_t> entityIds;
};

class CUndoJoin : public CYqObject {
public:
    CUndoJoin(int32_t joinMode, const CYqList& list);
    int32_t mode;
    std::vector<uint64_t> entityIds;
};

class CUndoResizeImage : public CUndoEntityRecord {
public:
    CUndoResizeImage(ZvDbEntity* imageRef, const ZvUndoImageSize& before, const ZvUndoImageSize& after)
        : CUndoEntityRecord(kUndoResizeImage, imageRef), oldSize(before), newSize(after)
    {
    }
    ZvUndoImageSize oldSize;
    ZvUndoImageSize newSize;
};

// An entity's bytes before and after an edit: the whole geometry as its snapshot holds it
// (kUndoEntGeometry, for classes whose edits change more than their reported properties), or a
// viewport's layer overrides (kUndoLayerOverrides, ZvUndoLayerOverrides).
class CUndoEntBytes : public CUndoEntityRecord {
public:
    CUndoEntBytes(uint16_t recordKind, ZvDbEntity* subject, std::vector<uint8_t> before, std::vector<uint8_t> after)
        : CUndoEntityRecord(recordKind, subject), oldBytes(std::move(before)), newBytes(std::move(after))
    {
    }
    std::vector<uint8_t> oldBytes;
    std::vector<uint8_t> newBytes;
};
