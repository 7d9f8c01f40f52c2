// Script wrappers made from a routine's own signature: each argument read by its parameter's type
// (texts, 32-bit integers, engine handles bit for bit, reals, single characters), the routine
// called once, its result returned as the script value of its type (texts, integers, reals,
// booleans, enumerations as integers).
#pragma once

#include "include/zorvik.h"
#include "platform/scripter/scerror.h"
#include "platform/scripter/sclibrary.h"

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

template <class P>
struct TApArg;
template <>
struct TApArg<std::u16string_view> {
    static std::u16string Read(const TScValue& v) { return v.ToText(); }
};
template <>
struct TApArg<int32_t> {
    static int32_t Read(const TScValue& v) { return v.ToInteger(); }
};
// Engine handles: the script's 32-bit integer, bit for bit.
template <>
struct TApArg<ZVHANDLE> {
    static ZVHANDLE Read(const TScValue& v) { return static_cast<ZVHANDLE>(v.ToInteger()); }
};
template <>
struct TApArg<double> {
    static double Read(const TScValue& v) { return v.ToReal(); }
};
// A single character: the text's first; an empty text is a range error.
template <>
struct TApArg<char16_t> {
    static char16_t Read(const TScValue& v)
    {
        const std::u16string text = v.ToText();
        if (text.empty())
            throw TScError(u"Range check error");
        return text.front();
    }
};

template <class R>
TScValue apResultValue(R v)
{
    if constexpr (std::is_same_v<R, bool>)
        return TScValue::Bool(v);
    else if constexpr (std::is_same_v<R, double>)
        return TScValue::Real(v);
    else if constexpr (std::is_same_v<R, std::u16string>)
        return TScValue::Text(std::move(v));
    else if constexpr (std::is_enum_v<R> || std::is_integral_v<R>)
        return TScValue::Int(static_cast<int32_t>(v));
}

template <auto Routine>
struct TApWrap;
template <class R, class... P, R (*Routine)(P...)>
struct TApWrap<Routine> {
    static void Call(TatVirtualMachine& vm) { CallWith(vm, std::index_sequence_for<P...>{}); }

private:
    template <size_t... I>
    static void CallWith(TatVirtualMachine& vm, std::index_sequence<I...>)
    {
        // Braces read the arguments in order.
        std::tuple<decltype(TApArg<P>::Read(std::declval<const TScValue&>()))...> args{
            TApArg<P>::Read(vm.GetInputArg(static_cast<int32_t>(I)))...};
        if constexpr (std::is_void_v<R>)
            std::apply(Routine, args);
        else
            vm.ReturnOutputArg(apResultValue(std::apply(Routine, args)));
    }
};

template <auto Routine>
void apWrap(TatVirtualMachine& vm)
{
    TApWrap<Routine>::Call(vm);
}
