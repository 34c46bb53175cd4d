// Every record's reader on hostile JSON: the parsed value, and each of its members (or
// elements), goes to each fromJson / parse. A refusal (Json::exception or
// std::invalid_argument, the "wrong type throws" of the readers) is expected; crashes,
// sanitizer reports and other exceptions are findings. A record that was read must write JSON
// that reads back to the same record.
//
// The input also goes, as a /user/me reply and as a stored course list, to the course records
// reader that reads text directly, and to the fromJson readers over parseJson: both must give
// the same records, or both refuse.
#include "models/auth_model.h"
#include "models/content_model.h"
#include "models/course_records_reader.h"
#include "models/device_model.h"
#include "models/json_fields.h"
#include "models/product_variant_item_model.h"
#include "models/product_variant_model.h"
#include "models/system_parameters_model.h"
#include "models/user_model.h"
#include "records_as_json.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace {

template <typename Read> void refusable(Read read)
{
    try {
        read();
    } catch (const Json::exception &) {
    } catch (const std::invalid_argument &) {
    }
}

// toJson, then fromJson of that, then toJson again: both writes must be equal.
template <typename Record> void roundTrip(const Record &record)
{
    const Json written = record.toJson();
    if (Record::fromJson(written).toJson() != written)
        __builtin_trap();
}

void readAll(const Json &value)
{
    refusable([&] { roundTrip(ContentModel::fromJson(value)); });
    refusable([&] {
        for (const ContentModel &child : mapDirectoryDatatoContentList(value))
            roundTrip(child);
    });
    refusable([&] { roundTrip(ProductVariantItems::fromJson(value)); });
    refusable([&] { roundTrip(Product::fromJson(value)); });
    refusable([&] { roundTrip(AccessDates::fromJson(value)); });
    refusable([&] {
        const ProductVariantModel course = ProductVariantModel::fromJson(value);
        roundTrip(course);
        (void)course.isVisible(), (void)course.isCourseEnrolled(), (void)course.isProductEnded();
        (void)course.isProductUnenrolled(), (void)course.isProductBlocked();
    });
    refusable([&] {
        Json copy = value; // the reader that decodes "product" in place
        roundTrip(ProductVariantModel::fromJson(copy));
    });
    refusable([&] {
        const UserModel user = UserModel::fromJson(value);
        roundTrip(user);
        if (user.productVariants)
            for (const ProductVariantModel &course : *user.productVariants)
                roundTrip(course);
    });
    refusable([&] {
        const AuthModel auth = AuthModel::parse(value);
        if (auth.user)
            roundTrip(*auth.user);
    });
    refusable([&] { (void)SystemParameters::parse(value); });
    // The device record writes its id as a number and reads only a text: what it writes reads
    // back only without an id.
    refusable([&] {
        const DeviceModel device = DeviceModel::fromJson(value);
        if (!device.id)
            roundTrip(device);
    });
}

// The written records of `read`, or "refused".
template <typename Read> std::string outcome(Read read)
{
    try {
        return RecordsAsJson::written(read()).dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const Json::exception &) {
    } catch (const std::invalid_argument &) {
    }
    return "refused";
}

template <typename Reference, typename Fast> void sameOutcome(const char *what, Reference reference, Fast fast)
{
    const std::string expected = outcome(reference), actual = outcome(fast);
    if (expected == actual)
        return;
    std::fprintf(stderr, "%s differs:\n  Json readers: %s\n  text reader:  %s\n", what, expected.c_str(),
                 actual.c_str());
    __builtin_trap();
}

void compareCourseReaders(const QByteArray &text)
{
    sameOutcome(
        "reply", [&] { return RecordsAsJson::userThroughJson(text); },
        [&] { return CourseRecordsReader::userOfReply(text); });
    sameOutcome(
        "course list", [&] { return RecordsAsJson::listThroughJson(text); },
        [&] { return CourseRecordsReader::courseList(text); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy without room behind it: the reader must make its own.
    compareCourseReaders(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    Json value;
    try {
        value = parseJson(std::string_view(reinterpret_cast<const char *>(data), size));
    } catch (const Json::exception &) {
        return 0;
    }
    readAll(value);
    if (value.is_structured())
        for (const Json &member : value)
            readAll(member);
    return 0;
}
