// ZvDbRPlan: the horizontal alignment of a road, a chain of vertices (ZvRPlanRec) joined by
// straights where every inner vertex may carry a circular curve with an entry and an exit
// transition. Update lays the curves out by the kernel's transition-curve solver and measures
// the stations; the plan answers the point at a station and the station of a point.
#pragma once

#include "engine/base/yqlist.h"
#include "engine/database/db_entity.h"
#include "engine/geometry/ge_clothoid.h"
#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <span>
#include <string>

// Property identifiers (CAD_PROP_RPLAN_*): the plan.
inline constexpr int32_t kRPlanPropLen = 6301;
inline constexpr int32_t kRPlanPropMarkArc = 6302;
inline constexpr int32_t kRPlanPropMarkSize = 6303;
inline constexpr int32_t kRPlanPropNVers = 6311;
inline constexpr int32_t kRPlanPropIVer = 6312;
// CAD_PROP_RPVER_*: a vertex, read-only.
inline constexpr int32_t kRPVerPropX = 10041;
inline constexpr int32_t kRPVerPropY = 10042;
inline constexpr int32_t kRPVerPropAngle = 10043;
inline constexpr int32_t kRPVerPropDirAng = 10044;
inline constexpr int32_t kRPVerPropR = 10045;
inline constexpr int32_t kRPVerPropL1 = 10046;
inline constexpr int32_t kRPVerPropL2 = 10047;
inline constexpr int32_t kRPVerPropAngL1 = 10048;
inline constexpr int32_t kRPVerPropAngArc = 10049;
inline constexpr int32_t kRPVerPropAngL2 = 10050;
inline constexpr int32_t kRPVerPropBisec = 10051;
inline constexpr int32_t kRPVerPropDomer = 10052;
inline constexpr int32_t kRPVerPropArcLen = 10053;
inline constexpr int32_t kRPVerPropCurLen = 10054;
inline constexpr int32_t kRPVerPropLine1 = 10055;
inline constexpr int32_t kRPVerPropT1 = 10056;
inline constexpr int32_t kRPVerPropT2 = 10057;
inline constexpr int32_t kRPVerPropLine2 = 10058;
inline constexpr int32_t kRPVerPropDist1 = 10059;
inline constexpr int32_t kRPVerPropDist2 = 10060;
// Identifiers from here up to kRPVerPropLast are vertex properties.
inline constexpr int32_t kRPVerPropFirst = 10041;
inline constexpr int32_t kRPVerPropLast = 10070;

// Marks a road-plan vertex handed to the host.
inline constexpr uint16_t kRPlanVertexFamily = 1411;
// A new plan's marker length.
inline constexpr double kRPlanMarkerSize = 15.0;
// The room SetCurve keeps free on each straight.
inline constexpr double kRPlanCurveGap = 0.00001;
// A station this near a curve's start or end answers that point exactly.
inline constexpr double kRPlanStationSnap = 0.001;
// FindStraightAt: a foot this near an end of a straight is no hit.
inline constexpr double kRPlanStraightEndGap = 0.01;
// The vertex record of the drawing file: x, y, R, L1, L2.
inline constexpr uint32_t kRPlanVertexRecordBytes = 40;

class ZvDbRPlan;

class ZvRPlanRec : public CYqObject {
public:
    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::RoadPlanVertex;
    using HandleClass = ZvRPlanRec;

    ZvRPlanRec(ZvDbRPlan* owner, const CGePoint& p, double r, double l1, double l2);
    // A copy of every field of the source, the computed ones too, for another plan; not invalid.
    void InitCopy(const ZvRPlanRec& source);
    // R, L1 and L2; not invalid, no curve until the next layout.
    void SetCurveParams(double r, double l1, double l2);

    ApiHandle Handle() const { return handleReg.Acquire(this); }
    bool HasHandle() const { return handleReg.Peek() != 0; }
    ZvDbRPlan* Plan() const { return plan; }
    ZvRPlanRec* NextRec() const { return static_cast<ZvRPlanRec*>(Next()); }
    ZvRPlanRec* PrevRec() const { return static_cast<ZvRPlanRec*>(Previous()); }
    // Laid out with a radius and a deflection.
    bool HasCurve() const { return curve.radius > 0.0 && curve.deflection > 0.0; }
    double T1() const { return curve.entryTangent; }
    double T2() const { return curve.exitTangent; }
    // Direction from the predecessor to this vertex (0 for the first).
    double IncomingDirection() const;
    // Direction from this vertex to the next (0 for the last).
    double OutgoingDirection() const;
    // The point and direction at station s along the curve from its start.
    bool CurvePoint(double s, CGePoint& out, double* direction) const;

    // The typed vertex properties through the value registers, 10041 to 10060.
    bool GetProp(int32_t propId) const;

    CGePoint point;
    double radius = 0.0;
    double entryLength = 0.0;
    double exitLength = 0.0;
    double startStation = 0.0;
    double endStation = 0.0;
    // The unsigned turn at an inner vertex, with or without a curve (set by Update).
    double deflection = 0.0;
    CGeTransCurve curve;
    bool invalid = false;

private:
    ZvDbRPlan* plan;
    mutable ApiHandleReg handleReg;
};

