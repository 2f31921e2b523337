// The files the program keeps its stores in between runs, read with a look
// first: one that is no plain file, is larger than the store can be or is
// damaged is told once and put aside, and the program goes on without it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/mfc/CString.h"

// Where the snippets live while the program runs (under HKEY_CURRENT_USER),
// and the file that keeps them between runs.
constexpr const char* kTwSnippetsKey = "Software\\Corvane\\Tarnwick\\Snippets";
constexpr const char* kTwSnippetsFile = ".//data//SnsDap.dll";
// The largest snippets file read: snippets are short texts, and the pages a
// user keeps come to a few megabytes; a file past this is none the program
// wrote.
constexpr uint64_t kSnippetsFileBound = uint64_t(64) << 20;

// Moves a file the program could not use beside itself (see
// tw::PutDamagedFileAside), so that the next start finds nothing wrong; a
// read-only one is left as the user protected it. The words that say which,
// for the box; `aside` is the name it was kept as, empty when not moved.
CString PutStoreAside(const std::string& file, std::string& aside);

// Merges the snippets file into the snippets key. A file that cannot be read
// (no plain file, too large, too little memory) is not read; a damaged one
// gives what could be read of it. Either is put aside, and a damaged one's
// readable part written in its place, so that what the user is told was kept
// is there at the next start too. At the start a refused file leaves no
// snippets; later (the setup dialog) the snippets already read stay. The
// words to tell the user, empty when there is nothing to tell or the same
// trouble of the same file was told before.
CString ReadSnippetsFile(BOOL bAtStart);

// What the user is told when the snippets could not be written to their
// file: the file, and why, from the error the writer met.
CString SnippetsSaveFailure(DWORD dwError);
