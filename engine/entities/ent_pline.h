// ZvDbPolyline and its ZvVertex: the general contour of a drawing, a list of vertices with
// elevations, widths and one value each (bulge, corner radius or corner mark by the fit kind).
#pragma once

#include "engine/database/db_entity.h"
#include "engine/database/db_intersect.h"
#include "engine/database/db_undo_subjects.h"
#include "engine/entities/ent_pline_fit.h"
#include "engine/geometry/ge_values.h"
#include "engine/runtime/api_handles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class CGePolyline;
class CRegenBuffer;
class CYqList;
class ZvDbPolyline;
struct ZvPlineFitCache;

// Fit kinds (CAD_PLFIT_*).
inline constexpr int32_t kPlineFitBulge = 0;
inline constexpr int32_t kPlineFitQuad = 5;
inline constexpr int32_t kPlineFitCubic = 6;
inline constexpr int32_t kPlineFitBezier = 7;
inline constexpr int32_t kPlineFitSpline = 99;
inline constexpr int32_t kPlineFitRound = 101;
inline constexpr int32_t kPlineFitLinQuad = 102;

// Polyline flags.
inline constexpr uint32_t kPlineClosed = 0x1;
inline constexpr uint32_t kPlineConstWidth = 0x4;
inline constexpr uint32_t kPlineDefaultRadius = 0x8;
inline constexpr uint32_t kPlineChamfer = 0x10;
inline constexpr uint32_t kPlineHasStartAngle = 0x20;
inline constexpr uint32_t kPlineHasEndAngle = 0x40;
inline constexpr uint32_t kPlineFileValues = 0x80;
inline constexpr uint32_t kPlineFileExtraByte = 0x100;
inline constexpr uint32_t kPlineWidths = 0x400;

// Vertex property identifiers (CAD_PROP_VER_*).
inline constexpr int32_t kVerPropX = 10001;
inline constexpr int32_t kVerPropY = 10002;
inline constexpr int32_t kVerPropZ = 10003;
inline constexpr int32_t kVerPropFix = 10006;
inline constexpr int32_t kVerPropRadius = 10007;
inline constexpr int32_t kVerPropWeight = 10008;
inline constexpr int32_t kVerPropIndex = 10009;
inline constexpr int32_t kVerPropFirst = 10010;
inline constexpr int32_t kVerPropLast = 10011;
inline constexpr int32_t kVerPropW0 = 10012;
inline constexpr int32_t kVerPropW1 = 10013;
inline constexpr int32_t kVerPropSegDx = 10014;
inline constexpr int32_t kVerPropSegDy = 10015;
inline constexpr int32_t kVerPropSegAng = 10016;
inline constexpr int32_t kVerPropSegLen = 10017;
inline constexpr int32_t kVerPropBulge = 10021;
inline constexpr int32_t kVerPropSegArcAng = 10022;
inline constexpr int32_t kVerPropSegArcH = 10023;
inline constexpr int32_t kVerPropSegArcLen = 10024;
inline constexpr int32_t kVerPropSegArcRad = 10025;
inline constexpr int32_t kVerPropLastServed = 10025;

// Polyline property identifiers reported by SetResolution.
inline constexpr int32_t kPlinePropResolA = 5312;
inline constexpr int32_t kPlinePropResolS = 5313;

// The polyline's properties (ent_pline_props*.cpp): the identifiers 5301 to 5325 and the
// pseudo-identifiers that only the grid's text get and put know.
inline constexpr int32_t kPlinePropFit = 5301;
inline constexpr int32_t kPlinePropClosed = 5302;
inline constexpr int32_t kPlinePropNVers = 5303;
inline constexpr int32_t kPlinePropWidth = 5305;
inline constexpr int32_t kPlinePropLen = 5306;
inline constexpr int32_t kPlinePropArea = 5307;
inline constexpr int32_t kPlinePropCw = 5308;
inline constexpr int32_t kPlinePropCcw = 5309;
inline constexpr int32_t kPlinePropZ = 5310;
inline constexpr int32_t kPlinePropConstZ = 5311;
inline constexpr int32_t kPlinePropRadius = 5314;
inline constexpr int32_t kPlinePropChamfer = 5315;
inline constexpr int32_t kPlinePropHasAng0 = 5316;
inline constexpr int32_t kPlinePropAng0 = 5317;
inline constexpr int32_t kPlinePropHasAng2 = 5318;
inline constexpr int32_t kPlinePropAng2 = 5319;
inline constexpr int32_t kPlinePropWipeout = 5325;
inline constexpr int32_t kPlineRowCurrentVertex = 1;
inline constexpr int32_t kPlineRowHasDefaultRadius = 2;
inline constexpr int32_t kPlineRowSegment = 11;
inline constexpr int32_t kPlineRowTangent = 20;
inline constexpr int32_t kPlineRowBisector = 21;

