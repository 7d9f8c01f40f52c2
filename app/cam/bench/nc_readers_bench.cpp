// Speed of the two NC readers on a program of a million lines (rapid moves, straight moves and
// arcs, modal lines), drawing into a block and reading alone, each as a ratio to LinuxCNC's rs274
// interpreter reading the same file (the counter "rs274_ratio"; absent without rs274). And the
// memory a program of 16 MB of lines no reader can use takes, through each reader and the drawing
// browser: the most heap the reading adds as a ratio to the file's size (the counter "peak_ratio"),
// each in a process of its own so that no heap of one carries into the next.
#include "app/cam/cgcode2zvd.h"
#include "app/cam/cimport_gcode2.h"
#include "app/cam/fdrawing_browser.h"
#include "app/shell/app_settings.h"
#include "app/shell/common_utils.h"
#include "app/shell/ks_engine_attach.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>

namespace {

constexpr int kLines = 1'000'000;

// Squares of side 10 with a rounded corner, one after another along X, five lines a square.
const std::filesystem::path& ProgramFile()
{
    static const std::filesystem::path file = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "nc_readers_bench.ngc";
        std::ofstream out(path, std::ios::binary);
        out << "G21 G90 G64 P0.01 F1000\n";
        for (int line = 1, square = 0; line < kLines - 1; ++square) {
            const double x = square % 1000 * 20.0, y = square / 1000 * 20.0;
            out << "G0 X" << x << " Y" << y << "\nG1 X" << x + 10 << "\nY" << y + 8 << "\nG3 X" << x + 8 << " Y" << y + 10
                << " I-2 J0\nG1 X" << x << "\n";
            line += 5;
        }
        out << "M2\n";
        return path;
    }();
    return file;
}

// The seconds rs274 takes on the program, once; 0 without rs274.
double Rs274Seconds()
{
    static const double seconds = [] {
        if (std::system("command -v rs274 >/dev/null 2>&1") != 0)
            return 0.0;
        const std::filesystem::path folder = ProgramFile().parent_path();
        std::ofstream(folder / "nc_readers_bench.tbl") << "T1 P1 D0\n";
        const std::string command = "cd '" + folder.string() +
                                    "' && rs274 -g -t nc_readers_bench.tbl nc_readers_bench.ngc /dev/null </dev/null >/dev/null 2>&1";
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return status == 0 ? took : 0.0;
    }();
    return seconds;
}

void StartEngine()
{
    static const bool started = [] {
        ksAttachEngine();
        zvInitialize();
        return true;
    }();
    (void)started;
}

template <typename Read>
void ReadProgram(benchmark::State& state, Read read)
{
    StartEngine();
    const std::u16string file = ProgramFile().u16string();
    // One reading first: the engine's first drawing of a process is slower to fill than the rest.
    const ZVHANDLE first = zvCreateDrawing();
    read(file, first);
    zvDeleteDrawing(first);
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const ZVHANDLE drawing = zvCreateDrawing();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        read(file, drawing);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        zvDeleteDrawing(drawing);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLines);
    if (Rs274Seconds() > 0)
        state.counters["rs274_ratio"] = seconds / static_cast<double>(state.iterations()) / Rs274Seconds();
}

void MoveTableReader(benchmark::State& state)
{
    ReadProgram(state, [](const std::u16string& file, ZVHANDLE drawing) {
        TGCode2Zvd reader(file, zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK));
        reader.Import();
        benchmark::DoNotOptimize(reader.Report().size());
    });
}
BENCHMARK(MoveTableReader)->Unit(benchmark::kMillisecond)->Iterations(2);

// The reading alone, into no block: what compares with rs274, which draws nothing either.
void MoveTableReaderNoDrawing(benchmark::State& state)
{
    ReadProgram(state, [](const std::u16string& file, ZVHANDLE) {
        TGCode2Zvd reader(file, 0);
        reader.Import();
        benchmark::DoNotOptimize(reader.Report().size());
    });
}
BENCHMARK(MoveTableReaderNoDrawing)->Unit(benchmark::kMillisecond)->Iterations(2);

void TalmoReader(benchmark::State& state)
{
    ReadProgram(state, [](const std::u16string& file, ZVHANDLE drawing) {
        TImportGCode2 reader(drawing);
        reader.LoadFromFile(file);
        reader.Import();
        benchmark::DoNotOptimize(reader.Report().size());
    });
}
BENCHMARK(TalmoReader)->Unit(benchmark::kMillisecond)->Iterations(2);

