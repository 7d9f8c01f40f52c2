// Lengths, angles and lineweights as the property grid, the dialogs and the commands show them,
// the small parsers that read such texts back, and RGB colours through the text register.
#pragma once

#include "engine/database/db_settings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class ZvDbDrawing;
class ZvDbLayer;

// Angle units (CAD_AUNIT_*); surveyor angles are written as decimal degrees.
inline constexpr int32_t kAngleUnitDrawing = -1; // the drawing's own unit
inline constexpr int32_t kAngleUnitDegree = 0;
inline constexpr int32_t kAngleUnitDms = 1;
inline constexpr int32_t kAngleUnitGrad = 2;
inline constexpr int32_t kAngleUnitRadian = 3;
inline constexpr int32_t kAngleUnitSurvey = 4;

// Degrees-minutes-seconds: precisions 0 shows degrees, 1 and 2 minutes, 3 and 4 seconds, above
// 4 seconds with up to this many decimals.
inline constexpr int32_t kDmsMinutesPrecision = 1;
inline constexpr int32_t kDmsSecondsPrecision = 3;
inline constexpr int32_t kDmsSecondsDecimalsMax = 4;

// The largest lineweight a text may give, in millimetres.
inline constexpr double kLineweightTextMaxMm = 32.5;

// x with the linear precision as decimals and a point as separator.
std::u16string dbFormatLength(const ZvDrwSettings& settings, double x);
// The angle (radians) in the unit (kAngleUnit*; -1 the settings' own), measured from the base
// angle in the settings' direction; with normalise brought into [0, 2 pi) first. Any other unit
// gives an empty text. Decimal units show all the angle precision's decimals, or (as dialogs show
// them) trailing zeros trimmed down to one after the point.
enum class AngleDecimals { All, Trimmed };
std::u16string dbFormatAngle(const ZvDrwSettings& settings, int32_t unit, double angle, bool normalise,
                             AngleDecimals decimals = AngleDecimals::All);
// A lineweight (-1 by layer through the layer given, -2 by block, -3 the default lineweight,
// else millimetres x 1000) as text.
std::u16string dbFormatLineweightOf(const ZvDrwSettings& settings, int32_t lwDefault, int32_t value,
                                    const ZvDbLayer* layer);

// A decimal number, alone between blanks; false, leaving out unchanged, for a text that holds
// no number, holds more than one, or a number too large for a double.
bool dbParseNumber(std::u16string_view text, double& out);
// The decimal number a text starts with (after blanks: sign, digits, point, exponent), whatever
// follows it; no infinity, "nan" or hexadecimal number. False, leaving out unchanged, for a text
// that does not start with a number and for a number too large for a double.
bool dbParseLeadingNumber(std::u16string_view text, double& out);
// A decimal integer that fits 32 bits, alone between blanks; false otherwise, out unchanged.
bool dbParseInteger(std::u16string_view text, int32_t& out);
// A typed angle in the settings' angle unit, read as dbFormatAngle writes it: decimal degrees
// (units 0 and 4), grads and radians with their optional "g" and "r", or degrees, minutes and
// seconds split at the degree and minute characters (or at "_"), degrees and minutes whole, the
// seconds a real followed by the second character or nothing; a sign before them all applies to
// the whole angle. Only the first kAngleTextMax characters count. The result is measured from
// the base angle in the settings' direction and is not normalised. False, leaving out unchanged,
// for a text that is no angle in the unit and for an unknown unit.
inline constexpr size_t kAngleTextMax = 62;
bool dbParseAngle(std::u16string_view text, const ZvDrwSettings& settings, double& out);
bool dbParseAngle(std::u16string_view text, const ZvDbDrawing& drawing, double& out);
// "ByLayer", "ByBlock" and "Default" (by their first three letters, any case) give -1, -2 and
// -3; otherwise millimetres 0 to 32.5 give millimetres x 1000 rounded, and -1 and -2 stand for
// themselves. Anything else fails, leaving out unchanged.
bool dbParseLineweight(std::u16string_view text, int32_t& out);

// The colour value's low 24 bits as an RGB colour text, in the text register.
void dbColorToRgbText(uint32_t value);
// The text register as an RGB colour; false for a text that is no colour and for a colour that
// refers to another (by layer, by block, a palette index), leaving out unchanged.
bool dbRgbFromText(uint32_t& out);
