// What the source-control command tests share: the main window started
// headless, temporary git repositories and the stored settings pointed at
// one of them, files read and written whole, and the nodes of a dialog's
// file tree found, selected and checked as a user does.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scripts/SourceControl.h"
#include "tests/app/mainwindow/MainWindowFixture.h"

namespace scriptstest {

// The Tools "Source Control" commands.
constexpr UINT kPutUnderSourceControl = 40310;
constexpr UINT kCheckOut = 40311;
constexpr UINT kGetLatest = 40312;
constexpr UINT kHistory = 40313;
constexpr UINT kDifferences = 40314;
constexpr UINT kCheckIn = 40315;

std::string WholeFile(const std::filesystem::path& path);
void PutFile(const std::filesystem::path& path, const std::string& text);

// While it lives, git knows nobody: no configuration of the user's or the
// system's, and no guessing from the machine's names.
class NoIdentity {
public:
    explicit NoIdentity(const std::filesystem::path& home);
    ~NoIdentity();
    NoIdentity(const NoIdentity&) = delete;
    NoIdentity& operator=(const NoIdentity&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

class SourceControlCommandTest : public tw::test::MainWindowTest {
protected:
    void SetUp() override;

    // git with the arguments in the folder; the test fails when it does.
    std::string Git(const std::filesystem::path& folder, const std::vector<std::string>& args);
    // A new repository with a user of its own.
    void MakeRepository(const std::filesystem::path& folder);
    // Adds and commits the files with the message.
    void Commit(const std::filesystem::path& folder, const std::vector<std::string>& files, const std::string& message);
    // The stored settings with the working folder.
    void UseFolder(const std::filesystem::path& folder);
    // A click on the dialog's button, handled before it returns (a nested
    // dialog it opens runs its own steps meanwhile).
    static void Press(HWND hDlg, int nID);
    // Runs a Tools "Source Control" command as the menu sends it.
    void Command(UINT nID);
    // Runs the program's messages, its clock moving on, until the condition
    // holds (false when it never does, after a bound far beyond any wait a
    // user would meet).
    bool PumpUntil(const std::function<bool()>& done);

    // In a dialog's tree: the node with the label path ("a/b.sql" below "$/"),
    // each project on the way opened by a click on its button, as a user
    // opens it.
    HTREEITEM TreeNode(HWND hTree, const std::string& path);
    // A click on the node's button, which opens or closes it.
    void ClickButton(HWND hTree, HTREEITEM hNode);
    // A click on the node's label, as a user selects it.
    void SelectNode(HWND hTree, const std::string& path);
    // A click on the node's box, which turns it.
    void ToggleNode(HWND hTree, const std::string& path);
    bool NodeChecked(HWND hTree, const std::string& path);
    int NodeImage(HWND hTree, const std::string& path);

    std::filesystem::path root;
};

}  // namespace scriptstest