// Identifies a vertex handed to the host: the handle table's check on top of the handle kind.
inline constexpr int32_t kVertexFamily = 13852;
// A bulge of at most this magnitude is a straight segment.
inline constexpr double kPlineStraightBulge = 0.001;
// The arc setters give no bulge above this magnitude.
inline constexpr double kPlineMaxBulge = 1000.0;
// Bulges and radii read from a file below this magnitude are 0.
inline constexpr double kPlineFileValueZero = 0.0001;
// Snapshot: x, y and value per vertex; the spline's two tangent angles after them.
inline constexpr int32_t kPlineSnapshotPerVertex = 24;
inline constexpr int32_t kPlineSnapshotAngles = 16;
// The resolution of the arc pieces that Update measures.
inline constexpr int32_t kPlineUpdateArcResolution = 64;
inline constexpr int32_t kPlineUpdateCurveResolution = 15;

class ZvVertex {
public:
    static constexpr ApiHandleKind kHandleKind = ApiHandleKind::PolylineVertex;
    using HandleClass = ZvVertex;

    ZvVertex(const CGePoint& p, ZvDbPolyline* owner, double value, double startWidth, double endWidth);
    ZvVertex(const ZvVertex& source, ZvDbPolyline* owner);
    ZvVertex(const ZvVertex&) = delete;
    ZvVertex& operator=(const ZvVertex&) = delete;

    // The host's handle, taken when first asked for: drawings hold far more vertices than the
    // handle table has slots.
    ApiHandle Handle() const { return handleReg.Acquire(this); }
    bool HasHandle() const { return handleReg.Peek() != 0; }
    int32_t Family() const { return kVertexFamily; }

    ZvDbPolyline* Owner() const { return owner; }
    const ZvVertex* Next() const;
    const ZvVertex* Prev() const;
    ZvVertex* Next();
    ZvVertex* Prev();
    // Position in the owner's list from 0; -1 when the owner does not hold it.
    int32_t GetIndex() const;
    // The next vertex, or the first for the last vertex of a closed polyline; null for none.
    const ZvVertex* SegmentTarget() const;

    double GetSegDx() const;
    double GetSegDy() const;
    double GetSegAngle() const;
    double GetSegLength() const;
    // The arc to the next vertex (never wrapping); false when there is none.
    bool SegmentArc(CGeArc& arc) const;
    double GetSegArcAngle() const;
    double GetSegArcHeight() const;
    double GetSegArcLength() const;
    double GetSegArcRadius() const;
    static bool GetArcMid(const ZvVertex& vertex, const ZvDbPolyline& polyline, CGePoint& out);
    static void SetArcMid(ZvVertex& vertex, ZvDbPolyline& polyline, const CGePoint& p);

    // Reporting setters (the index goes into the report): false for an equal value, and in a
    // quiet block, where the value is stored without a report.
    static bool SetX(ZvDbPolyline& polyline, ZvVertex& vertex, int32_t index, double x);
    static bool SetY(ZvDbPolyline& polyline, ZvVertex& vertex, int32_t index, double y);
    static bool SetZ(ZvDbPolyline& polyline, ZvVertex& vertex, int32_t index, double z);
    static bool SetBulge(ZvDbPolyline& polyline, ZvVertex& vertex, int32_t index, double bulge);
    static void SetPoint(ZvDbPolyline& polyline, ZvVertex& vertex, const CGePoint& p, int32_t index);

