// Writes the sample symbol databases and their Glarvin.ini into the folder
// given, where the symbol-database library finds them beside the programs.

#include <cstdio>

#include "samples/symboldb/SymbolSamples.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: %s map\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!vesk::samples::WriteSymbolDatabases(argv[1], vesk::samples::StandardSymbolSample(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
