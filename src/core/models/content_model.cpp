/*
 * Converts course content between JSON and ContentModel, and builds the attendance record of a
 * live class. Reading is strict: a root that is not an object or a sequence that is not an integer
 * throws, so no half-read record is returned. A directory's children stay raw JSON in its data
 * until mapDirectoryDatatoContentList turns them into models, one level per call.
 */
#include "models/content_model.h"
#include "models/json_fields.h"
#include <stdexcept>

namespace {
std::optional<qint64> optInteger(const Json &json, const char *key)
{
    const Json *value = JsonFields::find(json, key);
    if (!value)
        return std::nullopt;
    // 3.0 is refused as well as "3": the parser holds it as floating point, and get would convert
    // it without complaint.
    if (!value->is_number_integer())
        throw std::invalid_argument(std::string(key) + " is not an integer");
    return value->get<qint64>();
}
} // namespace

ContentModel ContentModel::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::invalid_argument("content: not an object");
    ContentModel c;
    c.id = optString(json, "id");
    c.title = optString(json, "title");
    c.type = optString(json, "type");
    c.viewBy = optString(json, "viewBy");
    c.isContentAvailableForDemo = JsonFields::optBool(json, "isContentAvailableForDemo");
    c.externalService = JsonFields::any(json, "externalService");
    c.availableFrom = JsonFields::optDateOfAny(json, "availableFrom");
    c.availableTo = JsonFields::optDateOfAny(json, "availableTo");
    c.sequence = optInteger(json, "sequence");
    c.data = JsonFields::any(json, "data");
    c.extraProperties = JsonFields::any(json, "extraProperties");
    return c;
}

Json ContentModel::toJson() const
{
    Json json = Json::object();
    json["id"] = optToJson(id);
    json["title"] = optToJson(title);
    json["type"] = optToJson(type);
    json["viewBy"] = optToJson(viewBy);
    json["isContentAvailableForDemo"] = JsonFields::boolToJson(isContentAvailableForDemo);
    json["externalService"] = externalService;
    json["availableFrom"] = JsonFields::dateToJson(availableFrom);
    json["availableTo"] = JsonFields::dateToJson(availableTo);
    json["sequence"] = sequence ? Json(*sequence) : Json();
    // Null data leaves the key out altogether, whereas externalService and extraProperties are
    // written even when null.
    if (!data.is_null())
        json["data"] = data;
    json["extraProperties"] = extraProperties;
    return json;
}

QString ContentModel::kind() const
{
    return type ? type->toLower() : QString();
}

QList<ContentModel> mapDirectoryDatatoContentList(const Json &data)
{
    QList<ContentModel> children;
    if (!data.is_object())
        return children;
    const auto it = data.find("children");
    if (it == data.end() || it->is_null())
        return children;
    // get_ref throws unless children is an array; looping over the plain Json would quietly walk
    // an object's values instead. One unreadable child fails the whole list.
    for (const Json &child : it->get_ref<const Json::array_t &>())
        children.append(ContentModel::fromJson(child));
    return children;
}

Json liveClassAttendanceRecord(const QString &contentId, const QString &userId, const QDateTime &now)
{
    // The text carries no offset, so the time is moved to the local zone first: 10:00 UTC at
    // +05:30 is written as 15:30:00.000.
    const QString timeIn = now.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return {{"contentID", contentId.toStdString()},
            {"userID", userId.toStdString()},
            {"status", "Present"},
            {"attendedFrom", "Online"},
            {"timeIn", timeIn.toStdString()},
            {"isMarkLate", false},
            {"isLeftEarly", false}};
}
