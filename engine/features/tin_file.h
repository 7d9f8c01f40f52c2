// The terrain files: the binary TIN file (written as version 11, read from "ZVTIN" 1 to 4 and
// "YQTIN" 5 to 11), the saving of the part inside the boundary, and the points text file.
#pragma once

#include "engine/features/tin_model.h"

#include <cstdint>
#include <string>
#include <string_view>

class CYqStream;

inline constexpr uint32_t kTinFileVersion = 11;
inline constexpr char kTinSignature[] = "YQTIN";
inline constexpr char kTinOldSignature[] = "ZVTIN";
// A points text line arrives in pieces of at most this many bytes.
inline constexpr size_t kTinTextLineBytes = 249;
// A field of a points text line holds at most this many characters.
inline constexpr size_t kTinTextFieldMax = 31;

// Writes the model as version 11; its points are renumbered by position first.
bool tinWriteModel(CYqStream& stream, CTinModel& model);
// Reads a whole file into a model of its own and, only when all of it was sound, hands it to
// the model: the settings replace the model's, the points and triangles are appended and the
// boundary replaced. A bad or cut file leaves the model as it was.
bool tinReadModel(CYqStream& stream, CTinModel& model);
// Reads the file; on success the extents are recomputed and the file name kept.
bool tinLoadFile(std::u16string_view fileName, CTinModel& model);
// Writes the model, or with the part flag the part inside its valid boundary, replacing the file
// whole; a failure leaves any old file as it was.
bool tinSaveFile(CTinModel& model, std::u16string_view fileName, bool part);
// Adds the points of a points text ("name,X,Y,Z" lines); a file with a field longer than 31
// characters or a number that is not finite adds nothing. True when a point was added.
bool tinReadPointsText(CTinModel& model, std::string_view bytes);
bool tinLoadPointsText(CTinModel& model, std::u16string_view fileName);
