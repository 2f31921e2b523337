// Settings files found damaged or read-only at start: once the main window is
// up, before the logon, the user is told what was reset and where the damaged
// copy is, or that the settings cannot be saved; each once.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/mfc/CException.h"
#include "platform/win32/dialog/windlg.h"
#include "platform/win32/kernel/Files.h"
#include "platform/win32/registry/Registry.h"
#include "scripts/SnippetStore.h"
#include "ui/controls/KtvPBaseTabWnd.h"
#include "sqleditor/CustomerEditCtrl.h"
#include "tests/app/mainwindow/StartupFixture.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

std::string TextOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class StartupSettingsTest : public StartupTest {
protected:
    // The error boxes the program shows, as its start (InitApplication) makes them.
    void SetUp() override
    {
        previousBox = tw::SetErrorBoxFunction(tw::ShowFrameworkErrorBox);
        StartupTest::SetUp();
    }
    void TearDown() override
    {
        StartupTest::TearDown();
        tw::SetErrorBoxFunction(previousBox);
    }

    LRESULT HandleParentMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const size_t before = otherBoxes.size();
        const LRESULT result = StartupTest::HandleParentMessage(hwnd, message, wParam, lParam);
        if (otherBoxes.size() > before) {
            CWnd* pMain = AfxGetMainWnd();
            boxesOverShownWindow.push_back(pMain != nullptr && ::IsWindowVisible(pMain->GetSafeHwnd()));
            boxesBeforeLogon.push_back(logons.empty());
        }
        return result;
    }

    // Ends the program, lets `spoil` change its files, and starts it again.
    void RestartAfter(const std::function<void()>& spoil)
    {
        CloseQueryWindows();
        frame->SendMessage(WM_CLOSE);
        Pump();
        MSG msg;
        while (::PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        tw::ReloadRegistry();  // what it changed is in the file
        spoil();
        tw::ReloadRegistry();  // read afresh at the start
        logons.clear();
        otherBoxes.clear();
        boxesOverShownWindow.clear();
        boxesBeforeLogon.clear();
        StartProgram();
        App().OnIdle(0);
        Pump();
    }

    tw::ErrorBoxFunction previousBox = nullptr;
    std::vector<bool> boxesOverShownWindow;
    std::vector<bool> boxesBeforeLogon;
};

