// What the Pascal-syntax and the Basic-syntax parsers share: the token cursor, the nesting
// guard, the hidden variables of exception handlers and the builders of common tree nodes.
#pragma once

#include "platform/scripter/scast.h"
#include "platform/scripter/sclexer.h"
#include "platform/scripter/scparser.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TScParserBase {
protected:
    TScParserBase(std::vector<TScToken> tokens, TScParseContext& context);
    ~TScParserBase() = default;
    TScParserBase(const TScParserBase&) = delete;
    TScParserBase& operator=(const TScParserBase&) = delete;

    std::vector<TScToken> toks;
    size_t pos = 0;
    std::unique_ptr<TScProgram> prog;
    TScRoutine* routine = nullptr;  // routine being parsed; null in the main part
    int depth = 0;
    std::unordered_map<std::u16string, int64_t>& intConsts;             // for array bounds
    std::unordered_map<std::u16string, const TScTypeInfo*>& typeNames;  // lower-case names

    // The dialect's whole expression: what a list of arguments holds.
    virtual TScExprPtr ParseExpr() = 0;

    const TScToken& Cur() const { return toks[pos]; }
    const TScToken& Peek(size_t ahead) const
    {
        return pos + ahead < toks.size() ? toks[pos + ahead] : toks.back();
    }
    const TScToken& Prev() const { return toks[pos > 0 ? pos - 1 : 0]; }
    bool Is(TScTok k) const { return Cur().kind == k; }
    const TScToken& Take();
    bool Accept(TScTok k);
    [[noreturn]] void Fail(std::u16string msg) const;
    // The dialects word "expected but found" each in its own way.
    virtual const TScToken& Expect(TScTok k) = 0;

    static void SetPos(TScNode& n, const TScToken& t)
    {
        n.line = t.line;
        n.col = t.col;
    }
    static void SetPos(TScNode& n, const TScNode& from)
    {
        n.line = from.line;
        n.col = from.col;
    }

    // Counts the nesting of statements and expressions so that deep source fails cleanly
    // instead of running out of stack.
    struct TDepth {
        explicit TDepth(TScParserBase& p);
        ~TDepth() { --parser.depth; }
        TDepth(const TDepth&) = delete;
        TDepth& operator=(const TDepth&) = delete;
        TScParserBase& parser;
    };

    // The variables of the routine being parsed, or the globals in the main part.
    std::vector<TScVarDecl>& Vars() { return routine != nullptr ? routine->locals : prog->globals; }
    // Declares the variable an exception handler names, once per routine.
    void DeclareHidden(const TScToken& t);
    // Comma-separated expressions up to `close`, which is taken.
    std::vector<TScExprPtr> ParseArgs(TScTok close);
    // The value of a constant, after its '='; a whole-number one is noted for array bounds.
    TScExprPtr ParseConstValue(const std::u16string& name);
    // The member named after a '.' (taken here), of `object`; its arguments are the caller's.
    std::unique_ptr<TScMember> TakeMember(TScExprPtr object);
    // Takes the relational operator at the cursor; false (nothing taken) for any other token.
    bool AcceptRelation(TScBinOp& op);
    // A number or text literal token as a tree node, taken; null (nothing taken) otherwise.
    TScExprPtr AcceptLiteral();

    static TScExprPtr Binary(const TScToken& t, TScBinOp op, TScExprPtr left, TScExprPtr right);
    static TScExprPtr Logical(const TScToken& t, bool isAnd, TScExprPtr left, TScExprPtr right);
    static TScExprPtr Literal(const TScToken& t, TScValue v);
    static TScExprPtr NameAt(const TScToken& t);
};

// The names listed after each token where `isStart` holds: a comma-separated list of
// identifiers, read ahead of parsing.
std::vector<TScUses> ScScanUsesAfter(const std::vector<TScToken>& tokens,
                                     bool (*isStart)(const std::vector<TScToken>& tokens, size_t at));
