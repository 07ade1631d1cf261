// Writes the seeds of the saved-game and high-score targets under the corpus
// folder named on the command line (fuzz/corpus): a real saved game and a
// real roll, each as a plain stream and as a file.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "fuzz_input.h"
#include "persist/high_scores.h"
#include "persist/saved_game.h"
#include "sample_world.h"

namespace {

std::string plain_stream_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string file((std::istreambuf_iterator<char>(in)), {});
    // One block: skip its length and inflate the rest.
    std::string out(4000000, '\0');
    uLongf size = out.size();
    if (file.size() < 4 || uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                                      reinterpret_cast<const Bytef*>(file.data() + 4), file.size() - 4) != Z_OK)
        return std::string();
    out.resize(size);
    return out;
}

void write_seed(const std::filesystem::path& folder, const std::string& name, uint8_t mode, const std::string& body) {
    std::ofstream(folder / name, std::ios::binary) << static_cast<char>(mode) << body;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_persist_seeds CORPUS_FOLDER\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path folder = fs::absolute(argv[1]);
    fs::create_directories(folder / "saved_game");
    fs::create_directories(folder / "high_scores");
    const fs::path scratch = folder / "scratch.dat";

    test_support::PersistWorld sample;
    test_support::fill_world(sample.world);
    bm::save_game(sample.world, scratch.string(), {});
    std::ifstream save_in(scratch, std::ios::binary);
    const std::string save_file((std::istreambuf_iterator<char>(save_in)), {});
    write_seed(folder / "saved_game", "stream", fuzz_input::PLAIN_STREAM, plain_stream_of(scratch));
    write_seed(folder / "saved_game", "file", 0, save_file);

    bm::save_scores(sample.world, scratch.string(), {});
    std::ifstream roll_in(scratch, std::ios::binary);
    const std::string roll_file((std::istreambuf_iterator<char>(roll_in)), {});
    write_seed(folder / "high_scores", "stream", fuzz_input::PLAIN_STREAM, plain_stream_of(scratch));
    write_seed(folder / "high_scores", "file", 0, roll_file);
    fs::remove(scratch);
    return 0;
}
