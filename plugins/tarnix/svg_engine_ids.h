// The engine's numbers of the properties the SVG import sets, where the public header does not
// name them.
#pragma once

#include "include/zorvik.h"

#ifndef CAD_PROP_ENT_XSTR
#define CAD_PROP_ENT_XSTR 5045
#endif
#ifndef CAD_PROP_ELL_ANGLE
#define CAD_PROP_ELL_ANGLE 5267
#endif
#ifndef CAD_PROP_RECT_RADIUS
#define CAD_PROP_RECT_RADIUS 5377
#endif
