// My Courses with a large account, timed with QElapsedTimer on the real path: the course store
// loads /user/me from a loopback server, the list model sorts the tabs, the screen draws.
//
//   load:    from the reload call to the first frame swapped after the list is shown (request
//            and transfer on loopback, JSON parse, records, tab sort, model reset, delegates
//            for the visible rows, render)
//   to-store: from the reload call until the store reports Fectched (the model and the
//            frame come after)
//   parse:   the same reply bytes read into records alone, for comparison
//   tab:     from a tab change to the next frame swapped
//
// Each figure is the median of several runs after one warm-up.
#include "controllers/my_courses_controller.h"
#include "fake_backend.h"
#include "models/user_model.h"
#include "store/product_Variants.module.h"
#include "test_support.h"
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
// A /user/me reply with `count` courses, each with three items and two access windows, in a mix
// of tab states.
QByteArray userReply(int count)
{
    Json courses = Json::array();
    static const char *states[] = {"Enrolled", "Allowed", "Unenrolled", "Enrolled", "Blocked"};
    for (int i = 0; i < count; ++i) {
        const std::string id = "pv-" + std::to_string(i);
        Json items = Json::array();
        for (int k = 0; k < 3; ++k)
            items.push_back({{"id", std::to_string(i * 10 + k)}, {"type", "Content"}, {"title", "Tab " + std::to_string(k)},
                             {"status", "Active"}, {"availableFrom", "2024-01-01T00:00:00Z"}, {"availableTo", nullptr},
                             {"isContentAvailableForDemo", false}, {"properties", nullptr}});
        courses.push_back({
            {"productVariantID", id}, {"productVariantTitle", "Course " + std::to_string(i)},
            {"properties", {{"trainers", "[\"2001\",\"2002\"]"}}}, {"isFeaturedProductVariant", false},
            {"rating", i % 3 ? Json("4." + std::to_string(i % 10)) : Json(nullptr)},
            {"productVariantStatus", i % 17 == 0 ? "Draft" : "Active"}, {"pricingStatus", "Paid"},
            {"shortDescription", "A course."}, {"longDescription", "A longer description of the course."},
            {"productVariantThumbnailType", "Image"}, {"productVariantThumbnailPath", ""},
            {"startDate", "2024-01-01T00:00:00Z"},
            {"endDate", i % 7 == 0 ? "2025-01-01T00:00:00Z" : "2030-01-01T00:00:00Z"},
            {"productVariantIsVisible", true}, {"subscriptionStatus", states[i % 5]}, {"enrollmentType", "Manual"},
            {"accessDates", Json::array({{{"startDate", "2024-01-01T00:00:00Z"}, {"endDate", "2030-01-01T00:00:00Z"}},
                                         {{"startDate", "2023-01-01T00:00:00Z"}, {"endDate", "2023-06-01T00:00:00Z"}}})},
            {"productVariantItems", items},
            {"expiresAt", i % 11 == 0 ? "2025-02-01T00:00:00Z" : "2029-01-01T00:00:00Z"},
            {"product", {{"productID", "p-" + std::to_string(i % 40)}, {"productTitle", "Product " + std::to_string(i % 40)},
                         {"isFeaturedProduct", false}, {"productThumbnailType", "Image"}, {"productThumbnailPath", ""}}}});
    }
    Json user = {{"id", "u1"}, {"firstName", "Ada"}, {"lastName", "Lovelace"}, {"productVariants", courses}};
    return QByteArray::fromStdString(Json{{"payload", user}}.dump());
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs events until `condition` holds.
template<typename F> void spin(F condition)
{
    while (!condition())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
}

struct Figures
{
    double load, stored, parse, tab;
    qint64 bytes;
};

Figures measure(int count, int width, int runs)
{
    const QByteArray reply = userReply(count);
    FakeBackend backend;
    TestEnv env(backend.baseUrl());
    awaitTask(env.preferences()->setString("token", "tok1"));
    awaitTask(env.preferences()->setString("auth_user", R"({"id":"u1","firstName":"Ada"})"));
    FakeBackend::Reply r;
    r.body = reply;
    backend.on("GET", "/user/me", r);

    QList<double> parse;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        const Json json = Json::parse(reply.constData(), reply.constData() + reply.size());
        const UserModel user = UserModel::fromJson(json["payload"]);
        parse << t.nsecsElapsed() / 1e6;
        if (user.productVariants->size() != count)
            qFatal("wrong course count");
    }

    QQuickWindow window;
    window.resize(width, 900);
    QQmlEngine engine;
    engine.addImportPath("qrc:/qt/qml");
    QQmlComponent component(&engine, QUrl("qrc:/qt/qml/Quillbrook/screens/MyCourses.qml"));
    std::unique_ptr<QObject> object(component.create());
    if (!object)
        qFatal("%s", qPrintable(component.errorString()));
    auto *screen = qobject_cast<QQuickItem *>(object.get());
    screen->setParentItem(window.contentItem());
    screen->setSize(window.size());
    window.show();
    auto *controller = screen->findChild<MyCoursesController *>();
    ProductVariantState *store = StoreRegistry::instance().productVariantState();
    spin([&] { return controller->courseArea() == "courses"; });

    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { swapped = true; });
    auto untilFrame = [&] {
        swapped = false;
        spin([&] { return swapped; });
    };
    untilFrame();

    QList<double> load, stored;
    for (int i = 0; i <= runs; ++i) {
        QElapsedTimer t;
        t.start();
        store->getCurrentUserProductVariants();
        spin([&] { return store->status() == "Fectched"; });
        const double atFetched = t.nsecsElapsed() / 1e6;
        untilFrame();
        if (i > 0) {
            load << t.nsecsElapsed() / 1e6;
            stored << atFetched;
        }
    }

    QList<double> tab;
    for (int i = 0; i <= runs * 3; ++i) {
        QElapsedTimer t;
        t.start();
        controller->selectCourseTab((i + 1) % 3);
        untilFrame();
        if (i > 0)
            tab << t.nsecsElapsed() / 1e6;
    }
    return {median(load), median(stored), median(parse), median(tab), reply.size()};
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle("Material");
    // As shipped: developer output is off in release builds.
    QLoggingCategory::setFilterRules("quillbrook*=false");
    const int runs = 7;
    std::printf("%-8s %-6s %10s %10s %12s %10s %10s\n", "courses", "width", "reply KB", "load ms", "to-store ms", "parse ms", "tab ms");
    for (int width : {649, 1400}) {
        double load1000 = 0;
        for (int count : {1000, 5000}) {
            const Figures f = measure(count, width, runs);
            std::printf("%-8d %-6d %10lld %10.2f %12.2f %10.2f %10.2f\n", count, width, f.bytes / 1024, f.load, f.stored, f.parse, f.tab);
            if (count == 1000)
                load1000 = f.load;
            else
                std::printf("         5000/1000 load ratio: %.2f\n", f.load / load1000);
        }
    }
    return 0;
}
