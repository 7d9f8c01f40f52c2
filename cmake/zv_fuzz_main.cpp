// The one program of every libFuzzer target (zv_fuzz): the first argument or ZV_FUZZ_TARGET names
// the target, and everything else is libFuzzer's. A crash's input is written with the target's
// name in front of its file name, so a crash always says which target it came from.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#define ZV_FUZZ_TARGET(name)                                                                       \
    extern "C" int zvFuzzOne_##name(const uint8_t*, size_t);                                       \
    extern "C" __attribute__((weak)) int zvFuzzInit_##name(int*, char***);
#include "zv_fuzz_targets.inc"
#undef ZV_FUZZ_TARGET

namespace {

struct ZvFuzzTarget {
    const char* name;
    int (*one)(const uint8_t*, size_t);
    int (*init)(int*, char***);
};

#define ZV_FUZZ_TARGET(name) {#name, zvFuzzOne_##name, zvFuzzInit_##name},
const ZvFuzzTarget kZvFuzzTargets[] = {
#include "zv_fuzz_targets.inc"
};
#undef ZV_FUZZ_TARGET

const ZvFuzzTarget* zvFuzzChosen = nullptr;

const ZvFuzzTarget* ZvFuzzFind(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (const ZvFuzzTarget& target : kZvFuzzTargets) {
        if (std::strcmp(target.name, name) == 0)
            return &target;
    }
    return nullptr;
}

[[noreturn]] void ZvFuzzUsage(const char* given)
{
    if (given != nullptr)
        std::fprintf(stderr, "zv_fuzz: no fuzz target \"%s\"\n", given);
    std::fprintf(stderr, "usage: zv_fuzz <target> [libFuzzer flags] [corpus folders], or with "
                         "ZV_FUZZ_TARGET=<target> set; the targets:\n");
    for (const ZvFuzzTarget& target : kZvFuzzTargets)
        std::fprintf(stderr, "  %s\n", target.name);
    std::exit(2);
}

// The arguments libFuzzer sees: the target's name taken out, and the prefix of a crash's file
// given the target's name ("-artifact_prefix=build/fuzz/" writes build/fuzz/<target>-crash-...).
std::vector<char*> ZvFuzzArguments(int argc, char** argv, bool nameFirst, const char* name)
{
    static std::vector<std::string> texts;
    const std::string_view flag = "-artifact_prefix=";
    bool prefixed = false;
    texts.clear();
    for (int i = 0; i < argc; ++i) {
        if (nameFirst && i == 1)
            continue;
        std::string text = argv[i];
        if (i > 0 && text.starts_with(flag)) {
            const std::string mark = std::string(name) + "-";
            if (!text.ends_with(mark)) // not yet given by a process libFuzzer started again
                text += mark;
            prefixed = true;
        }
        texts.push_back(std::move(text));
    }
    if (!prefixed)
        texts.push_back(std::string(flag) + name + "-");
    std::vector<char*> pointers;
    pointers.push_back(argv[0]); // libFuzzer insists on its own argv[0]
    for (size_t i = 1; i < texts.size(); ++i)
        pointers.push_back(texts[i].data());
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    const char* fromEnvironment = std::getenv("ZV_FUZZ_TARGET");
    // Without ZV_FUZZ_TARGET the first argument must name the target.
    const bool nameFirst = *argc > 1 && (fromEnvironment == nullptr || ZvFuzzFind((*argv)[1]) != nullptr);
    const char* name = nameFirst ? (*argv)[1] : fromEnvironment;
    zvFuzzChosen = ZvFuzzFind(name);
    if (zvFuzzChosen == nullptr)
        ZvFuzzUsage(name);
    // Processes libFuzzer starts again (-fork, -jobs, -merge) get the arguments without the name.
    setenv("ZV_FUZZ_TARGET", zvFuzzChosen->name, 1);
    std::fprintf(stderr, "zv_fuzz: target %s\n", zvFuzzChosen->name);
    static std::vector<char*> arguments;
    arguments = ZvFuzzArguments(*argc, *argv, nameFirst, zvFuzzChosen->name);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    return zvFuzzChosen->init != nullptr ? zvFuzzChosen->init(argc, argv) : 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return zvFuzzChosen->one(data, size);
}
