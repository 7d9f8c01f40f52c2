// Recursive-descent parser of the script language. Names stay unresolved here; the resolver
// binds them once the whole script (and every routine declared after its use) is known.
#include "platform/scripter/scparser.h"

#include "platform/scripter/scerror.h"
#include "platform/scripter/sclexer.h"
#include "platform/scripter/sclimits.h"
#include "platform/scripter/scparsebase.h"

#include <cstdint>
#include <unordered_map>
#include <utility>

namespace {

// Turns a token list into a program tree, or a single expression tree, by recursive descent. Run
// reads the declaration sections in a loop, then the optional main block; declarations lead to
// types, routines and statements, and statements lead down through ParseExpr, ParseSimple,
// ParseTerm and ParseFactor to names and literals. The program under construction owns the types
// and routines, `routine` points to the innermost routine being read, and the context's maps carry
// whole-number constants and type names forward to later declarations. The first syntax error
// throws, so no partial tree is returned.
class TParser final : public TScParserBase {
public:
    TParser(std::vector<TScToken> tokens, TScParseContext& context) : TScParserBase(std::move(tokens), context) {}

    // Requires the End token after the expression, so `1 + 2 3` fails at the 3 instead of dropping
    // it. `prog` stays null here, which works because nothing on the expression path touches it.
    TScExprPtr RunExpression()
    {
        TScExprPtr e = ParseExpr();
        if (!Is(TScTok::End))
            Fail(u"End of expression expected but " + std::u16string(ScTokenName(Cur().kind)) + u" found");
        return e;
    }

    // Can run once per parser, since it moves `prog` out to the caller. The program or unit
    // heading is optional and its name is not kept.
    std::unique_ptr<TScProgram> Run()
    {
        prog = std::make_unique<TScProgram>();
        if (Is(TScTok::KwProgram) || Is(TScTok::KwUnit)) {
            Take();
            Expect(TScTok::Ident);
            Expect(TScTok::Semicolon);
        }
        // Sections may come in any order and repeat; the first token that opens none of them ends
        // the loop and must start the main block or end the source.
        for (;;) {
            if (Is(TScTok::KwUses)) {
                ParseUses();
            } else if (Is(TScTok::KwVar)) {
                Take();
                ParseVars(prog->globals, true);
            } else if (Is(TScTok::KwConst)) {
                Take();
                ParseConsts(prog->consts);
            } else if (Is(TScTok::KwProcedure) || Is(TScTok::KwFunction)) {
                ParseRoutine();
            } else if (Is(TScTok::KwInterface) || Is(TScTok::KwImplementation)) {
                // The taken token itself decides: `interface` switches to headings only,
                // `implementation` switches back to full routines.
                inInterface = Take().kind == TScTok::KwInterface;
            } else if (Accept(TScTok::KwType)) {
                // The type section also gets the constant list, because the values of an
                // enumeration are declared as constants.
                ParseTypes(prog->consts);
            } else {
                break;
            }
        }
        inInterface = false;
        // Has to wait until the sections are read, because the body of an interface heading comes
        // later. Only the name is looked up, in lower case, and the error points at the heading.
        for (const TScToken& h : headers)
            if (prog->routineByName.count(ScLowerText(h.text)) == 0)
                throw TScError(u"Unsatisfied forward or external declaration: '" + h.text + u"'", h.line, h.col);
        if (Is(TScTok::KwBegin)) {
            Take();
            // `routine` is null while the main block is read, so handler variables go to the
            // globals and `Exit(value)` is refused. Tokens after the final `end.` are not looked
            // at.
            prog->main = std::make_unique<TScCompound>();
            SetPos(*prog->main, Prev());
            ParseStatements(prog->main->body, TScTok::KwEnd);
            Expect(TScTok::KwEnd);
            Expect(TScTok::Dot);
            return std::move(prog);
        }
        // A unit may close with `end.` and no `begin`; `main` then stays null, as it does for a
        // source that simply stops after its declarations.
        if (Is(TScTok::KwEnd) && Peek(1).kind == TScTok::Dot) {
            Take();
            Take();
            return std::move(prog);
        }
        if (!Is(TScTok::End))
            Fail(u"'BEGIN' expected but " + std::u16string(ScTokenName(Cur().kind)) + u" found");
        return std::move(prog);
    }

private:
    bool inInterface = false;        // a unit's interface: routine headings only
    std::vector<TScToken> headers;   // the headings of the interface

    // Checks before taking, so a mismatch is reported at the offending token. The returned
    // reference points into the token list and outlives further cursor moves.
    const TScToken& Expect(TScTok k) override
    {
        if (!Is(k))
            Fail(std::u16string(ScTokenName(k)) + u" expected but " +
                 std::u16string(ScTokenName(Cur().kind)) + u" found");
        return Take();
    }
    // For words that reach the parser as plain identifiers rather than keywords, such as `packed`;
    // the cursor does not move.
    bool IsIdentWord(std::u16string_view word) const
    {
        return Is(TScTok::Ident) && ScSameText(Cur().text, word);
    }

    void ParseUses()
    {
        Take();
        do {
            const TScToken& t = Expect(TScTok::Ident);
            prog->uses.push_back({t.text, t.line, t.col});
        } while (Accept(TScTok::Comma));
        Expect(TScTok::Semicolon);
    }

    // The program holds types by pointer, so the returned address stays valid when the list grows.
    // Variables, fields, array elements and the type-name map rely on that, and the address is
    // good only while the program lives.
    const TScTypeInfo* NewType(TScTypeInfo info)
    {
        prog->types.push_back(std::make_unique<TScTypeInfo>(info));
        return prog->types.back().get();
    }

