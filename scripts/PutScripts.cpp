/*
 * Orders Put Scripts' objects and finds the text the wizard last committed. RunOrder sorts the
 * objects so each follows what it needs; among objects free to go, it prefers lower rank, then
 * file name, and it breaks any circle of needs. LastPutText takes the first version in the file's
 * parsed history whose comment starts with the wizard's prefix and fetches that version's text.
 */
#include "scripts/PutScripts.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

namespace sourcecontrol {

std::vector<size_t> RunOrder(const std::vector<OrderedObject>& objects, const std::vector<std::pair<long, long>>& needs)
{
    std::map<long, size_t> at;
    // emplace keeps the first position when an id is listed twice.
    for (size_t i = 0; i < objects.size(); i++)
        at.emplace(objects[i].id, i);
    std::vector<std::set<size_t>> waitsFor(objects.size());
    std::vector<std::vector<size_t>> neededBy(objects.size());
    for (const auto& [id, needed] : needs) {
        const auto object = at.find(id);
        const auto other = at.find(needed);
        // Pairs naming an unknown id, or an object needing itself, are dropped.
        if (object == at.end() || other == at.end() || object->second == other->second)
            continue;
        // The set counts a repeated pair once, so neededBy gets no duplicates.
        if (waitsFor[object->second].insert(other->second).second)
            neededBy[other->second].push_back(object->second);
    }
    auto before = [&](size_t a, size_t b) {
        return std::tie(objects[a].rank, objects[a].file) < std::tie(objects[b].rank, objects[b].file);
    };
    std::set<size_t, decltype(before)> left(before);
    for (size_t i = 0; i < objects.size(); i++)
        left.insert(i);
    std::vector<size_t> order;
    while (!left.empty()) {
        auto next = left.begin();
        // The first object in preference order with nothing left to wait for goes next.
        while (next != left.end() && !waitsFor[*next].empty())
            next++;
        // Everything left waits on something left: following the waits
        // from any object comes round a circle, which its first object breaks.
        if (next == left.end()) {
            std::vector<size_t> walked;
            // Released objects leave every waitsFor set, so each step stays among left objects.
            // For A→B, B→C, C→B, the walk is A, B, C, then meets B again: the circle is B, C, and
            // the preferred of those goes.
            size_t step = *left.begin();
            while (std::find(walked.begin(), walked.end(), step) == walked.end()) {
                walked.push_back(step);
                step = *waitsFor[step].begin();
            }
            const auto circle = std::find(walked.begin(), walked.end(), step);
            next = left.find(*std::min_element(circle, walked.end(), before));
        }
        const size_t done = *next;
        left.erase(next);
        order.push_back(done);
        for (size_t waiting : neededBy[done])
            waitsFor[waiting].erase(done);
    }
    return order;
}

std::optional<std::string> LastPutText(const Settings& settings, const std::string& file)
{
    const Result log = Run(settings, Operation::History, {file});
    if (!log.Succeeded())
        return std::nullopt;
    for (const Version& version : ParseHistory(log.output)) {
        // rfind(prefix, 0) == 0 tests that the comment starts with the prefix.
        if (version.comment.rfind(kPutScriptsComment, 0) != 0)
            continue;
        const Result text = Run(settings, Operation::ShowVersion, {file}, "", version.id);
        // If that version's text cannot be fetched, the answer is none; older versions are not
        // tried.
        if (!text.Succeeded())
            return std::nullopt;
        return text.output;
    }
    return std::nullopt;
}

}  // namespace sourcecontrol