TEST_F(StartupSettingsTest, EachDamagedOrReadOnlyStoreIsToldOnceTheMainWindowIsUp)
{
    const std::string registry = tw::RegistryFilePath();
    const std::string posImg = tw::MapPath(CTarnwickApp::kSettingsFile);
    const std::string editor = tw::MapPath(SQLED_SETTINGS_FILE);
    const std::string snippets = tw::MapPath(kTwSnippetsFile);
    // Named in full as the program opened them, wherever it was started from.
    auto full = [](const std::string& path) { return fs::weakly_canonical(path).string(); };
    auto append = [](const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::app) << text;
    };
    const struct {
        const char* name;
        std::function<void()> spoil;
        std::vector<std::string> told;  // in the one box, in order
        std::string file;               // left read-only, or set aside
        std::string store;              // set aside: no longer holds the damage
    } cases[] = {
        {"damaged registry file",
         [&] { append(registry, "this line is damaged\n"); },
         {"The settings file \"" + registry + "\" was damaged (1 line could not be read).",
          "It was kept as \"" + registry + ".bad\""},
         registry + ".bad", registry},
        {"empty registry file",
         [&] { std::ofstream(registry, std::ios::binary | std::ios::trunc); },
         {"The settings file \"" + registry + "\" was damaged (it is empty).",
          "It was kept as \"" + registry + ".bad\""},
         registry + ".bad", registry},
        {"damaged window layout file",
         [&] {
             // Cut short before its last line.
             const std::string text = TextOf(posImg);
             std::ofstream(posImg, std::ios::binary | std::ios::trunc) << text.substr(0, text.rfind("</CURRENT_USER>"));
         },
         {"The window layout and options in \"" + full(posImg) + "\" were damaged",
          "The file was kept as \"" + full(posImg) + ".bad\""},
         posImg + ".bad", posImg},
        {"damaged editor settings file",
         [&] { std::ofstream(editor, std::ios::binary | std::ios::trunc) << "<OPTIONS>cut short"; },
         {"The editor settings file \"" + full(editor) + "\" was damaged",
          "It was kept as \"" + full(editor) + ".bad\""},
         editor + ".bad", editor},
        {"damaged snippets file",
         [&] {
             std::ofstream(snippets, std::ios::binary | std::ios::trunc)
                 << "<?xml version=\"1.0\"?>\r\n<registry>\r\n<k name=\"HKEY_CURRENT_USER\">\r\n<v <\r\n";
         },
         {"The snippets in \"" + full(snippets) + "\" were damaged (Parse error in line 4 : (Bad '<' symbol)).",
          "The file was kept as \"" + full(snippets) + ".bad\""},
         snippets + ".bad", snippets},
        {"snippets file cut short",
         [&] {
             std::ofstream(snippets, std::ios::binary | std::ios::trunc)
                 << "<?xml version=\"1.0\"?>\r\n<registry>\r\n<k name=\"HKEY_CURRENT_USER\">\r\n<k name=\"Sof";
         },
         {"The snippets in \"" + full(snippets) + "\" were damaged (Parse error in line 4 : (The file ends "
          "inside an element)).",
          "The file was kept as \"" + full(snippets) + ".bad\""},
         snippets + ".bad", snippets},
        {"snippets file cut inside its header",
         [&] { std::ofstream(snippets, std::ios::binary | std::ios::trunc) << "<?xml version=\"1.0\"?>\r"; },
         {"The snippets in \"" + full(snippets) + "\" were damaged (Parse error in line 1 : (The file ends "
          "before its first element)).",
          "The file was kept as \"" + full(snippets) + ".bad\""},
         snippets + ".bad", snippets},
        {"damaged read-only editor settings file",
         [&] {
             std::ofstream(editor, std::ios::binary | std::ios::trunc) << "<OPTIONS>cut short";
             chmod(editor.c_str(), 0444);
         },
         {"The editor settings file \"" + full(editor) + "\" was damaged (it holds no complete settings).",
          "It is read-only and was left as it is; the editors use the default settings.",
          "The editor settings cannot be saved: \"" + full(editor) +
              "\" is read-only.\n\nWhat is changed now lasts until Tarnwick ends."},
         editor, ""},
        {"damaged read-only registry file",
         [&] {
             append(registry, "this line is damaged\n");
             chmod(registry.c_str(), 0444);
         },
         {"The settings file \"" + registry + "\" was damaged (1 line could not be read).",
          "It is read-only and was left as it is; the settings that could be read were kept and the others are "
          "back to their defaults.",
          "The settings cannot be saved: \"" + registry +
              "\" is read-only.\n\nWhat is changed now lasts until Tarnwick ends."},
         registry, ""},
        {"read-only registry file",
         [&] { chmod(registry.c_str(), 0444); },
         {"The settings cannot be saved: \"" + registry +
          "\" is read-only.\n\nWhat is changed now lasts until Tarnwick ends."},
         registry, ""},
        {"read-only window layout file",
         [&] { chmod(posImg.c_str(), 0444); },
         {"The window layout and options cannot be saved: \"" + full(posImg) + "\" is read-only."},
         posImg, ""},
    };
    // A first run leaves every store in place.
    RestartAfter([&] { ASSERT_TRUE(CXMLSettings::SaveToFile(FALSE, CTarnwickApp::kSettingsFile)); });
    ASSERT_TRUE(otherBoxes.empty()) << otherBoxes[0];
    ASSERT_TRUE(fs::exists(registry) && fs::exists(posImg) && fs::exists(editor));
    const std::string defaultEditor = TextOf(editor);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string spoilt;
        std::string unspoilt;  // a file left in place gets it back for the next case
        auto spoilAndRestart = [&] {
            RestartAfter([&] {
                ASSERT_TRUE(CXMLSettings::SaveToFile(FALSE, CTarnwickApp::kSettingsFile));
                unspoilt = TextOf(c.file);
                c.spoil();
                spoilt = TextOf(c.store.empty() ? c.file : c.store);
            });
        };
        spoilAndRestart();
        ASSERT_EQ(otherBoxes.size(), 1u) << (otherBoxes.empty() ? "" : otherBoxes[1]);
        for (const std::string& part : c.told)
            EXPECT_NE(otherBoxes[0].find(part), std::string::npos) << otherBoxes[0];
        EXPECT_TRUE(boxesOverShownWindow[0]) << "told once the main window is up";
        EXPECT_TRUE(boxesBeforeLogon[0]) << "and before the logon";
        EXPECT_EQ(logons.size(), 1u) << "the start goes on";
        EXPECT_TRUE(fs::exists(c.file));
        if (!c.store.empty()) {
            // Moved aside at once: a start after this one is killed finds no damage.
            EXPECT_EQ(TextOf(c.file), spoilt);
            EXPECT_TRUE(!fs::exists(c.store) || TextOf(c.store) != spoilt);
        } else {
            // What the user protected is neither moved nor rewritten.
            EXPECT_EQ(TextOf(c.file), spoilt);
            EXPECT_FALSE(fs::exists(c.file + ".bad"));
        }

        // Told once: the idle pass that follows says nothing more.
        App().OnIdle(0);
        Pump();
        EXPECT_EQ(otherBoxes.size(), 1u);

        if (!c.store.empty()) {
            // Damaged again: the first copy stays, the second is kept beside it and named.
            const std::string first = spoilt;
            spoilAndRestart();
            ASSERT_EQ(otherBoxes.size(), 1u);
            std::string told = c.told.back();
            told.replace(told.rfind(".bad\""), 5, ".bad.2\"");
            EXPECT_NE(otherBoxes[0].find(told), std::string::npos) << otherBoxes[0];
            EXPECT_EQ(TextOf(c.file), first);
            EXPECT_EQ(TextOf(c.file + ".2"), spoilt);
        }

        chmod(c.file.c_str(), 0644);
        if (c.store.empty())
            std::ofstream(c.file, std::ios::binary | std::ios::trunc) << unspoilt;
        for (const std::string& kept : {registry, posImg, editor, snippets}) {
            fs::remove(kept + ".bad");
            fs::remove(kept + ".bad.2");
        }
        fs::remove(snippets);
        if (TextOf(editor) != defaultEditor)
            fs::remove(editor);  // made afresh at the next start
    }
}

