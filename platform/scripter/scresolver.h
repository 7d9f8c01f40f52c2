// The resolver: binds every name of a parsed script to a slot, a routine or a library member
// and checks argument counts and by-reference arguments, so that running searches no names.
#pragma once

#include "platform/scripter/scast.h"
#include "platform/scripter/sclibrary.h"

#include <string>
#include <unordered_map>
#include <vector>

// What the libraries named in the script (and the ones loaded by themselves) offer.
struct TScLibScope {
    struct TMember {
        const TatMethod* method = nullptr;
        const TatProperty* prop = nullptr;
        const TatConstant* constant = nullptr;
    };
    std::unordered_map<std::u16string, TMember> members;         // lower-case names
    std::unordered_map<std::u16string, const TatClass*> classes;  // lower-case names

    // Adds a library's members; later libraries hide earlier ones of the same name.
    void Add(const TatScripterLibrary& library);
};

// Throws TScError at the first unknown name or wrong call.
void ScResolve(TScProgram& program, const TScLibScope& scope);
// Binds an expression as if it stood in the body of `routine` (null: the main block) of a
// resolved program: a debugger's watch.
void ScResolveWatch(const TScProgram& program, const TScLibScope& scope, const TScRoutine* routine,
                    TScExprPtr& expr);
