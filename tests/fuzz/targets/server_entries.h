// The fuzz entry of the reference server: one connection's byte stream
// through a session seated at a table. Kept apart from the client's entries
// so that its fuzzer builds the server alone.
#pragma once

#include "fuzz_entries.h"

namespace fuzz {

// A QCoreApplication if there is no application yet. Idempotent.
void initializeServer(int* argc, char*** argv);

// Any byte stream from one connection, cut into fragments, into a session
// of a server with one table; the flags of byte 0 set the table's state
// first (see server_entries.cpp).
int serverSession(const std::uint8_t* data, std::size_t size);

inline constexpr Target kServerTargets[] = {{"server_session", serverSession}};

}  // namespace fuzz
