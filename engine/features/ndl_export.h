// The needle contour export: the machine's needle table, then every visible entity of a block as
// contours of LINE, ARC and POINT records with the movements between them, the active needles,
// the two-needle offsets and the markers along the entities.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ZvDbBlock;

// Two points closer than this (in x and in y) continue one contour; shorter segments are skipped.
inline constexpr double kNdlExportTolerance = 0.0001;
// The arc resolution while the export runs.
inline constexpr int32_t kNdlExportArcResolution = 32;
// At most this many markers of an entity are written.
inline constexpr size_t kNdlExportMarkersMax = 50;

// The text of the block's contours, one record a line (8-bit text in the system's code page).
// Empty (never so otherwise) when a block reference placed more cells than one export's walks
// pass (kBlockRefWalkCellsMax): the text would lack its contours.
std::vector<std::string> ndlContourLines(ZvDbBlock& block);
// Written to the file (each line ending CR LF; the file replaced whole), or without a file name
// into the engine's output-line list, which is emptied first. False when the file cannot be
// written or the text could not be made whole; the file is then left as it was.
bool ndlExportContours(std::u16string_view fileName, ZvDbBlock& block);
