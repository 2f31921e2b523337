// Hands the heap's freed pages back to the system, on a thread of its own:
// the heap keeps what is freed unless told to hand it back, so a process that
// once held a large result or a stopped batch's messages would stay at that
// size until it needed the memory again.
#pragma once

namespace tw {

// Asks for a trim and returns at once. A trim locks each part of the heap in
// turn while it walks it: the window's thread never trims, so it never waits
// for the walk.
void TrimHeapSoon();

}  // namespace tw
