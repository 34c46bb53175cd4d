#pragma once
// The texts the ticket screens show for a ticket and its replies. Times are in the device's
// local time; a missing time shows the current time.
#include "models/support_ticket_model.h"
#include <QString>

namespace TicketTexts {

// "0042 - Subject": the id padded with "0" to at least 4 characters.
QString cardTitle(const SupportTicketModel &ticket);
// "42 - Subject": the detail screen's heading, the id as it is.
QString heading(const SupportTicketModel &ticket);
// The status in capitals ("" for a ticket without one).
QString badgeText(const SupportTicketModel &ticket);
// The service title, "null" when missing.
QString serviceText(const SupportTicketModel &ticket);
// "d MMMM yy hh:mm AM", e.g. "3 March 26 09:05 PM".
QString ticketTime(const std::optional<DateTime> &time);
// "MMMM d yyyy hh:mm AM", e.g. "March 3 2026 09:05 PM".
QString replyTime(const std::optional<DateTime> &time);
// "Last action: First Last"; "" when nobody has replied.
QString lastAction(const SupportTicketModel &ticket);
// "Last Modification: First Last <time>"; "" when nobody has replied.
QString lastModification(const SupportTicketModel &ticket);
// "From First Last".
QString replyFrom(const SupportTicketReplyModel &reply);
// A missing text as "null".
QString orNull(const std::optional<QString> &text);

} // namespace TicketTexts
