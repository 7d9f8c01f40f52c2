// Format of the run-time library: the directives of the Pascal run-time library, written with
// the engine's own number formatting.
#include "platform/scripter/scerror.h"
#include "platform/scripter/scnumfmt.h"
#include "platform/scripter/scrtl.h"
#include "platform/scripter/scrtlparts.h"

namespace {

// Expands a Pascal-style format string against a list of script values. ScFormat copies plain
// characters; for a directive it reads the optional index, '-', width and precision in that order,
// then the type letter that picks the conversion. The precision is applied during the conversion,
// the width last. A malformed directive, a missing argument or one of the wrong kind ends in
// FormatError, which throws with the whole format string, so no partial text is returned.
[[noreturn]] void FormatError(std::u16string_view format)
{
    throw TScError(u"Format '" + std::u16string(format) + u"' invalid or incompatible with argument");
}

std::u16string Hex(uint64_t v)
{
    // Digits come out lowest first, so they go in at the front; the do loop runs once for 0 and
    // gives "0", not an empty text.
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    std::u16string r;
    do {
        r.insert(r.begin(), kDigits[v & 15]);
        v >>= 4;
    } while (v != 0);
    return r;
}

}  // namespace

std::u16string ScFormat(std::u16string_view format, const std::vector<TScValue>& args)
{
    std::u16string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        if (c != u'%') {
            ScCheckTextSize(out.size(), 1);
            out.push_back(c);
            continue;
        }
        if (++i >= format.size())
            FormatError(format);
        if (format[i] == u'%') {
            out.push_back(u'%');
            continue;
        }
        auto number = [&](int& value) {
            bool any = false;
            value = 0;
            while (i < format.size() && format[i] >= u'0' && format[i] <= u'9') {
                value = value * 10 + (format[i] - u'0');
                // Checked after every digit, so `value` cannot overflow however long the digit run
                // is: 1000 passes, 1001 fails.
                if (value > 1000)
                    FormatError(format);
                ++i;
                any = true;
            }
            return any;
        };
        int index = -1, width = -1, prec = -1;
        bool left = false;
        int n = 0;
        const size_t mark = i;
        // The first number is an index only if ':' follows. In "%5d" the 5 is read, no ':' is
        // found, and `i` goes back to `mark` so that the same digits are read again as the width.
        if (number(n) && i < format.size() && format[i] == u':') {
            index = n;
            ++i;
        } else {
            i = mark;
        }
        if (i < format.size() && format[i] == u'-') {
            left = true;
            ++i;
        }
        if (number(n))
            width = n;
        if (i < format.size() && format[i] == u'.') {
            ++i;
            if (!number(n))
                FormatError(format);
            prec = n;
        }
        if (i >= format.size())
            FormatError(format);
        const char16_t type = static_cast<char16_t>(ScLower(format[i]));
        // An index also moves the running position: after "%1:s" a plain "%s" takes argument 2.
        if (index >= 0)
            next = static_cast<size_t>(index);
        if (next >= args.size())
            FormatError(format);
        const TScValue& a = args[next++];
        std::u16string s;
        switch (type) {
        case u'd':
        case u'u': {
            if (!a.IsOrdinal() && a.Kind() != TScKind::Boolean)
                FormatError(format);
            int64_t v = a.ToInt64();
            const bool neg = v < 0;
            // The sign is taken off the text instead of negating `v`, which would overflow for the
            // lowest int64. With precision 5, -42 becomes "42", "00042", then "-00042".
            s = ScIntToStr(v);
            if (neg)
                s.erase(0, 1);
            while (prec > 0 && static_cast<int>(s.size()) < prec)
                s.insert(s.begin(), u'0');
            if (neg)
                s.insert(s.begin(), u'-');
            break;
        }
        case u'x': {
            if (!a.IsOrdinal())
                FormatError(format);
            const int64_t v = a.ToInt64();
            // An Integer is cut to 32 bits first, so -1 gives FFFFFFFF; other ordinal kinds show
            // all 64 bits.
            s = Hex(a.Kind() == TScKind::Integer ? static_cast<uint32_t>(v) : static_cast<uint64_t>(v));
            while (prec > 0 && static_cast<int>(s.size()) < prec)
                s.insert(s.begin(), u'0');
            break;
        }
        case u'f':
        case u'n':
        case u'm':
            if (!a.IsNumber())
                FormatError(format);
            s = ScFixed(a.ToReal(), prec < 0 ? 2 : prec, type != u'f');
            break;
        case u'e':
            if (!a.IsNumber())
                FormatError(format);
            s = ScScientific(a.ToReal(), prec < 0 ? 15 : prec);
            break;
        case u'g':
            if (!a.IsNumber())
                FormatError(format);
            s = ScGeneral(a.ToReal(), prec < 0 ? 15 : prec);
            break;
        case u's':
            if (a.Kind() == TScKind::Array)
                FormatError(format);
            s = a.ToText();
            // For text the precision is a maximum length: "%.3s" turns "abcdef" into "abc", and
            // "%.0s" gives nothing.
            if (prec >= 0 && static_cast<int>(s.size()) > prec)
                s.resize(static_cast<size_t>(prec));
            break;
        default:
            FormatError(format);
        }
        if (width > 0 && static_cast<int>(s.size()) < width) {
            const size_t pad = static_cast<size_t>(width) - s.size();
            if (left)
                s.append(pad, u' ');
            else
                s.insert(0, pad, u' ');
        }
        ScCheckTextSize(out.size(), s.size());
        out += s;
    }
    return out;
}
