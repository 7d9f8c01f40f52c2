// The run-time library of the script language: text, number and maths routines, Format, the
// message box, and the classes TStringList, TList and Exception. Every engine loads it by itself.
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
    // What the lines hold, for the run's memory bound: kept up to date by every change of items.
    TScHeld held;
    static int64_t LineBytes(const std::u16string& line)
    {
        return static_cast<int64_t>(sizeof(std::u16string) + line.size() * sizeof(char16_t));
    }
    // Counts the lines again, after a change of items made from outside.
    void Recharge();
    // The lines joined, each followed by a carriage return and a line feed.
    std::u16string Text() const;
    // Replaces the lines by those of a text split at CR LF, CR or LF.
    void SetText(std::u16string_view text);
};

// What the members of the script class TList work on: a list that scripts create, or a list of
// the program that it hands to scripts under the class name "TList" (an index out of range is
// checked before any of these is called).
class TScListObject : public TScObject {
public:
    const char16_t* ScriptClassName() const override { return u"TList"; }
    virtual int32_t Count() const = 0;
    virtual TScValue Item(int32_t index) const = 0;
    virtual void SetItem(int32_t index, TScValue value) = 0;
    virtual int32_t Add(TScValue value) = 0;  // the new item's index
    virtual void Delete(int32_t index) = 0;
    virtual void Clear() = 0;
};

// The list a script creates with TList.Create: values (object handles, numbers, texts).
class TScList final : public TScListObject {
public:
    int32_t Count() const override { return static_cast<int32_t>(items.size()); }
    TScValue Item(int32_t index) const override { return items[static_cast<size_t>(index)]; }
    void SetItem(int32_t index, TScValue value) override
    {
        TScValue& item = items[static_cast<size_t>(index)];
        held.Add(ScValueBytes(value) - ScValueBytes(item));
        item = std::move(value);
    }
    int32_t Add(TScValue value) override;
    void Delete(int32_t index) override
    {
        held.Add(-ScValueBytes(items[static_cast<size_t>(index)]));
        items.erase(items.begin() + index);
    }
    void Clear() override
    {
        items.clear();
        held.Set(0);
    }

private:
    std::vector<TScValue> items;
    TScHeld held;
};

class TScExceptionObject : public TScObject {
public:
    explicit TScExceptionObject(std::u16string_view text) : message(text) {}
    const char16_t* ScriptClassName() const override { return u"Exception"; }
    TScText message;
};

// The current date and time as a script date-time: days since 1899-12-30 and the fraction of the day.
double ScNowDateTime();

class TatRtlLibrary : public TatScripterLibrary {
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    static std::u16string_view LibraryName() { return u"System"; }
};

// Format with %d %u %x %s %f %e %g %n %m and %%, optional index, "-", width and precision.
std::u16string ScFormat(std::u16string_view format, const std::vector<TScValue>& args);
