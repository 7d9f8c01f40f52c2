// Patches of colour spans: the lines an edit changed take new spans, the later lines' spans move
// with their lines, and the list stays in line order.
#include "platform/editor/ed_spans.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// One identifier span on each line given.
std::vector<TEdSpan> OnePerLine(std::initializer_list<size_t> lines)
{
    std::vector<TEdSpan> out;
    for (const size_t l : lines)
        out.push_back({l, 0, 1, TEdSpanKind::Identifier});
    return out;
}

TEST(EdSpans, APatchReplacesItsLinesAndMovesTheLaterOnes)
{
    const std::vector<TEdSpan> comment = {{2, 0, 4, TEdSpanKind::Comment}, {3, 1, 2, TEdSpanKind::Comment}};
    const struct {
        const char* name;
        TEdSpanPatch patch;
        std::vector<TEdSpan> expected;
    } cases[] = {
        {"the same lines recoloured in place", {2, 4, 4, comment}, [&] {
             std::vector<TEdSpan> v = OnePerLine({0, 1});
             v.insert(v.end(), comment.begin(), comment.end());
             v.push_back({4, 0, 1, TEdSpanKind::Identifier});
             return v;
         }()},
        {"a line put in moves the rest down", {1, 2, 3, OnePerLine({1, 2})}, OnePerLine({0, 1, 2, 3, 4, 5})},
        {"two lines joined move the rest up", {1, 3, 2, {}}, OnePerLine({0, 2, 3})},
        {"every line from the first given", {3, TEdSpanPatch::kEdAllLines, 3, OnePerLine({3})}, OnePerLine({0, 1, 2, 3})},
        {"nothing changed", {5, 5, 5, {}}, OnePerLine({0, 1, 2, 3, 4})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TEdSpan> spans = OnePerLine({0, 1, 2, 3, 4});
        EdPatchSpans(spans, c.patch);
        EXPECT_EQ(spans, c.expected);
    }
}

}  // namespace
