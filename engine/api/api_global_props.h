// The engine-wide settings read and written with handle 0: one table of rows, each with its
// identifier, type, access, rule, default and the place where its value lives (in the state of
// the lowest library that reads it), driving both the read and the write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// Each type indexes the table of its read and write (api_global_props.cpp).
enum class ApiGpType : uint8_t {
    Bool = 0,
    Int = 1,
    Colour = 2, // an integer that holds a colour value
    Real = 3,
    Text = 4,
    Folder = 5, // a folder text through the folder check
    Special = 6, // its own reader and writer: several value types, handles, computed values
};
inline constexpr size_t kApiGpTypeCount = 7;

enum class ApiGpAccess : uint8_t { Read, Write, ReadWrite };

inline constexpr double kApiGpNoLimit = std::numeric_limits<double>::infinity();

// What a write must satisfy. Numbers lie within min and max (an open end excludes its value);
// a turned real is first normalised into [0, 2 pi); a text is cut to textMax characters (0: the
// whole text the buffer holds), and an empty one restores the default when emptyRestores is set;
// a folder must also not be read-only when writable is set.
struct ApiGpRule {
    double min = -kApiGpNoLimit;
    double max = kApiGpNoLimit;
    bool minOpen = false;
    bool maxOpen = false;
    bool turn = false;
    size_t textMax = 0;
    bool emptyRestores = false;
    bool writable = false;
};

// The value at library load, where one is fixed: a boolean, an integer or colour, a real or a text.
using ApiGpDefault = std::variant<std::monostate, bool, int64_t, double, std::u16string_view>;

// Where the value lives: the accessor of the row's type. A row without one is not built yet and
// answers 0 to reads and writes. Special rows read into the registers (false refuses) and write
// from the register of the value type.
struct ApiGpPlace {
    bool& (*flag)() = nullptr;
    int32_t& (*integer)() = nullptr;
    uint32_t& (*colour)() = nullptr;
    double& (*real)() = nullptr;
    std::u16string& (*text)() = nullptr;
    bool (*get)(int32_t valueType) = nullptr;
    bool (*put)(int32_t valueType) = nullptr;
    // Run after a write was taken.
    void (*taken)() = nullptr;

    bool Built() const { return flag || integer || colour || real || text || get || put; }
};

struct ApiGlobalProp {
    int32_t id;
    ApiGpType type;
    ApiGpAccess access;
    ApiGpRule rule;
    ApiGpDefault value;
    ApiGpPlace place;
};

// Every row, ordered by identifier.
std::span<const ApiGlobalProp> apiGlobalProps();
// The row of an identifier, or null.
const ApiGlobalProp* apiFindGlobalProp(int32_t id);

// The handler of the handle-0 band: reads or writes one row; false for an identifier without a
// row, a row not built yet, a read of a write-only row, a write of a read-only one, a value of
// the wrong type or one the rule refuses (the old value kept).
bool apiGlobalProp(uint32_t handle, int32_t id, int32_t valueType, bool put);

// A text cut to at most max characters, never through a surrogate pair (max 0: not cut).
std::u16string apiGpCut(std::u16string_view text, size_t max);
