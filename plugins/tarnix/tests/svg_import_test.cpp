// The import driver and the plug-in's exports: what a failed or empty file does to the drawing,
// failures inside the walk ending the import with a reason, and the interface table written into
// the host's buffers.
#include "plugins/tarnix/tests/svg_test_support.h"

#include "plugins/tarnix/svg_state.h"
#include "plugins/tarnix/tarnix_plug.h"

#include <gmock/gmock.h>

#include <array>
#include <cstring>

namespace {

using svgtest::SvgDrawingTest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::string Repeated(std::string_view text, int times)
{
    std::string s;
    for (int i = 0; i < times; ++i)
        s += text;
    return s;
}

class SvgImportTest : public SvgDrawingTest {
protected:
    std::u16string FileName() const { return svgtest::Text(zvPropGetStr(drawing, svgtest::kDrwFileName)); }
};

TEST_F(SvgImportTest, ABrokenFileLeavesTheDrawingAsItWas)
{
    ASSERT_THAT(Drawn("<line x2='1'/>"), ElementsAre("line 0 0 1 0"));
    const std::u16string before = FileName();
    for (const char* broken : {"<svg><line x2=\"5\"/>", "<svg><!-- open", "<svg"}) {
        std::string error;
        EXPECT_FALSE(Import(broken, &error)) << broken;
        EXPECT_EQ(error, kSvgErrBrokenXml);
        EXPECT_THAT(svgtest::DescribeBlock(Block()), ElementsAre("line 0 0 1 0")) << broken;
        EXPECT_EQ(FileName(), before);
    }
    std::string error;
    EXPECT_FALSE(svgImportFile(drawing, u"/no/such/folder/file.svg", error));
    EXPECT_THAT(svgtest::DescribeBlock(Block()), ElementsAre("line 0 0 1 0"));
}

TEST_F(SvgImportTest, AnEmptyOrShapelessFileClearsTheDrawingAndSucceeds)
{
    for (const char* file : {"", "<?xml version=\"1.0\"?><svg><title>x</title></svg>"}) {
        ASSERT_THAT(Drawn("<line x2='1'/>"), ::testing::SizeIs(1));
        EXPECT_TRUE(Import(file)) << file;
        EXPECT_THAT(svgtest::DescribeBlock(Block()), IsEmpty()) << file;
        EXPECT_TRUE(FileName().ends_with(u".svg"));
    }
}

TEST_F(SvgImportTest, FailuresInsideTheWalkEndTheImportWithTheirReason)
{
    const struct {
        std::string svg;
        std::string_view error;
    } cases[] = {
        {"<svg><line x1='1e308' transform='scale(10)'/></svg>", kSvgErrRange},
        {"<svg>" + Repeated("<g>", 300) + "<line x2='1'/>" + Repeated("</g>", 300) + "</svg>", kSvgErrTooDeep},
        {"<svg>" + Repeated("<g transform='" + Repeated("rotate(1)", 15) + "'>", 100) + "<line x2='1'/>" +
             Repeated("</g>", 100) + "</svg>",
         kSvgErrTooManyTransforms},
    };
    for (const auto& c : cases) {
        std::string svg = c.svg;
        for (char& ch : svg)
            if (ch == '\'')
                ch = '"';
        std::string error;
        EXPECT_FALSE(Import(svg, &error));
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(SvgImportTest, TheInterfaceTableFillsTheHostsBuffersWithinTheirSizes)
{
    EXPECT_EQ(ZvPlug_CountIfaces(), 1);
    EXPECT_EQ(ZvPlug_GetIType(0), CAD_PLUG_IMPDRW);
    EXPECT_EQ(ZvPlug_GetIType(1), 0);
    std::array<char, ZV_PLUG_NAME_SIZE> name{};
    std::array<char, ZV_PLUG_DESCR_SIZE> description{};
    std::array<char, ZV_PLUG_AUTHOR_SIZE> author{};
    ZvPlug_GetIName(0, name.data(), description.data(), author.data());
    EXPECT_STREQ(name.data(), "Read SVG file");
    EXPECT_STREQ(description.data(), "Allows to read a file of SVG format");
    EXPECT_GT(std::strlen(author.data()), 0u);
    std::array<char, ZV_PLUG_EXT_SIZE> ext{};
    std::array<char, ZV_PLUG_FILTER_SIZE> filter{};
    ZvPlug_GetFileExt(0, ext.data(), filter.data());
    EXPECT_STREQ(ext.data(), "svg");
    EXPECT_STREQ(filter.data(), "Scalable Vector Graphics file (*.svg)|*.svg|");
    EXPECT_EQ(std::strlen(filter.data()) + 1, 45u);
    // Another index leaves the buffers untouched.
    name.fill('x');
    ext.fill('x');
    ZvPlug_GetIName(1, name.data(), description.data(), author.data());
    ZvPlug_GetFileExt(1, ext.data(), filter.data());
    EXPECT_EQ(name[0], 'x');
    EXPECT_EQ(ext[0], 'x');
    // A text is cut within its buffer and terminated.
    std::array<char, 8> small{};
    small.fill('x');
    tarnixPutText(small.data(), small.size(), "a text longer than the buffer");
    EXPECT_STREQ(small.data(), "a text ");
}

TEST_F(SvgImportTest, TheImportExportReadsTheFileOrSaysWhyNot)
{
    const std::u16string file = testfiles::Write("export.svg", "<svg><circle r=\"2\"/></svg>");
    std::array<char, ZV_PLUG_ERRTEXT_SIZE> error{};
    EXPECT_EQ(ZvPlug_Import(1, drawing, reinterpret_cast<const ZVCHAR*>(file.c_str()), nullptr, error.data()), 0);
    EXPECT_THAT(svgtest::DescribeBlock(Block()), IsEmpty()) << "index 1 opens nothing";
    EXPECT_EQ(ZvPlug_Import(0, drawing, reinterpret_cast<const ZVCHAR*>(file.c_str()), nullptr, error.data()), 1);
    EXPECT_THAT(svgtest::DescribeBlock(Block()), ElementsAre("circle 0 0 2"));
    const std::u16string broken = testfiles::Write("broken.svg", "<svg>");
    EXPECT_EQ(ZvPlug_Import(0, drawing, reinterpret_cast<const ZVCHAR*>(broken.c_str()), nullptr, error.data()), 0);
    EXPECT_EQ(std::string(error.data()), kSvgErrBrokenXml);
    EXPECT_EQ(ZvPlug_Import(0, drawing, nullptr, nullptr, error.data()), 0);
    EXPECT_EQ(ZvPlug_GetPreview(nullptr, nullptr, 0), 0);
    EXPECT_EQ(ZvPlug_Export(0, drawing, nullptr, nullptr, 0, nullptr, error.data()), 0);
    EXPECT_EQ(ZvPlug_SetOption(1, nullptr, 0), 0);
}

} // namespace
