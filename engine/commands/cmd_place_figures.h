// The arithmetic of the placing commands, apart from any window: the unit of on-screen block
// scaling, an image's size from its pixels and resolution (dragged or typed), a viewport's scale
// over the model extents, the move, scale and turn that carry two points onto two others, and the
// entities a marker may sit on.
#pragma once

#include "engine/geometry/ge_values.h"

#include <cstdint>
#include <optional>

// Millimetres per inch: an image of w pixels at r dots per inch is w / r x 25.4 units wide.
inline constexpr double kCmdMmPerInch = 25.4;
// The resolution of an image placed without one.
inline constexpr double kCmdImageDpiDefault = 300.0;
// A viewport shows the model extents with this margin.
inline constexpr double kCmdViewportMargin = 1.02;

// The unit of on-screen scaling: the larger side of the block's extents.
double cmdInsertUnitLength(const CGeRect& extents);
// The scale a cursor at that distance from the insertion point gives; none for a unit not above 0.
std::optional<double> cmdInsertScale(double distance, double unit);

struct CmdImageSize {
    double width = 0.0;
    double height = 0.0;
};
// The size of an image of w x h pixels at the resolution; none for sides or a resolution that are
// not finite and above 0.
std::optional<CmdImageSize> cmdImageSize(int32_t w, int32_t h, double dpi);
// The resolution a dragged frame of dx by dy gives (absolute distances): fitted by width when
// dx / dy is above w / h, else by height. None when a distance is 0 or not finite.
struct CmdImageFit {
    double dpi = 0.0;
    bool byWidth = false;
};
std::optional<CmdImageFit> cmdImageDragFit(int32_t w, int32_t h, double dx, double dy);
// The resolution a typed size gives, the width when byWidth is set, else the height; none for a
// size that is not finite and above 0.
std::optional<double> cmdImageTypedDpi(int32_t w, int32_t h, bool byWidth, double size);

// The scale of a viewport whose paper rectangle shows the model extents: the larger of the two
// side ratios with the margin; none for a rectangle without width or height.
std::optional<double> cmdViewportScale(const CGeRect& model, const CGeRect& paper);

// What carries source points 1 and 2 onto target points 1 and 2: a move by target 1 - source 1,
// then a scale and a turn about target 1. None when the source or the target points coincide or a value
// is not finite.
struct CmdTwoPointFit {
    CGePoint move;
    double scale = 1.0;
    double angle = 0.0;
};
std::optional<CmdTwoPointFit> cmdTwoPointFit(const CGePoint& source1, const CGePoint& source2,
                                             const CGePoint& target1, const CGePoint& target2);

// Lines, polylines, circles, arcs, ellipses and rectangles carry markers.
bool cmdMarkerTakesType(uint16_t type);
