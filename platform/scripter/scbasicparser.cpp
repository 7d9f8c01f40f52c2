// The Basic-syntax parser: Imports, Dim, Const, Sub and Function, the block statements and the
// operators of the dialect, onto the tree that the Pascal-syntax parser builds.
#include "platform/scripter/scbasic.h"

#include "platform/scripter/scerror.h"
#include "platform/scripter/sclimits.h"
#include "platform/scripter/scparsebase.h"

#include <initializer_list>
#include <utility>

namespace {

// Builds a TScProgram from Basic tokens by recursive descent, one statement to a line. Run sorts
// top-level items into imports, routines and the main body; ParseStatement picks a method by the
// leading word, and block statements come back to it through Block and ParseBlock. Expressions go
// down one method per precedence level, from ParseExpr to ParsePrimary. The methods share the
// token position, the program being filled, the routine now open and the stack of open loops that
// Exit is checked against. The first error throws and ends the parse.
constexpr std::u16string_view kReserved[] = {
    u"and", u"andalso", u"as", u"byref", u"byval", u"case", u"catch", u"const", u"dim", u"do",
    u"else", u"elseif", u"end", u"exit", u"false", u"finally", u"for", u"function", u"if",
    u"imports", u"loop", u"mod", u"next", u"not", u"or", u"orelse", u"rem", u"select", u"step",
    u"sub", u"then", u"to", u"true", u"try", u"until", u"uses", u"wend", u"while", u"xor",
};

}  // namespace

bool ScIsBasicReservedWord(std::u16string_view word)
{
    // A plain scan, so the order of the list does not matter. A word added to the list can no
    // longer name a variable, routine, parameter or type, as ExpectName refuses it.
    for (const std::u16string_view r : kReserved)
        if (ScSameText(r, word))
            return true;
    return false;
}

namespace {

class TBasicParser final : public TScParserBase {
public:
    TBasicParser(std::vector<TScToken> tokens, TScParseContext& context)
        : TScParserBase(std::move(tokens), context) {}

    // Routines are taken only here, so a Sub inside a block is refused as a statement. Loose
    // statements between routines gather in one main body in source order; main is not created
    // when nothing needs running, as in a unit of routines and Dim lines without values.
    std::unique_ptr<TScProgram> Run()
    {
        prog = std::make_unique<TScProgram>();
        SkipNewlines();
        while (!Is(TScTok::End)) {
            if (IsWord(u"imports") || IsWord(u"uses")) {
                ParseImports();
            } else if (IsWord(u"sub") || IsWord(u"function")) {
                ParseRoutine();
            } else {
                TScStmtPtr s = ParseStatement();
                if (s) {
                    if (!prog->main) {
                        prog->main = std::make_unique<TScCompound>();
                        SetPos(*prog->main, *s);
                    }
                    prog->main->body.push_back(std::move(s));
                }
            }
            ExpectLineEnd();
            SkipNewlines();
        }
        return std::move(prog);
    }

    // Newline is accepted as well as End because ScTokenizeBasic closes even a single line with
    // one: 1 + 2 arrives as 1, +, 2, Newline, End. Tokens after that Newline are not looked at. No
    // program is created here, so expression methods must not rely on prog.
    TScExprPtr RunExpression()
    {
        TScExprPtr e = ParseExpr();
        if (!Is(TScTok::End) && !Is(TScTok::Newline))
            Fail(u"End of expression expected but " + Describe(Cur()) + u" found");
        return e;
    }

private:
    enum class TLoop : uint8_t { For, Do, While };

    // Loops whose bodies are being parsed, innermost last. While loops are pushed although no Exit
    // names them, so that Exit Do in a While inside a Do is refused instead of leaving the wrong
    // loop.
    std::vector<TLoop> loops;

