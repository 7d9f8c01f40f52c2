// ZvDbEntity: the base of every drawing entity: its common fields and flags, extended data, the
// 29 operations every entity class implements, cloning, state tests, the reporting setters and
// the common properties 5001 to 5059. ZvSnapQuery: the snap question a window asks an entity.
// The entity itself holds only what nearly every entity needs; values that few entities set
// other than their defaults live beside it (db_entity_side.h).
#pragma once

#include "engine/runtime/api_handles.h"
#include "engine/base/yqobject.h"
#include "engine/database/db_color.h"
#include "engine/database/db_entity_consts.h"
#include "engine/database/db_entity_side.h"
#include "engine/database/db_entity_xdata.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

class CYqList;
struct CRegenContext;
class CYqStream;
class ZvDbBlock;
class ZvDbDrawing;
class DbRecordVisitor;
class ZvDbEntity;
class ZvDbFilling;
class ZvDbLayer;
class ZvDbLinetype;
class ZvGrip;
struct ZvDrwSettings;
struct ZvPropDesc;
class DbPropClass;

// The record a window fills and hands to ZvDbEntity::Osnap of each candidate entity.
struct ZvSnapQuery {
    int32_t modes = 0; // kOsnap* bits asked for
    CGePoint point;    // the cursor, in drawing coordinates
    bool hasBase = false;
    CGePoint base; // perpendicular and tangent snaps are taken from here
    double aperture = 0.0;
    int32_t resultMode = 0;
    CGePoint resultPoint;
    double resultDistance = 0.0;
    // Named by a line or circle that answers a perpendicular or tangent snap before the base
    // point is known.
    ZvDbEntity* pending = nullptr;
    // The drawing size of one device pixel of the snap under way, the step of what the snap
    // regenerates; 0 for none.
    double step = 0.0;
};

// The transform of ZvDbEntity::CloneTo: scale about the base, rotate about it, move it to target.
struct ZvCloneXform {
    CGePoint base;
    CGePoint target;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double angle = 0.0;
};

class ZvDbEntity : public CYqObject {
public:
    // First of the fields, so that it fills the space the base leaves after its own.
    uint32_t flags = 0;

    // No links yet: the factory gives layer, linetype and filling. Without a block the entity
    // stands alone, in no drawing (the engine's redirect block, when set, takes the place of the
    // given one).
    ZvDbEntity(uint16_t typeCode, ZvDbBlock* block, uint64_t entityId = 0);
    ZvDbEntity(const ZvDbEntity&) = delete;
    ZvDbEntity& operator=(const ZvDbEntity&) = delete;
    // Entities read from a file share the large pieces of an arena (db_entity_arena.h).
    static void* operator new(size_t size);
    static void operator delete(void* object, size_t size) noexcept;

