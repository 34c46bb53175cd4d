/*
 * Sends the support ticket requests and turns the replies into lists of records or a yes/no
 * answer. Each operation that sends a request starts a coroutine of its own and hands it to
 * logged(), whose OnFailure value decides what the caller sees: reads turn a failure into nothing,
 * writes throw it on. List replies go through readList and write replies through accepted. No
 * state is kept besides the constant base path.
 */
#include "services/support_ticket.service.h"
#include "exceptions/generic_message_exception.h"
#include "models/json_fields.h"
#include "net/api.h"
#include "services/auth.service.h"
#include "services/service_call.h"
#include "utils/Logger.h"
#include <stdexcept>

namespace {

const QString kTickets = QStringLiteral("/support/ticket");

// Only the id is passed through pathSegment; the tail is appended as it stands, so it must already
// be a valid Latin-1 path with its leading slash. Id "12" with "/reply" gives
// url("/support/ticket/12/reply").
QString ticketPath(const QString &ticketId, const char *tail)
{
    return APIHelper::url(kTickets + u'/' + APIHelper::pathSegment(ticketId) + QLatin1String(tail));
}

// The payload of a reply without "error" read as a list of records; nothing when there is no
// such payload. Throws when the payload is no list or an element cannot be read.
template <typename T> std::optional<QList<T>> readList(const std::optional<Json> &reply)
{
    // The const lookup below needs the key to exist, so contains("payload") must be tested first.
    if (!reply || !reply->is_object() || reply->contains("error") || !reply->contains("payload"))
        return std::nullopt;
    const Json &payload = (*reply)["payload"];
    // A payload of the wrong type, null included, is a failure and not an absence: the throw makes
    // logged() write a line before the caller gets nothing. A missing payload gives nothing
    // silently.
    if (!payload.is_array())
        throw std::invalid_argument("the payload is not a JSON array");
    QList<T> list;
    list.reserve(qsizetype(payload.size()));
    // One unreadable element gives up the whole list. An empty array yields an empty list, which
    // callers can tell from nothing.
    for (const Json &element : payload)
        list.append(T::fromJson(element));
    return list;
}

// Tests only that the key is there, not its value: {"payload": null} counts as accepted, while a
// payload next to an "error" does not.
bool accepted(const std::optional<Json> &reply)
{
    return reply && reply->is_object() && !reply->contains("error") && reply->contains("payload");
}

// Built outside the coroutines (the rule at ApiCallOptions).
ApiCallOptions postOptions(const Json &body, bool authorized)
{
    // Ticket creation passes true and a ticket reply passes false; the body is the same compact
    // JSON text either way.
    if (authorized)
        return ApiCallOptions::authorized(QStringLiteral("POST"), toQ(body.dump()));
    return ApiCallOptions::post(toQ(body.dump()));
}

ApiCallOptions closeOptions()
{
    return ApiCallOptions::authorized(QStringLiteral("POST"));
}

ApiCallOptions getOptions()
{
    return ApiCallOptions::authorized();
}

Json replyBody(const QString &reply)
{
    Json body = Json::object();
    body["reply"] = toStd(reply);
    return body;
}

// The service id is sent as "serviceID" here, while the list filter in ticketListPath is named
// "TicketServiceID".
Json ticketBody(const QString &serviceId, const QString &subject, const QString &text)
{
    Json body = Json::object();
    body["subject"] = toStd(subject);
    body["serviceID"] = toStd(serviceId);
    body["body"] = toStd(text);
    return body;
}

// The filters are taken by value, so the coroutine owns them for as long as it is suspended.
QCoro::Task<std::optional<QList<SupportTicketModel>>> getSupportTicketListWork(std::optional<QString> status,
                                                                               std::optional<QString> ticketServiceId)
{
    // The call is made in a statement of its own, so the temporaries built for its arguments end
    // there and are not carried across the await. The other requests here follow the same pattern.
    auto request = APIHelper::makeAPICall(APIHelper::url(SupportTicketService::ticketListPath(status, ticketServiceId)),
                                          getOptions());
    const auto reply = co_await std::move(request);
    co_return readList<SupportTicketModel>(reply);
}

QCoro::Task<std::optional<QList<SupportTicketReplyModel>>> getSupportReplyListWork(QString ticketId)
{
    auto request = APIHelper::makeAPICall(ticketPath(ticketId, "/reply"), getOptions());
    const auto reply = co_await std::move(request);
    co_return readList<SupportTicketReplyModel>(reply);
}

QCoro::Task<std::optional<QList<SupportTicketServiceModel>>> getSupportServiceListWork()
{
    auto request = APIHelper::makeAPICall(APIHelper::url(kTickets + QStringLiteral("/service")), getOptions());
    const auto reply = co_await std::move(request);
    co_return readList<SupportTicketServiceModel>(reply);
}

QCoro::Task<bool> closeSupportTicketWork(QString ticketId)
{
    auto request = APIHelper::makeAPICall(ticketPath(ticketId, "/closed"), closeOptions());
    const auto reply = co_await std::move(request);
    co_return accepted(reply);
}

QCoro::Task<bool> createSupportTicketReplyWork(QString ticketId, QString reply)
{
    auto request = APIHelper::makeAPICall(ticketPath(ticketId, "/reply"), postOptions(replyBody(reply), false));
    const auto answer = co_await std::move(request);
    co_return accepted(answer);
}

QCoro::Task<bool> createSupportTicketWork(QString serviceId, QString subject, QString body)
{
    auto request =
        APIHelper::makeAPICall(APIHelper::url(kTickets), postOptions(ticketBody(serviceId, subject, body), true));
    const auto reply = co_await std::move(request);
    co_return accepted(reply);
}

} // namespace

