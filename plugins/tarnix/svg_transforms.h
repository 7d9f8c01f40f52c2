// The SVG "transform" attribute: its transform list read onto the import's transform stack, the
// stack popped back, and points mapped through it.
#pragma once

#include "plugins/tarnix/svg_state.h"

#include "engine/base/yqstr.h"
#include "engine/base/yqxml.h"

#include <string_view>
#include <vector>

inline constexpr double kSvgDegree = 0.017453292519943295;
// Each word of a transform list is cut to this many characters before it is read.
inline constexpr size_t kSvgTransformWordChars = 254;

// Splits a transform list at every character of code 32 or less and at "(", ")" and ","; returns
// the word count.
int32_t svgSplitTransformList(std::u16string_view value, CStrWordList& words);
// Appends the transforms of the value to the stack; returns how many. Keywords open a transform
// of a fixed count of numbers (translate 2, rotate 1, scale 1, skewX 1, skewY 1, matrix 6); other
// words are skipped, and a transform whose numbers run out is dropped. Past kSvgMaxTransforms the
// import fails.
int32_t svgParseTransform(SvgImport& import, std::u16string_view value);
// Fetches the element's own "transform" (shorter than kSvgLongAttrLimit) and parses it.
int32_t svgParseElementTransform(SvgImport& import, const CXmlElement& element);
// Removes and deletes items from the end of the stack until remembered is last again (until the
// stack is empty when remembered is null); returns how many.
int32_t svgPopTransforms(SvgImport& import, const CYqObject* remembered);
// Maps the point through the transforms in force (nothing when there are none).
void svgMapPoint(const SvgImport& import, double& x, double& y);
// The stack as the engine's shape transform takes it: six numbers a..f per item, in list order.
std::vector<double> svgTransformMatrices(const SvgImport& import);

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