    // Reads a literal or an already noted constant, with an optional minus: with N = 5, `-N` gives
    // -5. A constant must therefore be declared before the array type that uses it.
    int32_t ParseBound()
    {
        bool neg = false;
        if (Accept(TScTok::Minus))
            neg = true;
        int64_t v = 0;
        if (Is(TScTok::IntLit)) {
            v = Take().value.ToInt64();
        } else if (Is(TScTok::Ident)) {
            const auto it = intConsts.find(ScLowerText(Cur().text));
            if (it == intConsts.end())
                Fail(u"Constant expression expected");
            Take();
            v = it->second;
        } else {
            Fail(u"Constant expression expected");
        }
        v = neg ? -v : v;
        // The limit of one thousand million either way lets the value fit the 32-bit result, so
        // the cast below loses nothing.
        if (v < -1000000000 || v > 1000000000)
            Fail(u"Array bound out of range");
        return static_cast<int32_t>(v);
    }

    // Tries arrays first, then subranges, then names. The result is a type owned by the program
    // being built, or one already registered in the type-name map.
    const TScTypeInfo* ParseType()
    {
        if (Accept(TScTok::KwArray)) {
            if (Accept(TScTok::KwOf)) {
                TScTypeInfo a;
                a.code = TScType::Array;
                a.dynamic = true;
                // `array of const` gets a default-made type as its element; otherwise the element
                // is read by recursion, so `array of array of Integer` works.
                a.element = Accept(TScTok::KwConst) ? NewType({}) : ParseType();
                return NewType(a);
            }
            if (!Is(TScTok::LBracket))
                Fail(u"'[' expected but " + std::u16string(ScTokenName(Cur().kind)) + u" found");
            Take();
            std::vector<std::pair<int32_t, int32_t>> dims;
            do {
                const int32_t lo = ParseBound();
                Expect(TScTok::DotDot);
                const int32_t hi = ParseBound();
                // `hi - lo` is one less than the number of items, hence `>=`: 0..9 has a
                // difference of 9 but holds 10 items. An upper bound below the lower one is
                // refused, so a fixed array has at least one item.
                if (hi < lo || static_cast<int64_t>(hi) - lo >= kScMaxArrayItems)
                    Fail(u"Invalid array bounds");
                dims.emplace_back(lo, hi);
            } while (Accept(TScTok::Comma));
            Expect(TScTok::RBracket);
            Expect(TScTok::KwOf);
            const TScTypeInfo* t = ParseType();
            int64_t total = 1;
            // Starts from the items already inside the element type, following fixed arrays down
            // to the first type that is not one. For `array[0..1] of array[1..3] of Integer` this
            // gives 3, and the outer dimension then makes it 6.
            for (const TScTypeInfo* e = t; e->code == TScType::Array && !e->dynamic; e = e->element)
                total *= static_cast<int64_t>(e->high) - e->low + 1;
            for (const auto& d : dims) {
                // The limit is tested after each factor rather than once at the end, so the
                // product cannot go on growing across many dimensions.
                total *= static_cast<int64_t>(d.second) - d.first + 1;
                if (total > kScMaxArrayItems)
                    Fail(u"Array too large");
            }
            // Wraps from the last dimension outwards, so `array[0..1, 1..3] of Integer` becomes a
            // 0..1 array whose element is a 1..3 array, the same shape as the nested spelling. The
            // test comes before the decrement, so the unsigned index ends cleanly after 0.
            for (size_t i = dims.size(); i-- > 0;) {
                TScTypeInfo a;
                a.code = TScType::Array;
                a.low = dims[i].first;
                a.high = dims[i].second;
                a.element = t;
                t = NewType(a);
            }
            return t;
        }
        // The look ahead for `..` tells a subrange that starts with a constant, `N..9`, from a
        // type called `N`.
        if (Is(TScTok::IntLit) || Is(TScTok::Minus) ||
            (Is(TScTok::Ident) && Peek(1).kind == TScTok::DotDot)) {  // subrange: 0..9
            // Both bounds are checked as constants and then dropped: a subrange is kept as a plain
            // Integer, without its limits.
            ParseBound();
            Expect(TScTok::DotDot);
            ParseBound();
            TScTypeInfo info;
            info.code = TScType::Integer;
            return NewType(info);
        }
        const TScToken& t = Expect(TScTok::Ident);
        const std::u16string n = ScLowerText(t.text);
        // Declared names are tried before the built-in ones, so a script's own type called `byte`
        // wins over the built-in one. The registered type is shared, not copied.
        if (const auto named = typeNames.find(n); named != typeNames.end())
            return named->second;
        TScTypeInfo info;
        // Several names fall together here: `byte` and `longword` both become Integer, `currency`
        // becomes Real and `char` becomes Text, so the declared width is not kept in the type.
        if (n == u"integer" || n == u"longint" || n == u"cardinal" || n == u"word" || n == u"byte" ||
            n == u"smallint" || n == u"shortint" || n == u"longword")
            info.code = TScType::Integer;
        else if (n == u"int64")
            info.code = TScType::Int64;
        else if (n == u"double" || n == u"real" || n == u"single" || n == u"extended" ||
                 n == u"currency")
            info.code = TScType::Real;
        else if (n == u"string" || n == u"widestring" || n == u"ansistring" ||
                 n == u"unicodestring" || n == u"shortstring" || n == u"char" || n == u"widechar" ||
                 n == u"ansichar")
            info.code = TScType::Text;
        else if (n == u"boolean")
            info.code = TScType::Boolean;
        else if (n == u"tdatetime" || n == u"tdate" || n == u"ttime")
            info.code = TScType::DateTime;
        else if (n == u"variant" || n == u"olevariant")
            info.code = TScType::Variant;
        else if (n == u"tobject") {
            info.code = TScType::Object;
        } else {
            // An unknown name is not an error at this point. It becomes an object type, and the
            // name is noted in `classTypes` with its position; `TObject` itself is not noted.
            info.code = TScType::Object;
            prog->classTypes.push_back({t.text, t.line, t.col});
        }
        if (info.code == TScType::Text && Is(TScTok::LBracket)) {  // string[255]
            Take();
            // The length is read for its syntax and dropped, so `string[255]` and `string` give
            // the same kind of type.
            ParseBound();
            Expect(TScTok::RBracket);
        }
        return NewType(info);
    }

