/*
 * Reads support tickets, their replies and their services from JSON and writes them back as flat
 * objects. Each fromJson first insists on an object, and nested objects are checked by optObject
 * before their members are read. Nested members end up as plain fields, so the written form of a
 * ticket or reply does not serve as input for its fromJson.
 */
#include "models/support_ticket_model.h"
#include "models/json_fields.h"
#include <stdexcept>

namespace {

// A member that must be an object when present; nullptr when missing or null.
const Json *optObject(const Json &json, const char *key)
{
    const Json *v = JsonFields::find(json, key);
    if (v && !v->is_object())
        throw std::invalid_argument(std::string(key) + " is not a JSON object");
    // The pointer leads into `json` and is good only while that value lives unchanged.
    return v;
}

// Needed before the lookups: a key search in an array or a text finds nothing, so a wrong value
// would pass as a record with no fields.
void requireObject(const Json &json, const char *what)
{
    if (!json.is_object())
        throw std::invalid_argument(std::string(what) + " is not a JSON object");
}

} // namespace

SupportTicketModel SupportTicketModel::fromJson(const Json &json)
{
    requireObject(json, "ticket");
    SupportTicketModel t;
    if (const Json *id = JsonFields::find(json, "id")) {
        // Checked because get<qint64>() would cut 12.7 down to 12 without an error. A missing or
        // null id just stays unset.
        if (!id->is_number_integer())
            throw std::invalid_argument("ticket id is not an integer");
        t.id = id->get<qint64>();
    }
    // Only the title of the service is kept.
    if (const Json *service = optObject(json, "service"))
        t.service = optString(*service, "title");
    t.subject = optString(json, "subject");
    t.body = optString(json, "body");
    if (const Json *last = optObject(json, "lastTicketReply")) {
        if (const Json *user = optObject(*last, "user")) {
            t.lastPersonToInterveneFirstName = optString(*user, "firstName");
            t.lastPersonToInterveneLastName = optString(*user, "lastName");
        }
        // Read outside the user block, so a last reply without a user still gives its time.
        t.lastTicketReply = JsonFields::optDate(*last, "createdAt");
    }
    t.createdAt = JsonFields::optDate(json, "createdAt");
    t.status = optString(json, "status");
    return t;
}

Json SupportTicketModel::toJson() const
{
    Json json = Json::object();
    json["id"] = id ? Json(*id) : Json(nullptr);
    json["service"] = optToJson(service);
    json["subject"] = optToJson(subject);
    json["body"] = optToJson(body);
    json["lastPersonToInterveneFirstName"] = optToJson(lastPersonToInterveneFirstName);
    json["lastPersonToInterveneLastName"] = optToJson(lastPersonToInterveneLastName);
    json["lastTicketReply"] = JsonFields::dateToJson(lastTicketReply);
    json["createdAt"] = JsonFields::dateToJson(createdAt);
    json["status"] = optToJson(status);
    return json;
}

SupportTicketReplyModel SupportTicketReplyModel::fromJson(const Json &json)
{
    requireObject(json, "reply");
    SupportTicketReplyModel r;
    // The names and the type belong to the reply's user, not to the reply; without a user all
    // three stay unset and isByManagement is false.
    if (const Json *user = optObject(json, "user")) {
        r.firstName = optString(*user, "firstName");
        r.lastName = optString(*user, "lastName");
        r.type = optString(*user, "type");
    }
    r.reply = optString(json, "reply");
    r.createdAt = JsonFields::optDate(json, "createdAt");
    return r;
}

Json SupportTicketReplyModel::toJson() const
{
    // The names go to the top level here, where fromJson does not look for them, so reading this
    // back would lose them.
    Json json = Json::object();
    json["firstName"] = optToJson(firstName);
    json["lastName"] = optToJson(lastName);
    json["type"] = optToJson(type);
    json["reply"] = optToJson(reply);
    json["createdAt"] = JsonFields::dateToJson(createdAt);
    return json;
}

SupportTicketServiceModel SupportTicketServiceModel::fromJson(const Json &json)
{
    requireObject(json, "service");
    SupportTicketServiceModel s;
    s.id = optString(json, "id");
    s.title = optString(json, "title");
    return s;
}

// Both members sit where fromJson looks for them, unlike in the ticket and reply forms.
Json SupportTicketServiceModel::toJson() const
{
    Json json = Json::object();
    json["id"] = optToJson(id);
    json["title"] = optToJson(title);
    return json;
}
