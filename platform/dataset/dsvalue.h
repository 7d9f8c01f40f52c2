// Field values of the data layer and its error, with the UTF-8/UTF-16 conversion that SQLite text
// needs: the program holds UTF-16 text, SQLite stores UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Every failure of the data layer (connection, table, field, statement) raises this error; its
// message is the text shown to the user.
class EDsError : public std::runtime_error {
public:
    explicit EDsError(std::u16string text);
    const std::u16string& Text() const { return message; }

private:
    std::u16string message;
};

std::string DsToUtf8(std::u16string_view text);
// Invalid UTF-8 sequences become U+FFFD.
std::u16string DsFromUtf8(std::string_view text);
// Equal ignoring the case of Latin, Greek and Cyrillic letters.
bool DsSameTextIgnoringCase(std::u16string_view a, std::u16string_view b);

// One field value: null, integer, real, text or blob. Reading converts between the kinds as a user
// expects ("12" reads as 12, 1.5 reads as "1.5"); a blob keeps its bytes (AsBytes) and reads as
// no number, false and an empty text.
class TDsValue {
public:
    enum class Kind : uint8_t { Null = 0, Integer = 1, Real = 2, Text = 3, Blob = 4 };

    TDsValue() = default;
    static TDsValue Integer(int64_t v);
    static TDsValue Real(double v);
    static TDsValue Text(std::u16string v);
    static TDsValue Boolean(bool v) { return Integer(v ? 1 : 0); }
    static TDsValue Blob(std::string bytes);

    Kind kind() const { return valueKind; }
    bool IsNull() const { return valueKind == Kind::Null; }
    std::u16string AsString() const;
    // Text that is no whole number reads as std::nullopt, as does null.
    std::optional<int64_t> AsInteger() const;
    std::optional<double> AsFloat() const;
    // Integers other than 0 and the texts "true"/"1" (any case) are true.
    bool AsBoolean() const;
    // A blob's bytes; empty for every other kind.
    const std::string& AsBytes() const { return bytes; }

    bool operator==(const TDsValue& other) const = default;

private:
    Kind valueKind = Kind::Null;
    int64_t integer = 0;
    double real = 0;
    std::u16string text;
    std::string bytes;
};