    // Silent setters; each false, nothing changed, where there is no segment to act on.
    void SetFix(bool fixed) { value = fixed ? 0.0 : 1.0; }
    bool SetSegDx(double d);
    bool SetSegDy(double d);
    bool SetSegAngle(double a);
    bool SetSegLength(double l);
    bool SetSegArcAngle(double a);
    bool SetSegArcHeight(double h);
    bool SetSegArcLength(double l);
    bool SetSegArcRadius(double r);

    // The typed properties through the value registers, 10001 to 10025.
    bool GetProp(int32_t propId) const;
    bool PutProp(int32_t propId, int32_t valueType);

    CGePoint point;
    double z = 0.0;
    double value = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;

private:
    friend class ZvDbPolyline;
    ZvVertex* MutableTarget() const;

    ZvDbPolyline* owner;
    // Kept up to date by the owner's list operations.
    int32_t index = -1;
    mutable ApiHandleReg handleReg;
};

class ZvDbPolyline : public ZvDbEntity, public ZvUndoPolyline {
public:
    explicit ZvDbPolyline(ZvDbBlock* block, uint64_t entityId = 0);
    ~ZvDbPolyline() override;

    static std::unique_ptr<ZvDbPolyline> Create(ZvDbBlock* block);

    std::u16string_view GetTypeName() const override { return u"Polyline"; }
    bool Save(CYqStream& stream) const override;
    bool Load(CYqStream& stream) override;
    ZvDbEntity* Clone(ZvDbBlock& block) const override;
    void Update() override;
    int32_t GetSnapshotSize() const override;
    // A buffer smaller than GetSnapshotSize is refused: the snapshot is the caller's value.
    bool SaveSnapshot(std::span<uint8_t> buffer) const override;
    bool RestoreSnapshot(std::span<const uint8_t> buffer) override;

    // Display, snapping, grips and transforms (ent_pline_draw.cpp, ent_pline_transform.cpp).
    void Regen(CYqList& items, const CGeXform* xform, const CRegenContext& context) const override;
    int32_t GetPath(CYqList& items, CYqList* points, const CGeXform* xform) override;
    bool HitRect(const CGeRect& rect, bool crossing, bool pick, double step) const override;
    bool Osnap(ZvSnapQuery& query) const override;
    bool GetGrip(int32_t n, ZvGrip& grip) const override;
    bool PutGrip(int32_t n, const CGePoint& point, double angle, int32_t update) override;
    void Move(const CGePoint& vector) override;
    void Scale(const CGePoint& base, double sx, double sy) override;
    void Rotate(const CGePoint& base, double angle) override;
    void Mirror(const CGePoint& p1, const CGePoint& p2) override;
    // A polyline is not displaced apart from its Move.
    void Displace(const CGePoint& vector) override;
    bool Explode(int32_t* counter, ZvDbEntity** first) override;
    // One line or arc per segment (rounded corners become their arcs or bevels) in the block,
    // each with this polyline's common properties and reported once; the number made.
    int32_t ExplodeToLinesArcs(ZvDbBlock& target) const;
    // The curve at the step as a kernel polyline with the closed flag; empty for fewer than two
    // points.
    void GetCurve(CGePolyline& out, double step) const;
    // The outline regenerated at the step answers for the point: 0 outside, 1 inside, 2 on the
    // boundary.
    int ContainsPoint(const CGePoint& point, double step) const;
    // The handle line of a Bezier control vertex: from the on-curve vertex it belongs to, to it.
    bool GetBezierHandle(CGeLine& out, int32_t index) const;
    // Only straight segments and sharp corners (bulge, rounded and linear-quadratic kinds).
    bool IsStraight() const;
    bool IsWideStraight() const;

