// An NC program read into a block by the NC reader with move table, as the main window's file
// tree opens it: a file that cannot be read and the lines the reader could not read as written
// are shown to the user afterwards.
#pragma once

#include "app/cam/nc_program_text.h"
#include "app/shell/ks_answers.h"
#include "app/shell/ks_main_form.h"

#include <string>
#include <string_view>
#include <vector>

// The message on the reported lines: how many, how many of them lose a move, the first
// kCamNcReportLines of them with their reasons and the count of the rest; empty for an empty report.
inline constexpr size_t kCamNcReportLines = 10;
std::u16string camNcReportText(const TNcReport& report);

// The file tree's import (the main window's NC import hook); the decimal separator is the point.
void camImportNcProgram(std::u16string_view fileName, ZVHANDLE hBlock, const KsNcSettings& settings);
