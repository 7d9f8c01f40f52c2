// The editor's configuration file Parlune.cfg: one section "Parlune" of the window's layout, the
// grid's column widths and the two paths, read with its bounds and written whole at the end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

inline constexpr std::u16string_view kLngConfigSection = u"Parlune";
// Values are read up to these lengths; a longer value is not taken.
inline constexpr size_t kLngNumberChars = 29;
inline constexpr size_t kLngPathChars = 255;
inline constexpr int32_t kLngScreenMargin = 50;

inline constexpr std::array<int32_t, 4> kLngDefaultColumnWidths{50, 100, 300, 200};

struct LngLayout {
    int32_t left = 0;
    int32_t top = 0;
    int32_t leftBefore = 0; // the position before the last move
    int32_t topBefore = 0;
    int32_t width = 500; // outer size
    int32_t height = 300;
    bool maximized = false;
    int32_t clientWidth = 0; // the last client size reported
    int32_t clientHeight = 0;
    std::array<int32_t, 4> columnWidths = kLngDefaultColumnWidths;
};

struct LngConfig {
    LngLayout layout;
    std::u16string translatedPath;
    std::u16string originalPath;
};

// The configuration file's path in the program's folder.
std::u16string lngConfigPath(std::u16string_view programFolder);

LngLayout lngDefaultLayout();

// The value of a key of the section, empty when the key or the file is missing. maxChars + 1
// characters are asked for, so that a value longer than its bound is seen as such.
using LngProfileReader = std::function<std::u16string(std::u16string_view key, size_t maxChars)>;
// Whether a path names an existing file (not a folder).
using LngFileCheck = std::function<bool(std::u16string_view path)>;

// Every key read over the defaults: a value that is missing, not a whole number in range or of a
// positive size where one is needed, longer than its bound, or a path that is no existing file
// keeps what the configuration held.
void lngReadConfig(const LngProfileReader& read, const LngFileCheck& isFile, LngConfig& config);
// Fits the layout to a screen of that size.
void lngClampLayout(LngLayout& layout, int32_t screenWidth, int32_t screenHeight);
// The file's text: the section with every key, as the program writes it at the end.
std::u16string lngConfigText(const LngConfig& config);

// The layout followed as the window moves and is sized: the new top-left corner; the new client
// size (0 by 0: the remembered one) with the outer size when the window was restored, and the
// maximized flag, under which the position reverts to the one before the last move. False when
// there is no client size to lay the grid out in.
void lngOnMove(LngLayout& layout, int32_t left, int32_t top);
bool lngOnSize(LngLayout& layout, bool maximized, bool restored, int32_t clientWidth, int32_t clientHeight,
               int32_t outerWidth, int32_t outerHeight);
