// Where each pane is in view, read from the window texts the program writes
// while a desktop journey runs (its "pane:" lines).
#pragma once

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "tests/app/mainwindow/DesktopHarness.h"

namespace tw::desktoptest {

struct PanePlace {
    int left = -1, top = -1, width = -1, height = -1;
};

inline std::map<std::string, PanePlace> PanesIn(const fs::path& texts)
{
    std::map<std::string, PanePlace> panes;
    std::istringstream lines(DesktopFileText(texts));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("pane: ", 0) != 0)
            continue;
        const size_t nameEnd = line.find(' ', 6);
        if (nameEnd == std::string::npos)
            continue;
        PanePlace place;
        std::sscanf(line.c_str() + nameEnd + 1, "%d,%d %d x %d", &place.left, &place.top, &place.width, &place.height);
        panes[line.substr(6, nameEnd - 6)] = place;
    }
    return panes;
}

inline std::string Describe(const std::map<std::string, PanePlace>& panes)
{
    std::string text;
    for (const auto& [name, place] : panes)
        text += name + " " + std::to_string(place.left) + "," + std::to_string(place.top) + " " +
                std::to_string(place.width) + " x " + std::to_string(place.height) + "; ";
    return text;
}

// The places of the menu bar and the toolbars, and of the panes, as the
// window texts give them: what a user sees of the layout.
inline std::string BarsAndPanes(const fs::path& texts)
{
    std::istringstream lines(DesktopFileText(texts));
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("menu bar: ", 0) == 0 || line.rfind("toolbar: ", 0) == 0 || line.rfind("pane: ", 0) == 0)
            kept += line + "\n";
    return kept;
}

// The room of the documents' area, as the window texts give it.
inline std::string DocumentArea(const fs::path& texts)
{
    std::istringstream lines(DesktopFileText(texts));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("document area: ", 0) == 0)
            return line.substr(15);
    return "none";
}

// The panes and the documents' room alike in two window texts saved so.
inline void ExpectSameLayout(const fs::path& folder, const char* before, const char* after)
{
    EXPECT_EQ(Describe(PanesIn(folder / before)), Describe(PanesIn(folder / after)));
    EXPECT_EQ(DocumentArea(folder / before), DocumentArea(folder / after)) << "the documents' room";
}

// A pane pinned by its pin, then a click at `away`, where no caret blinks:
// the pane slides in behind its button, and the screen is shot as pinned.
inline std::vector<std::string> PinnedSteps(const std::string& pane, const std::string& pin, const std::string& away)
{
    return {"click " + pin, "click " + away, "see auto-hidden pane: " + pane + " in", "shot pinned.xwd"};
}

// The pinned pane slid out from its button on the strip (shot as `outShot`
// when one is named) and unpinned by its pin there, then a click at `away`:
// the screen and window texts are kept as back.
inline std::vector<std::string> UnpinnedSteps(const std::string& pane, const std::string& button,
                                              const std::string& slidPin, const std::string& away,
                                              const char* outShot = nullptr)
{
    std::vector<std::string> steps = {"hover " + button, "see auto-hidden pane: " + pane + " out"};
    if (outShot != nullptr)
        steps.push_back(std::string("shot ") + outShot);
    return Steps(steps, {"click " + slidPin, "none auto-hidden pane: " + pane, "click " + away, "shot back.xwd",
                         "save back.txt"});
}

// The next start, the pane found pinned (shot as started), then slid out
// and unpinned as UnpinnedSteps does (shot as out while out), and the end.
inline std::vector<std::string> StartedAndUnpinnedSteps(const std::string& pane, const std::string& button,
                                                        const std::string& slidPin)
{
    return Steps({kLogOnAgain,
                  {"see auto-hidden pane: " + pane + " in", "shot started.xwd"},
                  UnpinnedSteps(pane, button, slidPin, "640 300", "out.xwd"),
                  {"close", "end"}});
}

// The run's screenshots kept aside in a folder of that name, for whoever looks.
inline void KeepShots(const fs::path& folder, const std::string& name)
{
    const fs::path kept = folder / name;
    fs::create_directories(kept);
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".xwd")
            fs::copy_file(entry.path(), kept / entry.path().filename(), fs::copy_options::overwrite_existing);
}

}  // namespace tw::desktoptest
