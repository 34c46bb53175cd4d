/*
 * Builds the display strings from the optional fields of tickets and replies. Each missing field
 * gets a fallback here, so callers need no checks of their own. The wording goes through
 * translation, but dates are formatted in US English whatever the app's language is.
 */
#include "support/ticket_texts.h"
#include "utils/clock.h"
#include <QCoreApplication>
#include <QLocale>

namespace TicketTexts {

namespace {

QString idText(const SupportTicketModel &ticket)
{
    return ticket.id ? QString::number(*ticket.id) : QStringLiteral("null");
}

QString formatted(const std::optional<DateTime> &time, const QString &pattern)
{
    // Converted before formatting, because the pattern prints the clock time without a zone.
    const QDateTime local = (time ? time->value : Clock::now()).toLocalTime();
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(local, pattern);
}

bool hasLastPerson(const SupportTicketModel &ticket)
{
    // The first name alone decides; with only the last name missing, the text shows "null" in its
    // place.
    return ticket.lastPersonToInterveneFirstName.has_value();
}

} // namespace

QString orNull(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("null"));
}

QString cardTitle(const SupportTicketModel &ticket)
{
    // Id 7 gives "0007" and 12345 stays whole; a missing id is "null", already four characters.
    return idText(ticket).rightJustified(4, u'0') + QStringLiteral(" - ") + orNull(ticket.subject);
}

QString heading(const SupportTicketModel &ticket)
{
    return idText(ticket) + QStringLiteral(" - ") + orNull(ticket.subject);
}

QString badgeText(const SupportTicketModel &ticket)
{
    return ticket.status.value_or(QString()).toUpper();
}

QString serviceText(const SupportTicketModel &ticket)
{
    return orNull(ticket.service);
}

QString ticketTime(const std::optional<DateTime> &time)
{
    return formatted(time, QStringLiteral("d MMMM yy hh:mm AP"));
}

QString replyTime(const std::optional<DateTime> &time)
{
    return formatted(time, QStringLiteral("MMMM d yyyy hh:mm AP"));
}

QString lastAction(const SupportTicketModel &ticket)
{
    if (!hasLastPerson(ticket))
        return QString();
    // The arguments are filled in together, so a name containing "%2" is not replaced again.
    return QCoreApplication::translate("TicketTexts", "Last action: %1 %2")
        .arg(*ticket.lastPersonToInterveneFirstName, orNull(ticket.lastPersonToInterveneLastName));
}

QString lastModification(const SupportTicketModel &ticket)
{
    if (!hasLastPerson(ticket))
        return QString();
    return QCoreApplication::translate("TicketTexts", "Last Modification: %1 %2 %3")
        .arg(*ticket.lastPersonToInterveneFirstName, orNull(ticket.lastPersonToInterveneLastName),
             ticketTime(ticket.lastTicketReply));
}

QString replyFrom(const SupportTicketReplyModel &reply)
{
    return QCoreApplication::translate("TicketTexts", "From %1 %2")
        .arg(orNull(reply.firstName), orNull(reply.lastName));
}

} // namespace TicketTexts
