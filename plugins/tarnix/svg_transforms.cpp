// Transform lists onto the stack and off it; points through it.
#include "plugins/tarnix/svg_transforms.h"

#include "plugins/tarnix/svg_tokens.h"

#include "engine/base/yqxmltran.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace {

struct TransformKeyword {
    std::u16string_view word;
    int32_t kind;
    int count;
};

constexpr std::array<TransformKeyword, 6> kTransformKeywords{{
    {u"translate", CXmlTran::kTranslate, 2},
    {u"rotate", CXmlTran::kRotate, 1},
    {u"scale", CXmlTran::kScale, 1},
    {u"skewX", CXmlTran::kSkewX, 1},
    {u"skewY", CXmlTran::kSkewY, 1},
    {u"matrix", CXmlTran::kMatrix, 6},
}};

constexpr size_t kSplitWordChars = 512;

bool SplitsTransforms(char16_t c)
{
    return c <= u' ' || c == u'(' || c == u')' || c == u',';
}

std::unique_ptr<CXmlTran> MakeTransform(int32_t kind, const std::array<double, 6>& u)
{
    const double t = u[0] * kSvgDegree;
    switch (kind) {
    case CXmlTran::kTranslate: return std::make_unique<CXmlTran>(kind, 1, 0, 0, 1, u[0], u[1]);
    case CXmlTran::kRotate: return std::make_unique<CXmlTran>(kind, std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 0, 0);
    case CXmlTran::kScale: return std::make_unique<CXmlTran>(kind, u[0], 0, 0, u[0], 0, 0);
    case CXmlTran::kSkewX: return std::make_unique<CXmlTran>(kind, 1, 0, std::tan(t), 1, 0, 0);
    case CXmlTran::kSkewY: return std::make_unique<CXmlTran>(kind, 1, std::tan(t), 0, 1, 0, 0);
    default: return std::make_unique<CXmlTran>(kind, u[0], u[1], u[2], u[3], u[4], u[5]);
    }
}

} // namespace

int32_t svgSplitTransformList(std::u16string_view value, CStrWordList& words)
{
    words.Clear();
    words.count = 0;
    size_t i = 0;
    while (i < value.size()) {
        if (SplitsTransforms(value[i])) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < value.size() && !SplitsTransforms(value[end]))
            ++end;
        svgAppendWord(kSvgTokenWord, words, value.substr(i, std::min(end - i, kSplitWordChars)));
        i = end;
    }
    return words.count;
}

int32_t svgParseTransform(SvgImport& import, std::u16string_view value)
{
    CStrWordList words;
    svgSplitTransformList(value, words);
    int32_t appended = 0;
    const TransformKeyword* open = nullptr;
    std::array<double, 6> numbers{};
    int have = 0;
    for (const CStrWord* w = words.FirstWord(); w; w = w->NextWord()) {
        const std::u16string_view word = std::u16string_view(w->Text()).substr(0, kSvgTransformWordChars);
        if (!open) {
            for (const TransformKeyword& k : kTransformKeywords)
                if (word == k.word)
                    open = &k;
            have = 0;
            continue;
        }
        numbers[static_cast<size_t>(have++)] = svgLeadingNumber(word).value_or(0.0);
        if (have < open->count)
            continue;
        if (import.transformCount >= kSvgMaxTransforms) {
            import.Fail(kSvgErrTooManyTransforms);
            return appended;
        }
        static_cast<void>(import.transforms.Append(MakeTransform(open->kind, numbers)));
        ++import.transformCount;
        ++appended;
        open = nullptr;
    }
    return appended;
}

int32_t svgParseElementTransform(SvgImport& import, const CXmlElement& element)
{
    std::array<char16_t, kSvgLongAttrLimit> value{};
    if (!element.GetAttr(u"transform", value.data(), value.size()))
        return 0;
    return svgParseTransform(import, value.data());
}

int32_t svgPopTransforms(SvgImport& import, const CYqObject* remembered)
{
    int32_t removed = 0;
    while (!import.transforms.Empty() && import.transforms.Last() != remembered) {
        static_cast<void>(import.transforms.DeleteLast());
        --import.transformCount;
        ++removed;
    }
    return removed;
}

void svgMapPoint(const SvgImport& import, double& x, double& y)
{
    yqApplyTransforms(import.transforms, x, y);
}

std::vector<double> svgTransformMatrices(const SvgImport& import)
{
    std::vector<double> matrices;
    for (const CYqObject* item = import.transforms.First(); item; item = item->Next()) {
        const auto& t = static_cast<const CXmlTran&>(*item);
        matrices.insert(matrices.end(), {t.a, t.b, t.c, t.d, t.e, t.f});
    }
    return matrices;
}