    // Keywords have no token kind of their own and are matched by text; the kind test keeps a
    // string literal "end" from passing as one.
    static bool IsWordToken(const TScToken& t, std::u16string_view w)
    {
        return t.kind == TScTok::Ident && ScSameText(t.text, w);
    }
    bool IsWord(std::u16string_view w) const { return IsWordToken(Cur(), w); }
    bool AcceptWord(std::u16string_view w)
    {
        if (!IsWord(w))
            return false;
        Take();
        return true;
    }
    static std::u16string Describe(const TScToken& t)
    {
        if (t.kind == TScTok::Ident)
            return ScIsBasicReservedWord(t.text) ? u"'" + t.text + u"'" : std::u16string(u"identifier");
        return std::u16string(ScTokenName(t.kind));
    }
    // Adds the outer quotes itself; a caller that names several words closes and reopens them
    // inside the text, as ParseExit and ParseTry do.
    [[noreturn]] void FailExpected(std::u16string_view what) const
    {
        Fail(u"'" + std::u16string(what) + u"' expected but " + Describe(Cur()) + u" found");
    }
    void ExpectWord(std::u16string_view w, std::u16string_view shown)
    {
        if (!AcceptWord(w))
            FailExpected(shown);
    }
    // "End If", "End Sub" and the other two-word ends.
    void ExpectEnd(std::u16string_view second, std::u16string_view shown)
    {
        // Both words are checked before either is taken, so the message describes the first word
        // even when the second is the wrong one.
        if (!IsWord(u"end") || !IsWordToken(Peek(1), second))
            FailExpected(shown);
        Take();
        Take();
    }
    const TScToken& Expect(TScTok k) override
    {
        if (!Is(k))
            Fail(std::u16string(ScTokenName(k)) + u" expected but " + Describe(Cur()) + u" found");
        return Take();
    }
    // Callers keep the returned reference while they take more tokens (ParseFor holds its variable
    // until Next), so the token list must not grow or move during a parse.
    const TScToken& ExpectName()
    {
        if (!Is(TScTok::Ident) || ScIsBasicReservedWord(Cur().text))
            Fail(u"Identifier expected but " + Describe(Cur()) + u" found");
        return Take();
    }
    // End is accepted but left in place, because the loops in Run and ParseBlock test for it.
    void ExpectLineEnd()
    {
        if (Is(TScTok::End))
            return;
        if (!Is(TScTok::Newline))
            Fail(u"End of line expected but " + Describe(Cur()) + u" found");
        Take();
    }
    void SkipNewlines()
    {
        while (Accept(TScTok::Newline)) {
        }
    }
    void ParseImports()
    {
        Take();
        do {
            const TScToken& t = ExpectName();
            prog->uses.push_back({t.text, t.line, t.col});
        } while (Accept(TScTok::Comma));
    }

    // Each call adds an entry that the program owns. The pointer stays valid as the list grows,
    // since every entry is a separate heap object.
    const TScTypeInfo* NewType(TScType code)
    {
        TScTypeInfo info;
        info.code = code;
        prog->types.push_back(std::make_unique<TScTypeInfo>(info));
        return prog->types.back().get();
    }

    const TScTypeInfo* ParseType()
    {
        const TScToken& t = ExpectName();
        const std::u16string n = ScLowerText(t.text);
        // Looked up first, so a name in typeNames wins over a built-in one.
        if (const auto named = typeNames.find(n); named != typeNames.end())
            return named->second;
        // Widths are not kept apart: Byte and Short get the same code as Integer, and Single,
        // Decimal and Currency all become Real.
        if (n == u"integer" || n == u"short" || n == u"byte")
            return NewType(TScType::Integer);
        if (n == u"long")
            return NewType(TScType::Int64);
        if (n == u"double" || n == u"single" || n == u"decimal" || n == u"currency")
            return NewType(TScType::Real);
        if (n == u"string" || n == u"char")
            return NewType(TScType::Text);
        if (n == u"boolean")
            return NewType(TScType::Boolean);
        if (n == u"date")
            return NewType(TScType::DateTime);
        if (n == u"object" || n == u"variant")
            return NewType(TScType::Variant);
        // Any other name is taken for a class. The type holds just the Object code; the name and
        // its position go to classTypes, and an unknown class raises no error here.
        prog->classTypes.push_back({t.text, t.line, t.col});
        return NewType(TScType::Object);
    }

