/*
 * Builds a JSON reply from a course count alone, so equal counts give equal bytes and runs can be
 * compared. The thread class takes such a reply when constructed; start() then has run() create
 * the backend, publish its address and enter an event loop. The caller gets the address from
 * baseUrl(), which waits for that point, so start() must come first. Destroying the object ends
 * the loop and the serving.
 */
#pragma once
// The /user/me reply of a large account, and a loopback server answering it from its own thread
// (so serving the bytes costs the app under measure nothing).
#include "fake_backend.h"
#include "utils/json.h"
#include <QByteArray>
#include <QSemaphore>
#include <QThread>
#include <string>

// A /user/me reply with `count` courses, each with three items and two access windows, in a mix
// of tab states.
inline QByteArray userReply(int count)
{
    Json courses = Json::array();
    // Picked by i % 5, so two courses in five are Enrolled: 0, 3, 5, 8 and so on.
    static const char *states[] = {"Enrolled", "Allowed", "Unenrolled", "Enrolled", "Blocked"};
    for (int i = 0; i < count; ++i) {
        const std::string id = "pv-" + std::to_string(i);
        Json items = Json::array();
        // Item ids stay unique across courses while k is below 10: course 12 gets 120, 121 and
        // 122.
        for (int k = 0; k < 3; ++k)
            items.push_back({{"id", std::to_string(i * 10 + k)},
                             {"type", "Content"},
                             {"title", "Tab " + std::to_string(k)},
                             {"status", "Active"},
                             {"availableFrom", "2024-01-01T00:00:00Z"},
                             {"availableTo", nullptr},
                             {"isContentAvailableForDemo", false},
                             {"properties", nullptr}});
        // The remainders vary the fields independently. Course 7 is "Unenrolled" (7 % 5 = 2),
        // rated "4.7" and ends in 2025; course 0 meets every "== 0" test and has a null rating, so
        // even a one-course reply holds those cases.
        courses.push_back(
            {{"productVariantID", id},
             {"productVariantTitle", "Course " + std::to_string(i)},
             {"properties", {{"trainers", "[\"2001\",\"2002\"]"}}},
             {"isFeaturedProductVariant", false},
             {"rating", i % 3 ? Json("4." + std::to_string(i % 10)) : Json(nullptr)},
             {"productVariantStatus", i % 17 == 0 ? "Draft" : "Active"},
             {"pricingStatus", "Paid"},
             {"shortDescription", "A course."},
             {"longDescription", "A longer description of the course."},
             {"productVariantThumbnailType", "Image"},
             {"productVariantThumbnailPath", ""},
             {"startDate", "2024-01-01T00:00:00Z"},
             {"endDate", i % 7 == 0 ? "2025-01-01T00:00:00Z" : "2030-01-01T00:00:00Z"},
             {"productVariantIsVisible", true},
             {"subscriptionStatus", states[i % 5]},
             {"enrollmentType", "Manual"},
             {"accessDates",
              Json::array({{{"startDate", "2024-01-01T00:00:00Z"}, {"endDate", "2030-01-01T00:00:00Z"}},
                           {{"startDate", "2023-01-01T00:00:00Z"}, {"endDate", "2023-06-01T00:00:00Z"}}})},
             {"productVariantItems", items},
             {"expiresAt", i % 11 == 0 ? "2025-02-01T00:00:00Z" : "2029-01-01T00:00:00Z"},
             {"product",
              {{"productID", "p-" + std::to_string(i % 40)},
               {"productTitle", "Product " + std::to_string(i % 40)},
               {"isFeaturedProduct", false},
               {"productThumbnailType", "Image"},
               {"productThumbnailPath", ""}}}});
    }
    Json user = {{"id", "u1"}, {"firstName", "Ada"}, {"lastName", "Lovelace"}, {"productVariants", courses}};
    return QByteArray::fromStdString(Json{{"payload", user}}.dump());
}

// A FakeBackend on its own thread, answering /user/me with `reply`.
class ServerThread : public QThread
{
public:
    explicit ServerThread(QByteArray reply) : m_reply(std::move(reply)) {}
    // Joins before the members go, since run() uses them, and because destroying a running QThread
    // aborts the program.
    ~ServerThread() override
    {
        quit();
        wait();
    }
    // Blocks until run() has set the address. It takes the only permit run() releases, so call it
    // once per started server; a second call would wait forever.
    QString baseUrl()
    {
        m_started.acquire();
        return m_baseUrl;
    }

protected:
    void run() override
    {
        // A local of run(), so it is created, used and destroyed on the server thread.
        FakeBackend backend;
        FakeBackend::Reply r;
        r.body = m_reply;
        backend.on("GET", "/user/me", r);
        m_baseUrl = backend.baseUrl();
        // Released only after m_baseUrl is written, so the waiting thread reads a complete string.
        m_started.release();
        exec();
    }

private:
    QByteArray m_reply;
    QString m_baseUrl;
    QSemaphore m_started;
};
