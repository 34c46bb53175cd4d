// Reading a /user/me reply with 5,000 courses into a UserModel, against decoding the same
// bytes with nlohmann alone. The ratio of the two means is the figure to watch (target <= 2).
#include "models/user_model.h"
#include <benchmark/benchmark.h>
#include <string>

namespace {

// Builds the tree as Json values and returns its compact text, so the benchmarks start from bytes
// as a network reply would. The output depends on `courses` alone, which keeps runs comparable;
// zero courses gives an empty `productVariants` array.
std::string userMeReply(int courses)
{
    Json list = Json::array();
    for (int i = 0; i < courses; ++i) {
        const std::string n = std::to_string(i);
        Json items = Json::array();
        // The day is "0" plus k + 1, so k = 0 gives 2024-01-01. More than nine items would produce
        // a malformed date such as 2024-01-010.
        for (int k = 0; k < 3; ++k)
            items.push_back({{"id", std::to_string(1000 + k)},
                             {"type", "folder"},
                             {"title", "Part " + std::to_string(k)},
                             {"status", "Active"},
                             {"availableFrom", "2024-01-0" + std::to_string(k + 1) + "T08:00:00Z"},
                             {"availableTo", nullptr},
                             {"isContentAvailableForDemo", k == 0},
                             {"properties", {{"order", k}}}});
        // Dates come in several forms here: with and without milliseconds, date only, with a space
        // instead of the T, and null. Course 0 and every seventh after it are featured, 715 of
        // 5,000.
        list.push_back({{"productVariantID", "pv-" + n},
                        {"productVariantTitle", "Course number " + n},
                        {"properties", {{"trainers", {"u1", "u2"}}, {"level", "beginner"}}},
                        {"isFeaturedProductVariant", i % 7 == 0},
                        {"rating", "4.5"},
                        {"productVariantStatus", "Published"},
                        {"pricingStatus", "Paid"},
                        {"shortDescription", "A short description of course " + n},
                        {"longDescription", std::string(200, 'x')},
                        {"productVariantThumbnailType", "image"},
                        {"productVariantThumbnailPath", "https://cdn.example.org/thumbs/" + n + ".png"},
                        {"startDate", "2024-01-01T00:00:00Z"},
                        {"endDate", "2025-06-30T18:30:00.000Z"},
                        {"productVariantIsVisible", true},
                        {"subscriptionStatus", "Enrolled"},
                        {"enrollmentType", "Manual"},
                        {"accessDates",
                         {{{"startDate", "2024-01-01"}, {"endDate", "2024-12-31"}},
                          {{"startDate", "2025-01-01"}, {"endDate", nullptr}}}},
                        {"productVariantItems", items},
                        {"expiresAt", "2025-12-31 23:59:59.999"},
                        {"product",
                         {{"productID", "p-" + n},
                          {"productTitle", "Product " + n},
                          {"isFeaturedProduct", false},
                          {"productThumbnailType", "image"},
                          {"productThumbnailPath", "https://cdn.example.org/p/" + n + ".png"}}}});
    }
    Json user = {{"id", "u-1"},
                 {"username", "ann"},
                 {"firstName", "Ann"},
                 {"lastName", "Lee"},
                 {"email", "ann@example.org"},
                 {"phone", "+15550100"},
                 {"role", "Student"},
                 {"status", "Active"},
                 {"city", "Pune"},
                 {"countryCode", "IN"},
                 {"profilePicture", nullptr},
                 {"extraProperties", "{}"},
                 {"productVariants", list}};
    return Json{{"payload", user}}.dump();
}

// Both benchmarks read this one string, so their times compare the same input.
const std::string &reply()
{
    // Built on the first call and kept until exit; the library may call a benchmark function
    // several times while choosing an iteration count.
    static const std::string bytes = userMeReply(5000);
    return bytes;
}

void BM_RawParse(benchmark::State &state)
{
    // Fetched before the loop, so building the reply is not timed.
    const std::string &bytes = reply();
    for (auto _ : state) {
        Json decoded = Json::parse(bytes);
        // Keeps the compiler from dropping the parse as unused. Destroying `decoded` at the end of
        // each pass is timed too.
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

// Repeats the parse of BM_RawParse and adds the conversion, so a ratio of 1.6 means the model
// costs 60% of a parse on top.
void BM_UserModelFromJson(benchmark::State &state)
{
    const std::string &bytes = reply();
    for (auto _ : state) {
        const Json decoded = Json::parse(bytes);
        // On a const Json, operator[] cannot insert a missing key, so "payload" must exist;
        // userMeReply() always writes it.
        UserModel user = UserModel::fromJson(decoded["payload"]);
        benchmark::DoNotOptimize(user);
    }
    // Widened before multiplying, so the byte total is computed in 64 bits.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

} // namespace

// Each benchmark runs for at least two seconds, which steadies the means.
BENCHMARK(BM_RawParse)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_UserModelFromJson)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
