// The dimension style dialog's preview: sample geometry with a dimension of every kind the mode
// shows, all made through the factory and given the style, in the preview block.
#include "engine/annotations/ann_dimang.h"
#include "engine/annotations/ann_dimlin.h"
#include "engine/annotations/ann_dimrad.h"
#include "engine/annotations/ann_leader.h"

#include "engine/database/db_block.h"
#include "engine/database/db_dimstyle.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_arc.h"
#include "engine/entities/ent_circle.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_pline.h"
#include "engine/geometry/ge_angle.h"
#include "engine/geometry/ge_tolerances.h"

#include <array>
#include <cmath>
#include <span>
#include <vector>

namespace {

// The modes of the preview.
inline constexpr int32_t kPreviewAll = 0;
inline constexpr int32_t kPreviewLines = 1;
inline constexpr int32_t kPreviewAngles = 2;
inline constexpr int32_t kPreviewCircles = 3;
inline constexpr int32_t kPreviewOrdinates = 4;
// The highest mode is also the upper bound BuildPreview accepts and the one its default case
// draws; a mode added after it needs both places changed.
inline constexpr int32_t kPreviewLeaders = 5;
// The sample geometry's colour, RGB (204, 153, 0).
inline constexpr uint32_t kPreviewColour = 0x99CC;
// Sample lengths are multiples of the scaled text height over this.
inline constexpr double kPreviewUnitDivisor = 2.5;

// Lives for one BuildPreview call and holds only references to the style and the block. The mode
// methods create entities in the block and pass them to Sample or Dim, which skip null and record
// the rest for ThinLines.
class Preview {
public:
    Preview(ZvDbDimStyle& dimStyle, ZvDbBlock& into, double unit) : style(dimStyle), block(into), c(unit) {}

    void All();
    void Lines();
    void Angles();
    void Circles();
    void Ordinates();
    void Leaders();

