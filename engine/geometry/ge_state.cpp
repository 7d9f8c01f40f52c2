// The one instance of the geometry kernel's process-wide state.
#include "engine/geometry/ge_state.h"

#include "engine/base/yqlist.h"

// Builds the state on the first call and hands out the same object afterwards; geCoincide reads
// its point tolerance, and CGeInterTolScope swaps and restores its tangency tolerance.
GeState& geState()
{
    static GeState state;
    return state;
}

bool geCoincide(const CGePoint& a, const CGePoint& b)
{
    return yqPointNear(a.x, a.y, b.x, b.y, geState().gePointTol);
}

CGeInterTolScope::CGeInterTolScope(double tolerance) : saved(geState().geInterTol)
{
    geState().geInterTol = tolerance;
}

CGeInterTolScope::~CGeInterTolScope()
{
    geState().geInterTol = saved;
}
