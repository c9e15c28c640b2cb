#pragma once

#include <cstdint>
#include <string>

#include "util/CUtlBuffer.h"

// The bounded reads that every reader of a server body shares. A server body is outside input: a count
// never makes a reader allocate or loop beyond what the body holds, and an over-long string never leaves
// the fields behind it read from inside its bytes.
namespace network {

// Reads a string of at most maxlen bytes into dest and returns its length. A longer string that the body
// holds is stepped over whole, dest is emptied and -1 returned, so the fields behind it read in step. A
// body that ends inside the string sets the buffer's error flag (later reads give zeros) and leaves dest
// unchanged.
int ReadUTF(CUtlBuffer& body, std::string& dest, int maxlen);

// A count read from the body fits when it is not negative and the bytes left can hold that many items of
// the item's smallest wire size. A count that does not fit makes the message malformed.
bool CountFits(const CUtlBuffer& body, int count, int minItemSize);

// The one warning of a malformed message: nothing was changed.
void WarnMalformed(const char* reader, uint32_t opcode, uint32_t subCmd);

}  // namespace network
