// Preparing the display bitmap of an image reference to a large picture: resampled with each
// filter, then also turned, as an Update does; beside a plain copy of the picture, the yardstick
// that the figures are read against.
#include "engine/annotations/ann_imageref.h"
#include "engine/annotations/ann_register.h"
#include "engine/base/yqimagelib.h"
#include "engine/database/db_block_table.h"
#include "engine/database/db_drawing.h"
#include "engine/database/db_image.h"
#include "engine/database/db_tables.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr uint32_t kBenchWidth = 3000;
constexpr uint32_t kBenchHeight = 2000;

// A drawing with one 24-bit picture of 3000 x 2000 pixels and a reference to it.
struct ImageScene {
    ImageScene()
    {
        annRegisterClasses();
        drawing.InitNew();
        CYqDib dib;
        dib.Create(kBenchHeight, kBenchWidth, 24, {}, false);
        for (uint32_t r = 0; r < kBenchHeight; ++r)
            for (uint32_t c = 0; c < kBenchWidth; ++c)
                dib.SetPixelRgb(c, r, static_cast<uint8_t>(c), static_cast<uint8_t>(r), static_cast<uint8_t>(c ^ r));
        auto record = std::make_unique<ZvDbImage>(drawing);
        record->InitFromDib(&dib);
        record->MarkKeepInMemory();
        image = drawing.Images().AddImage(std::move(record), u"");
        reference = annAddImageRef(*drawing.Blocks().FirstBlock(), image, {0, 0}, true, kBenchWidth, kBenchHeight);
    }
    ZvDbDrawing drawing;
    ZvDbImage* image = nullptr;
    ZvDbImageRef* reference = nullptr;
};

ImageScene& Scene()
{
    static ImageScene scene;
    return scene;
}

void ImageCopyYardstick(benchmark::State& state)
{
    const CYqDib& source = *Scene().image->Dib();
    for (auto _ : state) {
        CYqDib copy;
        benchmark::DoNotOptimize(copy.Copy(source));
    }
}
BENCHMARK(ImageCopyYardstick)->Unit(benchmark::kMillisecond);

// Resampled to 2000 x 1333 with filter range(0); turned by 0.3 radians when range(1) is 1.
void ImageRefPrepareDisplay(benchmark::State& state)
{
    if (!yqImageLibraryLoaded() && !yqLoadImageLibrary()) {
        state.SkipWithError("the image library is not installed");
        return;
    }
    ZvDbImageRef& reference = *Scene().reference;
    reference.Resize(1333, 0, 0, static_cast<int32_t>(state.range(0)), 2000);
    reference.SetAngle(state.range(1) ? 0.3 : 0.0);
    for (auto _ : state) {
        reference.Update();
        benchmark::DoNotOptimize(reference.DisplayDib());
    }
    const CYqDib* shown = reference.DisplayDib();
    state.counters["shown_width"] = shown ? static_cast<double>(shown->Width()) : 0.0;
}
// Box, bilinear and Lanczos 3, each straight and turned.
BENCHMARK(ImageRefPrepareDisplay)
    ->ArgsProduct({{0, 1, 5}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