QString SupportTicketService::ticketListPath(const std::optional<QString> &status,
                                             const std::optional<QString> &ticketServiceId)
{
    // Returns the path with its query, without APIHelper::url, which the caller applies. With both
    // filters TicketServiceID comes before Status; with none the query list is empty. A filter
    // that is present but empty is still added.
    QList<QPair<QString, QString>> query;
    if (ticketServiceId)
        query.append({QStringLiteral("TicketServiceID"), *ticketServiceId});
    if (status)
        query.append({QStringLiteral("Status"), *status});
    return AuthService::withQuery(kTickets, query);
}

QCoro::Task<std::optional<QList<SupportTicketModel>>>
SupportTicketService::getSupportTicketList(std::optional<QString> status, std::optional<QString> ticketServiceId)
{
    // With Absent the caller cannot tell a failed load from an error reply: both give nothing, and
    // only the failure leaves a log line. An abandoned request is still thrown.
    return logged("SupportTicketService.getSupportTicketList", OnFailure::Absent,
                  getSupportTicketListWork(std::move(status), std::move(ticketServiceId)));
}

QCoro::Task<std::optional<QList<SupportTicketReplyModel>>> SupportTicketService::getSupportReplyList(QString ticketId)
{
    return logged("SupportTicketService.getSupportReplyList", OnFailure::Absent,
                  getSupportReplyListWork(std::move(ticketId)));
}

QCoro::Task<std::optional<QList<SupportTicketServiceModel>>> SupportTicketService::getSupportServiceList()
{
    return logged("SupportTicketService.getSupportServiceList", OnFailure::Absent, getSupportServiceListWork());
}

QCoro::Task<bool> SupportTicketService::closeSupportTicket(QString ticketId)
{
    // False and an exception mean different things to the caller: false is a reply that arrived
    // without being accepted, while a refusal thrown as GenericMessageException keeps its message
    // for the caller to show.
    return logged("SupportTicketService.closeSupportTicket", OnFailure::RethrowRefusalsUnlogged,
                  closeSupportTicketWork(std::move(ticketId)));
}

QCoro::Task<bool> SupportTicketService::createSupportTicketReply(QString ticketId, QString reply)
{
    return logged("SupportTicketService.createSupportTicketReply", OnFailure::RethrowRefusalsUnlogged,
                  createSupportTicketReplyWork(std::move(ticketId), std::move(reply)));
}

QCoro::Task<bool> SupportTicketService::createSupportTicket(QString serviceId, QString subject, QString body)
{
    return logged("SupportTicketService.createSupportTicket", OnFailure::RethrowRefusalsUnlogged,
                  createSupportTicketWork(std::move(serviceId), std::move(subject), std::move(body)));
}
