// What the Depot pane's tests share: a small repository put into the
// registry, the pane's tree reloaded from it, nodes found by their label
// path, and the registry's repository key written out as text.
#pragma once

#include <string>

#include "scripts/RepositoryBar.h"
#include "tests/app/mainwindow/MainWindowFixture.h"

namespace scriptstest {

// Folders "Archive" (entries "q1" and "q2") and "Empty", and the entry "top"
// in the root; the entries name files under the working folder.
void PutSampleRepository();

// The key's sub-keys and values, depth first, one a line:
// "k Archive", "v Archive/q1=<path>".
std::string DumpRepositoryKey();

class RepositoryTest : public tw::test::MainWindowTest {
protected:
    CRepositoryBar& Bar() { return frame->m_wndDepotBar; }
    CRepositoryTreeCtrl& Tree() { return frame->m_wndDepotBar.m_wndTree; }
    // The node at "Archive/q1" below the root; "" is the root; null when none.
    HTREEITEM Node(const std::string& path);
    // The labels below the root, depth first, folders as "Archive/", e.g. "Archive/ Archive/q1 top".
    std::string TreeText();
    void Select(const std::string& path);
    // The sample put in place and shown.
    void Reset();
    // Deletes the repository key, imports the mirror file and tells whether
    // it gave back what the registry held.
    ::testing::AssertionResult MirrorMatchesRegistry();
};

}  // namespace scriptstest