    // type Name = record ... end | (A, B, C) | any type; enumeration values become constants.
    void ParseTypes(std::vector<TScConstDecl>& consts)
    {
        // The section has no closing word of its own: it goes on as long as an identifier, the
        // next type name, follows the semicolon.
        while (Is(TScTok::Ident)) {
            const TScToken& nameTok = Take();
            const std::u16string key = ScLowerText(nameTok.text);
            Expect(TScTok::Eq);
            const TScTypeInfo* type = nullptr;
            // `packed` is accepted ahead of any type and has no effect on the result.
            if (IsIdentWord(u"packed"))
                Take();
            if (Accept(TScTok::LParen)) {
                int64_t ordinal = 0;
                do {
                    const TScToken& v = Expect(TScTok::Ident);
                    TScConstDecl c;
                    c.name = v.text;
                    c.line = v.line;
                    c.col = v.col;
                    c.value = Literal(v, TScValue::Int64(ordinal));
                    // Values count up from 0, so `(Red, Green, Blue)` gives 0, 1 and 2. They are
                    // noted here as well as in the constant list, so that `array[Red..Blue]` can
                    // find its bounds, 0 and 2.
                    intConsts[ScLowerText(v.text)] = ordinal++;
                    consts.push_back(std::move(c));
                } while (Accept(TScTok::Comma));
                Expect(TScTok::RParen);
                TScTypeInfo info;
                info.code = TScType::Integer;
                type = NewType(info);
            } else if (Accept(TScTok::KwRecord)) {
                TScTypeInfo info;
                info.code = TScType::Record;
                while (Is(TScTok::Ident)) {
                    std::vector<const TScToken*> names;
                    do {
                        // The type follows the names, so the names wait in a list. Pointers are
                        // enough because the token list does not change during parsing.
                        names.push_back(&Expect(TScTok::Ident));
                    } while (Accept(TScTok::Comma));
                    Expect(TScTok::Colon);
                    const TScTypeInfo* ft = ParseType();
                    for (const TScToken* f : names) {
                        // Each field is added before the next one is tested, so the check also
                        // catches a repeat within one group, as in `A, A: Integer`.
                        if (info.FieldIndex(f->text) >= 0)
                            throw TScError(u"Duplicate identifier '" + f->text + u"'", f->line, f->col);
                        info.fields.push_back({f->text, ft});
                    }
                    // The semicolon after the last field may be left out; without one, the next
                    // token has to be `end`.
                    if (!Accept(TScTok::Semicolon))
                        break;
                }
                Expect(TScTok::KwEnd);
                if (info.fields.empty())
                    Fail(u"Record has no fields");
                type = NewType(info);
            } else {
                type = ParseType();
            }
            Expect(TScTok::Semicolon);
            // The name is registered only once its type is complete, so within its own definition
            // it is still unknown. `emplace` leaves an existing entry alone and reports it, which
            // becomes the redeclaration error.
            if (!typeNames.emplace(key, type).second)
                throw TScError(u"Identifier redeclared: '" + nameTok.text + u"'", nameTok.line, nameTok.col);
        }
    }

    // Collects the names first, because the type comes after them, and then gives that one type to
    // the whole group. Without a colon the type stays null.
    void ParseVars(std::vector<TScVarDecl>& out, bool allowInit)
    {
        while (Is(TScTok::Ident)) {
            std::vector<TScVarDecl> group;
            do {
                const TScToken& t = Expect(TScTok::Ident);
                TScVarDecl d;
                d.name = t.text;
                d.line = t.line;
                d.col = t.col;
                group.push_back(std::move(d));
            } while (Accept(TScTok::Comma));
            const TScTypeInfo* type = nullptr;
            if (Accept(TScTok::Colon))
                type = ParseType();
            // An initial value needs `allowInit`, set for globals but not for locals, and a single
            // name. In `A, B: Integer = 1` the `=` is left standing and the semicolon check below
            // fails on it.
            if (allowInit && group.size() == 1 && Accept(TScTok::Eq))
                group[0].init = ParseExpr();
            Expect(TScTok::Semicolon);
            for (TScVarDecl& d : group) {
                d.type = type;
                out.push_back(std::move(d));
            }
        }
    }

    void ParseConsts(std::vector<TScConstDecl>& out)
    {
        while (Is(TScTok::Ident)) {
            const TScToken& t = Take();
            TScConstDecl c;
            c.name = t.text;
            c.line = t.line;
            c.col = t.col;
            if (Accept(TScTok::Colon))
                ParseType();
            Expect(TScTok::Eq);
            // Also notes a whole number for bounds: after `const N = 10` the map holds 10 under
            // `n`, and `array[1..N]` can be read.
            c.value = ParseConstValue(c.name);
            Expect(TScTok::Semicolon);
            out.push_back(std::move(c));
        }
    }

