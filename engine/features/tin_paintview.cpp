// The terrain model as the window's painter reads it: display switches and colours, points,
// triangles with their contours and paint marks, the boundary ring and the step run under way.
#include "engine/features/tin_model.h"

#include "engine/features/tin_triangulator.h"

// Hands the terrain model to the painter as plain window records. Display copies the switches,
// colours and height range in one go, VisitPoints and VisitTriangles pass one item at a time to a
// callback, and BoundaryRing and RunUnderWay return copies. Data flows from model to painter with
// one exception: VisitTriangles writes the paint marks the callback leaves back into each
// triangle, although the method is const.
WndTinDisplay CTinModel::Display() const
{
    WndTinDisplay d;
    d.points = view[kTinViewPoints];
    d.names = view[kTinViewNames];
    d.numbers = view[kTinViewNumbers];
    d.heights = view[kTinViewZ];
    d.triangles = view[kTinViewTriangles];
    d.triNumbers = view[kTinViewTriNumbers];
    d.shaded = view[kTinViewFill];
    d.arrows = view[kTinViewVectors];
    d.contours = view[kTinViewIsolines];
    d.boundary = view[kTinViewBoundary];
    d.bndNumbers = view[kTinViewBndNumbers];
    d.edge = colours[kTinColTriangle];
    d.triNumber = colours[kTinColTriNumber];
    d.arrow = colours[kTinColVector];
    d.contour = colours[kTinColIsoline];
    d.contourMajor = colours[kTinColIsoBold];
    d.bndLine = colours[kTinColBoundary];
    d.bndVertex = colours[kTinColBndNumber];
    d.workEdge = colours[kTinColTriangle];
    d.workFill = colours[kTinColFill];
    d.frontLead = colours[kTinColStepFront];
    d.frontOther = colours[kTinColStepSecond];
    d.arrowFactor = vectorScale;
    d.zmin = zmin;
    d.zmax = zmax;
    // 0 empty, 1 points, 2 triangles, 3 a boundary to triangulate in.
    d.buildState = boundary.size() >= 3 ? 3 : trianCount > 0 ? 2 : pointCount > 0 ? 1 : 0;
    return d;
}

void CTinModel::VisitPoints(const std::function<void(const WndTinPaintPoint&)>& visit) const
{
    for (const CTinPoint* p = FirstPoint(); p; p = p->NextPoint())
        visit(WndTinPaintPoint{p->x, p->y, p->z, p->Name(), p->number, p->colourIndex});
}

void CTinModel::VisitTriangles(
    const std::function<void(WndTinPaintTriangle&, const std::vector<WndTinContour>&)>& visit, bool contours)
{
    std::vector<WndTinContour> segments;
    for (CTinTrian* t = FirstTrian(); t; t = t->NextTrian()) {
        WndTinPaintTriangle item{};
        const TinTrianBox box = t->Box();
        const TinTrianPlane plane = t->Plane();
        item.extents = {box.xmin, box.ymin, box.xmax, box.ymax};
        item.centroid = {plane.xc, plane.yc};
        item.number = t->number;
        for (size_t k = 0; k < 3; ++k) {
            item.corners[k] = {t->pt[k]->x, t->pt[k]->y};
            item.z[k] = t->pt[k]->z;
        }
        // A plane with nz 0 has no finite slope, so the division is skipped and the gradient keeps
        // its initial value. A normal of (1, 0, 2) gives a gradient of (-0.5, 0).
        if (plane.nz != 0.0)
            item.gradient = {-plane.nx / plane.nz, -plane.ny / plane.nz};
        item.marks = t->paintMarks;
        // One vector serves the whole walk and is emptied for each triangle, so a visitor that
        // wants the contours after its call must copy them. Without contours it stays empty.
        segments.clear();
        if (contours)
            for (const TinIsoSegment& s : t->Isolines(isoBold, isoStep))
                segments.push_back({{s.x1, s.y1}, {s.x2, s.y2}, s.bold});
        visit(item, segments);
        // The visitor gets the item by reference and may change its marks; copying them back here
        // is what carries them over to the next walk.
        t->paintMarks = item.marks;
    }
}

std::vector<CGePoint> CTinModel::BoundaryRing() const
{
    std::vector<CGePoint> ring;
    ring.reserve(boundary.size());
    // The ring keeps the stored order and does not repeat its first point at the end.
    for (const CTinPoint* p : boundary)
        ring.push_back({p->x, p->y});
    return ring;
}

WndTinRun CTinModel::RunUnderWay() const
{
    WndTinRun run;
    // Without a step run the default record goes back, with no points, triangles or fronts; the
    // stepper is not touched before both tests pass.
    if (!stepRunning || !stepper)
        return run;
    run.running = true;
    for (const TinVertex& v : stepper->Vertices())
        run.points.push_back({v.x, v.y});
    run.triangles = stepper->Triangles();
    run.fronts = stepper->FrontEdges();
    return run;
}