    // The operations of every entity class, in their fixed order.
    ~ZvDbEntity() override;                                       // 1
    virtual std::u16string_view GetTypeName() const = 0;          // 2
    virtual bool Save(CYqStream& stream) const;                   // 3: SaveCommon, then the class
    virtual bool Load(CYqStream& stream);                         // 4: LoadCommon, then the class
    // 5: a new entity of the same class with the same class fields, appended to the block.
    virtual ZvDbEntity* Clone(ZvDbBlock& block) const = 0;
    // 6: after a copy into another drawing and the binding of its records there (VisitRecords),
    // what else the class must mend from its source; a block reference finds its block.
    virtual bool RebindTables(const ZvDbEntity& source, ZvDbDrawing& target);
    // 7: the entity's display items, or its polygons into the context's target when it has one, at
    // the context's step; the entity is left as it was.
    virtual void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const;
    virtual int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform);     // 8
    virtual void Update();                                                               // 9
    // 10: at the step of the pick under way, the drawing size of one device pixel (0 for none).
    virtual bool HitRect(const CGeRect& rect, bool crossing, bool insidePolygons, double step) const;
    virtual bool Osnap(ZvSnapQuery& query) const;                                        // 11
    virtual int32_t GetSnapshotSize() const;                                             // 12
    virtual bool SaveSnapshot(std::span<uint8_t> buffer) const;                          // 13
    virtual bool RestoreSnapshot(std::span<const uint8_t> buffer);                       // 14
    virtual bool GetGrip(int32_t n, ZvGrip& grip) const;                                 // 15
    virtual bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update); // 16
    virtual void Move(const CGePoint& vector);                                           // 17
    virtual void Scale(const CGePoint& base, double sx, double sy);                      // 18
    virtual void Rotate(const CGePoint& base, double angle);                             // 19
    virtual void Mirror(const CGePoint& p1, const CGePoint& p2);                         // 20
    virtual bool Explode(int32_t* counter, ZvDbEntity** first);                          // 21
    virtual bool Offset(double distance, int32_t* counter, ZvDbEntity** first);          // 22
    virtual void Displace(const CGePoint& vector);                                       // 23
    virtual int32_t GetPropRowCount() const;                                             // 24
    virtual bool GetPropRow(int32_t n, ZvPropDesc& desc) const;                          // 25
    virtual bool GetPropText(int32_t propId, std::u16string& buffer) const;              // 26
    virtual bool PutPropText(int32_t propId, std::u16string_view text);                  // 27
    virtual bool GetProp(int32_t propId);                                                // 28
    virtual bool PutProp(int32_t propId, int32_t valueType);                             // 29
    // The table of the class's properties, which drives the six above; null for a class without.
    virtual const DbPropClass* PropClass() const;
    // Hands every table record the entity names to the visitor (db_record_walk.h): its layer,
    // linetype and filling, then those of its class.
    void VisitRecords(DbRecordVisitor& visitor);
    // The records of the class besides the common three, and every record of what the entity
    // owns (shape members, the attributes of a reference); none by default.
    virtual void VisitClassRecords(DbRecordVisitor& visitor);
    // The signed distance of a point from the entity, positive on the right of travel, for the
    // offset command's side and distance; false for a class that offsets no contour.
    virtual bool SignedDistance(const CGePoint& point, double& out) const;

    // The shared hit test of classes without one of their own: the extents inside the
    // rectangle, or with the crossing flag the entity's own regeneration touching it.
    bool HitRectByRegen(const CGeRect& rect, bool crossing, double step) const;
    // The shared hit test of classes that regenerate into display items only: the extents inside
    // the rectangle, or with the crossing flag, where the extents meet it, any of the entity's
    // items (regenerated without a transform) touching it.
    bool HitRectByItems(const CGeRect& rect, bool crossing, double step) const;
    // Appends the entity's display polylines at full resolution to the list.
    void RegenPlines(CYqList& items) const;

    // The entity's handle in the engine's handle table (kind entity, sub-kind the type code).
    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::Entity;
    using HandleClass = ZvDbEntity;
    // The entity's handle, taken now when the entity has none yet.
    ApiHandle Handle() const;
    // Whether the entity's handle has left the engine.
    bool HasHandle() const;
    uint16_t TypeCode() const { return kind; }
    ZvDbBlock* Block() const { return block; }
    // The drawing of the owning block, or null without one.
    ZvDbDrawing* GetDrawing() const;
    // The settings of the entity's drawing, or the process defaults without one.
    const ZvDrwSettings& DrawingSettings() const;
    ZvDbEntity* NextEntity() const { return static_cast<ZvDbEntity*>(Next()); }

    // Copying.
    // The class's Clone into the block (the entity's own when none), then the common fields; in a
    // block of another drawing every record the copy names is found or made there by name; with
    // a transform the copy is scaled, rotated and moved. The copy, or null.
    ZvDbEntity* CloneTo(ZvDbBlock* target, const ZvCloneXform* xform = nullptr) const;
    // CloneTo that keeps the source's key and sort key.
    ZvDbEntity* CloneToDrawing(ZvDbBlock& target) const;
    // Key 0; the common settings of the source; the flags only when asked; never selected or marked.
    void CopyCommon(const ZvDbEntity& source, bool withFlags);
    // The drawing's current layer, linetype, linetype scale, colour, lineweight, fill colour and
    // filling, as the factory gives them to a new entity.
    void TakeCurrentSettings();

    // The common part of the entity record in the drawing file; false when the stream failed.
    bool SaveCommon(CYqStream& stream) const;
    bool LoadCommon(CYqStream& stream);
    // Every number the entity's record holds is finite, the rule the file reader applies: an
    // entity that breaks it would make the drawing that holds it unreadable, so the factory
    // refuses it. The record is written to a counting stream, so no class keeps a list of its own.
    bool IsFinite() const;

    // Extended data.
    bool AllocXData(int32_t size, uint16_t dataKind, uint16_t subKind);
    void FreeXData();
    bool CopyXDataFrom(const ZvXData& other);
    bool SetXDataBytes(const void* address);
    // The text register as kind 10001; on failure the entity has no extended data.
    bool SetXDataString();
    bool GetXDataString(size_t capacity, std::u16string& out) const;
    bool HasXDataString() const;
    const ZvXData* XData() const;
    ZvXData* XData();

    // Needle data (db_entity_needle.cpp): a table of 10 bars x 100 needles of 12-byte items in the
    // extended data of kind 10901, made from the drawing's needle plan.
    // On builds the table (replacing other extended data), off frees it; nothing happens for a
    // type that takes no needle data or a drawing whose plan has no bar.
    void InitNeedleData(bool on);
    // Extended data of kind 10901 that holds the whole table.
    bool HasNeedleData() const;
    // The plan has bars, the entity has needle data, a is below the bar count and b below the
    // largest needle count of any bar.
    bool IsNeedleIndexValid(int32_t a, int32_t b) const;
    // False without needle data or outside the table; a needle the plan marks off reads 0.
    bool GetNeedleState(int32_t a, int32_t b, uint8_t& state) const;
    bool GetNeedleItem(int32_t a, int32_t b, std::span<uint8_t, 12> item) const;
    bool SetNeedleState(int32_t a, int32_t b, uint8_t state);
    bool SetNeedleItem(int32_t a, int32_t b, std::span<const uint8_t, 12> item);
    // Every state becomes v; when v is not 1, item (a, b) is then set to 1 (when it lies in the
    // table). Nothing happens without needle data.
    void SetAllNeedleStates(uint8_t v, int32_t a, int32_t b);

    // State tests.
    bool IsDeleted() const { return (flags & kEntFlagDeleted) != 0; }
    bool IsImmortal() const { return (flags & kEntFlagImmortal) != 0; }
    bool IsSelected() const { return (flags & kEntFlagSelected) != 0; }
    bool IsHidden() const { return (flags & kEntFlagHidden) != 0; }
    bool IsClosed() const { return (flags & kEntFlagClosed) != 0; }
    bool IsLocked() const;
    bool IsVisible() const;
    bool IsInvisible() const { return !IsVisible(); }
    bool IsSolidFilled() const;
    bool GetAngle(double& out) const;
    // Reports of the entity's setters go nowhere while its block is quiet, or without a block.
    bool IsQuiet() const;

    // Common values.
    int32_t Key() const;
    ZvDbLayer* Layer() const { return layer; }
    ZvDbLinetype* Linetype() const { return linetype; }
    double LtScale() const;
    int32_t Lineweight() const;
    uint32_t Color() const { return color; }
    double Elevation() const;
    ZvDbFilling* Filling() const;
    uint32_t FillColor() const { return fillColor; }
    int32_t FillAlpha() const;
    const CGeRect& Extents() const { return extents; }
    // Not kept: it follows from the extents.
    double ExtentsDiagonal() const;
    int32_t CurveResolution() const;
    uint64_t SortKey() const;

    // Setters: false when the value is unchanged or refused; a change is reported through the
    // drawing's notifiers unless the block is quiet.
    bool SetDeleted(bool on);
    bool SetImmortal(bool on);
    bool SetHidden(bool on);
    bool SetColor(uint32_t value);
    bool SetColorFromText();
    bool SetColorFromValue(int32_t value, bool asIndex);
    bool SetFillColor(uint32_t value);
    bool SetFillColorFromText();
    bool SetFillColorFromValue(int32_t value, bool asIndex);
    bool SetWipeout(bool on);
    bool SetFillAlpha(int32_t value);
    bool SetFilling(ZvDbFilling* record);
    bool SetFillingBySerial(int32_t serial);
    bool SetFillingByName();
    bool SetSolidFill();
    bool SetNoFill();
    // Only a layer of the entity's own drawing is taken.
    bool SetLayer(ZvDbLayer* record);
    bool SetLayerBySerial(int32_t serial);
    bool SetLayerByName();
    bool SetLinetype(ZvDbLinetype* record);
    bool SetLinetypeBySerial(int32_t serial);
    bool SetLinetypeByName();
    bool SetLtScale(double x);
    bool SetLineweight(int32_t value);
    bool SetLineweightFromReal();
    // Millimetres 0 to 32.5 as a lineweight, or within 0.01 of -3, -2 or -1 that code.
    static bool LineweightFromReal(double r, int32_t& out);
    bool SetKey(int32_t value);
    bool SetElevation(double z);

    // Values stored without a report: for the factory, the file reader and undo, which report
    // (or deliberately do not report) themselves.
    void StoreLayer(ZvDbLayer* record) { layer = record; }
    void StoreLinetype(ZvDbLinetype* record) { linetype = record; }
    void StoreLtScale(double x);
    void StoreLineweight(int32_t value);
    void StoreColor(uint32_t value) { color = value; }
    void StoreKey(int32_t value);
    void StoreSortKey(uint64_t value);
    void StoreElevation(double z);
    void StoreCurveResolution(int32_t value);

    // The one reporting path of every setter, one per kind of value: each goes to the matching
    // notifier of the drawing unless the entity is quiet.
    void ReportBool(int32_t propId, bool oldValue, bool newValue);
    void ReportInt(int32_t propId, int32_t oldValue, int32_t newValue);
    void ReportIds(int32_t propId, uint64_t oldId, uint64_t newId);
    void ReportDouble(int32_t propId, int32_t index, double oldValue, double newValue);
    void ReportStr(int32_t propId, std::u16string_view oldText, std::u16string_view newText);
    // Store a new value in a field of the class and report the change; false, and nothing
    // reported, when it equals the stored one.
    bool ChangeDouble(double& field, double value, int32_t propId);
    bool ChangeBool(bool& field, bool value, int32_t propId);
    bool ChangeCurveResolution(int32_t value, int32_t propId);

    // The rows of the property grid (db_entity_props.cpp): the general rows every entity has, then
    // the class's own.
    int32_t GetGeneralRowCount() const;
    int32_t GetPropRowCountAll() const;
    bool GetPropRowAll(int32_t n, ZvPropDesc& desc) const;
    bool GetGeneralRow(int32_t n, ZvPropDesc& desc) const;
    // The value text of a general row; false for an id of no general row.
    bool GetGeneralRowText(int32_t propId, std::u16string& buffer) const;
    // An edit of a general row through the reporting setters: true when it was handled, even
    // when the value changed nothing; false for the id of no editable general row and for a
    // text that holds no usable value, which changes nothing.
    bool PutGeneralRowText(int32_t propId, std::u16string_view text);
    // Refused when the entity is locked; otherwise a general row, or the class's row followed by
    // the class's Update.
    bool PutPropTextAll(int32_t propId, std::u16string_view text);
    void FormatLineweightRow(std::u16string& buffer) const;

    // The common properties through the value registers; ids below 5100 (db_entity_props.cpp).
    bool GetCommonProp(int32_t propId);
    bool PutCommonProp(int32_t propId, int32_t valueType);

