// What the in-process cabinet reader's tests feed it: payload bytes that
// compress or do not, and a cabinet held in memory that notes how it is read.
#pragma once
#include "setup/payload/cabinet_source.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <string>

namespace cabtest {

inline std::string Random(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(gen());
    return s;
}

// Text that compresses and refers back across block boundaries.
inline std::string Text(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    const char* words[] = {"alpha ", "beta ", "gamma ", "delta\n", "envelope ", "address "};
    std::string s;
    while (s.size() < n) s += words[gen() % 6];
    s.resize(n);
    return s;
}

class StringSource : public qx::cabinet::ISource {
public:
    explicit StringSource(std::string bytes) : m_Bytes(std::move(bytes)) {}
    std::uint64_t Size() const override { return m_Bytes.size(); }
    bool ReadAt(std::uint64_t offset, void* out, std::size_t n) override {
        ++reads;
        bytesRead += n;
        largestRead = std::max(largestRead, n);
        if (offset > m_Bytes.size() || n > m_Bytes.size() - offset) return false;
        std::memcpy(out, m_Bytes.data() + offset, n);
        return true;
    }
    int reads = 0;
    std::uint64_t bytesRead = 0;
    std::size_t largestRead = 0;

private:
    std::string m_Bytes;
};

}  // namespace cabtest
