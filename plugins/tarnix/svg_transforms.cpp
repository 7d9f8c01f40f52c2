// Transform lists onto the stack and off it; points through it.
#include "plugins/tarnix/svg_transforms.h"

#include "plugins/tarnix/svg_tokens.h"

#include "engine/base/yqxmltran.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace {

struct TransformKeyword {
    std::u16string_view word;
    int32_t kind;
    int least; // numbers the function takes: from least to most
    int most;
};

constexpr std::array<TransformKeyword, 6> kTransformKeywords{{
    {u"translate", CXmlTran::kTranslate, 1, 2},
    {u"rotate", CXmlTran::kRotate, 1, 3},
    {u"scale", CXmlTran::kScale, 1, 2},
    {u"skewX", CXmlTran::kSkewX, 1, 1},
    {u"skewY", CXmlTran::kSkewY, 1, 1},
    {u"matrix", CXmlTran::kMatrix, 6, 6},
}};

// The matrix of a transform function with its n numbers, the optional ones filled in as SVG says:
// translate(tx) moves by (tx, 0), scale(s) scales both axes by s, rotate(a, cx, cy) turns about
// (cx, cy).
std::unique_ptr<CXmlTran> MakeTransform(int32_t kind, const std::array<double, 6>& u, int n)
{
    const double t = u[0] * kSvgDegree;
    switch (kind) {
    case CXmlTran::kTranslate: return std::make_unique<CXmlTran>(kind, 1, 0, 0, 1, u[0], n > 1 ? u[1] : 0);
    case CXmlTran::kRotate: {
        const double c = std::cos(t), s = std::sin(t);
        const double cx = n > 1 ? u[1] : 0, cy = n > 1 ? u[2] : 0;
        return std::make_unique<CXmlTran>(kind, c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy);
    }
    case CXmlTran::kScale: return std::make_unique<CXmlTran>(kind, u[0], 0, 0, n > 1 ? u[1] : u[0], 0, 0);
    case CXmlTran::kSkewX: return std::make_unique<CXmlTran>(kind, 1, 0, std::tan(t), 1, 0, 0);
    case CXmlTran::kSkewY: return std::make_unique<CXmlTran>(kind, 1, std::tan(t), 0, 1, 0, 0);
    default: return std::make_unique<CXmlTran>(kind, u[0], u[1], u[2], u[3], u[4], u[5]);
    }
}

// Reads a transform list by the SVG grammar: functions separated by blanks or commas, each a
// keyword, "(", its numbers separated by blanks or a comma, ")". False on the first error.
bool ReadTransformList(std::u16string_view value, std::vector<std::unique_ptr<CXmlTran>>& out)
{
    size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < value.size() && svgIsBlank(value[i]))
            ++i;
    };
    for (;;) {
        skipBlanks();
        if (i < value.size() && value[i] == u',' && !out.empty()) {
            ++i;
            skipBlanks();
        }
        if (i >= value.size())
            return true;
        const TransformKeyword* keyword = nullptr;
        for (const TransformKeyword& k : kTransformKeywords)
            if (value.substr(i, k.word.size()) == k.word)
                keyword = &k;
        if (!keyword)
            return false;
        i += keyword->word.size();
        skipBlanks();
        if (i >= value.size() || value[i] != u'(')
            return false;
        ++i;
        std::array<double, 6> numbers{};
        int n = 0;
        for (;;) {
            skipBlanks();
            if (i < value.size() && value[i] == u')') {
                ++i;
                break;
            }
            if (n > 0 && i < value.size() && value[i] == u',') {
                ++i;
                skipBlanks();
            }
            const size_t length = svgScanNumber(value.substr(i));
            const std::optional<double> number = length > 0 ? svgNumberValue(value.substr(i, length)) : std::nullopt;
            if (!number || n >= keyword->most)
                return false;
            numbers[static_cast<size_t>(n++)] = *number;
            i += length;
        }
        // rotate takes one number or three.
        if (n < keyword->least || (keyword->kind == CXmlTran::kRotate && n == 2))
            return false;
        out.push_back(MakeTransform(keyword->kind, numbers, n));
    }
}

} // namespace

int32_t svgParseTransform(SvgImport& import, std::u16string_view value)
{
    // A list in error is no transform at all, as SVG says.
    std::vector<std::unique_ptr<CXmlTran>> read;
    if (!ReadTransformList(value, read))
        return 0;
    return svgPushTransforms(import, read);
}

int32_t svgPushTransforms(SvgImport& import, std::vector<std::unique_ptr<CXmlTran>>& items)
{
    int32_t appended = 0;
    for (std::unique_ptr<CXmlTran>& item : items) {
        if (import.transformCount >= kSvgMaxTransforms) {
            import.Fail(kSvgErrTooManyTransforms);
            return appended;
        }
        static_cast<void>(import.transforms.Append(std::move(item)));
        ++import.transformCount;
        ++appended;
    }
    return appended;
}

int32_t svgParseElementTransform(SvgImport& import, const CXmlElement& element)
{
    const std::u16string* value = svgAttr(element, u"transform");
    return value ? svgParseTransform(import, *value) : 0;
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

SvgMatrix svgComposedTransform(const SvgImport& import)
{
    SvgMatrix m;
    double ox = 0, oy = 0, ax = 1, ay = 0, bx = 0, by = 1;
    svgMapPoint(import, ox, oy);
    svgMapPoint(import, ax, ay);
    svgMapPoint(import, bx, by);
    m.a = ax - ox;
    m.b = ay - oy;
    m.c = bx - ox;
    m.d = by - oy;
    m.e = ox;
    m.f = oy;
    return m;
}
