// Limits of the script engine, in one place: beyond each, a script gets a compile or run-time
// error instead of exhausting the host's stack or memory.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

// Deepest nesting of statements and expressions that the parser accepts.
inline constexpr int kScMaxNesting = 200;
// Most elements of one array variable (all dimensions together).
inline constexpr int64_t kScMaxArrayItems = 1000000;
// Longest text that a script builds, by default; the bound in force is process-wide.
inline constexpr size_t kScMaxTextUnits = 64u * 1024u * 1024u;
size_t ScMaxTextUnits();
// Sets the bound in force (tests lower it to reach it with small texts); returns the one before.
size_t ScSetMaxTextUnits(size_t units);
// Deepest nesting of script routine calls.
inline constexpr int32_t kScMaxCallDepth = 1000;
// Stack bytes that nested script calls may use below the outermost engine call.
inline constexpr uintptr_t kScMaxStackBytes = 384 * 1024;
// Objects an engine tracks before it forgets those that scripts freed.
inline constexpr size_t kScObjectPruneStart = 1024;
// Deepest nesting of routines declared inside routines.
inline constexpr int32_t kScMaxRoutineNesting = 16;
// Most steps between two calls of the host's poll hook.
inline constexpr uint64_t kScPollSteps = 4096;
// Most time between two calls of the host's poll hook, as long as single steps are shorter: the
// steps between polls follow how long the last ones took, from one to kScPollSteps.
inline constexpr std::chrono::milliseconds kScPollInterval{100};
// The steps to the first poll of an engine.
inline constexpr int64_t kScFirstPollSteps = 1;