    // Dim a, b As Integer, c = 5: names without a type take the next type of the list; an
    // initial value is assigned where the Dim stands.
    TScStmtPtr ParseDim()
    {
        Take();
        auto inits = std::make_unique<TScCompound>();
        SetPos(*inits, Cur());
        std::vector<TScVarDecl>& vars = Vars();
        // Index of the first name still waiting for a type; it starts after earlier declarations.
        // In Dim a, b As Integer, c = 5 it starts at a, As Integer serves a and b and moves it to
        // c, and the value moves it past c, which stays without a type.
        size_t pending = vars.size();
        do {
            const TScToken& t = ExpectName();
            TScVarDecl d;
            d.name = t.text;
            d.line = t.line;
            d.col = t.col;
            vars.push_back(std::move(d));
            if (AcceptWord(u"as")) {
                const TScTypeInfo* type = ParseType();
                for (; pending < vars.size(); ++pending)
                    vars[pending].type = type;
            }
            if (Accept(TScTok::Eq)) {
                pending = vars.size();
                auto a = std::make_unique<TScAssign>();
                SetPos(*a, t);
                a->target = NameAt(t);
                a->value = ParseExpr();
                inits->body.push_back(std::move(a));
            }
        } while (Accept(TScTok::Comma));
        // Null tells Run and ParseBlock that there is nothing to execute; the names are already in
        // the variable list.
        if (inits->body.empty())
            return nullptr;
        return inits;
    }

    TScStmtPtr ParseConst()
    {
        Take();
        // The list is that of the open routine or of the program; blocks have none, so a Const
        // inside an If goes to the same list as one outside it.
        std::vector<TScConstDecl>& out = routine != nullptr ? routine->consts : prog->consts;
        do {
            const TScToken& t = ExpectName();
            TScConstDecl c;
            c.name = t.text;
            c.line = t.line;
            c.col = t.col;
            // The type is read and dropped: the declaration keeps only name, position and value.
            if (AcceptWord(u"as"))
                ParseType();
            Expect(TScTok::Eq);
            c.value = ParseConstValue(c.name);
            out.push_back(std::move(c));
        } while (Accept(TScTok::Comma));
        return nullptr;
    }

    void ParseRoutine()
    {
        const bool isFunction = ScSameText(Take().text, u"function");
        const TScToken& nameTok = ExpectName();
        auto r = std::make_unique<TScRoutine>();
        r->resultByName = true;
        r->name = nameTok.text;
        r->isFunction = isFunction;
        r->line = nameTok.line;
        r->col = nameTok.col;
        if (Accept(TScTok::LParen)) {
            if (!Is(TScTok::RParen)) {
                do {
                    TScParam p;
                    // ByVal is read but sets nothing, so it means the same as leaving the word
                    // out.
                    if (AcceptWord(u"byref"))
                        p.byRef = true;
                    else
                        AcceptWord(u"byval");
                    p.name = ExpectName().text;
                    if (AcceptWord(u"as"))
                        p.type = ParseType();
                    r->params.push_back(std::move(p));
                } while (Accept(TScTok::Comma));
            }
            Expect(TScTok::RParen);
        }
        // A Sub takes no As here, so Sub A() As Integer fails at the line end check.
        if (isFunction && AcceptWord(u"as"))
            r->resultType = ParseType();
        ExpectLineEnd();
        // While this is set, Const goes to the routine's list and the matching Exit is allowed. It
        // is cleared after the closing line, or later top-level constants would land in this
        // routine.
        routine = r.get();
        r->body = std::make_unique<TScCompound>();
        SetPos(*r->body, nameTok);
        const std::u16string_view shown = isFunction ? u"End Function" : u"End Sub";
        ParseBlock(r->body->body, {isFunction ? u"end function" : u"end sub"}, shown);
        ExpectEnd(isFunction ? u"function" : u"sub", shown);
        routine = nullptr;
        // Names are compared in lower case, so Sub Go and Function GO clash. The check comes after
        // the body, so an error inside the body is reported first.
        const std::u16string key = ScLowerText(r->name);
        if (prog->routineByName.count(key) != 0)
            throw TScError(u"Identifier redeclared: '" + r->name + u"'", r->line, r->col);
        // The map holds a bare pointer to the object that routines owns; it must be filled before
        // the move, which empties r.
        prog->routineByName[key] = r.get();
        prog->routines.push_back(std::move(r));
    }

    // True at one of the words that end a block; "end x" stands for End followed by x.
    bool AtBlockEnd(std::initializer_list<std::u16string_view> ends) const
    {
        for (const std::u16string_view e : ends) {
            // An entry such as "end if" must match two tokens; other entries match one whole word,
            // so "else" does not stop at ElseIf.
            if (e.rfind(u"end ", 0) == 0) {
                if (IsWord(u"end") && IsWordToken(Peek(1), e.substr(4)))
                    return true;
            } else if (IsWord(e)) {
                return true;
            }
        }
        return false;
    }

