// Hands the heap's freed pages back to the system, on a thread of its own:
// the heap keeps what is freed unless told to hand it back, so a process that
// once held a large result or a stopped batch's messages would stay at that
// size until it needed the memory again.
#pragma once

// Asks for a trim and returns at once.
void TrimHeapSoon();
