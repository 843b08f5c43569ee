// The entry points of the fuzz targets: one per reader of outside input.
// libFuzzer calls them through LLVMFuzzerTestOneInput (libfuzzer_main.cpp);
// the corpus replay test calls them with every file of tests/fuzz/corpus.
// Each returns 0; a broken invariant aborts the process.
#pragma once

#include <cstddef>
#include <cstdint>

namespace fuzz {

// Process-wide set-up the Qt-based entries need (a QApplication on the
// offscreen platform, a private runtime dir). Idempotent.
void initialize(int* argc, char*** argv);

// The server's byte stream, cut into fragments, through the pump into
// dispatchFrame. See FragmentedStream for the layout of the input.
int dispatchStream(const std::uint8_t* data, std::size_t size);
// The proxy's replies, cut into fragments, from the greeting on; what follows
// an opened tunnel is the game stream.
int proxyReplies(const std::uint8_t* data, std::size_t size);
// The lobby's command line (UTF-8).
int commandLine(const std::uint8_t* data, std::size_t size);
// Window-link records arriving in fragments.
int linkRecords(const std::uint8_t* data, std::size_t size);
// The three text forms of frames, and the encoders on what they decode.
int textDecoders(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;  // also the corpus folder
    int (*entry)(const std::uint8_t*, std::size_t);
};
inline constexpr Target kTargets[] = {
    {"dispatch", dispatchStream}, {"proxy_reply", proxyReplies}, {"command_line", commandLine},
    {"link_records", linkRecords}, {"text", textDecoders},
};

}  // namespace fuzz