    // Statements, one a line, up to one of the ends (not taken).
    void ParseBlock(std::vector<TScStmtPtr>& out, std::initializer_list<std::u16string_view> ends,
                    std::u16string_view shownEnd)
    {
        for (;;) {
            SkipNewlines();
            if (AtBlockEnd(ends))
                return;
            // Tested before parsing a statement so that a block left open at the end of the source
            // is reported by its missing closing words.
            if (Is(TScTok::End))
                FailExpected(shownEnd);
            // A null statement, such as a Dim without values, is dropped. The closing word of some
            // other block, say Next inside an open If, also gets here and is refused as a reserved
            // word.
            if (TScStmtPtr s = ParseStatement())
                out.push_back(std::move(s));
            // Looking again before the line end lets the closing word share a line with the last
            // statement, as in x = x + 1 Loop.
            if (AtBlockEnd(ends))
                return;
            ExpectLineEnd();
        }
    }

    // The header must end its line first, which is why Else x = 1 is refused in a multi-line If.
    // The closing word is left for the caller, which may have to see which of the ends it was.
    std::unique_ptr<TScCompound> Block(std::initializer_list<std::u16string_view> ends, std::u16string_view shownEnd)
    {
        ExpectLineEnd();
        auto c = std::make_unique<TScCompound>();
        SetPos(*c, Cur());
        ParseBlock(c->body, ends, shownEnd);
        return c;
    }

    TScStmtPtr ParseStatement()
    {
        // Each way the parser can call itself passes through a method that holds a TDepth: this
        // one, ParseExpr, ParseNot, ParseUnary or ParsePrimary. A new recursive method should keep
        // to that.
        TDepth guard(*this);
        const TScToken& t = Cur();
        if (t.kind != TScTok::Ident)
            Fail(u"Statement expected but " + Describe(t) + u" found");
        if (IsWord(u"dim"))
            return ParseDim();
        if (IsWord(u"const"))
            return ParseConst();
        if (IsWord(u"if"))
            return ParseIf();
        if (IsWord(u"select"))
            return ParseSelect();
        if (IsWord(u"for"))
            return ParseFor();
        if (IsWord(u"while"))
            return ParseWhile();
        if (IsWord(u"do"))
            return ParseDo();
        if (IsWord(u"try"))
            return ParseTry();
        return ParseSimpleStatement();
    }

    // Assignment, call or Exit: what a one-line If holds.
    TScStmtPtr ParseSimpleStatement()
    {
        const TScToken& t = Cur();
        if (IsWord(u"exit"))
            return ParseExit();
        if (t.kind != TScTok::Ident || ScIsBasicReservedWord(t.text))
            Fail(u"Statement expected but " + Describe(t) + u" found");
        TScExprPtr target = ParseDesignator();
        // ParseDesignator stops before =, so the first = of a statement assigns and later ones
        // compare: a = b = 1 stores the result of b = 1 in a.
        if (Is(TScTok::Eq)) {
            Take();
            auto s = std::make_unique<TScAssign>();
            SetPos(*s, *target);
            s->target = std::move(target);
            s->value = ParseExpr();
            return s;
        }
        // Without = the designator itself is the statement. Arguments need parentheses: Go 5
        // leaves the 5 over and fails at the line end check.
        auto s = std::make_unique<TScExprStmt>();
        SetPos(*s, t);
        s->expr = std::move(target);
        return s;
    }

    TScStmtPtr ParseExit()
    {
        const TScToken& start = Take();
        auto jump = std::make_unique<TScJump>();
        SetPos(*jump, start);
        if (IsWord(u"sub") || IsWord(u"function")) {
            const bool fn = IsWord(u"function");
            // The word must match the kind of the open routine; in top-level code both forms fail.
            if (routine == nullptr || routine->isFunction != fn)
                Fail(fn ? u"'Exit Function' outside a Function" : u"'Exit Sub' outside a Sub");
            Take();
            jump->flow = TScFlow::Exit;
            return jump;
        }
        if (IsWord(u"for") || IsWord(u"do")) {
            const bool isFor = IsWord(u"for");
            // Exit leaves the innermost loop; naming an outer loop of another kind is refused.
            if (loops.empty() || loops.back() != (isFor ? TLoop::For : TLoop::Do))
                Fail(isFor ? u"'Exit For' outside a For loop" : u"'Exit Do' outside a Do loop");
            Take();
            jump->flow = TScFlow::Break;
            return jump;
        }
        FailExpected(u"Sub', 'Function', 'For' or 'Do");
    }