    // Editing operations (ent_pline_edit.cpp, ent_pline_edit_order.cpp, ent_pline_join.cpp).
    // Unless said otherwise they report nothing and leave Update to the caller; a vertex that is
    // not this polyline's own is refused.
    // The first vertex strictly inside the square of half size t about the point.
    bool FindVertexAt(const CGePoint& point, ZvVertex** out, double t) const;
    // The vertex that starts the first segment whose piece of curve touches that square.
    bool GetSegmentAt(const CGePoint& point, ZvVertex** out, double t) const;
    bool HasStraightSegmentsAt(const ZvVertex& vertex) const;
    // Replacements of the vertex list; false, nothing changed, for too few points.
    bool SetPoints(const CGePolyline& source);
    bool SetPointArray(std::span<const CGePoint> points, bool closed);
    // Appends a vertex per point item (CItemPoint) of the list; the number appended.
    int32_t AddPoints(const CYqList& points);
    bool CopyVerticesFrom(const ZvDbPolyline& source);
    bool ReplaceVertices(const ZvDbPolyline& source);
    bool MakeRegularPolygon(const CGePoint& centre, bool inscribed, double radius, double startAngle, int32_t sides);
    bool MakeArrow(double shaftWidth, double headWidth);
    void TransformVertices(const CYqList& transforms);
    // A new vertex about 50 pixels from the vertex towards its neighbour; null for a foreign vertex.
    ZvVertex* InsertVertexNear(bool towardsNext, double pixelSize, ZvVertex& vertex);
    void MoveEndVertexTo(const CGePoint& point, bool last);
    void FilletMoveEnd(bool last, const CGePoint& a, const CGePoint& b);
    // The grip-menu vertex's corner rounded with the window's fillet radius.
    bool FilletAtVertex();
    bool MaxCornerRadius(double& radius) const;
    bool GetRoundParams(const ZvVertex& vertex, CGePoint& p1, double& bulge, CGePoint& p2) const;
    // The grip-menu vertex of this polyline, or null.
    ZvVertex* GripMenuVertex() const;
    void Reverse();
    bool SetStartVertex(ZvVertex& vertex);
    // Removes near-duplicate vertices as one undoable step; the number removed.
    int32_t DeleteDuplicateVertices(double t);
    bool CloseIfEndsMeet(double t);
    // Thins the curve with the window's reduction tolerance; the new vertex count.
    int32_t Reduce();
    // Joins a line, arc or polyline on at the end; the net number of vertices gained. The
    // source is never changed.
    int32_t AppendEntity(const ZvDbEntity& entity, bool reversed);
    bool SplitIntoParts(int32_t n, int32_t* count, ZvDbPolyline** first) const;
    bool GetRectangle(CGePoint& centre, double& width, double& height, double& angle, double& radius,
                      int32_t& flag) const;
    // The vertices as the reversal makes them, this polyline unchanged.
    std::vector<ZvUndoVertex> ReversedVertices() const;

    // ZvUndoPolyline.
    std::vector<ZvUndoVertex> GetUndoVertices() const override;
    void SetUndoVertices(const std::vector<ZvUndoVertex>& vertices) override;
    void ReverseVertices() override;
    bool HasNoVertices() const override { return vertices.empty(); }

    // The vertex list.
    int32_t VertexCount() const { return static_cast<int32_t>(vertices.size()); }
    ZvVertex* Vertex(int32_t i) const;
    ZvVertex* FirstVertex() const { return vertices.empty() ? nullptr : vertices.front().get(); }
    ZvVertex* LastVertex() const { return vertices.empty() ? nullptr : vertices.back().get(); }
    ZvVertex* CurrentVertex() const { return current; }
    bool Owns(const ZvVertex* vertex) const;
    int32_t IndexOfVertex(const ZvVertex* vertex) const;

    void ClearVertices();
    ZvVertex* AddVertex(const CGePoint& p, double value, double startWidth, double endWidth);
    ZvVertex* AddVertexCopy(const ZvVertex& source);
    // Before a vertex of this polyline, or appended for none; null for a vertex of another.
    ZvVertex* InsertVertex(ZvVertex* before, const CGePoint& p, double value, double startWidth, double endWidth);
    bool DeleteVertex(ZvVertex* vertex);

    // Flags and values, without reports.
    uint32_t PlineFlags() const { return plineFlags; }
    bool IsPlineClosed() const { return (plineFlags & kPlineClosed) != 0; }
    int32_t Fit() const { return fit; }
    bool IsArcKind() const { return fit == kPlineFitBulge || fit == kPlineFitRound; }
    double ConstWidth() const { return constWidth; }
    double StartAngle() const { return startAngle; }
    double EndAngle() const { return endAngle; }
    double DefaultRadius() const { return defaultRadius; }
    double Length() const { return length; }
    double Area() const { return area; }
    bool IsClockwise() const { return clockwise; }
    bool IsUnderConstruction() const { return underConstruction; }

