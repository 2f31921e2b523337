// Every writer of a whole file saves through a temporary file beside its
// target, named as the shared atomic writer names it: a writer killed halfway
// leaves the old file whole, and its temporary file is removed the next time
// the program opens a file in that folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

#include "app/XmlWriter.h"
#include "platform/dmo/CatalogObjects.h"
#include "platform/win32/gdi/windraw.h"
#include "platform/win32/kernel/Files.h"
#include "ui/commandbars/KtvPToolBarImages.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// Runs the save in a child whose files may not grow past a few bytes: the
// system kills it in the middle of writing, as a crash would.
int SaveKilledHalfway(const std::function<void()>& save)
{
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit small{64, 64};
        setrlimit(RLIMIT_FSIZE, &small);
        save();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
}

TEST(DeadWriterFiles, WhatAKilledWriterLeftIsRemovedAtTheNextOpenInItsFolder)
{
    const std::string text(8192, 'x');
    HBITMAP bitmap = CreateBitmap(64, 64, 1, 32, nullptr);
    ASSERT_NE(bitmap, nullptr);
    const struct {
        const char* name;
        const char* file;
        std::function<void(const std::string&)> save;
    } writers[] = {
        {"XML copy of a registry tree", "SnsDap.dll",
         [&](const std::string& path) {
             CXmlWriter writer;
             writer.SetFilePath(path);
             writer.Write(text);
             writer.Close();
         }},
        {"toolbar images", "UserImages.bmp",
         [&](const std::string& path) {
             HANDLE dib = CKtvPToolBarImages::CopyBitmapToDIB(bitmap, BI_RGB, 24);
             CKtvPToolBarImages::WriteBitmapFile(path.c_str(), dib);
         }},
        {"bitmap file", "strip.bmp", [&](const std::string& path) { tw::gdi::SaveBitmapFile(bitmap, path.c_str()); }},
        {"object script", "table.sql", [&](const std::string& path) { tw::dmo::WriteScriptFile(path, text); }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        char pattern[] = "/tmp/tw-deadwriter-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        const fs::path folder = pattern;
        const std::string target = (folder / writer.file).string();
        const std::string before = "the file as it was";
        std::ofstream(target, std::ios::binary) << before;
        EXPECT_EQ(SaveKilledHalfway([&] { writer.save(target); }), SIGXFSZ);
        EXPECT_EQ(Names(folder).size(), 2u) << "the killed writer wrote beside the file, not into it";

        // The program opens a file in that folder.
        HANDLE file = CreateFile((folder / "other.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        CloseHandle(file);
        std::vector<std::string> names = Names(folder);
        std::sort(names.begin(), names.end());
        std::vector<std::string> kept{"other.txt", writer.file};
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(names, kept);
        std::ifstream in(target, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << "the file is whole";
        fs::remove_all(folder);
    }
    DeleteObject(bitmap);
}

}  // namespace
