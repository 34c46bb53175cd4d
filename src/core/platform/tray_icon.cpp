/*
 * Shows a tray icon by exporting two objects on the D-Bus session bus, one for the icon and one
 * for its menu, and then announcing them to the desktop's watcher. Clicks come back as D-Bus calls
 * to those objects' slots, which emit the signals of the TrayIcon that owns them. m_shown gates
 * both directions: show() does nothing while it is set, hide() nothing while it is clear. Builds
 * without LMS_TRAY_DBUS get a show() that returns false.
 */
#include "platform/tray_icon.h"
#include "utils/Logger.h"
#include <QCoreApplication>
#ifdef LMS_TRAY_DBUS
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QVariantMap>
#endif

#ifdef LMS_TRAY_DBUS
namespace {
const QString kWatcher = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/StatusNotifierItem/Menu");
// Entry ids must differ from 0, which rootLayout() uses for the root.
constexpr int kOpenId = 1;
constexpr int kQuitId = 2;

// One entry of the menu as the menu protocol lays it out: id, properties, children.
struct MenuLayout
{
    int id = 0;
    QVariantMap properties;
    QList<MenuLayout> children;
};
} // namespace

Q_DECLARE_METATYPE(MenuLayout)

namespace {
QDBusArgument &operator<<(QDBusArgument &argument, const MenuLayout &item)
{
    argument.beginStructure();
    argument << item.id << item.properties;
    // Children travel as an array of variants, since a D-Bus signature cannot contain itself; the
    // wire form is (ia{sv}av). Writing a child's variant runs this operator again for that child.
    argument.beginArray(qMetaTypeId<QDBusVariant>());
    for (const MenuLayout &child : item.children)
        argument << QDBusVariant(QVariant::fromValue(child));
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, MenuLayout &item)
{
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant child;
        argument >> child;
        // The variant holds a still packed structure; qdbus_cast unpacks it through this same
        // operator, one level deeper.
        item.children << qdbus_cast<MenuLayout>(child.variant());
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}
} // namespace

// The icon as the tray reads it.
class TrayItemObject : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category CONSTANT)
    Q_PROPERTY(QString Id READ id CONSTANT)
    Q_PROPERTY(QString Title READ title CONSTANT)
    Q_PROPERTY(QString Status READ status CONSTANT)
    Q_PROPERTY(QString IconName READ iconName CONSTANT)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu CONSTANT)
    Q_PROPERTY(QDBusObjectPath Menu READ menu CONSTANT)
public:
    explicit TrayItemObject(TrayIcon *icon) : QObject(icon), m_icon(icon) {}
    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QCoreApplication::applicationName(); }
    QString title() const { return QStringLiteral("Quillbrook LMS"); }
    QString status() const { return QStringLiteral("Active"); }
    // The icon the package installs into the hicolor theme.
    QString iconName() const { return QStringLiteral("com.quillbrook.lms"); }
    // False tells the tray that a plain click should call Activate() rather than open the menu.
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return QDBusObjectPath(kMenuPath); }

public slots:
    void Activate(int, int) { emit m_icon->openRequested(); }
    void SecondaryActivate(int, int) { emit m_icon->openRequested(); }
    void ContextMenu(int, int) {}
    void Scroll(int, const QString &) {}

private:
    TrayIcon *m_icon;
};

// The icon's menu: "Open" and "Quit".
class TrayMenuObject : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version CONSTANT)
    Q_PROPERTY(QString TextDirection READ textDirection CONSTANT)
    Q_PROPERTY(QString Status READ status CONSTANT)
public:
    explicit TrayMenuObject(TrayIcon *icon) : QObject(icon), m_icon(icon) {}
    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }

