// CommonUtils: the free functions the program uses itself and offers one to one to scripts: the
// short-text scrambler, text and character helpers, numbers and angles, file names, folder
// listings, the program's own names and the open and save dialogs. Texts are UTF-16, positions
// 1-based; a character is one UTF-16 unit. Every index a caller hands in is checked.
#pragma once

#include "include/zorvik.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int32_t ErrStrToInt = -999999;
inline constexpr int32_t ErrCharIdxNotFound = -500;
inline constexpr std::u16string_view ErrSubStr = u"SubStringError";

// The scrambler's 8-bit texts hold at most this many bytes.
inline constexpr size_t kCuShortStrMax = 255;
// The scrambler's fixed key. Never change it: texts scrambled with it are stored in files.
inline constexpr uint8_t kCuScrambleKey = 0xB5;

// Each byte of the text's 8-bit form (cut to 255 bytes) combined with the key. A character whose
// byte equals the key becomes U+0000, which the texts and the settings file keep.
std::u16string EncodeStr(std::u16string_view aStr);
std::u16string DecodeStr(std::u16string_view aStr);

// The one way a text reaches an engine function: a new zero-terminated copy, released with it.
std::unique_ptr<ZVCHAR[]> cuStrToWChar(std::u16string_view aSource);

bool cuFileIsNamed(std::u16string_view aFileName, std::u16string_view invalidFileName);
std::u16string cuSubString(std::u16string_view aStr, int32_t startPos, int32_t endPos);
int32_t cuConvStrToInt(std::u16string_view aStr);
// The reader behind cuConvStrToInt, also used by the settings: false for anything but a decimal
// integer with an optional sign within 32 bits.
bool cuTryStrToInt(std::u16string_view aStr, int32_t& value);
// Decimal digits with a "-" for negative values, whatever the C locale says.
std::u16string cuIntToStr(int64_t value);
int32_t cuStrLength(std::u16string_view aStr);
int32_t cuCharIndex(std::u16string_view aStr, char16_t aChar);
int32_t cuCharCount(std::u16string_view aStr, char16_t aChar);
int32_t cuSignIdx(std::u16string_view aStr);

double cuSqrt(double aValue);
double cuSqr(double aValue);
double cuPi();
double cuDegToRad(double aAngle);
double cuRadToDeg(double aAngle);
// The direction from point 1 to point 2 in [0, 2 pi); 0 for equal points.
double cuGetAngleFromPoints(double ax1, double ay1, double ax2, double ay2);
void cuSwapPoints(double& ax1, double& ay1, double& ax2, double& ay2);
void cuSwapAngle(double& aAngle1, double& aAngle2);

// Appends the names of the plain folders (attribute word exactly "directory") that match the pattern.
void cuGetDirList(std::u16string_view path, std::vector<std::u16string>& dirList);
// Appends the names of the entries other than plain folders that match path + "*" + ext.
void cuListFileDir(std::u16string_view path, std::u16string_view ext, std::vector<std::u16string>& fileList);

std::u16string cuFileExt(std::u16string_view aFileName);
std::u16string cuFileName(std::u16string_view aFileName);
std::u16string cuFileNameFileExt(std::u16string_view aFileName);
std::u16string cuFilePath(std::u16string_view aFileName);
std::u16string cuAppFileName();
std::u16string cuAppFileNameFileExt();
std::u16string cuAppPath();
std::u16string cuAppFullPath();

// The file dialogs' switch: while it is on, a dialog given no initial folder starts in the
// process's current folder rather than wherever the system last left it.
inline bool ForceCurrentDirectory = false;

// The chosen full name, or "" when the user cancels. Asked through the answer seam as
// "OpenFileDialog" and "SaveFileDialog" with a KsFileDialogData.
std::u16string cuOpenFileDialog(std::u16string_view aFilter, std::u16string_view aInitialDir);
std::u16string cuSaveFileDialog(std::u16string_view aFilter, std::u16string_view aInitialDir);
