// The Gerber file reader: the subset of RS-274X the viewer shows, read block by block into a
// CGbrImage. Failures come back as text for the caller's message box.
#pragma once

#include "engine/features/gbr_image.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The bounded buffers of the reader: one parameter block (macros of large outlines fill tens of
// thousands of characters), one data block.
inline constexpr size_t kGbrParamBlockMax = size_t{1} << 20;
inline constexpr size_t kGbrDataBlockMax = 256;
// A macro name this long or longer is refused.
inline constexpr size_t kGbrMacroNameMax = 128;

// Reads the file into the image (reset first) with the image's progress callback; true when read
// to its end or to an M02 block, else false with the error text set.
bool gbrLoadFile(std::u16string_view fileName, CGbrImage& image, std::u16string& error);
// The same over bytes already in memory (the file name is the caller's to set).
bool gbrLoadBytes(std::span<const uint8_t> bytes, CGbrImage& image, std::u16string& error);
// One parameter block (the text between two '%'); false refuses it.
bool gbrParseParam(std::string_view block, CGbrImage& image);
// One data block (without its '*'); every block is accepted.
void gbrParseData(std::string_view block, CGbrImage& image);
