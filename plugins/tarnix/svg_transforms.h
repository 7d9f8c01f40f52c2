// The SVG "transform" attribute: its transform list read onto the import's transform stack, the
// stack popped back, and points mapped through it.
#pragma once

#include "plugins/tarnix/svg_state.h"

#include "engine/base/yqstr.h"
#include "engine/base/yqxml.h"
#include "engine/base/yqxmltran.h"

#include <memory>
#include <string_view>
#include <vector>

inline constexpr double kSvgDegree = 0.017453292519943295;
// Appends the transforms of the value to the stack; returns how many. The value is read by the
// SVG grammar with every optional number (translate(tx), scale(sx, sy), rotate(a, cx, cy)); a list
// in error appends nothing. Past kSvgMaxTransforms the import fails.
int32_t svgParseTransform(SvgImport& import, std::u16string_view value);
// Appends the items to the stack in order (they are moved from); returns how many.
int32_t svgPushTransforms(SvgImport& import, std::vector<std::unique_ptr<CXmlTran>>& items);
// Parses the element's own "transform", whatever its length.
int32_t svgParseElementTransform(SvgImport& import, const CXmlElement& element);
// Removes and deletes items from the end of the stack until remembered is last again (until the
// stack is empty when remembered is null); returns how many.
int32_t svgPopTransforms(SvgImport& import, const CYqObject* remembered);
// Maps the point through the transforms in force (nothing when there are none).
void svgMapPoint(const SvgImport& import, double& x, double& y);
// The transforms in force as one matrix: (x, y) maps to (a x + c y + e, b x + d y + f).
struct SvgMatrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
};
SvgMatrix svgComposedTransform(const SvgImport& import);

// An element's own transform, in force from construction to destruction.
class SvgOwnTransform {
public:
    SvgOwnTransform(SvgImport& state, const CXmlElement& element)
        : import(state), remembered(state.transforms.Last())
    {
        svgParseElementTransform(import, element);
    }
    ~SvgOwnTransform() { svgPopTransforms(import, remembered); }
    SvgOwnTransform(const SvgOwnTransform&) = delete;
    SvgOwnTransform& operator=(const SvgOwnTransform&) = delete;

private:
    SvgImport& import;
    const CYqObject* remembered;
};