// 16 MB of lines no reader can use, each its own line of the report.
constexpr size_t kUnusableBytes = 16u << 20;

const std::filesystem::path& UnusableFile()
{
    static const std::filesystem::path file = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / "nc_readers_unusable.nc";
        std::string text;
        text.reserve(kUnusableBytes);
        while (text.size() < kUnusableBytes)
            text += "$\n";
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }();
    return file;
}

// The heap the process holds through operator new, and the most it held since the peak was last
// set back: counted here, so the figure is the reading's own and no page the system lends or takes
// back moves it.
std::atomic<size_t> gHeapHeld{0}, gHeapPeak{0};

void* HeapTake(size_t size)
{
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    const size_t usable = malloc_usable_size(block);
    const size_t held = gHeapHeld.fetch_add(usable) + usable;
    size_t peak = gHeapPeak.load();
    while (held > peak && !gHeapPeak.compare_exchange_weak(peak, held)) {
    }
    return block;
}

void HeapGive(void* block) noexcept
{
    if (!block)
        return;
    gHeapHeld.fetch_sub(malloc_usable_size(block));
    std::free(block);
}

// The heap the reading adds at its peak, measured in a child process once the engine is up; 0 when
// the child fails.
double PeakAdded(const std::function<void(const std::u16string&)>& reading)
{
    const std::u16string file = UnusableFile().u16string();
    int ends[2];
    if (pipe(ends) != 0)
        return 0;
    const pid_t child = fork();
    if (child == 0) {
        close(ends[0]);
        ksAttachEngine();
        zvInitialize();
        const size_t before = gHeapHeld.load();
        gHeapPeak.store(before);
        reading(file);
        const double added = static_cast<double>(gHeapPeak.load() - before);
        if (write(ends[1], &added, sizeof added) != sizeof added)
            _exit(1);
        _exit(0);
    }
    close(ends[1]);
    double added = 0;
    if (read(ends[0], &added, sizeof added) != sizeof added)
        added = 0;
    close(ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return added;
}

void PeakRatio(benchmark::State& state, const std::function<void(const std::u16string&)>& reading)
{
    double added = 0;
    for (auto _ : state)
        added = PeakAdded(reading);
    state.counters["peak_ratio"] = added / static_cast<double>(std::filesystem::file_size(UnusableFile()));
}

void MoveTableReaderMemory(benchmark::State& state)
{
    PeakRatio(state, [](const std::u16string& file) {
        const ZVHANDLE drawing = zvCreateDrawing();
        TGCode2Zvd reader(file, zvDrwGetFirstObject(drawing, CAD_OBJ_BLOCK));
        reader.Import();
        benchmark::DoNotOptimize(reader.Report().Count());
    });
}
BENCHMARK(MoveTableReaderMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void TalmoReaderMemory(benchmark::State& state)
{
    PeakRatio(state, [](const std::u16string& file) {
        const ZVHANDLE drawing = zvCreateDrawing();
        TImportGCode2 reader(drawing);
        reader.LoadFromFile(file);
        reader.Import();
        benchmark::DoNotOptimize(reader.Report().Count());
    });
}
BENCHMARK(TalmoReaderMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The browser's core with an empty template and no machines: the choice of reading and the reader.
void BrowserMemory(benchmark::State& state)
{
    PeakRatio(state, [](const std::u16string& file) {
        const std::filesystem::path folder = std::filesystem::temp_directory_path();
        DefaultTemplate = (folder / "nc_readers_template.zvd").u16string();
        const ZVHANDLE drawing = zvCreateDrawing();
        zvDrwSave(drawing, cuStrToWChar(DefaultTemplate).get(), 0, 0);
        TDrawingBrowserCore core(drawing, 0);
        core.TemporaryFolder = folder.u16string();
        core.Machines = [] { return std::vector<TDbMachineOutput>{}; };
        core.LoadFile(file, {});
        benchmark::DoNotOptimize(core.Report().Count());
    });
}
BENCHMARK(BrowserMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

void* operator new(size_t size)
{
    return HeapTake(size);
}

void* operator new[](size_t size)
{
    return HeapTake(size);
}

void operator delete(void* block) noexcept
{
    HeapGive(block);
}

void operator delete[](void* block) noexcept
{
    HeapGive(block);
}

void operator delete(void* block, size_t) noexcept
{
    HeapGive(block);
}

void operator delete[](void* block, size_t) noexcept
{
    HeapGive(block);
}

BENCHMARK_MAIN();