protected:
    // Sets the extents; for the classes' Update.
    void SetExtents(const CGeRect& rect);

    // The optional fields of the entity's class, kept beside it (db_entity_side.h); null while
    // every one of them has its default.
    const DbEntityClassSide* ClassSide() const;
    DbEntityClassSide* ClassSide();
    // Sets or, with null, drops them.
    void SetClassSide(std::unique_ptr<DbEntityClassSide> side);

private:
    // The layer, linetype or filling of this drawing that a handle names, or null.
    ZvDbLayer* LayerFromHandle(ApiHandle handle) const;
    ZvDbLinetype* LinetypeFromHandle(ApiHandle handle) const;
    ZvDbFilling* FillingFromHandle(ApiHandle handle) const;
    // The table of the common properties and general rows (db_entity_props.cpp).
    friend struct DbEntityCommonProps;

    // Where the entity's side values live: its block's store, or the one of entities without a
    // block.
    DbEntitySideStore& SideStore() const;
    const DbEntitySide* FindSide() const { return SideStore().Find(this); }
    DbEntitySide* FindSide() { return SideStore().Find(this); }
    // The record, made now when there is none.
    DbEntitySide& TakeSide() { return SideStore().Take(this); }
    // Stores a side value: nothing is made for a default value.
    template <class T>
    void PutSide(T DbEntitySide::*field, T value);
    // The filling the entity has without a filling of its own: its drawing's first.
    ZvDbFilling* DefaultFilling() const;
    void StoreFilling(ZvDbFilling* record);
    void StoreFillAlpha(uint8_t value);
    // The extended data, replaced; null removes it.
    void StoreXData(std::unique_ptr<ZvXData> data);

    ZvDbBlock* block;
    ZvDbLayer* layer = nullptr;
    ZvDbLinetype* linetype = nullptr;
    uint32_t color = kDbColorByLayer;
    uint32_t fillColor = kDbColorByBlock;
    CGeRect extents;
};