// A snippets file cut inside its second page: the box says the snippets
// that could be read were kept, and they are there at the next start too,
// from a file written whole; the damaged one is kept beside it.
TEST_F(StartupSettingsTest, SnippetsToldAsKeptAreThereAtTheNextStart)
{
    const std::string snippets = tw::MapPath(kTwSnippetsFile);
    const std::string cut = "<?xml version=\"1.0\"?>\r\n<registry>\r\n<k name=\"HKEY_CURRENT_USER\">\r\n"
                            "<k name=\"Software\">\r\n<k name=\"Corvane\">\r\n<k name=\"Tarnwick\">\r\n"
                            "<k name=\"Snippets\">\r\n<k name=\"Kept page\">\r\n<k name=\"first\">\r\n"
                            "<v name=\"first---Item---Content\" value=\"select 1\"/>\r\n</k>\r\n</k>\r\n"
                            "<k name=\"Cut page\">\r\n<k name=\"sec";
    auto pages = [&] {
        std::vector<std::string> names;
        CKtvPBaseTabWnd* pPages = frame->m_wndSnippets.GetUnderlinedWindow();
        for (int i = 0; pPages != nullptr && i < pPages->GetTabsNum(); ++i) {
            CString label;
            pPages->GetTabLabel(i, label);
            names.push_back(static_cast<LPCTSTR>(label));
        }
        return names;
    };
    RestartAfter([&] {
        fs::create_directories(fs::path(snippets).parent_path());
        std::ofstream(snippets, std::ios::binary | std::ios::trunc) << cut;
    });
    ASSERT_EQ(otherBoxes.size(), 1u);
    EXPECT_NE(otherBoxes[0].find("the snippets that could be read were kept"), std::string::npos) << otherBoxes[0];
    // The page cut inside is there as far as it could be read: empty.
    const std::vector<std::string> read = {"Cut page", "Kept page"};
    EXPECT_EQ(pages(), read);
    EXPECT_EQ(TextOf(snippets + ".bad"), cut);

    RestartAfter([] {});
    EXPECT_TRUE(otherBoxes.empty()) << otherBoxes[0];
    EXPECT_EQ(pages(), read) << TextOf(snippets);
    EXPECT_EQ(std::string(::snippets::TextToInsert("Kept page", "first")), "select 1");
    fs::remove(snippets + ".bad");
    fs::remove(snippets);
}

}  // namespace
}  // namespace tw::test