class ZvDbRPlan : public ZvDbEntity {
public:
    explicit ZvDbRPlan(ZvDbBlock* block, uint64_t entityId = 0);
    ~ZvDbRPlan() override;

    std::u16string_view GetTypeName() const override { return u"Road Plan"; }
    bool Save(CYqStream& stream) const override;
    // Reads the vertices; the stations come with the drawing's update after the load.
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    // The centre line and the markers.
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList&, CYqList*, const CGeXform*) override { return 0; }
    void Update() override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery&) const override { return false; }
    // Every vertex's whole state in list order; restored only into as many vertices.
    int32_t GetSnapshotSize() const override;
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;
    // Grip i is vertex i.
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    // A road plan is not transformed.
    void Move(const CGePoint&) override {}
    void Scale(const CGePoint&, double, double) override {}
    void Rotate(const CGePoint&, double) override {}
    void Mirror(const CGePoint&, const CGePoint&) override {}
    bool Explode(int32_t*, ZvDbEntity**) override { return false; }
    bool Offset(double, int32_t*, ZvDbEntity**) override { return false; }
    void Displace(const CGePoint&) override {}
    // Vertex properties are refused without a current vertex.
    bool GetProp(int32_t propId) override;
    const DbPropClass* PropClass() const override;

    // Vertex operations. Each change of the vertices is reported (undoable) as one change of
    // property 6311 whose texts are the vertex lists before and after it.
    // Appends a vertex, which becomes current; no update.
    ZvRPlanRec* AddVertex(const CGePoint& p, double r, double l1, double l2);
    // Before the given vertex, or appended without one; null for a vertex of another plan.
    ZvRPlanRec* InsertVertex(const CGePoint& p, double r, double l1, double l2, ZvRPlanRec* before);
    // False for the only vertex and for one of another plan. Curves left invalid are dropped.
    bool DeleteVertex(ZvRPlanRec* vertex);
    void ClearVertices();
    // False for an end vertex, a value below 0 or not finite, or a curve that does not fit
    // between its neighbours' curves; nothing changes then.
    bool SetCurve(ZvRPlanRec* vertex, double r, double l1, double l2);
    // False, with the vertex put back, when the plan would not be valid there.
    bool SetVertexPos(ZvRPlanRec* vertex, const CGePoint& p);
    void ClearInvalidCurves();
    bool SetCurrentVertex(int32_t index);
    int32_t GetCurrentIndex() const;
    ZvRPlanRec* GetVertexAt(int32_t index) const;
    ZvRPlanRec* CurrentVertex() const { return current; }
    ZvRPlanRec* FirstVertex() const { return static_cast<ZvRPlanRec*>(vertices.First()); }
    ZvRPlanRec* LastVertex() const { return static_cast<ZvRPlanRec*>(vertices.Last()); }
    int32_t VertexCount() const { return count; }
    bool Holds(const ZvRPlanRec* vertex) const { return vertices.Contains(vertex); }
    // The first vertex strictly inside the square of that half size around the point.
    ZvRPlanRec* FindVertexAt(const CGePoint& p, double tolerance) const;
    // The first straight within the tolerance whose foot lies clear of its ends: its first vertex
    // and start point; null and (0, 0) for none.
    ZvRPlanRec* FindStraightAt(const CGePoint& p, double tolerance, CGePoint& start) const;
    // Kind 0 on a straight, 1 in a left curve, -1 in a right one.
    bool GetPointAt(double station, CGePoint& point, double& direction, int32_t& elementKind) const;
    // The foot on the centre line, its station along the drawn line and the unsigned offset.
    bool GetDistance(const CGePoint& p, CGePoint& foot, double& station, double& offset) const;

    bool IsValid() const { return valid; }
    double Length() const { return length; }
    bool ShowMarkers() const { return showMarkers; }
    double MarkerSize() const { return markerSize; }
    bool SetShowMarkers(bool on);
    // Any finite size.
    bool SetMarkerSize(double size);

    // The vertex list as the change reports carry it, and putting such a list back (undo).
    std::u16string VertexText() const;
    bool RestoreVertexText(std::u16string_view text);

private:
    // Runs an edit of the vertices and reports it when the list changed.
    template <class Edit>
    auto Reported(Edit&& edit);
    // The centre line alone (a measuring regeneration) or with the markers.
    void RegenLine(CYqList& items, const CGeXform* xform) const;
    void RegenMarkers(CYqList& items, const CGeXform* xform) const;
    ZvRPlanRec* Link(std::unique_ptr<ZvRPlanRec> made, ZvRPlanRec* before);
    // ClearInvalidCurves without its report, for edits that report themselves.
    void DropInvalidCurves();

    int32_t reserved = 0;
    CYqList vertices;
    int32_t count = 0;
    ZvRPlanRec* current = nullptr;
    bool valid = false;
    double length = 0.0;
    bool showMarkers = true;
    double markerSize = kRPlanMarkerSize;
};

ZvDbRPlan* annAsRPlan(ZvDbEntity* entity);
const ZvDbRPlan* annAsRPlan(const ZvDbEntity* entity);

// An empty road plan, unreported (the block's New).
ZvDbRPlan* annNewRPlan(ZvDbBlock& block);
// An empty road plan, reported as added.
ZvDbRPlan* annAddRPlan(ZvDbBlock& block);

void annRegisterRPlan();
