// The command identifiers of the main window's actions: what its menus send, and what the test
// driver sends as a user's choice would. Stable numbers; never reuse one.
#pragma once

#include <cstdint>

enum KsActionId : int32_t {
    kKsActFileNew = 2000,
    kKsActFileOpen = 2001,
    kKsActFileRecent = 2002,
    kKsActFileSave = 2003,
    kKsActFileSaveAs = 2004,
    kKsActFileClose = 2005,
    kKsActFileExit = 2006,
    kKsActUseSnap = 2100,
    kKsActShowGrid = 2101,
    kKsActShowHideMagnifier = 2102,
    kKsActShowHideArealView = 2103,
    kKsActUseOrtho = 2104,
    kKsActPolarTracking = 2105,
    kKsActOSnap = 2106,
    kKsActOSnapNode = 2110,
    kKsActOSnapEndPoint = 2111,
    kKsActOSnapMidPoint = 2112,
    kKsActOSnapCenter = 2113,
    kKsActOSnapNearest = 2114,
    kKsActOSnapIntersection = 2115,
    kKsActOSnapPerpendicular = 2116,
    kKsActOSnapTangent = 2117,
    kKsActOSnapQuadrant = 2118,
    kKsActOSnapInsertion = 2119,
    kKsActViewmode = 2130,
    kKsActShowHideInspector = 2140,
};
