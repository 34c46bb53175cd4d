#include "models/course_records_reader.h"
#include "utils/json_depth.h"
#include <cstdint>
#include <cstring>
#include <simdjson.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace od = simdjson::ondemand;

static_assert(kJsonReadPadding >= simdjson::SIMDJSON_PADDING);

namespace {

[[noreturn]] void refuse(simdjson::error_code error)
{
    throw std::invalid_argument(std::string("not JSON: ") + simdjson::error_message(error));
}

template <typename T> T take(simdjson::simdjson_result<T> result)
{
    T value;
    if (const simdjson::error_code error = std::move(result).get(value))
        refuse(error);
    return value;
}

// `level` is the number of arrays and objects around a value: one that is itself an array or
// object is nested level + 1 deep.
void enter(int level)
{
    if (level >= kMaxJsonDepth)
        throw std::invalid_argument("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
}

// A number as the Json parser holds it: integers as the signed (negative) or unsigned type,
// fractions and exponents as a double, and what the fast path does not take (-0, integers
// past 64 bits, which become doubles) by the Json parser itself.
Json numberOf(od::value v)
{
    const std::string_view token = v.raw_json_token();
    od::number n;
    if (v.get_number().get(n) == simdjson::SUCCESS) {
        switch (n.get_number_type()) {
        case od::number_type::signed_integer:
            return n.get_int64() < 0 ? Json(n.get_int64()) : Json(std::uint64_t(n.get_int64()));
        case od::number_type::unsigned_integer: return Json(n.get_uint64());
        case od::number_type::floating_point_number:
            if (token.find_first_of(".eE") != std::string_view::npos)
                return Json(n.get_double());
            break;
        }
    }
    try {
        return Json::parse(token);
    } catch (const Json::exception &) {
        refuse(simdjson::NUMBER_ERROR);
    }
}

// Any value as a Json; a repeated key keeps its first place and takes the last value, as in
// parseJson. Also the check of values no record reads: the whole text must be JSON.
Json toJson(od::value v, int level)
{
    switch (take(v.type())) {
    case od::json_type::object: {
        enter(level);
        Json json = Json::object();
        od::object object = take(v.get_object());
        for (auto member : object) {
            od::field field = take(std::move(member));
            std::string key(take(field.unescaped_key()));
            Json value = toJson(field.value(), level + 1);
            json[std::move(key)] = std::move(value);
        }
        return json;
    }
    case od::json_type::array: {
        enter(level);
        Json json = Json::array();
        od::array array = take(v.get_array());
        for (auto element : array)
            json.push_back(toJson(take(std::move(element)), level + 1));
        return json;
    }
    case od::json_type::number: return numberOf(v);
    case od::json_type::string: {
        const std::string_view text = take(v.get_string());
        return Json(std::string(text));
    }
    case od::json_type::boolean: return Json(take(v.get_bool()));
    case od::json_type::null:
        if (!take(v.is_null()))
            refuse(simdjson::INCORRECT_TYPE);
        return Json();
    }
    refuse(simdjson::TAPE_ERROR);
}

void skip(od::value v, int level)
{
    (void)toJson(v, level);
}

// The member readers: true when the value has the member's type (null reads as absent), false
// when it has another. Either way the value is read to its end.
template <typename T> bool absentOrOther(od::value v, od::json_type type, int level, std::optional<T> &out)
{
    if (type == od::json_type::null && take(v.is_null())) {
        out.reset();
        return true;
    }
    skip(v, level);
    return false;
}

QString textOf(od::value v)
{
    const std::string_view text = take(v.get_string());
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool text(od::value v, int level, std::optional<QString> &out)
{
    const od::json_type type = take(v.type());
    if (type != od::json_type::string)
        return absentOrOther(v, type, level, out);
    out = SharedTexts::share(textOf(v));
    return true;
}

bool flag(od::value v, int level, std::optional<bool> &out)
{
    const od::json_type type = take(v.type());
    if (type != od::json_type::boolean)
        return absentOrOther(v, type, level, out);
    out = take(v.get_bool());
    return true;
}

bool anyValue(od::value v, int level, Json &out)
{
    out = toJson(v, level);
    return true;
}

bool dateFrom(const QString &text, std::optional<DateTime> &out)
{
    std::optional<DateTime> date = Dates::parse(text);
    if (!date)
        return false;
    out = date;
    return true;
}

// A string holding an ISO 8601 date-time.
bool date(od::value v, int level, std::optional<DateTime> &out)
{
    const od::json_type type = take(v.type());
    if (type != od::json_type::string)
        return absentOrOther(v, type, level, out);
    return dateFrom(textOf(v), out);
}

// A value of any type whose text form (a text as is, anything else as its JSON text) holds an
// ISO 8601 date-time.
bool dateOfAny(od::value v, int level, std::optional<DateTime> &out)
{
    const od::json_type type = take(v.type());
    if (type == od::json_type::string)
        return dateFrom(textOf(v), out);
    const Json value = toJson(v, level);
    if (value.is_null()) {
        out.reset();
        return true;
    }
    return dateFrom(toQ(value.dump()), out);
}

template <typename Record> struct Member
{
    std::string_view key;
    bool (*read)(od::value v, int level, Record &record);
};

// Reads an object's members into `record`: the bits of the members whose last value was of the
// wrong type. Members usually come in table order, so the search starts after the last one found.
template <typename Record, std::size_t N>
std::uint32_t readMembers(od::object object, int level, const Member<Record> (&members)[N], Record &record)
{
    static_assert(N <= 32);
    enter(level);
    std::uint32_t wrong = 0;
    std::size_t next = 0;
    for (auto member : object) {
        od::field field = take(std::move(member));
        const std::string_view key = take(field.unescaped_key());
        std::size_t i = next;
        for (std::size_t tried = 0; tried < N && members[i].key != key; ++tried)
            i = (i + 1) % N;
        if (members[i].key != key) {
            skip(field.value(), level + 1);
            continue;
        }
        next = (i + 1) % N;
        if (members[i].read(field.value(), level + 1, record))
            wrong &= ~(std::uint32_t(1) << i);
        else
            wrong |= std::uint32_t(1) << i;
    }
    return wrong;
}

// As readMembers, or nothing when `v` is not an object.
template <typename Record, std::size_t N>
std::optional<std::uint32_t> readObject(od::value v, int level, const Member<Record> (&members)[N], Record &record)
{
    if (take(v.type()) != od::json_type::object) {
        skip(v, level);
        return std::nullopt;
    }
    return readMembers(take(v.get_object()), level, members, record);
}

template <typename Record, std::size_t N>
bool readRecord(od::value v, int level, const Member<Record> (&members)[N], Record &record)
{
    const std::optional<std::uint32_t> wrong = readObject(v, level, members, record);
    return wrong && *wrong == 0;
}

// An array of objects, each read as a record.
template <typename Record, std::size_t N>
bool list(od::value v, int level, const Member<Record> (&members)[N], std::optional<QList<Record>> &out)
{
    const od::json_type type = take(v.type());
    if (type != od::json_type::array)
        return absentOrOther(v, type, level, out);
    enter(level);
    bool readable = true;
    od::array array = take(v.get_array());
    // Lists of records are held for the whole run: no room to spare.
    QList<Record> records;
    records.reserve(qsizetype(take(array.count_elements())));
    for (auto element : array) {
        Record record;
        readable = readRecord(take(std::move(element)), level + 1, members, record) && readable;
        if (readable)
            records.append(std::move(record));
    }
    if (readable)
        out = std::move(records);
    return readable;
}

const Member<AccessDates> kAccessDates[] = {
    {"startDate", [](od::value v, int l, AccessDates &r) { return text(v, l, r.startDate); }},
    {"endDate", [](od::value v, int l, AccessDates &r) { return text(v, l, r.endDate); }},
};

const Member<ProductVariantItems> kItem[] = {
    {"id", [](od::value v, int l, ProductVariantItems &r) { return text(v, l, r.id); }},
    {"type", [](od::value v, int l, ProductVariantItems &r) { return text(v, l, r.type); }},
    {"title", [](od::value v, int l, ProductVariantItems &r) { return text(v, l, r.title); }},
    {"status", [](od::value v, int l, ProductVariantItems &r) { return text(v, l, r.status); }},
    {"availableFrom", [](od::value v, int l, ProductVariantItems &r) { return dateOfAny(v, l, r.availableFrom); }},
    {"availableTo", [](od::value v, int l, ProductVariantItems &r) { return dateOfAny(v, l, r.availableTo); }},
    {"isContentAvailableForDemo",
     [](od::value v, int l, ProductVariantItems &r) { return flag(v, l, r.isContentAvailableForDemo); }},
    {"properties", [](od::value v, int l, ProductVariantItems &r) { return anyValue(v, l, r.properties); }},
};

const Member<Product> kProduct[] = {
    {"productID", [](od::value v, int l, Product &r) { return text(v, l, r.productID); }},
    {"productTitle", [](od::value v, int l, Product &r) { return text(v, l, r.productTitle); }},
    {"isFeaturedProduct", [](od::value v, int l, Product &r) { return flag(v, l, r.isFeaturedProduct); }},
    {"productThumbnailType", [](od::value v, int l, Product &r) { return text(v, l, r.productThumbnailType); }},
    {"productThumbnailPath", [](od::value v, int l, Product &r) { return text(v, l, r.productThumbnailPath); }},
};

// A document over text that has kJsonReadPadding bytes of room behind it, read as parseJson
// reads it: a leading byte order mark is passed over, and the text ends at its first NUL byte
// (its nesting still counted to the very end).
od::document open(od::parser &parser, const char *data, std::size_t size, std::size_t capacity)
{
    if (const void *nul = std::memchr(data, 0, size)) {
        if (jsonNestingDepth(std::string_view(data, size)) > kMaxJsonDepth)
            refuse(simdjson::DEPTH_ERROR);
        size = std::size_t(static_cast<const char *>(nul) - data);
    }
    const std::string_view bom = "\xEF\xBB\xBF";
    if (std::string_view(data, size).starts_with(bom)) {
        data += bom.size();
        size -= bom.size();
        capacity -= bom.size();
    }
    return take(parser.iterate(data, size, capacity));
}

// After the root value: nothing but white space may follow.
void requireEnd(od::document &document)
{
    const char *rest = nullptr;
    if (document.current_location().get(rest) != simdjson::OUT_OF_BOUNDS)
        refuse(simdjson::TRAILING_CONTENT);
}

// A text whose root is a lone scalar holds no record; whether it is JSON at all is left to
// parseJson, which also decides numbers the fast reader does not take.
void requireScalarJson(std::string_view text)
{
    try {
        (void)parseJson(text);
    } catch (const Json::exception &) {
        refuse(simdjson::TAPE_ERROR);
    }
}

// "product" given as the JSON text of an object. Text that is not JSON, or not an object, or an
// object of the wrong member types, makes this value unreadable.
bool productOfText(std::string_view text, std::optional<Product> &out)
{
    std::string padded;
    padded.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    padded.assign(text);
    try {
        od::parser parser;
        od::document document = open(parser, padded.data(), padded.size(), padded.capacity());
        Product product;
        if (take(document.type()) != od::json_type::object
            || readMembers(take(document.get_object()), 0, kProduct, product) != 0)
            return false;
        requireEnd(document);
        out = std::move(product);
        return true;
    } catch (const std::invalid_argument &) {
        return false;
    }
}

bool product(od::value v, int level, std::optional<Product> &out)
{
    const od::json_type type = take(v.type());
    if (type == od::json_type::string) {
        const std::string_view text = take(v.get_string());
        return productOfText(text, out);
    }
    if (type != od::json_type::object)
        return absentOrOther(v, type, level, out);
    Product read;
    if (!readRecord(v, level, kProduct, read))
        return false;
    out = std::move(read);
    return true;
}

const Member<ProductVariantModel> kCourse[] = {
    {"productVariantID", [](od::value v, int l, ProductVariantModel &r) { return text(v, l, r.productVariantID); }},
    {"productVariantTitle",
     [](od::value v, int l, ProductVariantModel &r) { return text(v, l, r.productVariantTitle); }},
    {"properties", [](od::value v, int l, ProductVariantModel &r) { return anyValue(v, l, r.properties); }},
    {"isFeaturedProductVariant",
     [](od::value v, int l, ProductVariantModel &r) { return flag(v, l, r.isFeaturedProductVariant); }},
    {"rating", [](od::value v, int l, ProductVariantModel &r) { return text(v, l, r.rating); }},
    {"productVariantStatus",
     [](od::value v, int l, ProductVariantModel &r) { return text(v, l, r.productVariantStatus); }},
    {"pricingStatus", [](od::value v, int l, ProductVariantModel &r) { return text(v, l, r.pricingStatus); }},
    {"shortDescription", [](od::value v, int l, ProductVariantModel &r) { return text(v, l, r.shortDescription); }},
    {"longDescription", [](od::value v, int l, ProductVariantModel &r) { return text(v, l, r.longDescription); }},
    {"productVariantThumbnailType",
     [](od::value v, int l, ProductVariantModel &r) { return text(v, l, r.productVariantThumbnailType); }},
    {"productVariantThumbnailPath",
     [](od::value v, int l, ProductVariantModel &r) { return text(v, l, r.productVariantThumbnailPath); }},
    {"startDate", [](od::value v, int l, ProductVariantModel &r) { return text(v, l, r.startDate); }},
    {"endDate", [](od::value v, int l, ProductVariantModel &r) { return date(v, l, r.endDate); }},
    {"productVariantIsVisible",
     [](od::value v, int l, ProductVariantModel &r) { return flag(v, l, r.productVariantIsVisible); }},
    {"subscriptionStatus", [](od::value v, int l, ProductVariantModel &r) { return text(v, l, r.subscriptionStatus); }},
    {"enrollmentType", [](od::value v, int l, ProductVariantModel &r) { return text(v, l, r.enrollmentType); }},
    {"accessDates", [](od::value v, int l, ProductVariantModel &r) { return list(v, l, kAccessDates, r.accessDates); }},
    {"productVariantItems",
     [](od::value v, int l, ProductVariantModel &r) { return list(v, l, kItem, r.productVariantItems); }},
    {"expiresAt", [](od::value v, int l, ProductVariantModel &r) { return date(v, l, r.expiresAt); }},
    {"product", [](od::value v, int l, ProductVariantModel &r) { return product(v, l, r.product); }},
};

// The user record with its two phone members apart: "mobile" counts only without a "phone".
struct UserFields
{
    UserModel user;
    std::optional<QString> phone, mobile;
};

constexpr std::size_t kMobile = 6; // its place in kUser
const Member<UserFields> kUser[] = {
    {"id", [](od::value v, int l, UserFields &r) { return text(v, l, r.user.id); }},
    {"username", [](od::value v, int l, UserFields &r) { return text(v, l, r.user.username); }},
    {"firstName", [](od::value v, int l, UserFields &r) { return text(v, l, r.user.firstName); }},
    {"lastName", [](od::value v, int l, UserFields &r) { return text(v, l, r.user.lastName); }},
    {"email", [](od::value v, int l, UserFields &r) { return text(v, l, r.user.email); }},
    {"phone", [](od::value v, int l, UserFields &r) { return text(v, l, r.phone); }},
    {"mobile", [](od::value v, int l, UserFields &r) { return text(v, l, r.mobile); }},
    {"role", [](od::value v, int l, UserFields &r) { return text(v, l, r.user.role); }},
    {"status", [](od::value v, int l, UserFields &r) { return text(v, l, r.user.status); }},
    {"city", [](od::value v, int l, UserFields &r) { return text(v, l, r.user.city); }},
    {"countryCode", [](od::value v, int l, UserFields &r) { return text(v, l, r.user.countryCode); }},
    {"profilePicture", [](od::value v, int l, UserFields &r) { return text(v, l, r.user.profilePicture); }},
    {"extraProperties", [](od::value v, int l, UserFields &r) { return text(v, l, r.user.extraProperties); }},
    {"productVariants", [](od::value v, int l, UserFields &r) { return list(v, l, kCourse, r.user.productVariants); }},
};

bool user(od::value v, int level, std::optional<UserModel> &out)
{
    UserFields fields;
    const std::optional<std::uint32_t> wrong = readObject(v, level, kUser, fields);
    constexpr std::uint32_t mobile = std::uint32_t(1) << kMobile;
    if (!wrong || (*wrong & ~mobile) != 0 || (!fields.phone && (*wrong & mobile)))
        return false;
    fields.user.mobile = fields.phone ? fields.phone : fields.mobile;
    out = std::move(fields.user);
    return true;
}

void padded(QByteArray &text)
{
    if (text.data_ptr().freeSpaceAtEnd() < qsizetype(simdjson::SIMDJSON_PADDING))
        text.reserve(text.size() + qsizetype(simdjson::SIMDJSON_PADDING));
}

// A document over `text`, which padded() has made room behind.
od::document openText(od::parser &parser, QByteArray &text)
{
    return open(parser, text.constData(), std::size_t(text.size()),
                std::size_t(text.size() + text.data_ptr().freeSpaceAtEnd()));
}

} // namespace

std::optional<UserModel> CourseRecordsReader::userOfReply(QByteArray text)
{
    padded(text);
    SharedTexts shared;
    od::parser parser;
    od::document document = openText(parser, text);
    const od::json_type type = take(document.type());
    std::optional<UserModel> found;
    bool readable = true;
    if (type == od::json_type::object) {
        enter(0);
        od::object envelope = take(document.get_object());
        for (auto member : envelope) {
            od::field field = take(std::move(member));
            const bool payload = take(field.unescaped_key()) == "payload";
            od::value value = field.value();
            if (!payload) {
                skip(value, 1);
            } else if (take(value.type()) == od::json_type::null && take(value.is_null())) {
                found.reset();
                readable = true;
            } else {
                readable = user(value, 1, found);
            }
        }
    } else if (type == od::json_type::array) {
        enter(0);
        od::array array = take(document.get_array());
        for (auto element : array)
            skip(take(std::move(element)), 1);
    } else {
        requireScalarJson(std::string_view(text.constData(), std::size_t(text.size())));
        return std::nullopt;
    }
    requireEnd(document);
    if (!readable)
        throw std::invalid_argument("the user record has a member of the wrong type");
    return found;
}

std::optional<QList<ProductVariantModel>> CourseRecordsReader::courseList(QByteArray text)
{
    padded(text);
    SharedTexts shared;
    od::parser parser;
    od::document document = openText(parser, text);
    const od::json_type type = take(document.type());
    if (type == od::json_type::object)
        throw std::invalid_argument("the course list is not an array");
    if (type != od::json_type::array) {
        requireScalarJson(std::string_view(text.constData(), std::size_t(text.size())));
        // Only null stands for no list.
        if (type != od::json_type::null)
            throw std::invalid_argument("the course list is not an array");
        return std::nullopt;
    }
    enter(0);
    od::array array = take(document.get_array());
    QList<ProductVariantModel> courses;
    courses.reserve(qsizetype(take(array.count_elements())));
    for (auto element : array) {
        ProductVariantModel course;
        const std::optional<std::uint32_t> wrong = readObject(take(std::move(element)), 1, kCourse, course);
        if (wrong && *wrong != 0)
            throw std::invalid_argument("a course has a member of the wrong type");
        courses.append(std::move(course));
    }
    requireEnd(document);
    return courses;
}
