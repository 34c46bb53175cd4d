// Parsing objects with many members: our member-ordered Json against nlohmann's plain json (a
// sorted map) on the same bytes. Prints the median of each and their ratio (target <= 2).
#include "utils/json.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string wideObject(int members)
{
    std::string text = "{";
    for (int i = 0; i < members; ++i)
        text += "\"member" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text.back() = '}';
    return text;
}

template <class Parse> double medianMs(Parse parse, int runs)
{
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        parse();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    std::printf("%10s %12s %12s %7s\n", "members", "ordered ms", "plain ms", "ratio");
    for (int members : {10000, 30000, 100000}) {
        const std::string bytes = wideObject(members);
        std::size_t sink = 0;
        const double ordered = medianMs([&] { sink += parseJson(bytes).size(); }, 9);
        const double plain = medianMs([&] { sink += nlohmann::json::parse(bytes).size(); }, 9);
        std::printf("%10d %12.1f %12.1f %6.2fx\n", members, ordered, plain, ordered / plain);
        if (sink == 0)
            return 1;
    }
    return 0;
}
