// Number-to-text and text-to-number conversion of the script engine: the engine's own code, so
// that every build prints the same characters; all of it uses the process-wide decimal separator.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::u16string ScIntToStr(int64_t v);
// Shortest general form with at most 15 significant digits ("1.5", "1E20", "-2.5E-7").
std::u16string ScFloatToStr(double v);
// Picture formats of "0", "#", ".", ",", "E+00", quoted literals and up to three sections.
std::u16string ScFormatFloat(std::u16string_view format, double v);
// Fixed notation with exactly `decimals` digits after the separator (halves away from zero).
std::u16string ScFixed(double v, int decimals, bool thousands);
// Scientific notation with `digits` significant digits and at least three exponent digits.
std::u16string ScScientific(double v, int digits);
// General notation with at most `digits` significant digits.
std::u16string ScGeneral(double v, int digits);

// FloatToStrF: the value rounded once, to `precision` significant digits or `digits` decimals,
// whichever comes first. The numbers are those of the run-time library's constants.
enum class TScFloatFormat : int32_t { General = 0, Exponent = 1, Fixed = 2, Number = 3, Currency = 4 };
std::u16string ScFloatToStrF(double v, TScFloatFormat format, int precision, int digits);

// Reads a real written with the current decimal separator (blanks around it allowed).
bool ScStrToFloat(std::u16string_view text, double& out);
// Reads a whole number: optional sign, decimal digits or "$" and hex digits.
bool ScStrToInt64(std::u16string_view text, int64_t& out);
