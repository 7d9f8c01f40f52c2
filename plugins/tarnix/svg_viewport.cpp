// The viewport of an svg element.
#include "plugins/tarnix/svg_viewport.h"

#include "plugins/tarnix/svg_tokens.h"
#include "plugins/tarnix/svg_transforms.h"

#include "engine/base/yqxmltran.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace {

// Millimetres per unit, so a length converts by one multiplication.
struct LengthUnit {
    std::u16string_view name;
    double millimetres;
};

// Names are compared exactly, case included: "MM" matches nothing. 72pt comes to 72 * 25.4 / 72 =
// 25.4 mm, as does 6pc.
constexpr std::array<LengthUnit, 8> kLengthUnits{{
    {u"", kSvgPixelMillimetres},
    {u"px", kSvgPixelMillimetres},
    {u"mm", 1.0},
    {u"cm", 10.0},
    {u"in", 25.4},
    {u"pt", 25.4 / 72},
    {u"pc", 25.4 / 6},
    {u"Q", 0.25},
}};

// ReadViewBox yields only positive widths and heights, which lets ViewBoxTransform and
// svgPushViewport divide by them.
struct ViewBox {
    double x, y, width, height;
};

// Four numbers separated by blanks or commas, of positive width and height.
std::optional<ViewBox> ReadViewBox(const CXmlElement& element)
{
    const std::u16string* value = svgAttr(element, u"viewBox");
    if (!value)
        return std::nullopt;
    std::array<double, 4> v{};
    std::u16string_view rest = *value;
    for (double& number : v) {
        // Separators are optional where the number grammar already splits the text: "0-5 10 10"
        // reads as 0, -5, 10, 10.
        while (!rest.empty() && (svgIsBlank(rest.front()) || rest.front() == u','))
            rest.remove_prefix(1);
        const size_t n = svgScanNumber(rest);
        const std::optional<double> read = n > 0 ? svgNumberValue(rest.substr(0, n)) : std::nullopt;
        if (!read)
            return std::nullopt;
        number = *read;
        rest.remove_prefix(n);
    }
    // Only blanks may follow the fourth number; a fifth number or a unit voids the whole viewBox.
    if (!svgTrimmed(rest).empty() || v[2] <= 0 || v[3] <= 0)
        return std::nullopt;
    return ViewBox{v[0], v[1], v[2], v[3]};
}

// preserveAspectRatio: the alignment of each axis (0 min, 0.5 mid, 1 max), uniform or not, and
// meet or slice.
struct AspectRatio {
    // These defaults, centred on both axes and fitted inside, stand when the attribute is missing
    // or is not of the expected shape.
    bool uniform = true;
    double alignX = 0.5;
    double alignY = 0.5;
    bool slice = false;
};

AspectRatio ReadAspectRatio(const CXmlElement& element)
{
    AspectRatio ratio;
    const std::u16string* value = svgAttr(element, u"preserveAspectRatio");
    if (!value)
        return ratio;
    std::u16string_view text = svgTrimmed(*value);
    // A leading "defer" is dropped and has no effect on the result.
    if (text.starts_with(u"defer"))
        text = svgTrimmed(text.substr(5));
    if (text.starts_with(u"none")) {
        ratio.uniform = false;
        return ratio;
    }
    // Any three letters other than "Min" and "Max" read as the middle.
    const auto align = [](std::u16string_view word) { return word == u"Min" ? 0.0 : word == u"Max" ? 1.0 : 0.5; };
    // The fixed positions follow the keyword's shape: in "xMidYMax slice", characters 1 to 3 are
    // "Mid", 5 to 7 are "Max", and the rest from 8 trims to "slice". The size check keeps these
    // substr calls in range.
    if (text.size() >= 8 && text[0] == u'x' && text[4] == u'Y') {
        ratio.alignX = align(text.substr(1, 3));
        ratio.alignY = align(text.substr(5, 3));
        ratio.slice = svgTrimmed(text.substr(8)) == u"slice";
    }
    return ratio;
}

std::unique_ptr<CXmlTran> Matrix(double sx, double sy, double tx, double ty)
{
    return std::make_unique<CXmlTran>(CXmlTran::kMatrix, sx, 0, 0, sy, tx, ty);
}

// The viewBox onto the viewport (x, y, width, height).
std::unique_ptr<CXmlTran> ViewBoxTransform(const ViewBox& box, const AspectRatio& ratio, double x, double y,
                                           double width, double height)
{
    // A 100 by 50 box on a 200 by 200 viewport gives sx = 2 and sy = 4. Meet takes 2, so the whole
    // box shows; slice takes 4, so the viewport is covered and the box overflows it.
    double sx = width / box.width, sy = height / box.height;
    if (ratio.uniform)
        sx = sy = ratio.slice ? std::max(sx, sy) : std::min(sx, sy);
    // Moves the box's corner to the viewport's, then shares out the space left over. In the 100 by
    // 50 example, meet leaves 200 - 50 * 2 = 100 in height, and the middle alignment shifts by 50;
    // with slice the spare width is 200 - 400, a shift of -100. Without uniform scaling nothing is
    // left over and the alignment has no effect.
    const double tx = x - box.x * sx + ratio.alignX * (width - box.width * sx);
    const double ty = y - box.y * sy + ratio.alignY * (height - box.height * sy);
    return Matrix(sx, sy, tx, ty);
}