    // Reads the heading, then the routine's own declarations, which may hold further routines,
    // then the body. The finished routine is handed to its parent or to the program at the very
    // end, so a duplicate name is reported only after the body has been read.
    void ParseRoutine()
    {
        TScRoutine* const parent = routine;
        // Top-level routines have level 1 and each nesting adds one, so this check limits how deep
        // ParseRoutine can call itself.
        if (parent != nullptr && parent->level >= kScMaxRoutineNesting)
            Fail(u"Nesting too deep");
        const bool isFunction = Take().kind == TScTok::KwFunction;
        const TScToken& nameTok = Expect(TScTok::Ident);
        auto r = std::make_unique<TScRoutine>();
        r->name = nameTok.text;
        r->isFunction = isFunction;
        r->line = nameTok.line;
        r->col = nameTok.col;
        r->level = parent != nullptr ? parent->level + 1 : 1;
        r->parent = parent;
        if (Accept(TScTok::LParen)) {
            if (!Is(TScTok::RParen)) {
                do {
                    // `var` and `out` both mean by reference. `const` is accepted and dropped, so
                    // such a parameter is recorded like a plain one.
                    bool byRef = false;
                    if (Accept(TScTok::KwVar) || Accept(TScTok::KwOut))
                        byRef = true;
                    else
                        Accept(TScTok::KwConst);
                    std::vector<TScParam> group;
                    do {
                        TScParam p;
                        p.name = Expect(TScTok::Ident).text;
                        p.byRef = byRef;
                        group.push_back(std::move(p));
                    } while (Accept(TScTok::Comma));
                    const TScTypeInfo* type = nullptr;
                    if (Accept(TScTok::Colon))
                        type = ParseType();
                    // The mode and the type apply to the whole group: `var A, B: Integer` makes
                    // two by-reference Integer parameters. With no colon, the type is null.
                    for (TScParam& p : group) {
                        p.type = type;
                        r->params.push_back(std::move(p));
                    }
                } while (Accept(TScTok::Semicolon));
            }
            Expect(TScTok::RParen);
        }
        // The result type is optional for a function. For a procedure the colon is not taken, so
        // the semicolon check refuses it.
        if (isFunction && Accept(TScTok::Colon))
            r->resultType = ParseType();
        Expect(TScTok::Semicolon);
        // An interface heading has no body to read. Its name token is kept for the check in Run,
        // and the parameters just parsed are discarded with `r`, so they are not compared with
        // those of the later body.
        if (inInterface && parent == nullptr) {
            headers.push_back(nameTok);
            return;
        }
        // Must be set before the declarations and the body: nested routines take it as their
        // parent, handler variables go to its locals, and `Exit(value)` checks that it is a
        // function. The address stays the same when `r` is moved to its owner later.
        routine = r.get();
        for (;;) {
            if (Accept(TScTok::KwVar))
                ParseVars(r->locals, false);
            else if (Accept(TScTok::KwConst))
                ParseConsts(r->consts);
            else if (Accept(TScTok::KwType))
                ParseTypes(r->consts);
            else if (Is(TScTok::KwProcedure) || Is(TScTok::KwFunction))
                ParseRoutine();
            else
                break;
        }
        const TScToken& b = Expect(TScTok::KwBegin);
        r->body = std::make_unique<TScCompound>();
        SetPos(*r->body, b);
        ParseStatements(r->body->body, TScTok::KwEnd);
        Expect(TScTok::KwEnd);
        Expect(TScTok::Semicolon);
        // Back to the enclosing routine, or to null at top level, so that what follows is not
        // attached to the finished one.
        routine = parent;
        if (parent != nullptr) {
            // Only siblings are compared, without regard to case, so two different routines may
            // each have a nested `Helper`.
            for (const auto& sibling : parent->nested)
                if (ScSameText(sibling->name, r->name))
                    throw TScError(u"Identifier redeclared: '" + r->name + u"'", r->line, r->col);
            parent->nested.push_back(std::move(r));
            return;
        }
        const std::u16string key = ScLowerText(r->name);
        if (prog->routineByName.count(key) != 0)
            throw TScError(u"Identifier redeclared: '" + r->name + u"'", r->line, r->col);
        // The raw pointer has to be stored before the next line, which moves `r` away and leaves
        // it null.
        prog->routineByName[key] = r.get();
        prog->routines.push_back(std::move(r));
    }

    // Statements up to (not including) one of the closing tokens.
    void ParseStatements(std::vector<TScStmtPtr>& out, TScTok close, TScTok close2 = TScTok::End,
                         TScTok close3 = TScTok::End)
    {
        for (;;) {
            // End as a second or third closing token stands for "not used". Without the extra
            // tests, a source that stops too early would match that default and return quietly,
            // instead of reaching the error below.
            if (Is(close) || (close2 != TScTok::End && Is(close2)) ||
                (close3 != TScTok::End && Is(close3)))
                return;
            if (Is(TScTok::End))
                Fail(std::u16string(ScTokenName(close)) + u" expected but end of file found");
            // Stray semicolons are skipped, so `A;; B` yields two statements.
            if (Accept(TScTok::Semicolon))
                continue;
            TScStmtPtr s = ParseStatement();
            if (s)
                out.push_back(std::move(s));
            // Checked again after the statement because the last one needs no semicolon: `begin A;
            // B end` ends here. Anything else must be separated by one.
            if (Is(close) || (close2 != TScTok::End && Is(close2)) ||
                (close3 != TScTok::End && Is(close3)))
                return;
            Expect(TScTok::Semicolon);
        }
    }

