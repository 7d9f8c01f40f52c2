// The identifiers of the grip and vertex menu's items (32101 to 32199), which the window's menu
// command handler passes to ZvWindow::RunMenuCommand, and the parameters of the commands some of
// them start.
#pragma once

#include <cstdint>

// Polyline vertices.
inline constexpr int32_t kWndMiFirst = 32101;
inline constexpr int32_t kWndMiLast = 32199;
inline constexpr int32_t kWndMiCurVertex = 32121;
inline constexpr int32_t kWndMiInsertBefore = 32122;
inline constexpr int32_t kWndMiInsertAfter = 32123;
inline constexpr int32_t kWndMiContinue = 32124;
inline constexpr int32_t kWndMiStartVertex = 32125;
inline constexpr int32_t kWndMiDeleteVertex = 32126;
inline constexpr int32_t kWndMiFillet = 32127;
inline constexpr int32_t kWndMiBulge = 32128;
inline constexpr int32_t kWndMiReverse = 32129;
inline constexpr int32_t kWndMiFixVertex = 32131;
inline constexpr int32_t kWndMiUnfixVertex = 32132;
inline constexpr int32_t kWndMiRadius = 32133;
inline constexpr int32_t kWndMiRadiusTotal = 32134;
inline constexpr int32_t kWndMiUnclose = 32135;
inline constexpr int32_t kWndMiClose = 32136;
inline constexpr int32_t kWndMiFromFile = 32137;
// Road plans.
inline constexpr int32_t kWndMiRPlanCurVertex = 32141;
inline constexpr int32_t kWndMiRPlanContinue = 32142;
inline constexpr int32_t kWndMiRPlanInsert = 32143;
inline constexpr int32_t kWndMiRPlanDelete = 32144;
inline constexpr int32_t kWndMiRPlanParams = 32146;
// Lines.
inline constexpr int32_t kWndMiExtend = 32151;
inline constexpr int32_t kWndMiRotate = 32152;
inline constexpr int32_t kWndMiRotate180 = 32153;
inline constexpr int32_t kWndMiRotate90 = 32154;
inline constexpr int32_t kWndMiRotate45 = 32155;
inline constexpr int32_t kWndMiContArc = 32156;
inline constexpr int32_t kWndMiContArc90 = 32157;
// Arcs.
inline constexpr int32_t kWndMiArcReverse = 32160;
inline constexpr int32_t kWndMiArcInverse = 32161;
inline constexpr int32_t kWndMiArcContinue = 32162;
inline constexpr int32_t kWndMiArcRadius = 32163;
// Points, the terrain model, blocks and shapes.
inline constexpr int32_t kWndMiBlockPlace = 32170;
inline constexpr int32_t kWndMiTinTriangulate = 32180;
inline constexpr int32_t kWndMiTinDeleteTriangles = 32181;
inline constexpr int32_t kWndMiTinDeletePoints = 32182;
inline constexpr int32_t kWndMiTinClearBoundary = 32183;
inline constexpr int32_t kWndMiTinSave = 32184;
inline constexpr int32_t kWndMiEditBlock = 32191;
inline constexpr int32_t kWndMiEditShape = 32193;

// PLINE and SPLINE started with this parameter continue the menu's polyline from its last vertex;
// ARC with this one starts at the window's arc-continuation point and direction.
inline constexpr int32_t kWndMenuPlineContinue = 2;
inline constexpr int32_t kWndMenuArcContinue = 6;
