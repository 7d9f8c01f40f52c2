// The run-time library of the script language: text, number and maths routines, Format, the
// message box, and the classes TStringList and Exception. Every engine loads it by itself.
#pragma once

#include "platform/scripter/sclibrary.h"
#include "platform/scripter/scobjects.h"

#include <string>
#include <string_view>
#include <vector>

class TScStringList : public TScObject {
public:
    const char16_t* ScriptClassName() const override { return u"TStringList"; }
    std::vector<std::u16string> items;
    // The lines joined, each followed by a carriage return and a line feed.
    std::u16string Text() const;
    // Replaces the lines by those of a text split at CR LF, CR or LF.
    void SetText(std::u16string_view text);
};

class TScExceptionObject : public TScObject {
public:
    explicit TScExceptionObject(std::u16string text) : message(std::move(text)) {}
    const char16_t* ScriptClassName() const override { return u"Exception"; }
    std::u16string message;
};

class TatRtlLibrary : public TatScripterLibrary {
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    static std::u16string_view LibraryName() { return u"System"; }
};

// Format with %d %u %x %s %f %e %g %n %m and %%, optional index, "-", width and precision.
std::u16string ScFormat(std::u16string_view format, const std::vector<TScValue>& args);
