// STL meshes read here and by Debian's admesh: random meshes written as binary and as text files
// give the same kind of file, triangle count and height range in both readers.
#include "engine/geometry/ge_stl.h"
#include "engine/base/tests/testfiles.h"
#include "engine/geometry/tests/ge_stl_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#ifndef _WIN32
namespace {

struct AdmeshReport {
    std::string kind;
    int64_t facets = -1;
    double minZ = 0.0;
    double maxZ = 0.0;
};

// admesh without repairs (-c): the file type, the original facet count and the z range it prints.
bool AdmeshRead(const std::filesystem::path& file, AdmeshReport& out)
{
    const std::filesystem::path report = file.string() + ".admesh.txt";
    const std::string command = "admesh -c '" + file.string() + "' >'" + report.string() + "' 2>&1";
    if (std::system(command.c_str()) != 0)
        return false;
    std::ifstream in(report);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("File type", 0) == 0)
            out.kind = line.substr(line.find(':') + 2);
        else if (line.rfind("Number of facets", 0) == 0)
            out.facets = std::stoll(line.substr(line.find(':') + 1));
        else if (line.rfind("Min Z", 0) == 0)
            std::sscanf(line.c_str(), "Min Z = %lf, Max Z = %lf", &out.minZ, &out.maxZ);
    }
    return out.facets >= 0;
}

// Vertices of floats, so that a text file of nine digits holds them exactly.
std::vector<stltest::Facet> AdmeshRandomMesh(std::mt19937& random, int facets)
{
    std::uniform_real_distribution<float> coordinate(-100.0f, 100.0f);
    std::vector<stltest::Facet> mesh(static_cast<size_t>(facets));
    for (stltest::Facet& f : mesh)
        for (CGe3dVertex& v : f)
            v = {coordinate(random), coordinate(random), coordinate(random)};
    return mesh;
}

// A byte above 127 in the header makes admesh take the file as binary, as its "solid"-less start
// makes our reader.
std::string AdmeshBinary(const std::vector<stltest::Facet>& mesh)
{
    return stltest::Binary(mesh, "\xFF" " binary");
}

std::string AdmeshText(const std::vector<stltest::Facet>& mesh)
{
    std::ostringstream s;
    s.precision(9);
    s << "solid random\n";
    for (const auto& f : mesh) {
        s << "  facet normal 0 0 0\n    outer loop\n";
        for (const CGe3dVertex& v : f)
            s << "      vertex " << v.x << ' ' << v.y << ' ' << v.z << '\n';
        s << "    endloop\n  endfacet\n";
    }
    s << "endsolid random\n";
    return s.str();
}

} // namespace

TEST(GeStlAdmesh, RandomMeshesHaveTheCountAndHeightRangeThatAdmeshReads)
{
    if (std::system("command -v admesh >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "admesh is not installed";
    std::mt19937 random(1136);
    std::uniform_int_distribution<int> facets(4, 400);
    for (int round = 0; round < 12; ++round) {
        const auto mesh = AdmeshRandomMesh(random, facets(random));
        const bool binary = round % 2 == 0;
        SCOPED_TRACE(std::to_string(mesh.size()) + (binary ? " facets, binary" : " facets, text"));
        const std::string name = "admesh" + std::to_string(round) + ".stl";
        const std::u16string file = testfiles::Write(name, binary ? AdmeshBinary(mesh) : AdmeshText(mesh));
        CGe3dModel model;
        ASSERT_TRUE(geStlLoad(model, file));
        AdmeshReport theirs;
        ASSERT_TRUE(AdmeshRead(testfiles::Scratch().Path() / name, theirs));
        EXPECT_EQ(theirs.kind, binary ? "Binary STL file" : "ASCII STL file");
        EXPECT_EQ(model.count, theirs.facets);
        // admesh prints six decimals.
        EXPECT_NEAR(model.minZ, theirs.minZ, 1e-6);
        EXPECT_NEAR(model.maxZ, theirs.maxZ, 1e-6);
    }
}
#endif
