#pragma once
#include <QAbstractListModel>
#include <QDate>
#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <optional>

// What the profile's input boxes compute: phone numbers (libphonenumber), countries
// (libphonenumber's regions and dial codes, QLocale's names, flags made from the two letters)
// and picked dates.
class ProfileFields : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    struct Phone
    {
        QString region;   // "PK"
        QString dialCode; // "92"
        QString national; // national significant number, "3001234567"
    };
    struct Country
    {
        QString code;     // "PK"
        QString name;     // "Pakistan (PK)"
        QString flag;     // regional indicator pair
        QString dialCode; // "92"
    };

    using QObject::QObject;

    // An international number ("+" and the country code first); nothing when it cannot be read.
    static std::optional<Phone> parsePhone(const QString &international);
    static QString dialCode(const QString &region);
    static QString flag(const QString &region);
    // The name as the country list shows it: "Pakistan (PK)".
    static QString countryName(const QString &region);
    // "+", the region's dial code, the digits.
    static QString fullNumber(const QString &region, const QString &digits);
    // Whether `digits` (national, without the dial code) have a length that a number of the
    // region can have.
    static bool isPossibleNumber(const QString &region, const QString &digits);
    // Year (not padded), "-", two-digit month, "-", two-digit day.
    static QString formatDate(const QDate &date);
    static QString formatDate(int year, int month, int day);

    // The same for QML.
    Q_INVOKABLE QString dialCodeOf(const QString &region) const { return dialCode(region); }
    Q_INVOKABLE QString flagOf(const QString &region) const { return flag(region); }
    Q_INVOKABLE QString phoneNumberOf(const QString &region, const QString &digits) const
    {
        return fullNumber(region, digits);
    }
    Q_INVOKABLE bool isPossibleNumberOf(const QString &region, const QString &digits) const
    {
        return isPossibleNumber(region, digits);
    }
    Q_INVOKABLE QString dateText(int year, int month, int day) const { return formatDate(year, month, day); }
    // Every region the phone library knows, by name.
    static const QList<Country> &countries();
};

// The country list of the pickers, narrowed by `filter` (part of the name, the code or the
// dial code).
class CountryListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString filter READ filter WRITE setFilter NOTIFY filterChanged)
public:
    enum Role { CodeRole = Qt::UserRole + 1, NameRole, FlagRole, DialCodeRole };

    explicit CountryListModel(QObject *parent = nullptr);

    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void filterChanged();

private:
    QString m_filter;
    QList<int> m_rows; // indexes into ProfileFields::countries()
};
