/*
 * Makes tone clips by running the encoder program as a child process, and supplies the numbers
 * tests check against. ToneClip encodes to a temporary file, reads it back and keeps the bytes for
 * the rest of the process, so a repeated tone costs no second run. The cache has no lock, so calls
 * must come from one thread at a time.
 */
#include "core/media/tests/test_clips.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <tuple>
#include <vector>

extern char** environ;

namespace kel::testing {
namespace {

// Runs clipenc with the arguments (no shell); true when it exits with 0.
bool RunClipenc(const std::vector<std::string>& args) {
    std::vector<std::string> all{KEL_CLIPENC};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) {
        // argv points into the strings of all, so all must not change from here until the spawn.
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        return false;
    }
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

const std::string& ToneClip(const Tone& tone) {
    static std::map<std::tuple<double, int, int>, std::string> clips;
    const auto key = std::make_tuple(tone.seconds, tone.rate, tone.channels);
    auto found = clips.find(key);
    if (found != clips.end()) {
        return found->second;
    }
    // The process id keeps test programs running side by side off each other's file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("kel_tone_" + std::to_string(getpid()) + ".ogg");
    const bool made = RunClipenc({"tone", path.string(), "--seconds", std::to_string(tone.seconds),
                                  "--rate", std::to_string(tone.rate), "--channels",
                                  std::to_string(tone.channels)});
    EXPECT_TRUE(made) << "clipenc failed";
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    EXPECT_GT(bytes.size(), 0U);
    // References into a std::map outlast later insertions, so callers may keep the one returned.
    return clips.emplace(key, std::move(bytes)).first->second;
}

std::int64_t ToneFrames(const Tone& tone) { return std::llround(tone.seconds * tone.rate); }

int OpenFileCount() {
    int count = 0;
    // The walk's own descriptor is counted too, so only the difference of two counts means
    // anything.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

}  // namespace kel::testing
