// The SVG import driver: an SVG file read into a drawing of the engine.
#pragma once

#include "include/zorvik.h"

#include <string>
#include <string_view>

// Reads the file into the drawing: the file's XML first (a file it cannot read leaves the
// drawing as it was), then the drawing cleared under the file's name, every element drawn into
// its model space and the picture flipped about the X axis (SVG's y axis points down). False with
// the reason in error when the file cannot be read or the engine refuses a step. What the file
// holds that was not imported (text, use, image elements, attributes too long to read) is told in
// one note, kept as the drawing's description and handed back in note.
bool svgImportFile(ZVHANDLE drawing, std::u16string_view fileName, std::string& error, std::u16string* note = nullptr);
