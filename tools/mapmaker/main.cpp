// mapmaker <designs folder> <game folder>: writes the shipped maps into <game
// folder>/data/dungeons.
#include "MapMaker.h"

#include "util/Debugger.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: mapmaker <designs folder> <game folder>\n");
        return 2;
    }
    quarn::Debugger::setDebugLevel(quarn::Debugger::ERROR);
    quarn::Debugger::setBasePath(argv[2]);
    std::string error;
    if (!quarn::MapMaker::makeAll(argv[1], error)) {
        std::fprintf(stderr, "mapmaker: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
