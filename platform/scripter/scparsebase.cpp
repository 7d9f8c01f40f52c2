// The token cursor and the tree builders both parsers share.
#include "platform/scripter/scparsebase.h"

#include "platform/scripter/scerror.h"
#include "platform/scripter/sclimits.h"

#include <utility>

// Walks a token list with one cursor and turns small pieces of it into tree nodes for the dialect
// parsers. Take moves the cursor; Accept, AcceptRelation and AcceptLiteral leave it alone unless
// the token fits, while Fail throws at the current token's position. The list must not be empty,
// since the cursor reads it unchecked, and it stays unchanged after construction, so token
// references remain valid. The constant and type maps belong to the caller's context and are
// shared by reference.
TScParserBase::TScParserBase(std::vector<TScToken> tokens, TScParseContext& context)
    : toks(std::move(tokens)), intConsts(context.intConsts), typeNames(context.typeNames) {}

const TScToken& TScParserBase::Take()
{
    const TScToken& t = toks[pos];
    // The cursor stops on the last token: with three tokens it goes 0, 1, 2 and then stays at 2,
    // so Cur remains valid however often Take is called.
    if (pos + 1 < toks.size())
        ++pos;
    return t;
}

bool TScParserBase::Accept(TScTok k)
{
    if (!Is(k))
        return false;
    Take();
    return true;
}

void TScParserBase::Fail(std::u16string msg) const
{
    throw TScError(std::move(msg), Cur().line, Cur().col);
}

TScParserBase::TDepth::TDepth(TScParserBase& p) : parser(p)
{
    if (++parser.depth > kScMaxNesting)
        parser.Fail(u"Nesting too deep");
}

void TScParserBase::DeclareHidden(const TScToken& t)
{
    std::vector<TScVarDecl>& vars = Vars();
    // Names compare without regard to case, so two handlers that both name `E` share one variable,
    // and a variable already declared under that name is reused.
    for (const TScVarDecl& d : vars)
        if (ScSameText(d.name, t.text))
            return;
    TScVarDecl d;
    d.name = t.text;
    d.line = t.line;
    d.col = t.col;
    vars.push_back(std::move(d));
}

std::vector<TScExprPtr> TScParserBase::ParseArgs(TScTok close)
{
    std::vector<TScExprPtr> args;
    if (!Is(close)) {
        do {
            args.push_back(ParseExpr());
        } while (Accept(TScTok::Comma));
    }
    Expect(close);
    return args;
}

TScExprPtr TScParserBase::ParseConstValue(const std::u16string& name)
{
    // Only peeks, so that ParseExpr below still reads the value from its first token; `-5` is two
    // tokens, hence the look one ahead.
    const bool neg = Is(TScTok::Minus) && Peek(1).kind == TScTok::IntLit;
    if (Is(TScTok::IntLit) || neg) {
        const int64_t v = Peek(neg ? 1 : 0).value.ToInt64();
        intConsts[ScLowerText(name)] = neg ? -v : v;
    }
    return ParseExpr();
}

std::unique_ptr<TScMember> TScParserBase::TakeMember(TScExprPtr object)
{
    // Takes the current token unchecked: the caller must already have seen the '.'. The node gets
    // the position of the member's name, not of the dot.
    Take();
    const TScToken& m = Expect(TScTok::Ident);
    auto mem = std::make_unique<TScMember>();
    SetPos(*mem, m);
    mem->object = std::move(object);
    mem->name = m.text;
    return mem;
}

bool TScParserBase::AcceptRelation(TScBinOp& op)
{
    switch (Cur().kind) {
    case TScTok::Eq: op = TScBinOp::Eq; break;
    case TScTok::Ne: op = TScBinOp::Ne; break;
    case TScTok::Lt: op = TScBinOp::Lt; break;
    case TScTok::Le: op = TScBinOp::Le; break;
    case TScTok::Gt: op = TScBinOp::Gt; break;
    case TScTok::Ge: op = TScBinOp::Ge; break;
    default: return false;
    }
    Take();
    return true;
}

TScExprPtr TScParserBase::AcceptLiteral()
{
    const TScToken& t = Cur();
    if (t.kind != TScTok::IntLit && t.kind != TScTok::RealLit && t.kind != TScTok::StrLit)
        return nullptr;
    Take();
    return Literal(t, t.kind == TScTok::StrLit ? TScValue::Text(t.text) : t.value);
}

TScExprPtr TScParserBase::Binary(const TScToken& t, TScBinOp op, TScExprPtr left, TScExprPtr right)
{
    auto b = std::make_unique<TScBinary>();
    SetPos(*b, t);
    b->op = op;
    b->left = std::move(left);
    b->right = std::move(right);
    return b;
}

TScExprPtr TScParserBase::Logical(const TScToken& t, bool isAnd, TScExprPtr left, TScExprPtr right)
{
    auto l = std::make_unique<TScLogical>();
    SetPos(*l, t);
    l->isAnd = isAnd;
    l->left = std::move(left);
    l->right = std::move(right);
    return l;
}

TScExprPtr TScParserBase::Literal(const TScToken& t, TScValue v)
{
    auto l = std::make_unique<TScLiteral>();
    SetPos(*l, t);
    l->value = std::move(v);
    return l;
}

TScExprPtr TScParserBase::NameAt(const TScToken& t)
{
    auto n = std::make_unique<TScName>();
    SetPos(*n, t);
    n->name = t.text;
    return n;
}

std::vector<TScUses> ScScanUsesAfter(const std::vector<TScToken>& tokens,
                                     bool (*isStart)(const std::vector<TScToken>& tokens, size_t at))
{
    std::vector<TScUses> r;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!isStart(tokens, i))
            continue;
        // For `uses A, B;` the index goes from `uses` to A, then two on past the comma to B, and
        // stops there because no comma follows. A malformed list just ends early; no error is
        // raised here.
        for (++i; i < tokens.size() && tokens[i].kind == TScTok::Ident; i += 2) {
            r.push_back({tokens[i].text, tokens[i].line, tokens[i].col});
            if (i + 1 >= tokens.size() || tokens[i + 1].kind != TScTok::Comma)
                break;
        }
    }
    return r;
}
