// Open and save dialogs driven by keys over a scratch folder: typed names,
// paths and folders, the default extension, the prompts the flags ask for,
// the filters, and what goes back into the caller's structure.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/comctl/dialogs/FileDialog.h"
#include "platform/win32/kernel/Files.h"
#include "tests/platform/comctl/dialogs/ComDlgTest.h"

namespace fs = std::filesystem;

namespace tw::comdlg::test {
namespace {

// Drives the open and save dialogs over a scratch folder holding existing.sql, notes.txt, README
// and sub/inner.sql, typing keys or clicking from an idle callback whose count argument picks the
// step. The fixture fills one OPENFILENAME with fixed buffers, and each test sets its flags, then
// runs the dialog and checks what comes back in file, title, the offsets, the flags and
// CommDlgExtendedError. Parameterised refusals check the prompt text. Standalone tests call the
// filter parser, default-extension and GetFileTitle helpers directly.
constexpr char kSqlFilter[] = "SQL Files (*.sql)\0*.sql\0All Files (*.*)\0*.*\0";
// Id under which the tests look up the text of the prompt box shown over the dialog.
constexpr int kFileBoxTextId = 0xFFFF;

class FileDialogTest : public ComDlgTest {
protected:
    void SetUp() override
    {
        ComDlgTest::SetUp();
        // A relative name, so the scratch folder sits under the current directory and its absolute
        // path changes from one run to another. The tests therefore build expected paths from root
        // rather than spelling them out.
        root = fs::absolute("scratch");
        fs::create_directories(root / "sub");
        // README has no dot, so only a "*.*" filter lists it; a "*.sql" filter shows existing.sql
        // alone among the root's files.
        for (const char* name : {"existing.sql", "notes.txt", "README", "sub/inner.sql"})
            std::ofstream(root / name) << "x";
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = owner;
        ofn.lpstrFile = file;
        // sizeof gives the byte capacities, MAX_PATH and 64, because the buffers are char arrays.
        ofn.nMaxFile = sizeof file;
        ofn.lpstrFileTitle = title;
        ofn.nMaxFileTitle = sizeof title;
        ofn.lpstrFilter = kSqlFilter;
        ofn.lpstrInitialDir = initialDir.c_str();
        initialDir = root.string();
        // Points into initialDir, so that string must not be reassigned while a dialog reads the
        // pointer.
        ofn.lpstrInitialDir = initialDir.c_str();
    }
    // The list's lines, in order.
    static std::vector<std::string> ListOf(HWND dialog)
    {
        std::vector<std::string> lines;
        HWND list = GetDlgItem(dialog, lst1);
        const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            // Zeroed so that a failed LB_GETTEXT pushes an empty line rather than garbage.
            char line[512] = {};
            SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
            lines.push_back(line);
        }
        return lines;
    }
    void TypeAndEnter(const std::string& text)
    {
        Type(text);
        Key(VK_RETURN);
    }

