// Linking: the main source and the units named in `uses`, read depth first so that a unit is
// parsed after the units it uses, joined into one program for the one resolver.
#include "platform/scripter/scunits.h"

#include "platform/scripter/scbasic.h"
#include "platform/scripter/scerror.h"
#include "platform/scripter/sclexer.h"
#include "platform/scripter/sclibrary.h"
#include "platform/scripter/scparser.h"

#include <algorithm>
#include <climits>

namespace {

// Lines past this many in all units together are refused, so that shared numbers stay ints.
constexpr size_t kMaxSharedLines = INT_MAX / 2;

// Turns a main source and its units into one program, with either of two dialects per source.
// TLinker does this in one pass: Load turns a source into tokens, scans them for used units, loads
// those by recursion and only then parses, and Merge joins the results. One parse context is
// shared by all sources. Every source also gets its own range of line numbers, so a single int
// names both the unit and the line, and ScUnitOfLine turns it back into the unit.
std::vector<TScToken> Tokenize(TScDialect dialect, std::u16string_view text, int base)
{
    return dialect == TScDialect::Basic ? ScTokenizeBasic(text, base) : ScTokenize(text, base);
}

std::vector<TScUses> ScanUses(TScDialect dialect, const std::vector<TScToken>& tokens)
{
    return dialect == TScDialect::Basic ? ScScanBasicUses(tokens) : ScScanUses(tokens);
}

std::unique_ptr<TScProgram> Parse(TScDialect dialect, std::vector<TScToken> tokens, TScParseContext& context)
{
    return dialect == TScDialect::Basic ? ScParseBasicTokens(std::move(tokens), context)
                                        : ScParseTokens(std::move(tokens), context);
}

// Counts line feeds and adds one for the last line, so an empty text has 1 line and takes up a
// number too.
size_t CountLines(std::u16string_view text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), u'\n')) + 1;
}

// Serves one link only, since its lists and the line counter are not reset. The unit table belongs
// to the caller and is filled along the way, so it can be used to place an error even when linking
// throws.
class TLinker {
public:
    TLinker(TScUnitLoader* unitLoader, std::vector<TScUnitLines>& unitLines) : loader(unitLoader), units(unitLines) {}

    std::unique_ptr<TScProgram> Run(const TScUnitSource& main)
    {
        Load(UnitName(main.fileName), main);
        return Merge();
    }

private:
    // May be null; then a used name that is neither a registered library nor a source being loaded
    // is reported as not found.
    TScUnitLoader* loader;
    std::vector<TScUnitLines>& units;
    TScParseContext context;
    // Line numbers handed out so far, which is also the base of the next source.
    size_t nextBase = 0;
    std::vector<std::u16string> finished;  // lower-case names
    std::vector<std::u16string> loading;   // names as written, outermost first
    std::vector<std::unique_ptr<TScProgram>> parsed;  // units before their users

    static std::u16string UnitName(std::u16string_view fileName)
    {
        const size_t slash = fileName.find_last_of(u"/\\");
        std::u16string_view n = slash == std::u16string_view::npos ? fileName : fileName.substr(slash + 1);
        // Cuts only the last extension: "dir/a.b.pas" gives "a.b". A name that begins with its
        // only dot is kept whole.
        if (const size_t dot = n.rfind(u'.'); dot != std::u16string_view::npos && dot > 0)
            n = n.substr(0, dot);
        return std::u16string(n);
    }

    bool Seen(const std::vector<std::u16string>& list, std::u16string_view name) const
    {
        for (const std::u16string& n : list)
            if (ScSameText(n, name))
                return true;
        return false;
    }

