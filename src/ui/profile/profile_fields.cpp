#include "profile/profile_fields.h"
#include <QLocale>
#include <algorithm>
#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>
#include <set>
#include <string>

using i18n::phonenumbers::PhoneNumber;
using i18n::phonenumbers::PhoneNumberUtil;

std::optional<ProfileFields::Phone> ProfileFields::parsePhone(const QString &international)
{
    const QString trimmed = international.trimmed();
    if (!trimmed.startsWith('+'))
        return std::nullopt;
    PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    PhoneNumber number;
    if (util->Parse(trimmed.toStdString(), "ZZ", &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return std::nullopt;
    std::string region;
    util->GetRegionCodeForNumber(number, &region);
    if (region.empty() || region == "ZZ")
        util->GetRegionCodeForCountryCode(number.country_code(), &region);
    std::string national;
    util->GetNationalSignificantNumber(number, &national);
    return Phone{QString::fromStdString(region), QString::number(number.country_code()),
                 QString::fromStdString(national)};
}

QString ProfileFields::dialCode(const QString &region)
{
    const int code = PhoneNumberUtil::GetInstance()->GetCountryCodeForRegion(region.toUpper().toStdString());
    return code > 0 ? QString::number(code) : QString();
}

QString ProfileFields::flag(const QString &region)
{
    if (region.size() != 2)
        return {};
    QString out;
    for (const QChar c : region.toUpper()) {
        if (c < 'A' || c > 'Z')
            return {};
        const char32_t indicator = 0x1F1E6 + (c.unicode() - 'A');
        out += QString::fromUcs4(&indicator, 1);
    }
    return out;
}

QString ProfileFields::countryName(const QString &region)
{
    const QString code = region.toUpper();
    const QLocale::Territory territory = QLocale::codeToTerritory(code);
    const QString name = territory == QLocale::AnyTerritory ? code : QLocale::territoryToString(territory);
    return name + " (" + code + ")";
}

bool ProfileFields::isPossibleNumber(const QString &region, const QString &digits)
{
    if (digits.isEmpty())
        return false;
    PhoneNumberUtil *util = PhoneNumberUtil::GetInstance();
    i18n::phonenumbers::PhoneNumber number;
    if (util->Parse(digits.toStdString(), region.toUpper().toStdString(), &number) != PhoneNumberUtil::NO_PARSING_ERROR)
        return false;
    return util->IsPossibleNumberWithReason(number) == PhoneNumberUtil::IS_POSSIBLE;
}

QString ProfileFields::fullNumber(const QString &region, const QString &digits)
{
    return "+" + dialCode(region) + digits;
}

QString ProfileFields::formatDate(const QDate &date)
{
    return formatDate(date.year(), date.month(), date.day());
}

QString ProfileFields::formatDate(int year, int month, int day)
{
    return QString::number(year) + '-' + QString::number(month).rightJustified(2, '0') + '-'
        + QString::number(day).rightJustified(2, '0');
}

const QList<ProfileFields::Country> &ProfileFields::countries()
{
    static const QList<Country> list = [] {
        std::set<std::string> regions;
        PhoneNumberUtil::GetInstance()->GetSupportedRegions(&regions);
        QList<Country> out;
        for (const std::string &region : regions) {
            const QString code = QString::fromStdString(region);
            out.append({code, countryName(code), flag(code), dialCode(code)});
        }
        std::sort(out.begin(), out.end(),
                  [](const Country &a, const Country &b) { return QString::localeAwareCompare(a.name, b.name) < 0; });
        return out;
    }();
    return list;
}

CountryListModel::CountryListModel(QObject *parent) : QAbstractListModel(parent)
{
    setFilter(QString());
}

void CountryListModel::setFilter(const QString &filter)
{
    if (filter == m_filter && !m_rows.isEmpty())
        return;
    beginResetModel();
    m_filter = filter;
    m_rows.clear();
    const QString needle = filter.trimmed();
    const QString digits = needle.startsWith('+') ? needle.mid(1) : needle;
    const auto &all = ProfileFields::countries();
    for (int i = 0; i < all.size(); ++i) {
        if (needle.isEmpty() || all[i].name.contains(needle, Qt::CaseInsensitive)
            || (!digits.isEmpty() && all[i].dialCode.startsWith(digits)))
            m_rows.append(i);
    }
    endResetModel();
    emit filterChanged();
}

int CountryListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CountryListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const ProfileFields::Country &country = ProfileFields::countries()[m_rows[index.row()]];
    switch (role) {
    case CodeRole: return country.code;
    case Qt::DisplayRole:
    case NameRole: return country.name;
    case FlagRole: return country.flag;
    case DialCodeRole: return country.dialCode;
    }
    return {};
}

QHash<int, QByteArray> CountryListModel::roleNames() const
{
    return {{CodeRole, "code"}, {NameRole, "name"}, {FlagRole, "flag"}, {DialCodeRole, "dialCode"}};
}
