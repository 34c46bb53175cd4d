#include "components/dialog_host.h"
#include "qml_warning_rule.h"
#include "quick_items.h"
#include "router/navigator.h"
#include "router/route_generator.h"
#include "store/settings.module.h"
#include "store/store_registry.h"
#include "test_support.h"
#include <QGuiApplication>
#include <QImage>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>
#include <cmath>
#include <memory>

Q_IMPORT_QML_PLUGIN(QuillbrookPlugin)

namespace {
double luminance(QRgb pixel)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(qRed(pixel)) + 0.7152 * linear(qGreen(pixel)) + 0.0722 * linear(qBlue(pixel));
}

double contrast(QRgb a, QRgb b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The sides of `area` (in window pixels) along which `focused` differs from `unfocused` by a
// line at least 2 pixels thick, over most of the side, with a contrast of 3:1 or more: a line
// lying up to 8 pixels inside or outside the edge. Empty when the ring is there all round.
QStringList sidesWithoutRing(const QImage &unfocused, const QImage &focused, QRect area)
{
    area &= focused.rect();
    const int reach = 8;
    QStringList missing;
    const auto side = [&](const char *name, bool horizontal, int edge) {
        const int from = (horizontal ? area.left() : area.top()) + reach;
        const int to = (horizontal ? area.right() : area.bottom()) - reach;
        int hits = 0, positions = 0;
        for (int along = from; along <= to; along += 2, ++positions) {
            int thick = 0;
            for (int across = edge - reach; across <= edge + reach && thick < 2; ++across) {
                const QPoint p = horizontal ? QPoint(along, across) : QPoint(across, along);
                thick =
                    focused.rect().contains(p) && contrast(focused.pixel(p), unfocused.pixel(p)) >= 3 ? thick + 1 : 0;
            }
            hits += thick >= 2;
        }
        if (positions == 0 || hits < 0.6 * positions)
            missing << name;
    };
    side("top", true, area.top());
    side("bottom", true, area.bottom());
    side("left", false, area.left());
    side("right", false, area.right());
    return missing;
}

QRect sceneRect(QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

// The whole app, as main() starts it, on the sign-in screen (no backend answers).
struct App
{
    explicit App(QSize size) : env("http://127.0.0.1:9")
    {
        engine.addImportPath("qrc:/qt/qml");
        engine.load(QUrl("qrc:/qt/qml/Quillbrook/Main.qml"));
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
        if (window)
            window->resize(size);
    }
    QQuickItem *ring() const { return findItem(window->contentItem(), "focusRing"); }
    QQuickItem *focused() const { return window->activeFocusItem(); }
    QImage picture() const
    {
        QImage image = window->grabWindow();
        return image.convertToFormat(QImage::Format_RGB32);
    }
    void tab() { QTest::keyClick(window, Qt::Key_Tab); }
    // Presses Tab until an item of that name has the focus.
    bool tabTo(const QString &name)
    {
        for (int i = 0; i < 30; ++i) {
            tab();
            if (focused() && focused()->objectName() == name)
                return true;
        }
        return false;
    }
    // The ring is drawn around `item`: where it is, and as pixels that change around each side.
    bool ringDrawnAround(QQuickItem *item, const QImage &unfocused, QString *why)
    {
        const QRect around = sceneRect(item).adjusted(-4, -4, 4, 4) & QRect(QPoint(), window->size());
        if (!waitFor([&] { return ring() && ring()->isVisible() && sceneRect(ring()) == around; }, 3000)) {
            *why = QString("ring at %1 for an item at %2")
                       .arg(ring() ? QVariant(sceneRect(ring())).toString() : "none", QVariant(around).toString());
            return false;
        }
        const QImage focused = picture();
        const QStringList missing = sidesWithoutRing(unfocused, focused, sceneRect(item));
        *why = "no ring on the " + missing.join(", ");
        return missing.isEmpty();
    }

    TestEnv env;
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
};
} // namespace

// The window's one focus ring: drawn around the control Tab reaches, in both themes and on the
// app bar's own colour, above dialogs, following a scrolled control, gone on a pointer press.
class TestFocusRing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QQuickStyle::setStyle("Material"); }

    void ringAroundTabbedControls_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void ringAroundTabbedControls()
    {
        QFETCH(bool, dark);
        App app(QSize(1100, 760));
        QVERIFY(app.window);
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QString("SignInWithEmail"));
        awaitTask(StoreRegistry::instance().settingsState()->switchToDarkTheme(dark));
        QVERIFY(QTest::qWaitForWindowExposed(app.window));
        QTest::qWait(400); // the logo's entrance
        QVERIFY(!app.ring()->isVisible());
        // Each of the first controls in turn: the two fields, the buttons.
        QString why;
        QList<QQuickItem *> ringed;
        for (int i = 0; i < 10 && ringed.size() < 3; ++i) {
            const QImage unfocused = app.picture();
            QQuickItem *before = app.focused();
            app.tab();
            QQuickItem *control = app.focused();
            QVERIFY(control);
            if (control == before || ringed.contains(control))
                continue;
            QVERIFY2(app.ringDrawnAround(control, unfocused, &why),
                     qPrintable(control->objectName() + QString(": ") + why));
            ringed << control;
        }
        QCOMPARE(ringed.size(), 3);

        // A pointer press needs no ring, though the field keeps the focus.
        QQuickItem *field = findItem(app.window->contentItem(), "password");
        QVERIFY(field);
        QTest::mouseClick(app.window, Qt::LeftButton, {}, sceneRect(field).center());
        QTRY_VERIFY(field->hasActiveFocus());
        QTRY_VERIFY(!app.ring()->isVisible());
        awaitTask(StoreRegistry::instance().settingsState()->switchToDarkTheme(false));
    }

    // The back arrow stands on the app bar, in its colour: the ring holds its contrast there too.
    void ringOnTheAppBar()
    {
        App app(QSize(1100, 760));
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QString("SignInWithEmail"));
        Navigator::instance()->pushNamed(Route::Setting);
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QString("Setting"));
        QTest::qWait(600); // the page's entrance
        const QImage unfocused = app.picture();
        QVERIFY(app.tabTo("backButton"));
        QString why;
        QVERIFY2(app.ringDrawnAround(app.focused(), unfocused, &why), qPrintable(why));
        Navigator::instance()->pop();
    }

    // A dialog opened while the keyboard is in use has its button ringed, over the dialog (which
    // stands in the popups' layer).
    void ringAboveADialog()
    {
        App app(QSize(1100, 760));
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QString("SignInWithEmail"));
        QTest::qWait(400);
        DialogHost::instance()->show("Session Expired", "Please login again", "Ok");
        QQuickItem *button = nullptr;
        QTRY_VERIFY((button = findItem(app.window->contentItem(), "messageDialogButton")));
        QTRY_VERIFY(button->hasActiveFocus());
        QTest::qWait(400); // the dialog's entrance
        // The dialog took the focus for its button: no ring until the keyboard asks.
        QVERIFY(!app.ring()->isVisible());
        const QImage unfocused = app.picture();
        app.tab(); // the one button keeps the focus
        QCOMPARE(app.focused(), button);
        QString why;
        QVERIFY2(app.ringDrawnAround(button, unfocused, &why), qPrintable(why));
        // The dialog goes (and may take its button with it).
        const QPointer<QQuickItem> pressed = button;
        QMetaObject::invokeMethod(button, "clicked");
        QTRY_VERIFY(!pressed || !pressed->isVisible());
        DialogHost::instance()->clearHistory();
    }

    // The ring's lines stay whole where a thin line would blur or break: around a control that
    // stands between two pixels, and over a neighbour's outline just outside the control.
    void ringLinesStayWhole_data()
    {
        QTest::addColumn<qreal>("contentY");
        QTest::addColumn<bool>("outline");
        QTest::newRow("control on a half pixel") << 0.5 << false;
        QTest::newRow("outline a pixel outside") << 0.0 << true;
    }
    void ringLinesStayWhole()
    {
        QFETCH(qreal, contentY);
        QFETCH(bool, outline);
        App app(QSize(649, 420));
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QString("SignInWithEmail"));
        QTest::qWait(400);
        QQuickItem *flick =
            findByClass(app.window->contentItem(), "QQuickFlickable", [](QQuickItem *i) { return i->isVisible(); });
        QVERIFY(flick);
        flick->setProperty("contentY", contentY);
        QQuickItem *field = findItem(app.window->contentItem(), "password");
        QVERIFY(field);
        QQmlComponent frame(&app.engine);
        frame.setData("import QtQuick\nimport Quillbrook\n"
                      "Rectangle { color: \"transparent\"; border.width: 1; border.color: Theme.controlOutline }",
                      QUrl());
        std::unique_ptr<QQuickItem> drawn;
        if (outline) {
            drawn.reset(qobject_cast<QQuickItem *>(frame.create()));
            QVERIFY2(drawn, qPrintable(frame.errorString()));
            auto *content = flick->property("contentItem").value<QQuickItem *>();
            const QRectF around =
                field->mapRectToItem(content, QRectF(0, 0, field->width(), field->height())).adjusted(-1, -1, 1, 1);
            drawn->setParentItem(content);
            drawn->setPosition(around.topLeft());
            drawn->setSize(around.size());
        }
        QTest::qWait(100);
        const QImage unfocused = app.picture();
        QVERIFY(app.tabTo("password"));
        QString why;
        QVERIFY2(app.ringDrawnAround(field, unfocused, &why), qPrintable(why));
        const QRectF ring(app.ring()->position(), app.ring()->size());
        QCOMPARE(ring, QRectF(ring.toAlignedRect()));
    }

    // The ring moves with a control its page scrolls, and keeps to the page's clipped view.
    void ringFollowsScrolledControl()
    {
        App app(QSize(649, 420));
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QString("SignInWithEmail"));
        QTest::qWait(400);
        QQuickItem *flick =
            findByClass(app.window->contentItem(), "QQuickFlickable", [](QQuickItem *i) { return i->isVisible(); });
        QVERIFY(flick);
        QVERIFY(flick->property("contentHeight").toReal() > flick->height());
        app.tab();
        QQuickItem *control = app.focused();
        QVERIFY(control);
        const QRect view = sceneRect(flick);
        auto *content = flick->property("contentItem").value<QQuickItem *>();
        const QRectF inContent = control->mapRectToItem(content, control->boundingRect());
        // Moved by 30 pixels, then half under the view's top edge (the ring is cut there), then back.
        for (const qreal contentY : {30.0, inContent.center().y(), 0.0}) {
            flick->setProperty("contentY", contentY);
            const QRect expected = sceneRect(control).adjusted(-4, -4, 4, 4) & view;
            QTRY_COMPARE(sceneRect(app.ring()), expected);
            QVERIFY(app.ring()->isVisible());
        }
    }
};

LMS_QUICK_TEST_MAIN(TestFocusRing)
#include "tst_focus_ring.moc"