    void Load(const std::u16string& name, const TScUnitSource& source)
    {
        const size_t lines = CountLines(source.text);
        // nextBase never exceeds the limit, so the subtraction cannot wrap, and the base fits an
        // int.
        if (lines > kMaxSharedLines - nextBase)
            throw TScError(u"Too many lines in the units of the program");
        const int base = static_cast<int>(nextBase);
        nextBase += lines;
        // Recorded before the text is read, so an error in its very first token can already be
        // traced to this source.
        units.push_back({base, name, source.fileName, source.dialect});
        // Entered before the uses are followed, so a unit that uses itself is caught as a cycle as
        // well.
        loading.push_back(name);
        std::vector<TScToken> tokens = Tokenize(source.dialect, source.text, base);
        for (const TScUses& u : ScanUses(source.dialect, tokens)) {
            // A registered library takes precedence over a unit of the same name, and a unit used
            // from several places is loaded once.
            if (FindScripterLibrary(u.name) != nullptr || Seen(finished, u.name))
                continue;
            if (Seen(loading, u.name)) {
                std::u16string cycle;
                bool inCycle = false;
                // The list starts at the main source, so names before the repeated one are
                // skipped. With Main, A and B loading and B using A, the message reads A -> B ->
                // A.
                for (const std::u16string& n : loading) {
                    inCycle = inCycle || ScSameText(n, u.name);
                    if (inCycle)
                        cycle += n + u" -> ";
                }
                throw TScError(u"Circular unit reference: " + cycle + u.name, u.line, u.col);
            }
            TScUnitSource unit;
            bool found = false;
            try {
                found = loader != nullptr && loader->LoadUnit(u.name, unit);
            } catch (TScError& e) {
                // An error without a position gets that of the `uses` entry; one that has a line
                // keeps it. Catching by reference lets the bare throw carry the change on.
                if (e.line == 0) {
                    e.line = u.line;
                    e.col = u.col;
                }
                throw;
            }
            if (!found)
                throw TScError(ScMessage(u"Library '%s' not found", u.name), u.line, u.col);
            Load(u.name, unit);
        }
        // Follows the loop because the units used must already have been parsed into the shared
        // context. The tokens are given away here.
        parsed.push_back(Parse(source.dialect, std::move(tokens), context));
        loading.pop_back();
        finished.push_back(name);
    }

    std::unique_ptr<TScProgram> Merge()
    {
        if (parsed.size() == 1) {
            std::unique_ptr<TScProgram> only = std::move(parsed.front());
            std::erase_if(only->uses, [](const TScUses& u) { return FindScripterLibrary(u.name) == nullptr; });
            return only;
        }
        auto merged = std::make_unique<TScProgram>();
        std::vector<TScStmtPtr> mains;
        for (auto& p : parsed) {
            // Names of units have served their purpose once the sources are joined; only libraries
            // remain to be looked up.
            for (TScUses& u : p->uses)
                if (FindScripterLibrary(u.name) != nullptr)
                    merged->uses.push_back(std::move(u));
            std::move(p->globals.begin(), p->globals.end(), std::back_inserter(merged->globals));
            std::move(p->consts.begin(), p->consts.end(), std::back_inserter(merged->consts));
            std::move(p->types.begin(), p->types.end(), std::back_inserter(merged->types));
            std::move(p->classTypes.begin(), p->classTypes.end(), std::back_inserter(merged->classTypes));
            for (auto& r : p->routines) {
                // The lower-case key makes names clash regardless of case, within a unit or across
                // units. The table keeps a plain pointer, which stays valid when the owning
                // pointer is moved into the list below.
                if (!merged->routineByName.emplace(ScLowerText(r->name), r.get()).second)
                    throw TScError(u"Identifier redeclared: '" + r->name + u"'", r->line, r->col);
                merged->routines.push_back(std::move(r));
            }
            if (p->main)
                mains.push_back(std::move(p->main));
        }
        // Each unit's own block runs before the block of the units that use it.
        if (mains.size() == 1) {
            // A single block is taken over without a wrapper. The cast holds because the list was
            // filled only from `main` pointers.
            merged->main.reset(static_cast<TScCompound*>(mains.front().release()));
        } else if (!mains.empty()) {
            merged->main = std::make_unique<TScCompound>();
            // The last block gives the position; it is the main source's own if that has one, as
            // the main source is parsed last. It must be read before the list is moved away.
            merged->main->line = mains.back()->line;
            merged->main->col = mains.back()->col;
            merged->main->body = std::move(mains);
        }
        return merged;
    }
};

}  // namespace

const TScUnitLines* ScUnitOfLine(const std::vector<TScUnitLines>& units, int line)
{
    const TScUnitLines* found = nullptr;
    for (const TScUnitLines& u : units)
        if (u.base < line && (found == nullptr || u.base > found->base))
            found = &u;
    return found;
}

std::unique_ptr<TScProgram> ScLinkProgram(const TScUnitSource& main, TScUnitLoader* loader,
                                          std::vector<TScUnitLines>& units)
{
    return TLinker(loader, units).Run(main);
}

// Handles a lone expression without the linker, so no `uses` are followed and no shared line base
// is passed.
TScExprPtr ScParseExpressionIn(TScDialect dialect, std::u16string_view text)
{
    return dialect == TScDialect::Basic ? ScParseBasicExpression(ScTokenizeBasic(text))
                                        : ScParseExpression(ScTokenize(text));
}
