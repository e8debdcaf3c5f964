// Writes the sample symbol databases and their Glarvin.ini into the folder
// given, where the symbol-database library finds them beside the programs.
// The Glarvin.ini also lists the databases of the other kinds, which the other
// sample generators write into the subfolders "databases" and "gebaren".

#include <cstdio>

#include "samples/symboldb/SymbolSamples.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: %s map\n", argv[0]);
        return 2;
    }
    std::string error;
    const auto sample = vesk::samples::StandardSymbolSampleWithKinds("databases", "gebaren");
    if (!vesk::samples::WriteSymbolDatabases(argv[1], sample, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
