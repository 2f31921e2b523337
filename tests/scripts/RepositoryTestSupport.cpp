/*
 * Test helpers that build, read and compare the repository key in the registry and find nodes in
 * the Depot pane's tree. PutSampleRepository writes the sample, and DumpRepositoryKey reads the
 * key back as text through a recursive walk. TreeText writes the tree in the same depth-first,
 * slash-joined form, so tests compare both against expected strings. Reset puts the sample in
 * place, reloads the pane, clears the selection and removes the mirror file. MirrorMatchesRegistry
 * deletes the key while it checks the mirror, so it must follow every other check on the registry.
 */
#include "tests/scripts/RepositoryTestSupport.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/RegistryXml.h"
#include "ui/frames/KtvPRegistry.h"

namespace scriptstest {

namespace {

// Each level's sub-keys and value names are read, and the registry object closed, before
// recursing. Sub-keys come first, each followed by its contents, then the level's values: "k
// Archive", "v Archive/q1=...", ..., "v top=...".
void DumpRepositoryLevel(const CString& key, const std::string& prefix, std::string& out)
{
    CStringArray folders;
    CStringArray values;
    {
        CKtvPRegistry registry(FALSE, TRUE);
        // A key that cannot be opened adds nothing.
        if (!registry.Open(key))
            return;
        registry.ReadSubKeys(folders);
        registry.ReadValues(values);
    }
    for (INT_PTR i = 0; i < folders.GetSize(); i++) {
        out += "k " + prefix + std::string(folders[i]) + "\n";
        DumpRepositoryLevel(key + "\\" + folders[i], prefix + std::string(folders[i]) + "/", out);
    }
    for (INT_PTR i = 0; i < values.GetSize(); i++) {
        CString data;
        // Reopened for each value, because the object that listed the names was closed at the end
        // of its block.
        CKtvPRegistry registry(FALSE, TRUE);
        registry.Open(key);
        registry.Read(values[i], data);
        out += "v " + prefix + std::string(values[i]) + "=" + std::string(data) + "\n";
    }
}

}  // namespace

void PutSampleRepository()
{
    // Any earlier repository is deleted first, so the sample replaces it whole.
    CKtvPRegistry(FALSE, FALSE).DeleteKey(repository::kRootKey);
    const CString root = repository::kRootKey;
    {
        CKtvPRegistry registry(FALSE, FALSE);
        // The two Write calls follow CreateKey with no Open, so they go into the Archive key just
        // made.
        registry.CreateKey(root + "\\Archive");
        registry.Write("q1", "scripts/q1.sql");
        registry.Write("q2", "scripts/q2.sql");
    }
    CKtvPRegistry(FALSE, FALSE).CreateKey(root + "\\Empty");
    {
        CKtvPRegistry registry(FALSE, FALSE);
        registry.Open(root);
        registry.Write("top", "scripts/top.sql");
    }
    std::filesystem::create_directories("scripts");
    // Only q1's file is written. q2 and top name files that are not created, which the
    // missing-file window test relies on.
    std::ofstream("scripts/q1.sql", std::ios::binary) << "select 1\r\nfrom t\r\n";
}

std::string DumpRepositoryKey()
{
    std::string out;
    DumpRepositoryLevel(repository::kRootKey, "", out);
    return out;
}

// The path is split at "/", and at each step the current node's children are searched for an exact
// label. For example, "Archive/q1" finds Archive under the root, then q1 under Archive. A label
// not found gives null and ends the loop, and "" returns the root.
HTREEITEM RepositoryTest::Node(const std::string& path)
{
    HTREEITEM hNode = Tree().GetRootItem();
    size_t start = 0;
    while (hNode != nullptr && start < path.size()) {
        const size_t end = path.find('/', start);
        const std::string label = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        HTREEITEM hChild = Tree().GetChildItem(hNode);
        while (hChild != nullptr && std::string(Tree().GetItemText(hChild)) != label)
            hChild = Tree().GetNextSiblingItem(hChild);
        hNode = hChild;
        start = end == std::string::npos ? path.size() : end + 1;
    }
    return hNode;
}

std::string RepositoryTest::TreeText()
{
    std::string out;
    // A std::function, so that the lambda can call itself for each child's subtree.
    std::function<void(HTREEITEM, const std::string&)> walk = [&](HTREEITEM hNode, const std::string& prefix) {
        for (HTREEITEM h = Tree().GetChildItem(hNode); h != nullptr; h = Tree().GetNextSiblingItem(h)) {
            const std::string label(Tree().GetItemText(h));
            const bool script = Tree().IsScript(h) != FALSE;
            // Entries are joined by one blank, with none before the first; folders get a trailing
            // "/".
            out += (out.empty() ? "" : " ") + prefix + label + (script ? "" : "/");
            walk(h, prefix + label + "/");
        }
    };
    walk(Tree().GetRootItem(), "");
    return out;
}

void RepositoryTest::Select(const std::string& path)
{
    HTREEITEM hNode = Node(path);
    ASSERT_NE(hNode, nullptr) << path;
    Tree().SelectItem(hNode);
}

void RepositoryTest::Reset()
{
    PutSampleRepository();
    // The Depot tab in front, so that clicks reach its tree.
    Bar().ShowControlBar(TRUE, FALSE, TRUE);
    Bar().LoadRepository();
    Tree().SelectItem(nullptr);
    // Removing the mirror lets a test tell from its presence whether a command wrote it.
    std::filesystem::remove(repository::kMirrorFile);
    Pump();
}

::testing::AssertionResult RepositoryTest::MirrorMatchesRegistry()
{
    const std::string held = DumpRepositoryKey();
    // The key is deleted first, so the dump after the import shows only what the mirror file gave
    // back.
    CKtvPRegistry(FALSE, FALSE).DeleteKey(repository::kRootKey);
    CXmlReader reader;
    if (!ImportRegistryFromXml(reader, repository::kMirrorFile))
        return ::testing::AssertionFailure() << "the mirror file does not import";
    const std::string restored = DumpRepositoryKey();
    if (restored != held)
        return ::testing::AssertionFailure() << "registry:\n" << held << "mirror:\n" << restored;
    return ::testing::AssertionSuccess();
}

}  // namespace scriptstest
