// Script values: the variant that every script variable, argument and result holds, and the
// engine's conversions between its kinds.
#pragma once

#include "platform/scripter/scheld.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Kinds of a script value. Object references are 32-bit handles of the object table.
enum class TScKind : uint8_t { Empty, Integer, Int64, Real, Boolean, Text, DateTime, Object, Array };

class TScValue;

// Storage of an array or a record (one item per field). Static arrays and records are values:
// assignment copies them. Dynamic arrays are references: assignment shares the storage, and
// only SetLength and Copy make a new one.
struct TScArray {
    int32_t low = 0;
    bool dynamic = false;
    std::vector<TScValue> items;
    // Its items as the run's memory bound counts them, set once they are made.
    TScHeld held;
    void Charge();
};

class TScValue {
public:
    TScValue() = default;
    // Copies and moves touch the text or the array only for values of those kinds: numbers, the
    // bulk of what scripts compute, copy as two words. A value keeps text only while it is a
    // text and an array only while it is an array.
    TScValue(const TScValue& o) : kind(o.kind), num(o.num)
    {
        if (o.kind == TScKind::Text)
            text = o.text;
        else if (o.kind == TScKind::Array)
            array = o.array;
    }
    TScValue(TScValue&& o) noexcept : kind(o.kind), num(o.num)
    {
        if (o.kind == TScKind::Text)
            text = std::move(o.text);
        else if (o.kind == TScKind::Array)
            array = std::move(o.array);
    }
    TScValue& operator=(const TScValue& o)
    {
        if (this != &o) {
            Adopt(o.kind);
            if (o.kind == TScKind::Text)
                text = o.text;
            else if (o.kind == TScKind::Array)
                array = o.array;
            kind = o.kind;
            num = o.num;
        }
        return *this;
    }
    TScValue& operator=(TScValue&& o) noexcept
    {
        if (this != &o) {
            Adopt(o.kind);
            if (o.kind == TScKind::Text)
                text = std::move(o.text);
            else if (o.kind == TScKind::Array)
                array = std::move(o.array);
            kind = o.kind;
            num = o.num;
        }
        return *this;
    }
    ~TScValue() = default;
    static TScValue Int(int32_t v) { TScValue r; r.kind = TScKind::Integer; r.num = v; return r; }
    static TScValue Int64(int64_t v);  // Integer when it fits 32 bits, Int64 otherwise
    static TScValue Int64Kind(int64_t v) { TScValue r; r.kind = TScKind::Int64; r.num = v; return r; }
    static TScValue Real(double v) { TScValue r; r.kind = TScKind::Real; r.real = v; return r; }
    static TScValue Bool(bool v) { TScValue r; r.kind = TScKind::Boolean; r.num = v ? 1 : 0; return r; }
    // Texts are made in the charged storage of scripts (TScText): one made elsewhere is copied in.
    static TScValue Text(std::u16string_view v) { TScValue r; r.kind = TScKind::Text; r.text.assign(v); return r; }
    template <class T>
        requires std::same_as<T, TScText>
    static TScValue Text(T&& v)
    {
        TScValue r;
        r.kind = TScKind::Text;
        r.text = std::move(v);
        return r;
    }
    static TScValue DateTime(double v) { TScValue r; r.kind = TScKind::DateTime; r.real = v; return r; }
    static TScValue Object(int32_t handle) { TScValue r; r.kind = TScKind::Object; r.num = handle; return r; }
    static TScValue NewArray(int32_t low, int32_t high, const TScValue& init);
    static TScValue NewDynArray(std::vector<TScValue> items);

    TScKind Kind() const { return kind; }
    bool IsEmpty() const { return kind == TScKind::Empty; }
    bool IsText() const { return kind == TScKind::Text; }
    bool IsNumber() const;   // integer, 64-bit integer, real, date-time
    bool IsOrdinal() const { return kind == TScKind::Integer || kind == TScKind::Int64; }

    // The engine's conversions; each throws TScError when the value cannot be read.
    int32_t ToInteger() const;  // reals rounded half to even, texts read then rounded, true is 1
    int64_t ToInt64() const;
    double ToReal() const;
    bool ToBool() const;
    std::u16string ToText() const;
    int32_t ToHandle() const;   // object reference; nil and empty give 0

    // Direct access for code that has checked the kind.
    int64_t RawInt() const { return num; }
    double RawReal() const { return real; }
    const TScText& RawText() const { return text; }
    TScText& MutableText() { return text; }
    TScArray* ArrayData() const { return array.get(); }
    const std::shared_ptr<TScArray>& ArrayPtr() const { return array; }

    // Stores a whole number or a real in place; only for values that hold no text or array
    // (variables declared as whole numbers or reals).
    void StoreWhole(int64_t v, bool int64Kind)
    {
        if (kind == TScKind::Text || kind == TScKind::Array) [[unlikely]]
            DropStorage();
        kind = int64Kind || v < INT32_MIN || v > INT32_MAX ? TScKind::Int64 : TScKind::Integer;
        num = v;
    }
    void StoreReal(double v)
    {
        if (kind == TScKind::Text || kind == TScKind::Array) [[unlikely]]
            DropStorage();
        kind = TScKind::Real;
        real = v;
    }
    // A copy that owns its own storage of static arrays and records; dynamic arrays stay shared.
    TScValue DeepCopy() const;
    // Name of the kind as the engine's messages give it.
    std::u16string_view KindName() const;

private:
    // Frees the text and the array, out of the stores' way (they hold numbers almost always).
    void DropStorage();
    // Drops the text or the array that a value of kind `next` does not keep.
    void Adopt(TScKind next)
    {
        if (kind == TScKind::Text && next != TScKind::Text)
            TScText().swap(text);
        else if (kind == TScKind::Array && next != TScKind::Array)
            array.reset();
    }

    TScKind kind = TScKind::Empty;
    union {
        int64_t num = 0;  // integers, booleans, object handles
        double real;      // reals and date-times
    };
    TScText text;
    std::shared_ptr<TScArray> array;
};

// Banker's rounding of a real to a 64-bit integer; throws TScError when out of range.
int64_t ScRoundHalfEven(double v);
// Reads a text as a number: blanks around it are allowed, the first comma counts as a decimal
// point, and so does the process-wide decimal separator. Returns false when it is no number.
bool ScParseNumber(std::u16string_view text, double& out, bool& isWhole, int64_t& whole);

// Arithmetic and comparison of the language, following the variant rules.
// Comparisons come last: every operator from Eq on compares. Concat (texts of both operands)
// and Power serve the Basic-syntax dialect's & and ^.
enum class TScBinOp : uint8_t { Add, Sub, Mul, Divide, IntDiv, Mod, And, Or, Xor, Shl, Shr, Concat, Power,
                                Eq, Ne, Lt, Le, Gt, Ge };
TScValue ScBinary(TScBinOp op, const TScValue& a, const TScValue& b);
TScValue ScNegate(const TScValue& a);
TScValue ScNot(const TScValue& a);
int ScCompare(const TScValue& a, const TScValue& b); // -1, 0, 1
bool ScEquals(const TScValue& a, const TScValue& b);

// The bytes one value of a list or an array holds as the run's memory bound counts them; its text
// is charged by its own storage.
inline int64_t ScValueBytes(const TScValue&)
{
    return static_cast<int64_t>(sizeof(TScValue));
}