    // One statement; null for the empty statement.
    TScStmtPtr ParseStatement()
    {
        // Counts one level for as long as this statement is being read and gives it back on every
        // return, which keeps deeply nested blocks within the stack.
        TDepth guard(*this);
        const TScToken& start = Cur();
        switch (start.kind) {
        // These tokens end an empty statement and are left for the caller. So `if A then else B`
        // gets a null `thenPart`, and `while A do ;` a null body.
        case TScTok::Semicolon:
        case TScTok::KwEnd:
        case TScTok::KwUntil:
        case TScTok::KwExcept:
        case TScTok::KwFinally:
        case TScTok::KwElse:
            return nullptr;
        case TScTok::KwBegin: {
            Take();
            auto c = std::make_unique<TScCompound>();
            SetPos(*c, start);
            ParseStatements(c->body, TScTok::KwEnd);
            Expect(TScTok::KwEnd);
            return c;
        }
        case TScTok::KwIf: {
            Take();
            auto s = std::make_unique<TScIf>();
            SetPos(*s, start);
            s->cond = ParseExpr();
            Expect(TScTok::KwThen);
            s->thenPart = ParseStatement();
            // The inner call has the first chance at an `else`, so in `if A then if B then X else
            // Y` it belongs to the second `if`.
            if (Accept(TScTok::KwElse))
                s->elsePart = ParseStatement();
            return s;
        }
        case TScTok::KwWhile: {
            Take();
            auto s = std::make_unique<TScWhile>();
            SetPos(*s, start);
            s->cond = ParseExpr();
            Expect(TScTok::KwDo);
            s->body = ParseStatement();
            return s;
        }
        case TScTok::KwRepeat: {
            Take();
            auto s = std::make_unique<TScRepeat>();
            SetPos(*s, start);
            ParseStatements(s->body, TScTok::KwUntil);
            Expect(TScTok::KwUntil);
            s->cond = ParseExpr();
            return s;
        }
        case TScTok::KwFor: {
            Take();
            auto s = std::make_unique<TScFor>();
            SetPos(*s, start);
            // Reads a whole designator, so the loop variable is not limited to a bare name at this
            // stage.
            s->var = ParseDesignator();
            Expect(TScTok::Assign);
            s->from = ParseExpr();
            if (Accept(TScTok::KwDownto))
                s->down = true;
            else
                Expect(TScTok::KwTo);
            s->to = ParseExpr();
            Expect(TScTok::KwDo);
            s->body = ParseStatement();
            return s;
        }
        case TScTok::KwWith: {
            Take();
            auto s = std::make_unique<TScWith>();
            SetPos(*s, start);
            do {
                // The subjects of `with A, B do` stay in source order in one node, not in nested
                // ones.
                s->subjects.push_back(ParseExpr());
            } while (Accept(TScTok::Comma));
            Expect(TScTok::KwDo);
            s->body = ParseStatement();
            return s;
        }
        case TScTok::KwCase:
            return ParseCase();
        case TScTok::KwTry:
            return ParseTry();
        case TScTok::KwRaise: {
            Take();
            auto s = std::make_unique<TScRaise>();
            SetPos(*s, start);
            // A bare `raise` is recognised by a token that can end a statement; its `value` then
            // stays null.
            if (!Is(TScTok::Semicolon) && !Is(TScTok::KwEnd) && !Is(TScTok::KwElse) &&
                !Is(TScTok::KwExcept) && !Is(TScTok::KwFinally) && !Is(TScTok::KwUntil))
                s->value = ParseExpr();
            return s;
        }
        default:
            break;
        }
        // Exit, break and continue are ordinary identifiers, so they count as jumps only where no
        // `:=`, `.` or `[` follows. `Break := 1` therefore stays an assignment.
        if (start.kind == TScTok::Ident && Peek(1).kind != TScTok::Assign &&
            Peek(1).kind != TScTok::Dot && Peek(1).kind != TScTok::LBracket) {
            TScFlow flow = TScFlow::Normal;
            if (ScSameText(start.text, u"exit"))
                flow = TScFlow::Exit;
            else if (ScSameText(start.text, u"break"))
                flow = TScFlow::Break;
            else if (ScSameText(start.text, u"continue"))
                flow = TScFlow::Continue;
            if (flow != TScFlow::Normal)
                return ParseJump(flow);
        }
        // The left side is read as an expression before it is known whether this is an assignment.
        // That works because `:=` is a token of its own, which no expression operator takes.
        TScExprPtr target = ParseExpr();
        if (Is(TScTok::Assign)) {
            const TScToken& a = Take();
            auto s = std::make_unique<TScAssign>();
            SetPos(*s, a);
            // The target's position replaces that of the `:=`, so the statement points to where
            // its left side was recorded.
            s->line = target->line;
            s->col = target->col;
            s->target = std::move(target);
            s->value = ParseExpr();
            return s;
        }
        auto s = std::make_unique<TScExprStmt>();
        SetPos(*s, start);
        s->expr = std::move(target);
        return s;
    }

    TScStmtPtr ParseJump(TScFlow flow)
    {
        const TScToken& t = Take();
        auto jump = std::make_unique<TScJump>();
        SetPos(*jump, t);
        jump->flow = flow;
        if (flow == TScFlow::Exit && Accept(TScTok::LParen)) {
            // Exit(value): the value becomes the function's result first.
            if (routine == nullptr || !routine->isFunction)
                Fail(u"Exit with a value outside a function");
            // Rewrites `Exit(5)` as a block of two statements, `Result := 5` and then the jump.
            // The order matters: a jump placed first would leave before the result is set.
            // `routine` is the innermost routine, so a nested function sets its own result.
            auto c = std::make_unique<TScCompound>();
            SetPos(*c, t);
            auto a = std::make_unique<TScAssign>();
            SetPos(*a, t);
            auto result = std::make_unique<TScName>();
            SetPos(*result, t);
            result->name = u"Result";
            a->target = std::move(result);
            a->value = ParseExpr();
            Expect(TScTok::RParen);
            c->body.push_back(std::move(a));
            c->body.push_back(std::move(jump));
            return c;
        }
        return jump;
    }

