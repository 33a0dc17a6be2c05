// The one entry point of bench_core; every other file of this folder registers cases (the XML
// tree in XMLBench.cpp, message framing in its own file), and the XML reader's goal is checked
// once more after the report. The exit status is 1 when any goal was missed.
#include "XMLBench.h"
#include "support/FrameBench.h"
#include "support/Goals.h"

int main(int argc, char** argv) {
    quarn::runBenchmarks("bench_core", argc, argv);
    const bool readOk = quarn::xmlReadVerdict();
    return readOk && quarn::Goals::exitStatus() == 0 ? 0 : 1;
}
