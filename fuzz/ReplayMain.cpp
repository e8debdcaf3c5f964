// Replays fuzz inputs as an ordinary test: every file under the folders given
// goes through the target once. A crash, a sanitizer report or a leak fails
// the run; so does finding no input at all (a wrong path would pass silently).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    std::vector<std::filesystem::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        const std::filesystem::path p = argv[i];
        if (std::filesystem::is_regular_file(p, ec)) {
            inputs.push_back(p);
            continue;
        }
        if (!std::filesystem::is_directory(p, ec))
            continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(p, ec))
            if (e.is_regular_file() && e.path().filename().string()[0] != '.')
                inputs.push_back(e.path());
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    for (const auto& p : inputs) {
        std::ifstream in(p, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
        // A copy of exactly the input's size, so that AddressSanitizer sees any read past its end.
        std::vector<uint8_t> exact(bytes.begin(), bytes.end());
        auto* data = exact.empty() ? nullptr : exact.data();
        if (std::getenv("FUZZ_REPLAY_VERBOSE"))
            std::fprintf(stderr, "%s\n", p.c_str());
        LLVMFuzzerTestOneInput(data, exact.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return 0;
}