    TScStmtPtr ParseCase()
    {
        const TScToken& start = Take();
        auto s = std::make_unique<TScCase>();
        SetPos(*s, start);
        s->selector = ParseExpr();
        Expect(TScTok::KwOf);
        while (!Is(TScTok::KwEnd) && !Is(TScTok::KwElse)) {
            TScCase::TBranch b;
            do {
                TScExprPtr lo = ParseExpr();
                TScExprPtr hi;
                if (Accept(TScTok::DotDot))
                    hi = ParseExpr();
                // A label is a pair whose second part is null for a single value: `1, 3..5:` gives
                // (1, null) and (3, 5).
                b.labels.emplace_back(std::move(lo), std::move(hi));
            } while (Accept(TScTok::Comma));
            Expect(TScTok::Colon);
            b.body = ParseStatement();
            s->branches.push_back(std::move(b));
            // Without a semicolon no further branch can follow, so the next token must be `else`
            // or `end`. An `else` right after an `if` branch was already taken by that `if`.
            if (!Accept(TScTok::Semicolon))
                break;
        }
        // This part is a statement list up to `end`, so it needs no `begin` of its own.
        if (Accept(TScTok::KwElse)) {
            auto c = std::make_unique<TScCompound>();
            SetPos(*c, Prev());
            ParseStatements(c->body, TScTok::KwEnd);
            s->elsePart = std::move(c);
        }
        Expect(TScTok::KwEnd);
        return s;
    }

    TScStmtPtr ParseTry()
    {
        const TScToken& start = Take();
        // Whether this is a finally or an except block shows only after the body, so the
        // statements are collected here and moved into the right node.
        std::vector<TScStmtPtr> body;
        ParseStatements(body, TScTok::KwExcept, TScTok::KwFinally);
        if (Accept(TScTok::KwFinally)) {
            auto s = std::make_unique<TScTryFinally>();
            SetPos(*s, start);
            s->body = std::move(body);
            ParseStatements(s->finalPart, TScTok::KwEnd);
            Expect(TScTok::KwEnd);
            return s;
        }
        Expect(TScTok::KwExcept);
        auto s = std::make_unique<TScTryExcept>();
        SetPos(*s, start);
        s->body = std::move(body);
        // The first token picks the form: `on` starts a list of handlers, anything else is one
        // plain statement list stored in `handler`.
        if (Is(TScTok::KwOn)) {
            while (Accept(TScTok::KwOn)) {
                TScTryExcept::TOn on;
                const TScToken& first = Expect(TScTok::Ident);
                // With a colon, the first word is the variable, as in `on E: Exception do`.
                // Without one it is the class name, which is taken and not kept, and `on.var`
                // stays null.
                if (Accept(TScTok::Colon)) {
                    Expect(TScTok::Ident);  // every exception is of the one script class
                    DeclareHidden(first);
                    on.var = NameAt(first);
                }
                Expect(TScTok::KwDo);
                on.body = ParseStatement();
                s->ons.push_back(std::move(on));
                // The semicolon between handlers is optional, and so is the one before `else` or
                // `end`.
                Accept(TScTok::Semicolon);
            }
            if (Accept(TScTok::KwElse)) {
                auto c = std::make_unique<TScCompound>();
                ParseStatements(c->body, TScTok::KwEnd);
                s->onElse = std::move(c);
            }
        } else {
            ParseStatements(s->handler, TScTok::KwEnd);
        }
        Expect(TScTok::KwEnd);
        return s;
    }

    // Expressions, by precedence: relations, adding operators, multiplying operators, factors.
    TScExprPtr ParseExpr() override
    {
        TDepth guard(*this);
        TScExprPtr left = ParseSimple();
        for (;;) {
            const TScToken& t = Cur();
            TScBinOp op;
            if (AcceptRelation(op)) {
                // Relations bind weakest and group to the left, so `A = B = C` is read as `(A = B)
                // = C`. The operands come from ParseSimple, which has already taken in any `and`
                // or `or`: `A > 0 and B` means `A > (0 and B)`.
                left = Binary(t, op, std::move(left), ParseSimple());
                continue;
            }
            if (!Accept(TScTok::KwIn))
                return left;
            auto in = std::make_unique<TScIn>();
            SetPos(*in, t);
            in->value = std::move(left);
            Expect(TScTok::LBracket);
            if (!Is(TScTok::RBracket)) {
                do {
                    // `X in [1, 3..5]` stores (1, null) and (3, 5), and `[]` stores no ranges.
                    // Items are read by ParseSimple, so a relation inside the brackets needs
                    // parentheses.
                    TScExprPtr lo = ParseSimple();
                    TScExprPtr hi;
                    if (Accept(TScTok::DotDot))
                        hi = ParseSimple();
                    in->ranges.emplace_back(std::move(lo), std::move(hi));
                } while (Accept(TScTok::Comma));
            }
            Expect(TScTok::RBracket);
            left = std::move(in);
        }
    }

