// Runs a fuzz target's entry over every stored input, as a plain program any
// compiler builds: the stored inputs become regression cases. The sanitizers
// of the build turn a fault into a failed run; the input's name is printed
// before it runs, so the last name printed is the one to look at.
//
// Each input's time is printed after it, and the slowest at the end. With
// "--max-ms=N" an input that takes longer than N milliseconds fails the run:
// an input that keeps a reader busy for seconds is a fault too (a fuzzer
// stops there as on a crash), and a stored one must stay fast.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> inputs;
    long long maxMs = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string text = argv[i];
        if (text.rfind("--max-ms=", 0) == 0) {
            maxMs = std::stoll(text.substr(9));
            continue;
        }
        const fs::path arg(text);
        std::error_code error;
        if (fs::is_directory(arg, error)) {
            for (const auto& entry : fs::directory_iterator(arg, error))
                if (entry.is_regular_file()) inputs.push_back(entry.path());
        } else if (fs::is_regular_file(arg, error)) {
            inputs.push_back(arg);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    if (inputs.empty()) {
        std::fprintf(stderr, "no stored inputs found\n");
        return 1;
    }
    long long slowestMs = -1;
    std::string slowest;
    int tooSlow = 0;
    for (const auto& path : inputs) {
        std::printf("%s\n", path.string().c_str());
        std::fflush(stdout);
        std::ifstream in(path, std::ios::binary);
        const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto start = std::chrono::steady_clock::now();
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        const long long ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        std::printf("  %lld ms\n", ms);
        if (ms > slowestMs) {
            slowestMs = ms;
            slowest = path.string();
        }
        if (maxMs >= 0 && ms > maxMs) {
            std::printf("  slower than %lld ms\n", maxMs);
            ++tooSlow;
        }
    }
    std::printf("%zu stored inputs replayed; the slowest took %lld ms: %s\n", inputs.size(), slowestMs,
                slowest.c_str());
    return tooSlow == 0 ? 0 : 1;
}