    void SetClosed(bool closed);
    // Only a known fit kind is taken, by the setter and by the record reader alike.
    static bool IsFitKind(int32_t kind);
    void SetFit(int32_t newFit);
    void SetConstWidth(double width);
    void SetVertexStartWidth(ZvVertex& vertex, double width);
    void SetVertexEndWidth(ZvVertex& vertex, double width);
    void SetDefaultRadius(double radius);
    void SetHasDefaultRadius(bool on) { SetPlineFlag(kPlineDefaultRadius, on); }
    void SetChamfer(bool on) { SetPlineFlag(kPlineChamfer, on); }
    void SetHasStartAngle(bool on) { SetPlineFlag(kPlineHasStartAngle, on); }
    void SetHasEndAngle(bool on) { SetPlineFlag(kPlineHasEndAngle, on); }
    void SetStartAngle(double angle);
    void SetEndAngle(double angle)
    {
        endAngle = angle;
        DropFitCurve();
    }
    void SetZ(double z);
    bool IsConstZ() const;
    // Reports 5312 (arc kinds) or 5313 (curve kinds); false for a value the kind refuses.
    bool SetResolution(int32_t resolution);

    // The curve of the fit kind, replacing what the vector held; it grows with the curve, so a
    // polyline of any size is generated whole. A kind outside the table generates nothing. The
    // curve kept since Update serves every request that would make the same points.
    void GenerateCurve(std::vector<CGePoint>& out, const ZvFitRequest& request) const;
    // The same curve made now, whatever is kept (ent_pline_fit.cpp).
    void GenerateFreshCurve(std::vector<CGePoint>& out, const ZvFitRequest& request) const;
    // The spline and curve-fit kinds keep their curve from Update to the next edit of their
    // vertices, closure, tangents or kind, beside the polyline (ent_pline_fit_cache.cpp).
    void DropFitCurve();
    bool KeepsFitCurve() const;
    void FitBulge(std::vector<CGePoint>& out, const ZvFitRequest& request) const;
    void FitQuad(std::vector<CGePoint>& out, const ZvFitRequest& request) const;
    void FitCubic(std::vector<CGePoint>& out, const ZvFitRequest& request) const;
    void FitBezier(std::vector<CGePoint>& out, const ZvFitRequest& request) const;
    void FitSpline(std::vector<CGePoint>& out, const ZvFitRequest& request) const;
    void FitRound(std::vector<CGePoint>& out, const ZvFitRequest& request) const;
    void FitLinQuad(std::vector<CGePoint>& out, const ZvFitRequest& request) const;
    // The curve rule on the length of the control polygon; a negative step gives the count this
    // polyline computed last (the finest count before its first).
    int32_t BezierSteps(std::span<const CGePoint> controls, const ZvFitRequest& request) const;
    // The finest curve as one path item appended to the list (the first point repeated at the
    // end of a closed polyline); nothing for no curve.
    void MakeCurvePline(CYqList& list) const;
    // Per vertex: the end width of the previous vertex and the start width of this one; true
    // when any is above 0. The span has room for one pair per vertex.
    bool CollectWidths(std::span<std::pair<double, double>> pairs) const;
    bool SignedDistance(const CGePoint& point, double& out) const override;
    // The finest curve, closed back to its start on a closed polyline.
    bool GetInterShape(CGeInterShape& shape, CGePolyline& outline) const;

    double CalcLength() const;
    double CalcArea(bool& cw) const;

    // Offset (ent_pline_offset.cpp): a new polyline beside this one, to the right of travel for a
    // positive distance, in this polyline's block with its common properties, complete and
    // reported once. Bulge polylines are offset piece by piece (lines and arcs joined at their
    // meetings or rounded), rounded ones with their corner radii grown or shrunk, the other kinds
    // by their moved control points. False, nothing made, on a locked layer, in a read-only
    // drawing or with fewer than 2 vertices; true with count 0 when every piece collapses.
    bool Offset(double distance, int32_t* counter, ZvDbEntity** first) override;
    friend class ZvPlineOffset;

    // The factory's construction mode: the host adds vertices, then EndConstruction reports.
    void BeginConstruction() { underConstruction = true; }
    void EndConstruction();

