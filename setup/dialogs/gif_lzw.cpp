// The variable-width LZW decoder of GIF image data. The code table has its
// fixed 4096 entries; every code is checked against the entries filled so
// far, so a damaged stream ends the frame instead of reading outside the table.
#include "setup/dialogs/gif_decoder.h"

namespace qx::gif {

namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// Reads codes least significant bit first from a chain of data sub-blocks.
class CodeReader {
public:
    CodeReader(const std::uint8_t* data, std::size_t size, std::size_t pos) : data_(data), size_(size), pos_(pos) {}

    // False at the end of the sub-blocks or of the data.
    bool Read(int width, int& code) {
        while (bits_ < width) {
            int byte = NextByte();
            if (byte < 0) return false;
            buffer_ |= static_cast<unsigned long>(byte) << bits_;
            bits_ += 8;
        }
        code = static_cast<int>(buffer_ & ((1ul << width) - 1));
        buffer_ >>= width;
        bits_ -= width;
        return true;
    }

private:
    int NextByte() {
        if (ended_) return -1;
        if (left_ == 0) {
            if (pos_ >= size_ || data_[pos_] == 0) {
                ended_ = true;
                return -1;
            }
            left_ = data_[pos_++];
        }
        if (pos_ >= size_) {
            ended_ = true;
            return -1;
        }
        --left_;
        return data_[pos_++];
    }

    const std::uint8_t* data_;
    std::size_t size_, pos_;
    std::size_t left_ = 0;  // bytes left in the current sub-block
    unsigned long buffer_ = 0;
    int bits_ = 0;
    bool ended_ = false;
};

}  // namespace

long long DecodeLzw(const std::uint8_t* data, std::size_t size, std::size_t firstSubBlock, int minCodeSize,
                    long long limit, IndexSink& sink) {
    if (minCodeSize < kMinLzwCodeSize || minCodeSize > kMaxLzwCodeSize) return -1;
    static_assert(kMaxLzwCodeSize < kMaxCodeBits, "literals and the two control codes must fit the table");
    // The table: each entry is a shorter entry (its prefix) plus one index.
    std::uint16_t prefix[kTableSize];
    std::uint16_t length[kTableSize];
    std::uint8_t suffix[kTableSize];
    std::uint8_t first[kTableSize];  // first index of the entry's string
    std::uint8_t string[kTableSize + 1];
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    for (int i = 0; i < clear; ++i) {
        prefix[i] = 0;
        length[i] = 1;
        suffix[i] = static_cast<std::uint8_t>(i);
        first[i] = static_cast<std::uint8_t>(i);
    }
    int next = clear + 2;
    int width = minCodeSize + 1;
    int previous = -1;
    long long count = 0;
    CodeReader reader(data, size, firstSubBlock);
    int code = 0;
    // Passes at most what the limit leaves of a string.
    auto put = [&](const std::uint8_t* s, long long n) {
        n = n < limit - count ? n : limit - count;
        sink.Put(s, static_cast<std::size_t>(n));
        count += n;
    };
    while (count < limit && reader.Read(width, code)) {
        if (code == clear) {
            next = clear + 2;
            width = minCodeSize + 1;
            previous = -1;
            continue;
        }
        if (code == end) break;
        if (previous < 0) {
            // After a clear code only a literal can come.
            if (code > clear) break;
            string[0] = static_cast<std::uint8_t>(code);
            put(string, 1);
            previous = code;
            continue;
        }
        int entry;  // the code whose string is written
        std::uint8_t head;
        if (code < next) {
            entry = code;
            head = first[code];
        } else if (code == next && next < kTableSize) {
            // The string being defined: the previous one plus its own first index.
            entry = previous;
            head = first[previous];
        } else {
            break;  // a code the table does not hold
        }
        // Entries point only to smaller codes and are one longer than their
        // prefix, so the walk fills the string from its end to its start.
        int n = length[entry];
        int c = entry;
        for (int i = n - 1; i > 0; --i, c = prefix[c]) string[i] = suffix[c];
        string[0] = static_cast<std::uint8_t>(c);
        if (code == next) string[n++] = head;
        put(string, n);
        if (next < kTableSize) {
            prefix[next] = static_cast<std::uint16_t>(previous);
            length[next] = static_cast<std::uint16_t>(length[previous] + 1);
            suffix[next] = head;
            first[next] = first[previous];
            ++next;
            if (next == (1 << width) && width < kMaxCodeBits) ++width;
        }
        previous = code;
    }
    return count;
}

}  // namespace qx::gif
