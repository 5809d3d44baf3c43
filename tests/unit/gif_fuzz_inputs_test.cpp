// Every stored input of the GIF reader's fuzz target (its seeds and the
// inputs that once crashed it), replayed in every native build.
#include "setup/base/table_limits.h"
#include "setup/dialogs/gif_decoder.h"
#include "setup/dialogs/gif_playback.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace qx::gif {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const char* folder) {
    std::vector<fs::path> files;
    fs::path dir = fs::path(QX_SOURCE_DIR) / "tests" / "fuzz" / folder;
    if (fs::exists(dir))
        for (const auto& e : fs::directory_iterator(dir))
            if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
    return files;
}

struct Count : FramePacer {
    bool Shown(int, int) override {
        ++frames;
        return true;
    }
    int frames = 0;
};

// Decodes and plays the file; the number of frames shown, or -1 when it does
// not load. What loads keeps within the reader's limits.
int Replay(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    DecodedPicture picture;
    if (!DecodeGif(bytes.data(), bytes.size(), picture)) return -1;
    EXPECT_GT(picture.width, 0);
    EXPECT_LE(picture.width, kMaxPictureSide);
    EXPECT_LE(picture.height, kMaxPictureSide);
    EXPECT_LE(picture.frames.size(), static_cast<std::size_t>(kMaxGifFrames));
    long long stored = 0;
    for (const auto& f : picture.frames) {
        EXPECT_LE(f.left + f.width, picture.width);
        EXPECT_LE(f.top + f.height, picture.height);
        stored += static_cast<long long>(f.pixels.size());
    }
    EXPECT_LE(stored, kMaxGifStoredPixels);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(picture.width) * picture.height, 0);
    Canvas canvas(pixels.data(), picture.width, picture.height);
    Count pacer;
    PlayFrames(picture, canvas, 0, pacer);
    return pacer.frames;
}

TEST(GifFuzzInputs, SeedsAreSoundPictures) {
    auto seeds = Inputs("gif_corpus");
    ASSERT_GE(seeds.size(), 5u);
    for (const auto& s : seeds) EXPECT_GT(Replay(s), 0) << s;
}

TEST(GifFuzzInputs, StoredCrashInputsRunWithinTheLimits) {
    for (const auto& r : Inputs("gif_regressions")) {
        SCOPED_TRACE(r.string());
        Replay(r);
    }
}

}  // namespace
}  // namespace qx::gif
