// The one entry point of bench_core; every other file of this folder only registers cases
// (the XML tree here in XMLBench.cpp, message framing in its own file).
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