    TScExprPtr ParseSimple()
    {
        // Reading whole terms on both sides gives `*` its precedence: in `2 + 3 * 4` the right
        // side is already `3 * 4`. The loop groups to the left, so `10 - 3 - 2` is `(10 - 3) - 2`.
        TScExprPtr left = ParseTerm();
        for (;;) {
            const TScToken& t = Cur();
            if (t.kind == TScTok::KwOr) {
                Take();
                // `or` here and `and` in ParseTerm build a logical node, while `xor` is an
                // ordinary binary one.
                left = Logical(t, false, std::move(left), ParseTerm());
                continue;
            }
            TScBinOp op;
            if (t.kind == TScTok::Plus)
                op = TScBinOp::Add;
            else if (t.kind == TScTok::Minus)
                op = TScBinOp::Sub;
            else if (t.kind == TScTok::KwXor)
                op = TScBinOp::Xor;
            else
                return left;
            Take();
            left = Binary(t, op, std::move(left), ParseTerm());
        }
    }

    TScExprPtr ParseTerm()
    {
        TScExprPtr left = ParseFactor();
        for (;;) {
            const TScToken& t = Cur();
            if (t.kind == TScTok::KwAnd) {
                Take();
                left = Logical(t, true, std::move(left), ParseFactor());
                continue;
            }
            TScBinOp op;
            // The default case returns without taking the token, leaving it to the weaker levels
            // above or to the caller.
            switch (t.kind) {
            case TScTok::Star: op = TScBinOp::Mul; break;
            case TScTok::Slash: op = TScBinOp::Divide; break;
            case TScTok::KwDiv: op = TScBinOp::IntDiv; break;
            case TScTok::KwMod: op = TScBinOp::Mod; break;
            case TScTok::KwShl: op = TScBinOp::Shl; break;
            case TScTok::KwShr: op = TScBinOp::Shr; break;
            default: return left;
            }
            Take();
            left = Binary(t, op, std::move(left), ParseFactor());
        }
    }

    TScExprPtr ParseFactor()
    {
        // Needs its own guard: a chain such as `not not not A` comes back here without passing
        // through ParseExpr. One pair of parentheses therefore costs two levels, one here and one
        // in ParseExpr.
        TDepth guard(*this);
        if (TScExprPtr lit = AcceptLiteral())
            return lit;
        const TScToken& t = Cur();
        switch (t.kind) {
        case TScTok::KwTrue:
            Take();
            return Literal(t, TScValue::Bool(true));
        case TScTok::KwFalse:
            Take();
            return Literal(t, TScValue::Bool(false));
        case TScTok::KwNil:
            Take();
            // `nil` is handle 0, which the object table does not hand out, so looking it up finds
            // no object.
            return Literal(t, TScValue::Object(0));
        case TScTok::LParen: {
            Take();
            TScExprPtr e = ParseExpr();
            Expect(TScTok::RParen);
            // A parenthesised expression may go on as in `(A)[1]` or `(A).B`; a bare literal
            // returns earlier and takes no suffix.
            return ParseSuffixes(std::move(e));
        }
        case TScTok::KwNot:
        case TScTok::Minus:
        case TScTok::Plus: {
            Take();
            auto u = std::make_unique<TScUnary>();
            SetPos(*u, t);
            u->op = t.kind == TScTok::KwNot ? TScUnary::TOp::Not
                    : t.kind == TScTok::Minus ? TScUnary::TOp::Neg : TScUnary::TOp::Plus;
            // The operand is a single factor, so a sign or `not` binds tighter than any binary
            // operator: `-A * B` is `(-A) * B`, and `not A = B` is `(not A) = B`.
            u->operand = ParseFactor();
            // Fold a negative literal so that the smallest integers can be written.
            if (u->op == TScUnary::TOp::Neg) {
                if (auto* lit = dynamic_cast<TScLiteral*>(u->operand.get());
                    lit != nullptr && lit->value.IsNumber()) {
                    // The inner factor is folded first, so `- -5` folds twice and ends as 5. An
                    // operand that is not a numeric literal, as in `-(2 + 3)`, keeps its unary
                    // node. The literal takes the position of the minus.
                    TScValue v = ScNegate(lit->value);
                    return Literal(t, v);
                }
            }
            return u;
        }
        case TScTok::LBracket: {
            Take();
            auto a = std::make_unique<TScArrayCtor>();
            SetPos(*a, t);
            if (!Is(TScTok::RBracket)) {
                do {
                    // Items are plain expressions. Unlike the list after `in`, this one has no
                    // ranges, so `[1..3]` fails at the `..`.
                    a->items.push_back(ParseExpr());
                } while (Accept(TScTok::Comma));
            }
            Expect(TScTok::RBracket);
            return a;
        }
        // The `@` leaves no trace in the tree: `@Name` and `Name` give the same node.
        case TScTok::At:
            Take();
            return ParseDesignator();
        case TScTok::Ident:
            return ParseDesignator();
        default:
            Fail(u"Expression expected but " + std::u16string(ScTokenName(t.kind)) + u" found");
        }
    }

    // High(T) and Low(T) of a whole-number type name, as a literal; null for other calls.
    TScExprPtr TypeBound(const TScCall& c)
    {
        const bool high = ScSameText(c.name, u"High");
        // Null sends the caller back to the ordinary call, so `High(A)` for an array `A` remains a
        // call.
        if ((!high && !ScSameText(c.name, u"Low")) || c.args.size() != 1)
            return nullptr;
        const auto* n = dynamic_cast<const TScName*>(c.args[0].get());
        if (n == nullptr)
            return nullptr;
        struct TRange {
            const char16_t* name;
            int64_t low, high;
        };
        static constexpr TRange kRanges[] = {
            {u"integer", INT32_MIN, INT32_MAX}, {u"longint", INT32_MIN, INT32_MAX},
            {u"cardinal", 0, UINT32_MAX}, {u"longword", 0, UINT32_MAX}, {u"word", 0, 65535},
            {u"byte", 0, 255}, {u"smallint", -32768, 32767}, {u"shortint", -128, 127},
            {u"int64", INT64_MIN, INT64_MAX},
        };
        const std::u16string key = ScLowerText(n->name);
        for (const TRange& r : kRanges) {
            if (key == r.name) {
                TScToken at;
                at.line = c.line;
                at.col = c.col;
                // `High(Byte)` becomes 255 and `Low(SmallInt)` -32768. A 64-bit literal is used
                // because `High(Cardinal)`, 4294967295, does not fit 32 bits. The token made above
                // serves only to give the literal the position of the call.
                return Literal(at, TScValue::Int64(high ? r.high : r.low));
            }
        }
        return nullptr;
    }