    TScStmtPtr ParseIf()
    {
        const TScToken& start = Take();
        auto s = std::make_unique<TScIf>();
        SetPos(*s, start);
        s->cond = ParseExpr();
        ExpectWord(u"then", u"Then");
        // Anything after Then on the same line makes this the one-line form. It has no End If, and
        // its parts can only be an assignment, a call or Exit, so a Dim or another If there is
        // refused.
        if (!Is(TScTok::Newline) && !Is(TScTok::End)) {
            s->thenPart = ParseSimpleStatement();
            if (AcceptWord(u"else"))
                s->elsePart = ParseSimpleStatement();
            return s;
        }
        s->thenPart = Block({u"elseif", u"else", u"end if"}, u"End If");
        // The innermost If so far. If a, ElseIf b, Else becomes If(a, .., If(b, .., else part)),
        // so Else must attach to this one, and a single End If closes the whole chain.
        TScIf* last = s.get();
        while (IsWord(u"elseif")) {
            const TScToken& at = Take();
            auto e = std::make_unique<TScIf>();
            SetPos(*e, at);
            e->cond = ParseExpr();
            ExpectWord(u"then", u"Then");
            e->thenPart = Block({u"elseif", u"else", u"end if"}, u"End If");
            // Fetched before the move, which empties e.
            TScIf* next = e.get();
            last->elsePart = std::move(e);
            last = next;
        }
        if (AcceptWord(u"else"))
            last->elsePart = Block({u"end if"}, u"End If");
        ExpectEnd(u"if", u"End If");
        return s;
    }

    TScStmtPtr ParseSelect()
    {
        const TScToken& start = Take();
        ExpectWord(u"case", u"Case");
        auto s = std::make_unique<TScCase>();
        SetPos(*s, start);
        s->selector = ParseExpr();
        ExpectLineEnd();
        SkipNewlines();
        while (!AtBlockEnd({u"end select"})) {
            ExpectWord(u"case", u"Case");
            if (AcceptWord(u"else")) {
                // Only End Select closes this block, so Case Else has to come last: a later Case
                // is refused as a statement.
                s->elsePart = Block({u"end select"}, u"End Select");
                break;
            }
            TScCase::TBranch b;
            // Case 1, 3 To 5 gives the labels (1, null) and (3, 5); a null second part marks a
            // single value.
            do {
                TScExprPtr lo = ParseExpr();
                TScExprPtr hi;
                if (AcceptWord(u"to"))
                    hi = ParseExpr();
                b.labels.emplace_back(std::move(lo), std::move(hi));
            } while (Accept(TScTok::Comma));
            // The next Case ends the block without being taken, so the loop goes on from it.
            b.body = Block({u"case", u"end select"}, u"End Select");
            s->branches.push_back(std::move(b));
        }
        ExpectEnd(u"select", u"End Select");
        return s;
    }

    TScStmtPtr ParseFor()
    {
        const TScToken& start = Take();
        auto s = std::make_unique<TScFor>();
        SetPos(*s, start);
        const TScToken& var = ExpectName();
        s->var = NameAt(var);
        Expect(TScTok::Eq);
        s->from = ParseExpr();
        ExpectWord(u"to", u"To");
        s->to = ParseExpr();
        if (AcceptWord(u"step")) {
            s->step = ParseExpr();
            // Steps of one either way keep the counting loop's own form.
            if (const auto* lit = dynamic_cast<const TScLiteral*>(s->step.get());
                lit != nullptr && lit->value.IsOrdinal() && (lit->value.RawInt() == 1 || lit->value.RawInt() == -1)) {
                // Step -1 arrives as one literal because ParseUnary folds the minus; it sets down
                // and empties step again. Step 2, or a variable that holds 1, keeps its
                // expression.
                s->down = lit->value.RawInt() == -1;
                s->step.reset();
            }
        }
        loops.push_back(TLoop::For);
        s->body = Block({u"next"}, u"Next");
        loops.pop_back();
        // ParseBlock returns only at its end word, so this takes Next. The name after it is
        // optional but must be the loop's own in any letter case: Next j fails for a loop over i.
        Take();
        if (Is(TScTok::Ident) && !ScSameText(Cur().text, var.text))
            FailExpected(var.text);
        Accept(TScTok::Ident);
        return s;
    }

