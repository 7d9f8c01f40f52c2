// The seam between the interpreter and a debugger: a program compiled while an engine has debug
// hooks carries a hook before each statement and around each routine body; a program compiled
// without them is the plain tree and pays nothing.
#pragma once

#include "platform/scripter/scast.h"

class TScExec;

class TScDebugHooks {
public:
    virtual ~TScDebugHooks() = default;
    // Before a statement runs; may pause the script (the host's loop runs inside) or throw the
    // stop error.
    virtual void OnStatement(TScExec& x, const TScStmt& statement) = 0;
    // A routine's body (null: the main block) starts in the frame of `x`, and ends.
    virtual void OnEnter(TScExec& x, const TScRoutine* routine) = 0;
    virtual void OnLeave() = 0;
};

// Puts the hooks into a resolved program: every statement but a plain block, every routine body
// and the main block.
void ScInstrumentForDebugging(TScProgram& program);
