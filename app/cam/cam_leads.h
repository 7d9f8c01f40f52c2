// The geometry of a contour as the postprocessor cuts it: which way it runs (its enclosed area)
// and the lead-in and lead-out that bring the torch to it and away from it through the scrap, at
// least the kerf radius and a margin away from the part.
#pragma once

#include <span>

struct KsLeadPoint {
    double x = 0, y = 0;
};

// One cut of a contour: a line from s to e, or an arc around c from s to e turning by sweep
// (radians, positive counter-clockwise; a full circle turns by 2 pi).
struct KsLeadCut {
    KsLeadPoint s, e, c;
    double sweep = 0; // 0 for a line
};

// Where the scrap lies: inside the contour (a hole), outside it (a part), or, for an open
// contour, left or right of its path.
enum class KsScrapSide { inside, outside, left, right };

// The signed area the cuts enclose, closed by a chord where they do not meet: positive when they
// run counter-clockwise.
double camContourArea(std::span<const KsLeadCut> cuts);

struct KsLeadRequest {
    double length = 0;      // the lead's length the machine asks for
    double kerfRadius = 0;  // half the kerf
    KsScrapSide scrap = KsScrapSide::inside;
    bool closed = false;    // the last cut ends where the first starts
};

struct KsLeads {
    bool found = false;     // false: no lead fits into the scrap
    bool shortened = false; // a lead shorter than the length asked for, or a pierce at the centre
    KsLeadPoint in;         // where the lead-in starts (the pierce)
    KsLeadPoint out;        // where the lead-out ends
};

// The clearance a lead keeps from the part: the kerf radius and a margin for the pierce.
double camLeadClearance(const KsLeadRequest& request);

// Leads that lie in the scrap: the lead-in comes to the first cut's start from behind at 45
// degrees, or along the corner's bisector, or shorter, or from the centre of a hole; the lead-out
// leaves the last cut's end the same way forward. Not found when neither fits.
KsLeads camFindLeads(std::span<const KsLeadCut> cuts, const KsLeadRequest& request);

// The distance from p to the nearest point of the cuts, and whether p lies in the scrap.
double camDistanceToCuts(std::span<const KsLeadCut> cuts, KsLeadPoint p);
bool camInScrap(std::span<const KsLeadCut> cuts, const KsLeadRequest& request, KsLeadPoint p);