    TScStmtPtr ParseWhile()
    {
        const TScToken& start = Take();
        auto s = std::make_unique<TScWhile>();
        SetPos(*s, start);
        s->cond = ParseExpr();
        loops.push_back(TLoop::While);
        s->body = Block({u"wend"}, u"Wend");
        loops.pop_back();
        Take();
        return s;
    }

    TScExprPtr Negated(TScExprPtr e, const TScToken& at)
    {
        auto u = std::make_unique<TScUnary>();
        SetPos(*u, at);
        u->op = TScUnary::TOp::Not;
        u->operand = std::move(e);
        return u;
    }

    TScStmtPtr ParseDo()
    {
        const TScToken& start = Take();
        TScExprPtr pre;
        // Do While c becomes While c and Do Until c becomes While Not c. A condition after Loop
        // works the other way round, as the one in TScRepeat ends the loop: Until keeps c and
        // While negates it.
        if (IsWord(u"while") || IsWord(u"until")) {
            const TScToken& w = Take();
            pre = ParseExpr();
            if (ScSameText(w.text, u"until"))
                pre = Negated(std::move(pre), w);
        }
        loops.push_back(TLoop::Do);
        std::unique_ptr<TScCompound> body = Block({u"loop"}, u"Loop");
        loops.pop_back();
        Take();
        if (IsWord(u"while") || IsWord(u"until")) {
            // pre is set only by a condition after Do, so this refuses a loop tested at both ends.
            if (pre)
                Fail(u"Loop cannot have a condition when Do has one");
            const TScToken& w = Take();
            auto r = std::make_unique<TScRepeat>();
            SetPos(*r, start);
            r->body = std::move(body->body);
            r->cond = ParseExpr();
            if (ScSameText(w.text, u"while"))
                r->cond = Negated(std::move(r->cond), w);
            return r;
        }
        auto s = std::make_unique<TScWhile>();
        SetPos(*s, start);
        // A bare Do and Loop gets the condition True, so it runs until an Exit or an error leaves
        // it.
        if (!pre) {
            auto always = std::make_unique<TScLiteral>();
            SetPos(*always, start);
            always->value = TScValue::Bool(true);
            pre = std::move(always);
        }
        s->cond = std::move(pre);
        s->body = std::move(body);
        return s;
    }

    TScStmtPtr ParseTry()
    {
        const TScToken& start = Take();
        std::unique_ptr<TScCompound> body = Block({u"catch", u"finally", u"end try"}, u"End Try");
        std::unique_ptr<TScTryExcept> caught;
        if (IsWord(u"catch")) {
            // Only one Catch fits: its block ends at Finally or End Try, so a second Catch is
            // refused as a statement.
            Take();
            caught = std::make_unique<TScTryExcept>();
            SetPos(*caught, start);
            caught->body = std::move(body->body);
            if (!Is(TScTok::Newline) && !Is(TScTok::End)) {
                TScTryExcept::TOn on;
                const TScToken& var = ExpectName();
                if (AcceptWord(u"as"))
                    ExpectName();  // every exception is of the one script class
                DeclareHidden(var);
                on.var = NameAt(var);
                on.body = Block({u"finally", u"end try"}, u"End Try");
                caught->ons.push_back(std::move(on));
            } else {
                caught->handler = std::move(Block({u"finally", u"end try"}, u"End Try")->body);
            }
        }
        if (IsWord(u"finally")) {
            Take();
            auto f = std::make_unique<TScTryFinally>();
            SetPos(*f, start);
            // With both parts, the whole Try and Catch becomes the single statement under Finally,
            // so the final part also covers errors raised in the Catch block. The body was already
            // moved into caught in that case and must not be taken again.
            if (caught)
                f->body.push_back(std::move(caught));
            else
                f->body = std::move(body->body);
            f->finalPart = std::move(Block({u"end try"}, u"End Try")->body);
            ExpectEnd(u"try", u"End Try");
            return f;
        }
        // Reached when the block ran straight to End Try, with neither part present.
        if (!caught)
            FailExpected(u"Catch' or 'Finally");
        ExpectEnd(u"try", u"End Try");
        return caught;
    }