public slots:
    // Qt sends the return value first and the reference parameter as a second output, so the
    // caller receives revision and layout. The depth and property filters are ignored. parentId 1
    // gives the "Open" entry alone; 0, or an id no entry has, gives the root. The revision can
    // stay 1 because the entries are fixed.
    uint GetLayout(int parentId, int, const QStringList &, MenuLayout &layout)
    {
        const MenuLayout root = rootLayout();
        layout = root;
        for (const MenuLayout &child : root.children)
            if (child.id == parentId)
                layout = child;
        return 1;
    }
    QDBusVariant GetProperty(int id, const QString &name)
    {
        for (const MenuLayout &child : rootLayout().children)
            if (child.id == id)
                return QDBusVariant(child.properties.value(name));
        // D-Bus has no null value, so an id that matches no entry, the root's 0 included, answers
        // with an empty string.
        return QDBusVariant(QString());
    }
    void Event(int id, const QString &eventId, const QDBusVariant &, uint)
    {
        if (eventId != QLatin1String("clicked"))
            return;
        if (id == kOpenId)
            emit m_icon->openRequested();
        else if (id == kQuitId)
            emit m_icon->quitRequested();
    }
    bool AboutToShow(int) { return false; }

signals:
    void LayoutUpdated(uint revision, int parent);

private:
    static MenuLayout entry(int id, const QString &label)
    {
        return {id, {{QStringLiteral("label"), label}, {QStringLiteral("enabled"), true}}, {}};
    }
    static MenuLayout rootLayout()
    {
        // Built afresh for each request, so the labels follow the translator installed at that
        // moment.
        return {0,
                {{QStringLiteral("children-display"), QStringLiteral("submenu")}},
                {entry(kOpenId, TrayIcon::tr("Open")), entry(kQuitId, TrayIcon::tr("Quit"))}};
    }

    TrayIcon *m_icon;
};

TrayIcon::TrayIcon(QObject *parent) : QObject(parent)
{
    // QtDBus can only export GetLayout() once its MenuLayout type is registered, so this has to
    // come before registerObject() in show().
    qDBusRegisterMetaType<MenuLayout>();
}

TrayIcon::~TrayIcon()
{
    hide();
}

QString TrayIcon::serviceName() const
{
    // The process id keeps two running instances apart: process 4242 gets
    // "org.kde.StatusNotifierItem-4242-1".
    return QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(QCoreApplication::applicationPid());
}

bool TrayIcon::show()
{
    if (m_shown)
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // isConnected() is tested first because interface() is null without a connection.
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(kWatcher)) {
        qCDebug(lcLms) << "Tray: no system tray on the session bus; closing the window quits";
        return false;
    }
    m_item = new TrayItemObject(this);
    m_menu = new TrayMenuObject(this);
    // The objects go up before the name, so whoever finds the name can already read them.
    if (!bus.registerObject(kItemPath, m_item, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
        || !bus.registerObject(kMenuPath, m_menu,
                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties
                                   | QDBusConnection::ExportAllSignals)
        || !bus.registerService(serviceName())) {
        qCDebug(lcLms) << "Tray: the icon could not be put on the session bus; closing the window quits";
        // Set only so that hide() does not return early: it then undoes whichever registrations
        // succeeded and deletes both objects.
        m_shown = true;
        hide();
        return false;
    }
    m_shown = true;
    QDBusMessage call = QDBusMessage::createMethodCall(kWatcher, QStringLiteral("/StatusNotifierWatcher"), kWatcher,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << serviceName();
    // Asynchronous, so a slow tray does not block the interface. show() has already returned true
    // when the answer arrives, which is why a refusal is reported through failed().
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *reply) {
        reply->deleteLater();
        // The icon may have been hidden while the call was under way; a refusal then no longer
        // matters.
        if (!reply->isError() || !m_shown)
            return;
        qCDebug(lcLms) << "Tray: the tray refused the icon:" << reply->error().name();
        // Hidden first, so that slots connected to failed() see isShown() as false.
        hide();
        emit failed();
    });
    return true;
}

void TrayIcon::hide()
{
    if (!m_shown)
        return;
    m_shown = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(serviceName());
    bus.unregisterObject(kMenuPath);
    bus.unregisterObject(kItemPath);
    delete m_item;
    delete m_menu;
    m_item = m_menu = nullptr;
}

#include "tray_icon.moc"

#else

// Without the session bus there is no tray: closing the window quits.
TrayIcon::TrayIcon(QObject *parent) : QObject(parent)
{}

TrayIcon::~TrayIcon() = default;

QString TrayIcon::serviceName() const
{
    return {};
}

bool TrayIcon::show()
{
    qCDebug(lcLms) << "Tray: no system tray on this platform; closing the window quits";
    return false;
}

void TrayIcon::hide()
{}

#endif
