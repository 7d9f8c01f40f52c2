// The parts of the drawing file that its writer and reader share: the header, the tables and the
// old layouts, and the platform's replacement of a saved file.
#pragma once

#include <array>
#include <string_view>

class CYqStream;
class ZvDbDrawing;

// A byte that is 0 or 1 when written; any non-zero byte reads as set.
bool dbReadFlag(CYqStream& stream);
void dbWriteFlag(CYqStream& stream, bool on);
// Left, bottom, right, top, with the smaller of each pair first.
std::array<double, 4> dbReadOrderedSides(CYqStream& stream);

void dbWriteZvdHeader(CYqStream& stream, ZvDbDrawing& drw);
void dbReadZvdHeader(CYqStream& stream, ZvDbDrawing& drw);
// The grid, object-snap, polar-tracking and limits fields of the header.
void dbWriteZvdAids(CYqStream& stream, const ZvDbDrawing& drw);
void dbReadZvdAids(CYqStream& stream, ZvDbDrawing& drw);
bool dbWriteZvdTables(CYqStream& stream, ZvDbDrawing& drw);
bool dbReadZvdTables(CYqStream& stream, ZvDbDrawing& drw);
// "None" (current) and "solid": a new drawing's fillings, and those of files before 106.
void dbAddStandardFillings(ZvDbDrawing& drw);
// Versions up to 64: the layouts held apart from their blocks.
bool dbReadOldLayouts(CYqStream& stream, ZvDbDrawing& drw);

