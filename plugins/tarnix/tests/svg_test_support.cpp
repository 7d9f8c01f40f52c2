// The descriptions of entities that the SVG tests compare.
#include "plugins/tarnix/tests/svg_test_support.h"

namespace svgtest {

namespace {

// Writes the fit value, the closed flag and then the vertices; for a curve these are its control
// points. "M0 0 Q5 10 10 0" becomes "pline 5 0 0 0 5 -10 10 0".
std::string PlineText(ZVHANDLE pline)
{
    std::string s = "pline " + std::to_string(zvPropGetInt(pline, kPlineFit)) + " " +
                    std::to_string(zvPropGetBool(pline, kPlineClosed) > 0 ? 1 : 0);
    for (ZVHANDLE v = zvPlineGetFirstVer(pline); v; v = zvPlineGetNextVer(pline, v))
        s += " " + Num(F(v, CAD_PROP_VER_X)) + " " + Num(F(v, CAD_PROP_VER_Y));
    return s;
}

// Calls DescribeBlock on the exploded copy, which comes back here for a shape within a shape. If
// cloning or exploding fails, the result is "shape []".
std::string ShapeText(ZVHANDLE shape)
{
    // The shape's members, taken apart in a drawing of their own so the one under test stays.
    const ZVHANDLE scratch = zvCreateDrawing();
    const ZVHANDLE block = zvDrwGetFirstObject(scratch, CAD_OBJ_BLOCK);
    std::string s = "shape [";
    const ZVHANDLE copy = zvBlockAddClone(block, shape);
    if (copy && zvEntExplode(copy, 0, 1)) {
        const std::vector<std::string> members = DescribeBlock(block);
        for (size_t i = 0; i < members.size(); ++i)
            s += (i ? "; " : "") + members[i];
    }
    // The members' handles belong to the scratch drawing, so it goes only after their descriptions
    // are held as strings.
    zvDeleteDrawing(scratch);
    return s + "]";
}

} // namespace

// The reference script prints lines and polylines in this same wording, so a change here must be
// made there too.
std::string Describe(ZVHANDLE e)
{
    switch (zvPropGetInt(e, kEntType)) {
    case CAD_ENT_LINE:
        return "line " + Num(F(e, kLineX0)) + " " + Num(F(e, kLineY0)) + " " + Num(F(e, kLineX1)) + " " +
               Num(F(e, kLineY1));
    case CAD_ENT_CIRCLE: return "circle " + Num(F(e, kCircleX)) + " " + Num(F(e, kCircleY)) + " " + Num(F(e, kCircleR));
    case CAD_ENT_ARC:
        // The direction is part of the text because the same centre, radius and end points fit two
        // different arcs.
        return "arc " + Num(F(e, kArcX)) + " " + Num(F(e, kArcY)) + " " + Num(F(e, kArcR)) + " from " +
               Num(F(e, kArcX0)) + " " + Num(F(e, kArcY0)) + " to " + Num(F(e, kArcXEnd)) + " " + Num(F(e, kArcYEnd)) +
               (zvPropGetBool(e, kArcCcw) > 0 ? " ccw" : " cw");
    case CAD_ENT_ELLIPSE:
        return "ellipse " + Num(F(e, kEllX)) + " " + Num(F(e, kEllY)) + " " + Num(F(e, kEllR1)) + " " +
               Num(F(e, kEllR2)) + " " + Num(F(e, kEllAngle));
    case CAD_ENT_RECT:
        return "rect " + Num(F(e, kRectX)) + " " + Num(F(e, kRectY)) + " " + Num(F(e, kRectW)) + " " +
               Num(F(e, kRectH)) + " " + Num(F(e, kRectAngle)) + " " + Num(F(e, kRectR));
    case CAD_ENT_POLYLINE: return PlineText(e);
    case CAD_ENT_SHAPE: return ShapeText(e);
    default: return "entity " + std::to_string(zvPropGetInt(e, kEntType));
    }
}

// Gives the vertices of the first outline polyline of the shape's first member, or an empty list
// if any step fails.
std::vector<std::pair<double, double>> FirstMemberOutline(ZVHANDLE shape)
{
    std::vector<std::pair<double, double>> points;
    const ZVHANDLE scratch = zvCreateDrawing();
    const ZVHANDLE block = zvDrwGetFirstObject(scratch, CAD_OBJ_BLOCK);
    const ZVHANDLE copy = zvBlockAddClone(block, shape);
    // The order matters: exploding puts the members in the block, zvExpEntity expands the first,
    // and the calls after it take no handle and read that expansion.
    if (copy && zvEntExplode(copy, 0, 1) && zvExpEntity(zvBlockGetFirstEnt(block), CAD_EXP_OUTLINE, 0) > 0 &&
        zvExpGetPline(0) > 0)
        for (double x = 0, y = 0; zvExpGetVertex(&x, &y);)
            points.emplace_back(x, y);
    zvDeleteDrawing(scratch);
    return points;
}

// Keeps the block's entity order and leaves out entities whose property 5031 is set, so these
// don't count in the list's size either.
std::vector<std::string> DescribeBlock(ZVHANDLE block)
{
    std::vector<std::string> out;
    for (ZVHANDLE e = zvBlockGetFirstEnt(block); e; e = zvBlockGetNextEnt(block, e))
        if (zvPropGetBool(e, 5031) <= 0)
            out.push_back(Describe(e));
    return out;
}

} // namespace svgtest
