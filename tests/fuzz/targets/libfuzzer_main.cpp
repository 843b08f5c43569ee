// One libFuzzer target: BRISVANE_FUZZ_ENTRY names the entry it drives.
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return BRISVANE_FUZZ_ENTRY(data, size);
}