    // Expressions, loosest first: Or OrElse Xor; And AndAlso; Not; comparisons; &; + -; Mod;
    // \; * /; unary - +; ^.
    TScExprPtr ParseExpr() override
    {
        TDepth guard(*this);
        TScExprPtr left = ParseAnd();
        for (;;) {
            const TScToken& t = Cur();
            // Or and OrElse build the same node. Xor shares their level, so a Xor b Or c groups as
            // (a Xor b) Or c.
            if (IsWord(u"or") || IsWord(u"orelse")) {
                Take();
                left = Logical(t, false, std::move(left), ParseAnd());
            } else if (IsWord(u"xor")) {
                Take();
                left = Binary(t, TScBinOp::Xor, std::move(left), ParseAnd());
            } else {
                return left;
            }
        }
    }

    TScExprPtr ParseAnd()
    {
        TScExprPtr left = ParseNot();
        // Binds tighter than Or: a Or b And c is a Or (b And c).
        while (IsWord(u"and") || IsWord(u"andalso")) {
            const TScToken& t = Take();
            left = Logical(t, true, std::move(left), ParseNot());
        }
        return left;
    }

    TScExprPtr ParseNot()
    {
        TDepth guard(*this);
        // Not covers a whole comparison: Not a = b is Not (a = b). The right side of a comparison
        // starts below this level, so a = Not b needs parentheses.
        if (IsWord(u"not")) {
            const TScToken& t = Take();
            return Negated(ParseNot(), t);
        }
        return ParseCompare();
    }

    TScExprPtr ParseCompare()
    {
        TScExprPtr left = ParseConcat();
        // Comparisons chain to the left: a < b < c compares the result of a < b with c. op may be
        // read only after AcceptRelation returned true.
        for (;;) {
            const TScToken& t = Cur();
            TScBinOp op;
            if (!AcceptRelation(op))
                return left;
            left = Binary(t, op, std::move(left), ParseConcat());
        }
    }

    TScExprPtr ParseConcat()
    {
        TScExprPtr left = ParseAdd();
        // Looser than +, so "n" & 1 + 2 joins "n" with 3.
        while (Is(TScTok::Amp)) {
            const TScToken& t = Take();
            left = Binary(t, TScBinOp::Concat, std::move(left), ParseAdd());
        }
        return left;
    }

    TScExprPtr ParseAdd()
    {
        TScExprPtr left = ParseMod();
        // Looping with left as the running result groups to the left: 10 - 4 - 3 is (10 - 4) - 3 =
        // 3.
        while (Is(TScTok::Plus) || Is(TScTok::Minus)) {
            const TScToken& t = Take();
            left = Binary(t, t.kind == TScTok::Plus ? TScBinOp::Add : TScBinOp::Sub, std::move(left), ParseMod());
        }
        return left;
    }

    TScExprPtr ParseMod()
    {
        TScExprPtr left = ParseIntDiv();
        while (IsWord(u"mod")) {
            const TScToken& t = Take();
            left = Binary(t, TScBinOp::Mod, std::move(left), ParseIntDiv());
        }
        return left;
    }

    TScExprPtr ParseIntDiv()
    {
        TScExprPtr left = ParseMul();
        while (Is(TScTok::Backslash)) {
            const TScToken& t = Take();
            left = Binary(t, TScBinOp::IntDiv, std::move(left), ParseMul());
        }
        return left;
    }

    TScExprPtr ParseMul()
    {
        TScExprPtr left = ParseUnary();
        while (Is(TScTok::Star) || Is(TScTok::Slash)) {
            const TScToken& t = Take();
            left = Binary(t, t.kind == TScTok::Star ? TScBinOp::Mul : TScBinOp::Divide, std::move(left), ParseUnary());
        }
        return left;
    }

