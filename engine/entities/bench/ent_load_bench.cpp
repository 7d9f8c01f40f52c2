// Loading a drawing of N lines beside Debian's DXF reader (dxflib) loading the same lines written
// as DXF, and beside the time to read the drawing file's bytes. For each N it prints the drawing's
// heap per line, the peak memory the load adds to the process, and the three times with their
// ratios. Each measurement runs in a process of its own, so that no peak or freed heap of one
// carries into the next.
//
// Arguments: the line counts, default 100000 and 1000000 (10000000 takes about 4 GB at its peak;
// mind a shared machine).
#include "engine/database/db_block.h"
#include "engine/database/db_drawing.h"
#include "engine/entities/ent_line.h"
#include "engine/entities/ent_register.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path FileOf(int64_t count, const char* extension)
{
    const fs::path folder = fs::temp_directory_path() / "zv_load_bench";
    fs::create_directories(folder);
    return folder / ("lines" + std::to_string(count) + extension);
}

// The point of line i: a grid of short diagonal lines, as a cutting plan has them.
CGePoint StartOf(int64_t i)
{
    return {static_cast<double>(i % 1000) * 1.5, static_cast<double>(i / 1000) * 1.5};
}

CGePoint EndOf(int64_t i)
{
    const CGePoint p = StartOf(i);
    return {p.x + 1.0 + static_cast<double>(i % 7) * 0.125, p.y + 0.75};
}

// Bytes in use on the heap, large blocks (mapped on their own) included.
size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// A field of /proc/self/status in bytes.
size_t StatusBytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtoull(line.c_str() + prefix.size(), nullptr, 10) * 1024;
    return 0;
}

// The peak resident size restarts from the present one.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs the body in a child process and reads back the numbers it writes.
std::vector<double> InChild(void (*body)(int64_t, FILE*), int64_t count)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        FILE* out = fdopen(pipeEnds[1], "w");
        body(count, out);
        std::fclose(out);
        _exit(0);
    }
    close(pipeEnds[1]);
    FILE* in = fdopen(pipeEnds[0], "r");
    std::vector<double> values;
    double value = 0.0;
    while (std::fscanf(in, "%lf", &value) == 1)
        values.push_back(value);
    std::fclose(in);
    int status = 0;
    waitpid(child, &status, 0);
    return values;
}

void WriteFiles(int64_t count, FILE* out)
{
    entRegisterClasses();
    ZvDbDrawing drw;
    drw.InitNew();
    ZvDbBlock& model = *drw.Blocks().FirstBlock();
    for (int64_t i = 0; i < count; ++i)
        entAddLine(model, StartOf(i), EndOf(i));
    const bool saved = drw.Save(nullptr, FileOf(count, ".zvd").u16string(), {}, 0);

    FILE* dxf = std::fopen(FileOf(count, ".dxf").c_str(), "w");
    if (!dxf)
        return;
    std::fputs("0\nSECTION\n2\nENTITIES\n", dxf);
    for (int64_t i = 0; i < count; ++i) {
        const CGePoint p = StartOf(i);
        const CGePoint q = EndOf(i);
        std::fprintf(dxf, "0\nLINE\n8\n0\n10\n%.17g\n20\n%.17g\n30\n0.0\n11\n%.17g\n21\n%.17g\n31\n0.0\n", p.x, p.y,
                     q.x, q.y);
    }
    std::fputs("0\nENDSEC\n0\nEOF\n", dxf);
    std::fclose(dxf);
    std::fprintf(out, "%d\n", saved ? 1 : 0);
}

// A small drawing saved and loaded once, so that the measured load finds the reader's code and
// the heap's own bookkeeping in memory already.
void WarmUp()
{
    const std::u16string path = FileOf(0, ".zvd").u16string();
    {
        ZvDbDrawing drw;
        drw.InitNew();
        for (int64_t i = 0; i < 100; ++i)
            entAddLine(*drw.Blocks().FirstBlock(), StartOf(i), EndOf(i));
        drw.Save(nullptr, path, {}, 0);
    }
    ZvDbDrawing drw;
    std::u16string message;
    drw.Load(path, message, nullptr);
}