    // Arguments of Str, whose first may carry a width and decimals: Str(X:8:3, S).
    std::vector<TScExprPtr> ParseWidthArgs()
    {
        std::vector<TScExprPtr> args;
        if (Is(TScTok::RParen)) {
            Take();
            return args;
        }
        TScExprPtr value = ParseExpr();
        if (Is(TScTok::Colon)) {
            const TScToken& colon = Take();
            auto w = std::make_unique<TScCall>();
            SetPos(*w, colon);
            // `Str(X:8:3, S)` becomes `Str(__WidthText(X, 8, 3), S)`, so the rest of the engine
            // sees an ordinary call. With a width alone, as in `X:8`, the third argument is -1,
            // which marks that no decimals were given.
            w->name = u"__WidthText";
            w->args.push_back(std::move(value));
            w->args.push_back(ParseExpr());
            w->args.push_back(Accept(TScTok::Colon) ? ParseExpr() : Literal(colon, TScValue::Int(-1)));
            value = std::move(w);
        }
        args.push_back(std::move(value));
        while (Accept(TScTok::Comma))
            args.push_back(ParseExpr());
        Expect(TScTok::RParen);
        return args;
    }

    // A name followed by `(` becomes a call, anything else a plain name. So a call written without
    // parentheses, `Foo`, looks the same as a variable here, while `Foo()` is a call with no
    // arguments.
    TScExprPtr ParseDesignator()
    {
        const TScToken& t = Expect(TScTok::Ident);
        TScExprPtr e;
        if (Is(TScTok::LParen)) {
            Take();
            auto c = std::make_unique<TScCall>();
            SetPos(*c, t);
            c->name = t.text;
            if (ScSameText(t.text, u"Str"))
                c->args = ParseWidthArgs();
            else
                c->args = ParseArgs(TScTok::RParen);
            // TypeBound only reads the call, so when it returns null the node is still whole and
            // is used as it stands.
            if (TScExprPtr bound = TypeBound(*c))
                return ParseSuffixes(std::move(bound));
            e = std::move(c);
        } else {
            e = NameAt(t);
        }
        return ParseSuffixes(std::move(e));
    }

    // Wraps the expression from the inside out: each suffix becomes a node that owns what was read
    // before it. A `(` directly after a call or an index is not a suffix and ends the loop.
    TScExprPtr ParseSuffixes(TScExprPtr e)
    {
        for (;;) {
            if (Is(TScTok::Dot)) {
                std::unique_ptr<TScMember> mem = TakeMember(std::move(e));
                if (Accept(TScTok::LParen)) {
                    // Keeps `A.B()` distinguishable from `A.B`, since the argument list is empty
                    // in both.
                    mem->hasParens = true;
                    mem->args = ParseArgs(TScTok::RParen);
                } else if (Accept(TScTok::LBracket)) {
                    // Brackets directly after a member name belong to the member itself. After
                    // arguments they do not: `A.B(1)[2]` gives a member with one argument inside a
                    // separate index node.
                    mem->indexes = ParseArgs(TScTok::RBracket);
                }
                e = std::move(mem);
            } else if (Is(TScTok::LBracket)) {
                const TScToken& b = Take();
                auto ix = std::make_unique<TScIndex>();
                SetPos(*ix, b);
                ix->base = std::move(e);
                ix->indexes = ParseArgs(TScTok::RBracket);
                e = std::move(ix);
            } else if (Is(TScTok::Caret)) {
                // The caret is taken and adds nothing, so `P^.X` gives the same tree as `P.X`.
                Take();
            } else {
                return e;
            }
        }
    }
};

}  // namespace

// Starts with no known constants or types. The context may end with this call because the program
// owns its types and the parser, which refers to the maps, is gone before them.
std::unique_ptr<TScProgram> ScParse(std::u16string_view source)
{
    TScParseContext context;
    return TParser(ScTokenize(source), context).Run();
}

// Reads from and adds to the caller's context, so constants and type names from an earlier parse
// are known here. The map points to types owned by the program that declared them, so that program
// must live as long as the map is used.
std::unique_ptr<TScProgram> ScParseTokens(std::vector<TScToken> tokens, TScParseContext& context)
{
    return TParser(std::move(tokens), context).Run();
}

// The token list must end with the End token, or the check in RunExpression fails even after a
// complete expression.
TScExprPtr ScParseExpression(std::vector<TScToken> tokens)
{
    TScParseContext context;
    return TParser(std::move(tokens), context).RunExpression();
}

// Finds the used names without building a tree and without checking the rest of the syntax, so it
// also gives a result for a script that would not parse.
std::vector<TScUses> ScScanUses(const std::vector<TScToken>& tokens)
{
    return ScScanUsesAfter(tokens, [](const std::vector<TScToken>& t, size_t at) { return t[at].kind == TScTok::KwUses; });
}
