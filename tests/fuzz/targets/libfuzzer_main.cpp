// One libFuzzer target: BRISVANE_FUZZ_ENTRY names the entry it drives,
// BRISVANE_FUZZ_INIT its set-up.
#include "fuzz_entries.h"
#include "server_entries.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    BRISVANE_FUZZ_INIT(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return BRISVANE_FUZZ_ENTRY(data, size);
}