    // Line weight 0 on every entity made.
    void ThinLines()
    {
        for (ZvDbEntity* e : made)
            e->SetLineweight(0);
    }

private:
    void Sample(ZvDbEntity* e)
    {
        if (!e)
            return;
        e->SetColor(kPreviewColour);
        made.push_back(e);
    }
    void Dim(ZvDbDim* d)
    {
        if (!d)
            return;
        // The factory gives a dimension the drawing's style, so the previewed style has to be set
        // before Update works out the layout.
        d->SetStyle(&style);
        d->Update();
        made.push_back(d);
    }
    void Polygon(std::span<const CGePoint> points, double lastBulge);
    void Triangle();
    // Sample units to drawing units. With text height 2.5 and overall scale 1, c is 1 and P(40, 0)
    // is (40, 0); with text height 5 it is (80, 0), so the sample grows along with the text.
    CGePoint P(double x, double y) const { return {x * c, y * c}; }
    // The point at the distance off the middle of a-b, on the right of a to b.
    static CGePoint OffMiddle(const CGePoint& a, const CGePoint& b, double distance)
    {
        // A quarter turn clockwise from the direction a to b. For a (0, 0), b (10, 0) and distance
        // 4 the result is (5, -4); swapping a and b would put it on the other side.
        return annPolar({(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}, geAngle(a, b) - kGeHalfPi, distance);
    }

    ZvDbDimStyle& style;
    ZvDbBlock& block;
    const double c;
    // Not owned: nothing here deletes these entities.
    std::vector<ZvDbEntity*> made;
};

void Preview::Polygon(std::span<const CGePoint> points, double lastBulge)
{
    ZvDbPolyline* pline = entAddPolyline(block, kPlineFitBulge, true, nullptr);
    if (!pline)
        return;
    // Only the last vertex carries the bulge, which shapes the piece from there back to the first
    // point; the other vertices get 0.
    for (size_t i = 0; i < points.size(); ++i)
        pline->AddVertex(points[i], i + 1 == points.size() ? lastBulge : 0.0, 0.0, 0.0);
    pline->EndConstruction();
    Sample(pline);
}

void Preview::All()
{
    // The first and last points leave out the lower left corner, which the bulge of 0.4 rounds
    // off. The dimensions below pick their points by index, so the order matters.
    const std::array<CGePoint, 7> outline{P(11.17425, 0),        P(40, 0),       P(25.961813, 24.302758),
                                          P(14.10972, 24.302758), P(14.10972, 27.77842), P(0, 27.77842),
                                          P(0, 11.17425)};
    Polygon(outline, 0.4);
    // Both ends of the rounded corner, (11.17425, 0) and (0, 11.17425), lie 11.17425 from this
    // centre.
    const CGePoint centre = P(11.17425, 11.17425);
    const double r = 6.1 * c;
    if (ZvDbCircle* circle = entNewCircle(block)) {
        circle->SetCenter(centre);
        circle->SetRadius(r);
        Sample(circle);
    }
    const CGePoint& topLeft = outline[5];
    const CGePoint& topRight = outline[4];
    Dim(annAddDimLin(block, topLeft, topRight, {(topLeft.x + topRight.x) / 2.0, topLeft.y + 5.95 * c}, 0.0));
    const CGePoint& leftLow = outline[6];
    Dim(annAddDimLin(block, leftLow, topLeft, {-5.95 * c, (leftLow.y + topLeft.y) / 2.0}, kGeHalfPi));
    const CGePoint& bottomRight = outline[1];
    const CGePoint& slantTop = outline[2];
    // From the bottom right corner up to the slanted edge's top, the right-hand side is outside
    // the outline.
    Dim(annAddDimAli(block, bottomRight, slantTop, OffMiddle(bottomRight, slantTop, 7.0 * c)));
    const double slant = geDistance(bottomRight, slantTop);
    const double a1 = geAngle(bottomRight, slantTop);
    const double a2 = geAngle(bottomRight, outline[0]);
    // The point lies on the bisector of the corner: the edges run at about 120 and 180 degrees, so
    // it stands at 150 degrees, at 0.7 of the slanted edge's length.
    Dim(annAddDimAng(block, bottomRight, slantTop, outline[0],
                     annPolar(bottomRight, a1 + geNormAngle(a2 - a1) / 2.0, 0.7 * slant), 0.5));
    const double down = 225.0 * kGePi / 180.0;
    // The text stands 17.27425 units from the centre, beyond the missing corner at (0, 0), which
    // is about 15.8 away.
    Dim(annAddDimDia(block, centre, annPolar(centre, down, r), annPolar(centre, down, r + 11.17425 * c)));
}

void Preview::Triangle()
{
    const std::array<CGePoint, 3> corners{P(0, 0), P(0, 15.31427), P(23.17425, 0)};
    Polygon(corners, 0.0);
}

void Preview::Lines()
{
    Triangle();
    const CGePoint o = P(0, 0);
    const CGePoint top = P(0, 15.31427);
    const CGePoint right = P(23.17425, 0);
    Dim(annAddDimLin(block, o, top, {-4.3 * c, top.y / 2.0}, kGeHalfPi));
    Dim(annAddDimLin(block, o, right, {right.x / 2.0, -4.5 * c}, 0.0));
    Dim(annAddDimAli(block, right, top, OffMiddle(right, top, 4.5 * c)));
}

void Preview::Angles()
{
    Triangle();
    const CGePoint o = P(0, 0);
    const CGePoint top = P(0, 15.31427);
    const CGePoint corner = P(23.17425, 0);
    const auto toward = [](const CGePoint& a, const CGePoint& b, double share) {
        return CGePoint{a.x + share * (b.x - a.x), a.y + share * (b.y - a.y)};
    };
    // The points given to the three angular dimensions lie at 0.75, 0.33 and 0.5 of the slanted
    // edge's length from the corner, which keeps three measurements of one angle apart.
    Dim(annAddDimAng(block, corner, top, o, toward(top, corner, 0.25), 0.5));
    ZvDbDimAng* second = annAddDimAng(block, corner, top, o, toward(corner, top, 0.33), -1.5);
    // The extension lines are switched off before Dim, so its Update already sees the change. The
    // test is needed because the pointer is used before Dim's own null check.
    if (second) {
        second->SetExtLine1(false);
        second->SetExtLine2(false);
    }
    Dim(second);
    const double a1 = geAngle(corner, top);
    const double a2 = geAngle(corner, o);
    const CGePoint arc = annPolar(corner, a1 + geNormAngle(a2 - a1) / 2.0, 0.5 * geDistance(corner, top));
    ZvDbDimAng* lines = annAddDimAng2(block, corner, top, arc, 0.5, corner, o);
    if (lines)
        lines->SetExtLine2(false);
    Dim(lines);
}

void Preview::Circles()
{
    const double r = 7.12345 * c;
    if (ZvDbCircle* circle = entNewCircle(block)) {
        circle->SetCenter({0.0, 0.0});
        circle->SetRadius(r);
        Sample(circle);
    }
    Sample(entAddLine(block, {-1.2 * r, 2.0 * r}, {2.0 * r, 2.0 * r}));
    Sample(entAddLine(block, {4.0 * r, 0.0}, {4.0 * r, -2.0 * r}));
    const CGePoint arcCentre{4.0 * r, 2.0 * r};
    // The circle of radius 2r about (4r, 2r) passes through (2r, 2r) and (4r, 0), the ends of the
    // two lines, so the arc joins them into one contour.
    Sample(entAddArc(block, arcCentre, 2.0 * r, -kGeHalfPi, -kGeHalfPi));
    const double a330 = 330.0 * kGePi / 180.0;
    Dim(annAddDimDia(block, {0.0, 0.0}, annPolar({0.0, 0.0}, a330, r), annPolar({0.0, 0.0}, a330, 2.7 * r)));
    const double a45 = kGePi / 4.0;
    // The text is at r and the radius point at 2r, so this shows the inside form, while the
    // diameter above has its text outside at 2.7r.
    Dim(annAddDimRad(block, arcCentre, annPolar(arcCentre, a45, 2.0 * r), annPolar(arcCentre, a45, r)));
}

void Preview::Ordinates()
{
    // These are plain drawing units, not multiples of c, so only the dimensions react to the text
    // size. Each text point is 17 from the centre along one axis and 2.125, the circle's radius,
    // along the other.
    const CGePoint centre{34.56789, 98.7654321};
    if (ZvDbCircle* circle = entNewCircle(block)) {
        circle->SetCenter(centre);
        circle->SetRadius(2.125);
        Sample(circle);
    }
    Dim(annAddDimOrd(block, centre, {36.69289, 81.7654321}, true));
    Dim(annAddDimOrd(block, centre, {51.56789, 100.8904321}, false));
}

void Preview::Leaders()
{
    Sample(entAddLine(block, {-5.0, 0.0}, {5.0, 0.0}));
    Dim(annAddLeader(block, {0.0, 0.0}, {20.0, 10.0}, u"The Line", 5.0));
}

} // namespace

bool ZvDbDimStyle::BuildPreview(ZvDbBlock& block, int32_t mode)
{
    // Refused before anything is touched, so a wrong mode or a block of another drawing keeps its
    // contents.
    if (&block.Drawing() != &Drawing() || mode < kPreviewAll || mode > kPreviewLeaders)
        return false;
    // The selection is dropped while the entities it refers to still exist.
    block.Unselect();
    block.ClearEntities();
    Preview preview(*this, block, textHeight * overallScale / kPreviewUnitDivisor);
    switch (mode) {
    case kPreviewAll: preview.All(); break;
    case kPreviewLines: preview.Lines(); break;
    case kPreviewAngles: preview.Angles(); break;
    case kPreviewCircles: preview.Circles(); break;
    case kPreviewOrdinates: preview.Ordinates(); break;
    default: preview.Leaders(); break;
    }
    // Runs after the mode's method, since it works on the entities recorded there; the full
    // preview keeps their line weights.
    if (mode != kPreviewAll)
        preview.ThinLines();
    block.Update();
    return true;
}
