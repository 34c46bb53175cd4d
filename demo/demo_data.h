#pragma once
#include "demo_json.h"
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

namespace demo {

struct User
{
    QString id, username, firstName, lastName, email, phone, role, status, city, countryCode;
    QString profilePicture; // a full URL, or empty
    QString extraProperties = "{}";
    QString password;
    bool emailVerified = true;
    bool phoneVerified = true;
    int deviceLimit = 0; // 0: no limit
    bool formPending = false;
};

struct Device
{
    QString id, userId, brandName, model, deviceName, platform, token;
    bool refuseResetOnce = false; // the first reset answers "try again later"
};

struct Content
{
    int id = 0;
    QString title, type; // type as the backend spells it: Directory, RecordedVideos, ...
    int sequence = 0;
    QDateTime availableFrom, availableTo;
    Json externalService; // null or object
    Json extraProperties; // null or object; sent as JSON text
    Json data;            // what a fetch by id reveals (directories: built from children)
    QList<int> children;
};

struct TicketReply
{
    QString firstName, lastName, type, reply;
    QDateTime createdAt;
};

struct Ticket
{
    int id = 0;
    QString userId, serviceId, subject, body, status;
    QDateTime createdAt;
    QList<TicketReply> replies;
};

struct Verification
{
    QString id, code, purpose, userId, channel; // purpose: userverification | forgotpassword
};

struct Session
{
    QString userId;
    qint64 expiresAtMs = 0;
};

struct Upload
{
    QString name;
    QByteArray mime, bytes;
};

// The demo backend's whole world, in memory. Dates are laid out around `now` (the server's start),
// so the catalogue never goes stale; URLs point at `base`, the server's own address.
class DemoData
{
public:
    DemoData(const QString &base, const QDateTime &now);

    QString base;
    QDateTime now;
    QList<User> users;
    QList<Device> devices;
    QMap<int, Content> contents;
    QList<Json> courses; // product variants, in the order sent
    QList<Json> ticketServices;
    QList<Ticket> tickets;
    QHash<QString, Verification> verifications; // by verification id
    QHash<QString, QString> resetTokens;        // reset token -> user id
    QHash<QString, Session> sessions;           // session token -> session
    QHash<QString, Upload> uploads;             // upload id -> file
    QList<Json> playbackLogs, attendance, formSubmissions;
    int nextId = 9000;

    User *userById(const QString &id);
    User *userByLogin(const QString &login); // user name, e-mail or phone number
    Ticket *ticket(int id);
    QList<Device *> devicesOf(const QString &userId);

    Json userJson(const User &u, bool withCourses) const;
    Json courseById(const QString &id) const; // null when unknown
    Json contentJson(const Content &c, bool full) const;
    Json ticketJson(const Ticket &t) const;
    Json replyJson(const TicketReply &r) const;
    Json deviceJson(const Device &d) const;
    Json loginForm() const;
    // A live class (joined by its address) in Algebra's "This week", starting `minutes` after `now`.
    void addLiveClassSoon(int minutes);

private:
    void seedUsers();
    void seedCourses();
    void seedContents();
    void seedTickets();
    Content &add(int id, const QString &title, const QString &type, int sequence);
};

} // namespace demo