// A nested viewport's length in its parent's user units: a plain number, or px.
std::optional<double> UserLength(const CXmlElement& element, std::u16string_view name)
{
    const std::u16string* value = svgAttr(element, name);
    if (!value)
        return std::nullopt;
    const std::u16string_view text = svgTrimmed(*value);
    const size_t n = svgScanNumber(text);
    // The unit must touch the number: "10px" is read, but "10 px", "10mm" and "50%" give nothing.
    if (n == 0 || (text.substr(n) != u"" && text.substr(n) != u"px"))
        return std::nullopt;
    return svgNumberValue(text.substr(0, n));
}

} // namespace

std::optional<double> svgLengthMillimetres(std::u16string_view value)
{
    const std::u16string_view text = svgTrimmed(value);
    const size_t n = svgScanNumber(text);
    if (n == 0)
        return std::nullopt;
    const std::optional<double> number = svgNumberValue(text.substr(0, n));
    if (!number)
        return std::nullopt;
    // Blanks before the unit are allowed here, unlike in UserLength: "2 in" gives 50.8. A unit not
    // in the table, such as "%" or "em", falls through to nothing.
    for (const LengthUnit& unit : kLengthUnits)
        if (svgTrimmed(text.substr(n)) == unit.name)
            return *number * unit.millimetres;
    return std::nullopt;
}

int32_t svgPushViewport(SvgImport& import, const CXmlElement& element, bool outermost)
{
    const std::optional<ViewBox> box = ReadViewBox(element);
    std::vector<std::unique_ptr<CXmlTran>> items;
    if (outermost) {
        // A zero or negative length counts as not given, so the sides used below are positive.
        const auto length = [&](std::u16string_view name) -> std::optional<double> {
            const std::u16string* value = svgAttr(element, name);
            const std::optional<double> mm = value ? svgLengthMillimetres(*value) : std::nullopt;
            return mm && *mm > 0 ? mm : std::nullopt;
        };
        std::optional<double> width = length(u"width"), height = length(u"height");
        // Without either side no transform is pushed, even if there is a viewBox.
        if (!width && !height)
            return 0;
        if (box) {
            // One side given: the other follows the viewBox's proportions.
            if (!width)
                width = *height * box->width / box->height;
            // A missing width was filled in just above, so both sides are set from here on. A
            // width of 100 mm with a 200 by 100 viewBox gives a height of 100 * 100 / 200 = 50 mm.
            if (!height)
                height = *width * box->height / box->width;
            items.push_back(ViewBoxTransform(*box, ReadAspectRatio(element), 0, 0, *width, *height));
        } else {
            // Without a viewBox the size itself does not scale anything; user units are taken as
            // pixels and turned into millimetres.
            items.push_back(Matrix(kSvgPixelMillimetres, kSvgPixelMillimetres, 0, 0));
        }
    } else {
        const double x = UserLength(element, u"x").value_or(0), y = UserLength(element, u"y").value_or(0);
        const std::optional<double> width = UserLength(element, u"width"), height = UserLength(element, u"height");
        // The viewBox is fitted only when both sides are given and positive; otherwise just the
        // offset remains, and nothing is pushed when that is zero.
        if (box && width && height && *width > 0 && *height > 0)
            items.push_back(ViewBoxTransform(*box, ReadAspectRatio(element), x, y, *width, *height));
        else if (x != 0 || y != 0)
            items.push_back(Matrix(1, 1, x, y));
    }
    return svgPushTransforms(import, items);
}

int32_t svgPushSymbolViewport(SvgImport& import, const CXmlElement& symbol, const CXmlElement& use)
{
    const std::optional<ViewBox> box = ReadViewBox(symbol);
    // The use's own size goes before the symbol's, each side on its own, so the width may come
    // from one and the height from the other.
    const std::optional<double> width = UserLength(use, u"width") ? UserLength(use, u"width") : UserLength(symbol, u"width");
    const std::optional<double> height =
        UserLength(use, u"height") ? UserLength(use, u"height") : UserLength(symbol, u"height");
    // Nothing is pushed then, and the symbol's content is drawn unscaled in the use's units.
    if (!box || !width || !height || *width <= 0 || *height <= 0)
        return 0;
    std::vector<std::unique_ptr<CXmlTran>> items;
    // The viewport starts at 0, 0 because svgDrawUse has already pushed the use's x and y; adding
    // them here would move the content twice.
    items.push_back(ViewBoxTransform(*box, ReadAspectRatio(symbol), 0, 0, *width, *height));
    return svgPushTransforms(import, items);
}