    // Properties (ent_pline_props.cpp). The rows differ by fit kind and show the current vertex
    // and its segment.
    const DbPropClass* PropClass() const override;
    bool GetPropText(int32_t propId, std::u16string& buffer) const override;
    bool GetProp(int32_t propId) override;
    bool PutProp(int32_t propId, int32_t valueType) override;
    // On: closed, the solid filling (reported) and the background as fill colour; off: a
    // background fill colour becomes colour 7. False when nothing changed.
    bool SetWipeout(bool on);
    bool IsWipeout() const;
    // Vertex n becomes the current vertex; false, nothing changed, outside the list.
    bool SetCurrentVertex(int32_t n);
    // The puts of the polyline's own values that may rewrite its vertices run through here: the
    // change is one undoable step that gives back both (a step of its own when no group is
    // open), and the drawing is marked modified. Nothing is recorded for a quiet polyline or
    // when nothing changed.
    void ChangeValuesStep(const std::function<void()>& change);
    ZvUndoPlineValues GetUndoValues() const override;
    void SetUndoValues(const ZvUndoPlineValues& values) override;

private:
    void SetPlineFlag(uint32_t bit, bool on)
    {
        plineFlags = on ? (plineFlags | bit) : (plineFlags & ~bit);
        DropFitCurve();
    }
    void Renumber(size_t from);
    void Zero() { length = area = 0.0; }
    void RecordVertexAdded(int32_t number);
    ZvVertex* Place(size_t at, std::unique_ptr<ZvVertex> vertex);
    // The corner points and fillets of the rounded kind, in curve order.
    struct RoundCorner {
        CGePoint in;
        CGePoint out;
        double bulge = 0.0;
        bool rounded = false;
    };
    std::vector<RoundCorner> RoundCorners() const;
    // The counts of one arc, one curve piece and the spline under the entity's resolution.
    int32_t ArcSteps(double radius, const ZvFitRequest& request) const;
    int32_t CurveSteps(double size, const ZvFitRequest& request, int32_t smallest) const;
    int32_t SplineSteps(const ZvFitRequest& request) const;
    // The one count of every piece of the kind's curve; none where it goes by the piece's size.
    std::optional<int32_t> UniformSteps(const ZvFitRequest& request) const;
    // The kept curve when it serves the request, else null; KeepFitCurve makes it in Update.
    const ZvPlineFitCache* KeptFitCurve(const ZvFitRequest& request) const;
    bool FitCurveMadeFromNow(const ZvPlineFitCache& kept) const;
    void KeepFitCurve();
    // A copy keeps the source's curve: it has the same vertices.
    void KeepFitCurveOf(const ZvDbPolyline& source);
    // Empties the buffer and regenerates into it at the step, without list or transform.
    void RegenInto(CRegenBuffer& buffer, double step) const;
    // Reports of the transforms: every vertex, changed or not, then the associative hatches.
    void ReportVertexMoved(int32_t index, const CGePoint& before, const CGePoint& after);
    void ReportTransformDone();

    std::vector<std::unique_ptr<ZvVertex>> vertices;
    ZvVertex* current = nullptr;
    uint32_t plineFlags = 0;
    double constWidth = 0.0;
    int32_t fit = kPlineFitBulge;
    double startAngle = 0.0;
    double endAngle = 0.0;
    double defaultRadius = 0.0;
    double length = 0.0;
    double area = 0.0;
    bool clockwise = false;
    bool underConstruction = false;
    // A curve is kept in the side record: spares the record's lookup at every vertex edit.
    bool fitCurveKept = false;
    // The Bezier kind's count of the last piece this polyline generated, which its finest curve
    // takes again under the adaptive resolution; 0 before its first generation (never saved).
    mutable int32_t bezierLastSteps = 0;
};

// A new polyline with its defaults, unreported; and one of a fit kind, open or closed, with the
// vertices of a source (reported now) or, without one, under construction until its
// EndConstruction (reported then).
ZvDbPolyline* entNewPolyline(ZvDbBlock& block);
ZvDbPolyline* entAddPolyline(ZvDbBlock& block, int32_t fit, bool closed, const ZvDbPolyline* source);