    fs::path root;
    std::string initialDir;
    OPENFILENAME ofn{};
    char file[MAX_PATH] = "";
    char title[64] = "";
};

TEST_F(FileDialogTest, SaveReturnsTheTypedNameWithItsExtensionAfterTheOverwritePrompt)
{
    // With no nFilterIndex set, the result is expected to come back as 1, the SQL pair of
    // kSqlFilter.
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    ofn.lpstrDefExt = "sql";
    std::string prompt;
    OnIdle([&](HWND window, int count) {
        if (count == 1) {
            EXPECT_EQ(TextOf(window), "Save As");
            TypeAndEnter("existing");
        } else if (count == 2) {
            // Count 2 is the overwrite prompt shown over the dialog; its text is kept, and 'Y'
            // accepts the replacement.
            prompt = TextOf(GetDlgItem(window, kFileBoxTextId));
            Key('Y');
        }
    });
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(prompt, "existing.sql already exists.\nDo you want to replace it?");
    const std::string expected = (root / "existing.sql").string();
    EXPECT_EQ(std::string(file), expected);
    EXPECT_EQ(std::string(title), "existing.sql");
    // The offsets index into file: for "/x/scratch/existing.sql", 23 characters, nFileOffset is 11
    // and nFileExtension is 20, the 's' after the dot.
    EXPECT_EQ(ofn.nFileOffset, expected.size() - std::strlen("existing.sql"));
    EXPECT_EQ(ofn.nFileExtension, expected.size() - 3);
    EXPECT_EQ(ofn.nFilterIndex, 1u);
    EXPECT_FALSE(ofn.Flags & OFN_EXTENSIONDIFFERENT);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(FileDialogTest, DecliningTheOverwriteKeepsTheDialogForAnotherName)
{
    ofn.Flags = OFN_OVERWRITEPROMPT;
    ofn.lpstrDefExt = "*.sql";  // a pattern-style default extension still gives ".sql"
    OnIdle([&](HWND window, int count) {
        if (count == 1) {
            TypeAndEnter("existing.sql");
        } else if (count == 2) {
            // Declines the replacement, so count 3 must find the Save As window again rather than
            // a returned call.
            Key('N');
        } else if (count == 3) {
            EXPECT_EQ(TextOf(window), "Save As") << "back in the dialog";
            TypeAndEnter("fresh");
        }
    });
    ASSERT_TRUE(GetSaveFileName(&ofn));
    EXPECT_EQ(std::string(file), (root / "fresh.sql").string());
}

TEST_F(FileDialogTest, TypedFoldersAreEnteredAndRelativeNamesResolvedInThem)
{
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    std::vector<std::string> listed;
    std::string folderShown;
    OnIdle([&](HWND window, int count) {
        if (count == 1) {
            // Folders come first in brackets, with "[..]" at the top, and notes.txt and README are
            // filtered out by the *.sql pair.
            EXPECT_EQ(ListOf(window), (std::vector<std::string>{"[..]", "[sub]", "existing.sql"}));
            // "sub" names a folder, so Enter moves the dialog into it instead of returning; count
            // 2 then sees sub's listing.
            TypeAndEnter("sub");
        } else if (count == 2) {
            listed = ListOf(window);
            folderShown = TextOf(GetDlgItem(window, stc1));
            TypeAndEnter("inner.sql");
        }
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(listed, (std::vector<std::string>{"[..]", "inner.sql"}));
    EXPECT_EQ(folderShown, (root / "sub").string());
    EXPECT_EQ(std::string(file), (root / "sub" / "inner.sql").string());
}

// A save killed in a folder left its temporary file there; the dialog that
// looks into the folder removes it, but not one a living process writes.
TEST_F(FileDialogTest, AFolderLookedIntoLosesWhatADeadWritersSaveLeft)
{
    const pid_t gone = fork();
    // The child exits at once and waitpid reaps it, so its pid names a process no longer running
    // when the temporary names are built.
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    // Both names follow one pattern that carries a writer's pid; only the pid's liveness separates
    // the file to remove from the file to keep.
    const std::string dead = ".inner.sql.tw-" + std::to_string(gone) + "-1.tmp";
    const std::string live = ".inner.sql.tw-" + std::to_string(getpid()) + "-2.tmp";
    // This process has looked there before: the dialog looks again.
    tw::RemoveDeadWritersFiles((root / "sub").string());
    // Created after the explicit cleanup call, so only the dialog's own look into sub can remove
    // it.
    std::ofstream(root / "sub" / dead) << "half a script";
    std::ofstream(root / "sub" / live) << "a script being saved";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    // Each starts at the value that fails its expectation, so a callback that never reaches its
    // step cannot pass the test.
    bool deadBefore = false, deadInSub = true, liveInSub = false;
    OnIdle([&](HWND, int count) {
        if (count == 1) {
            // Read while the dialog still shows root, before sub is entered.
            deadBefore = fs::exists(root / "sub" / dead);
            TypeAndEnter("sub");
        } else if (count == 2) {
            deadInSub = fs::exists(root / "sub" / dead);
            liveInSub = fs::exists(root / "sub" / live);
            Key(VK_ESCAPE);
        }
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_TRUE(deadBefore) << "only the folder looked into is cleared";
    EXPECT_FALSE(deadInSub);
    EXPECT_TRUE(liveInSub);
}

TEST_F(FileDialogTest, AWholePathTypedIsTakenAsIs)
{
    // An absolute path typed into the box replaces the current folder rather than being joined to
    // it.
    const std::string path = (root / "sub" / "inner.sql").string();
    OnIdle([&](HWND, int count) {
        if (count == 1)
            TypeAndEnter(path);
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(file), path);
    EXPECT_EQ(std::string(title), "inner.sql");
}

// A dialog given no folder starts where the user last chose a file, in a
// save or an open; a cancelled dialog does not move that place.
TEST_F(FileDialogTest, ADialogWithoutAFolderStartsWhereTheLastFileWasChosen)
{
    ofn.Flags = OFN_HIDEREADONLY;
    ofn.lpstrDefExt = "sql";
    OnIdle([&](HWND, int count) {
        if (count == 1)
            TypeAndEnter((root / "sub" / "saved").string());
    });
    ASSERT_TRUE(GetSaveFileName(&ofn));

    // From here on the dialog has no starting folder and must fall back on the remembered one;
    // Flags and lpstrDefExt carry over from the save.
    ofn.lpstrInitialDir = nullptr;
    // Empties the name box so the next dialog starts with no typed name.
    std::strcpy(file, "");
    std::string cancelledIn;
    OnIdle([&](HWND window, int count) {
        if (count == 1) {
            cancelledIn = TextOf(GetDlgItem(window, stc1));
            // Moves the dialog into root before Escape; the third dialog still starting in sub
            // shows this cancelled move is not remembered.
            TypeAndEnter(root.string());  // entered, then cancelled
            Key(VK_ESCAPE);
        }
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(cancelledIn, (root / "sub").string());

    std::string openedIn;
    OnIdle([&](HWND window, int count) {
        if (count == 1) {
            openedIn = TextOf(GetDlgItem(window, stc1));
            TypeAndEnter("inner.sql");
        }
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(openedIn, (root / "sub").string());
    EXPECT_EQ(std::string(file), (root / "sub" / "inner.sql").string());
}

// One refusal case: name labels the generated test, typed goes into the box, firstLine must end
// the prompt's first line and reason must equal its second line.
struct RefusedName {
    const char* name;
    DWORD flags;
    const char* typed;
    const char* firstLine;
    const char* reason;
};

class FileDialogRefusals : public FileDialogTest, public ::testing::WithParamInterface<RefusedName> {};

TEST_P(FileDialogRefusals, PromptAndStayOpen)
{
    // Names that are there but lead nowhere, beside the missing ones.
    for (const char* loop : {"loop.sql", "loopdir"}) {
        fs::remove(root / loop);
        // A relative target equal to the link's own name makes each link point at itself, so
        // resolving it loops. The remove first lets create_symlink succeed when an earlier run
        // left the link.
        fs::create_symlink(loop, root / loop);
    }
    ofn.Flags = GetParam().flags;
    std::string prompt;
    bool backInDialog = false;
    OnIdle([&](HWND window, int count) {
        if (count == 1) {
            TypeAndEnter(GetParam().typed);
        } else if (count == 2) {
            prompt = TextOf(GetDlgItem(window, kFileBoxTextId));
            Key(VK_RETURN);
        } else if (count == 3) {
            // The list control exists only in the file dialog, so finding it shows the prompt was
            // dismissed and the dialog stayed open.
            backInDialog = GetDlgItem(window, lst1) != nullptr;
            Key(VK_ESCAPE);
        }
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_TRUE(backInDialog);
    const std::string firstLine = prompt.substr(0, prompt.find('\n'));
    const std::string expected = GetParam().firstLine;
    // Compares only the tail because the first line carries the absolute scratch path, e.g.
    // "/x/scratch/nowhere" ends in "scratch/nowhere". The std::min makes a first line shorter than
    // the expected text be compared whole.
    EXPECT_EQ(firstLine.substr(firstLine.size() - std::min(firstLine.size(), expected.size())), expected)
        << firstLine;
    // If the prompt has no newline, find gives npos, and npos + 1 wraps to 0, so the reason is
    // then read from the start.
    const size_t reasonAt = prompt.find('\n') + 1;
    EXPECT_EQ(prompt.substr(reasonAt, prompt.find('\n', reasonAt) - reasonAt), GetParam().reason) << prompt;
    // The fixture left file empty, and a refusal followed by Escape must not change it.
    EXPECT_STREQ(file, "") << "nothing is written on cancel";
}

INSTANTIATE_TEST_SUITE_P(
    MissingFilesAndFolders, FileDialogRefusals,
    ::testing::Values(
        RefusedName{"FileMustExist", OFN_FILEMUSTEXIST, "missing.sql", "missing.sql", "File not found."},
        RefusedName{"PathMustExist", OFN_PATHMUSTEXIST, "nowhere/x.sql", "scratch/nowhere", "The folder does not exist."},
        RefusedName{"FileIsALinkLoop", OFN_FILEMUSTEXIST, "loop.sql", "loop.sql",
                    "The name of the file cannot be resolved by the system."},
        RefusedName{"FolderIsALinkLoop", OFN_PATHMUSTEXIST, "loopdir/x.sql", "scratch/loopdir",
                    "The name of the file cannot be resolved by the system."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileDialogTest, EscapeCancelsWithoutAnError)
{
    std::strcpy(file, "kept.sql");
    OnIdle([&](HWND window, int count) {
        if (count == 1) {
            // The caller's buffer is shown in the name box at start, and Escape must leave it as
            // it was.
            EXPECT_EQ(TextOf(GetDlgItem(window, edt1)), "kept.sql") << "the caller's name starts in the box";
            Key(VK_ESCAPE);
        }
    });
    EXPECT_FALSE(GetSaveFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(file, "kept.sql");
}

TEST_F(FileDialogTest, ABufferTooSmallFailsWithTheSizeItNeeds)
{
    // Too short for any absolute path to notes.txt, so the accepted name cannot be copied back.
    ofn.nMaxFile = 8;
    OnIdle([&](HWND, int count) {
        if (count == 1)
            TypeAndEnter("notes.txt");
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    WORD needed = 0;
    // On FNERR_BUFFERTOOSMALL the first two bytes of file hold the needed size; memcpy reads them
    // without assuming alignment.
    std::memcpy(&needed, file, sizeof needed);
    // Path length plus the terminator, e.g. "/x/scratch/notes.txt", 20 characters, needs 21.
    EXPECT_EQ(needed, (root / "notes.txt").string().size() + 1);
}

TEST_F(FileDialogTest, FiltersAndTypedPatternsChooseTheFilesListed)
{
    // Index 2 picks the "All Files" pair of kSqlFilter, since the index counts pairs from 1.
    ofn.nFilterIndex = 2;
    ofn.lpstrDefExt = "sql";
    std::vector<std::string> all;
    std::vector<std::string> typed;
    OnIdle([&](HWND window, int count) {
        if (count == 1) {
            all = ListOf(window);
            // A pattern typed and entered refilters the list instead of choosing a file, and it
            // matches notes.txt regardless of case. Folders stay listed under it.
            TypeAndEnter("*.TXT");
        } else if (count == 2) {
            typed = ListOf(window);
            Key(VK_ESCAPE);
        }
    });
    EXPECT_FALSE(GetOpenFileName(&ofn));
    EXPECT_EQ(all, (std::vector<std::string>{"[..]", "[sub]", "existing.sql", "notes.txt", "README"}))
        << "*.* lists names without a dot too";
    EXPECT_EQ(typed, (std::vector<std::string>{"[..]", "[sub]", "notes.txt"}));
}

TEST_F(FileDialogTest, ReadOnlyChoiceAndAnExtensionOtherThanTheDefaultAreReported)
{
    ofn.nFilterIndex = 2;
    ofn.lpstrDefExt = "sql";
    ofn.Flags = OFN_FILEMUSTEXIST;
    OnIdle([&](HWND, int count) {
        if (count == 1) {
            Key('R', true);
        } else if (count == 2) {
            Key('N', true);
        } else if (count == 3) {
            TypeAndEnter("notes.txt");
        }
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_TRUE(ofn.Flags & OFN_READONLY);
    // OFN_EXTENSIONDIFFERENT is expected because "txt" differs from lpstrDefExt "sql";
    // OFN_READONLY is expected from the keys pressed at counts 1 and 2.
    EXPECT_TRUE(ofn.Flags & OFN_EXTENSIONDIFFERENT);
    EXPECT_EQ(ofn.nFilterIndex, 2u);
}

TEST_F(FileDialogTest, AnExistingNameWithoutExtensionOpensAsNamed)
{
    ofn.nFilterIndex = 2;
    ofn.lpstrDefExt = "sql";
    OnIdle([&](HWND, int count) {
        if (count == 1)
            TypeAndEnter("README");
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(file), (root / "README").string());
    EXPECT_EQ(ofn.nFileExtension, std::strlen(file)) << "no extension: the offset of the end";
}

struct DefExtCase {
    const char* given;
    const char* usable;
};

TEST(FileDialogDefaultExtension, OnlyAPlainExtensionIsAppended)
{
    // Only an extension survives: a leading dot or "*." is stripped, while wildcards, separators
    // and an empty string all give "".
    const DefExtCase cases[] = {{"sql", "sql"}, {".txt", "txt"}, {"*.exe", "exe"}, {"*.*", ""}, {"", ""},
                                {"a/b", ""}};
    for (const DefExtCase& c : cases)
        EXPECT_EQ(FileDialog::UsableDefaultExtension(c.given), c.usable) << c.given;
    EXPECT_EQ(FileDialog::UsableDefaultExtension(nullptr), "");
}

TEST(FileDialogFilters, PairsAndPatternListsAreRead)
{
    // Three names; the last, "Odd", has an empty pattern, and the doubled terminator after it ends
    // the buffer.
    const char filters[] = "Chart Files (*.xlc)\0*.xlc\0Data Files (*.xlc;*.xls)\0*.xlc; *.xls\0Odd\0\0";
    const auto parsed = FileDialog::ParseFilters(filters);
    ASSERT_EQ(parsed.size(), 3u);
    EXPECT_EQ(parsed[1].name, "Data Files (*.xlc;*.xls)");
    // The pattern list is split at ';' with the space after it dropped.
    EXPECT_EQ(parsed[1].patterns, (std::vector<std::string>{"*.xlc", "*.xls"}));
    EXPECT_TRUE(parsed[2].patterns.empty()) << "a name without a pattern ends the list";
    EXPECT_TRUE(FileDialog::Matches(parsed[1].patterns, "BOOK.XLS"));
    // Matching ignores case but covers the whole name, so "XLS" matches while "xlsx" does not.
    EXPECT_FALSE(FileDialog::Matches(parsed[1].patterns, "book.xlsx"));
}

struct TitleCase {
    const char* path;
    WORD size;
    short answer;
    const char* title;
};

TEST(FileTitle, TheNamePartOrTheSizeItNeeds)
{
    // A nonzero answer is either the size needed or -1 for a path with no usable name part. For
    // example, "report.sql" is 10 characters, so 11 bytes are needed, and a 5-byte buffer is left
    // untouched.
    const TitleCase cases[] = {
        {"/home/me/report.sql", 64, 0, "report.sql"},
        {"report.sql", 64, 0, "report.sql"},
        {"/home/me/report.sql", 5, 11, ""},  // too small: untouched, the size needed
        {"/home/me/", 64, -1, ""},
        {"/home/me/*.sql", 64, -1, ""},
        {"", 64, -1, ""},
    };
    for (const TitleCase& c : cases) {
        char buffer[64] = "";
        EXPECT_EQ(GetFileTitle(c.path, buffer, c.size), c.answer) << c.path;
        EXPECT_STREQ(buffer, c.title) << c.path;
    }
    // A null buffer asks only for the size: "b.txt" plus its terminator is 6.
    EXPECT_EQ(GetFileTitle("a/b.txt", nullptr, 0), 6);
}

TEST_F(FileDialogTest, DoubleClickingAFolderEntersItAndAFileChoosesIt)
{
    std::vector<std::string> listed;
    auto doubleClickLine = [&](HWND dialog, int line) {
        HWND list = GetDlgItem(dialog, lst1);
        RECT item;
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&item));
        // The centre of the item's client rectangle, converted to screen coordinates because the
        // clicks are sent at screen positions.
        POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
        ClientToScreen(list, &at);
        input.Click(tw::display::MouseButton::Left, at.x, at.y);
        input.Click(tw::display::MouseButton::Left, at.x, at.y);
    };
    OnIdle([&](HWND dialog, int count) {
        if (count == 1) {
            doubleClickLine(dialog, 1);  // [sub]
        } else if (count == 2) {
            listed = ListOf(dialog);
            doubleClickLine(dialog, 1);  // inner.sql
        }
    });
    ASSERT_TRUE(GetOpenFileName(&ofn));
    EXPECT_EQ(listed, (std::vector<std::string>{"[..]", "inner.sql"}));
    EXPECT_EQ(std::string(file), (root / "sub" / "inner.sql").string());
}

TEST_F(FileDialogTest, BadRequestsFailWithTheirErrors)
{
    // Each case starts from a copy of the fixture's valid structure and breaks one field, so each
    // error comes from that field alone.
    OPENFILENAME bad = ofn;
    bad.lStructSize = 4;
    EXPECT_FALSE(GetOpenFileName(&bad));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
    bad = ofn;
    bad.lpstrFile = nullptr;
    EXPECT_FALSE(GetSaveFileName(&bad));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_INITIALIZATION));
    bad = ofn;
    // The hook pointer stays null from the value-initialised ofn, so asking for a hook without one
    // must fail with CDERR_NOHOOK.
    bad.Flags = OFN_ENABLEHOOK;
    EXPECT_FALSE(GetOpenFileName(&bad));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_NOHOOK));
}

}  // namespace
}  // namespace tw::comdlg::test
