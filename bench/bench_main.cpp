// The core benchmarks' main: the allocator set up as the program sets it,
// so that a schedule rebuilt over and over reuses its memory as it does in
// the running program instead of faulting fresh pages in every time.

#include "app/memory_tuning.h"

#include <benchmark/benchmark.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (!KeepFreedMemory())
        std::fputs("the allocator keeps no freed memory here: times include fresh pages\n", stderr);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
