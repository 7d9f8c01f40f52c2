// The token cursor and the tree builders both parsers share.
#include "platform/scripter/scparsebase.h"

#include "platform/scripter/scerror.h"
#include "platform/scripter/sclimits.h"

#include <utility>

TScParserBase::TScParserBase(std::vector<TScToken> tokens, TScParseContext& context)
    : toks(std::move(tokens)), intConsts(context.intConsts), typeNames(context.typeNames) {}

const TScToken& TScParserBase::Take()
{
    const TScToken& t = toks[pos];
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
        for (++i; i < tokens.size() && tokens[i].kind == TScTok::Ident; i += 2) {
            r.push_back({tokens[i].text, tokens[i].line, tokens[i].col});
            if (i + 1 >= tokens.size() || tokens[i + 1].kind != TScTok::Comma)
                break;
        }
    }
    return r;
}