    TScExprPtr ParseUnary()
    {
        TDepth guard(*this);
        if (Is(TScTok::Minus) || Is(TScTok::Plus)) {
            const TScToken& t = Take();
            // The operand includes any power after it: -2 ^ 2 is -(2 ^ 2) = -4.
            TScExprPtr operand = ParseUnary();
            if (t.kind == TScTok::Plus)
                return operand;
            // A signed number becomes one literal placed at the sign; ParseFor counts on this to
            // recognise Step -1.
            if (auto* lit = dynamic_cast<TScLiteral*>(operand.get()); lit != nullptr && lit->value.IsNumber())
                return Literal(t, ScNegate(lit->value));
            auto u = std::make_unique<TScUnary>();
            SetPos(*u, t);
            u->op = TScUnary::TOp::Neg;
            u->operand = std::move(operand);
            return u;
        }
        TScExprPtr left = ParsePrimary();
        while (Is(TScTok::Caret)) {
            const TScToken& t = Take();
            // Powers group to the left: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2 = 64. A signed exponent takes the
            // powers after it as well: 2 ^ -3 ^ 2 is 2 ^ -(3 ^ 2).
            TScExprPtr right = Is(TScTok::Minus) || Is(TScTok::Plus) ? ParseUnary() : ParsePrimary();
            left = Binary(t, TScBinOp::Power, std::move(left), std::move(right));
        }
        return left;
    }

    TScExprPtr ParsePrimary()
    {
        TDepth guard(*this);
        if (TScExprPtr lit = AcceptLiteral())
            return lit;
        const TScToken& t = Cur();
        switch (t.kind) {
        case TScTok::LParen: {
            Take();
            TScExprPtr e = ParseExpr();
            Expect(TScTok::RParen);
            return ParseSuffixes(std::move(e));
        }
        case TScTok::Ident:
            // Must come before the reserved word test below, since True and False are on that
            // list.
            if (IsWord(u"true") || IsWord(u"false")) {
                Take();
                return Literal(t, TScValue::Bool(ScSameText(t.text, u"true")));
            }
            if (!ScIsBasicReservedWord(t.text))
                return ParseDesignator();
            break;
        default:
            break;
        }
        Fail(u"Expression expected but " + Describe(t) + u" found");
    }

    TScExprPtr ParseDesignator()
    {
        // No lookup is made: a name followed by ( becomes a TScCall whatever it stands for, and a
        // bare name stays a name node.
        const TScToken& t = ExpectName();
        if (Accept(TScTok::LParen)) {
            auto c = std::make_unique<TScCall>();
            SetPos(*c, t);
            c->name = t.text;
            c->args = ParseArgs(TScTok::RParen);
            return ParseSuffixes(std::move(c));
        }
        return ParseSuffixes(NameAt(t));
    }

    TScExprPtr ParseSuffixes(TScExprPtr e)
    {
        // Each member takes over the expression before it: a.b(1).c ends as c on top of b on top
        // of a. Only a dot goes on, so f(1)(2) is not accepted.
        while (Is(TScTok::Dot)) {
            std::unique_ptr<TScMember> mem = TakeMember(std::move(e));
            if (Accept(TScTok::LParen)) {
                // Parentheses hold a method's arguments or a property's indexes.
                mem->hasParens = true;
                mem->parensIndex = true;
                mem->args = ParseArgs(TScTok::RParen);
            }
            e = std::move(mem);
        }
        return e;
    }
};

}  // namespace

std::unique_ptr<TScProgram> ScParseBasic(std::u16string_view source)
{
    TScParseContext context;
    return TBasicParser(ScTokenizeBasic(source), context).Run();
}

// The list must close with End, as one from ScTokenizeBasic does, since Run stops only there. The
// caller's context is used in place of a fresh one.
std::unique_ptr<TScProgram> ScParseBasicTokens(std::vector<TScToken> tokens, TScParseContext& context)
{
    return TBasicParser(std::move(tokens), context).Run();
}

TScExprPtr ScParseBasicExpression(std::vector<TScToken> tokens)
{
    TScParseContext context;
    return TBasicParser(std::move(tokens), context).RunExpression();
}

std::vector<TScUses> ScScanBasicUses(const std::vector<TScToken>& tokens)
{
    return ScScanUsesAfter(tokens, [](const std::vector<TScToken>& t, size_t at) {
        // The word counts only as the first of a line, so a member written a.uses is passed over;
        // at == 0 covers the first line, which has no Newline before it.
        const bool lineStart = at == 0 || t[at - 1].kind == TScTok::Newline;
        return lineStart && t[at].kind == TScTok::Ident &&
               (ScSameText(t[at].text, u"imports") || ScSameText(t[at].text, u"uses"));
    });
}