// Heap per line, peak added by the load, heap of the drawing, best load time.
void LoadOurs(int64_t count, FILE* out)
{
    entRegisterClasses();
    const std::u16string path = FileOf(count, ".zvd").u16string();
    WarmUp();
    malloc_trim(0);
    const size_t heapBefore = HeapInUse();
    const size_t residentBefore = StatusBytes("VmRSS");
    ResetPeak();
    auto drw = std::make_unique<ZvDbDrawing>();
    std::u16string message;
    Clock::time_point start = Clock::now();
    if (!drw->Load(path, message, nullptr))
        return;
    double best = SecondsSince(start);
    const size_t peak = StatusBytes("VmHWM") - residentBefore;
    const size_t heap = HeapInUse() - heapBefore;
    // Later loads replace the drawing's content: their time only.
    for (int run = 0; run < 2; ++run) {
        start = Clock::now();
        drw->Load(path, message, nullptr);
        best = std::min(best, SecondsSince(start));
    }
    std::fprintf(out, "%.3f %zu %zu %.6f\n", static_cast<double>(heap) / static_cast<double>(count), peak, heap,
                 best);
}

struct LineKeeper : DL_CreationAdapter {
    void addLine(const DL_LineData& data) override { lines.push_back(data); }
    std::vector<DL_LineData> lines;
};

// Heap per line, lines read, load time.
void LoadDxf(int64_t count, FILE* out)
{
    const size_t heapBefore = HeapInUse();
    const Clock::time_point start = Clock::now();
    LineKeeper keeper;
    DL_Dxf dxf;
    if (!dxf.in(FileOf(count, ".dxf").string(), &keeper))
        return;
    const double seconds = SecondsSince(start);
    const size_t heap = HeapInUse() - heapBefore;
    std::fprintf(out, "%.3f %zu %.6f\n", static_cast<double>(heap) / static_cast<double>(count), keeper.lines.size(),
                 seconds);
}

// File bytes, best time to read them into a buffer of their size.
void ReadBytes(int64_t count, FILE* out)
{
    const fs::path path = FileOf(count, ".zvd");
    const size_t size = fs::file_size(path);
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        const Clock::time_point start = Clock::now();
        std::unique_ptr<char[]> bytes(new char[size]);
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file || std::fread(bytes.get(), 1, size, file) != size)
            return;
        std::fclose(file);
        best = std::min(best, SecondsSince(start));
    }
    std::fprintf(out, "%zu %.6f\n", size, best);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int64_t> counts;
    for (int i = 1; i < argc; ++i)
        counts.push_back(std::strtoll(argv[i], nullptr, 10));
    if (counts.empty())
        counts = {100000, 1000000};
    std::printf("%10s %12s %12s %12s %12s %10s %10s %10s %10s %9s %9s\n", "lines", "heap/line", "dxflib/line",
                "peak MB", "heap+file MB", "ours s", "dxflib s", "read s", "file MB", "dxf/ours", "ours/read");
    for (const int64_t count : counts) {
        const std::vector<double> written = InChild(WriteFiles, count);
        const std::vector<double> ours = InChild(LoadOurs, count);
        const std::vector<double> theirs = InChild(LoadDxf, count);
        const std::vector<double> read = InChild(ReadBytes, count);
        if (written.size() != 1 || written[0] != 1 || ours.size() != 4 || theirs.size() != 3 || read.size() != 2 ||
            theirs[1] != static_cast<double>(count)) {
            std::printf("%10lld: a measurement failed\n", static_cast<long long>(count));
            return 1;
        }
        constexpr double kMB = 1024.0 * 1024.0;
        std::printf("%10lld %12.1f %12.1f %12.1f %12.1f %10.4f %10.4f %10.4f %10.1f %9.2f %9.2f\n",
                    static_cast<long long>(count), ours[0], theirs[0], ours[1] / kMB, (ours[2] + read[0]) / kMB,
                    ours[3], theirs[2], read[1], read[0] / kMB, theirs[2] / ours[3], ours[3] / read[1]);
        std::fflush(stdout);
        fs::remove(FileOf(count, ".zvd"));
        fs::remove(FileOf(count, ".dxf"));
    }
    return 0;
}
