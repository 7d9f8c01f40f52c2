// Where the items of an entity's contour (the path operation's CItemLine and CItemPline items)
// start and end.
#pragma once

#include "engine/geometry/ge_values.h"

class CYqObject;

// A closed polyline ends where it starts; the origin for another kind of item.
CGePoint dbPathItemStart(const CYqObject* item);
CGePoint dbPathItemEnd(const CYqObject* item);
