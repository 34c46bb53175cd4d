#pragma once
#include "models/product_variant_model.h"
#include "models/user_model.h"
#include <QByteArray>
#include <QList>
#include <optional>

// Reads course records straight from JSON text, without building a Json value first, by the
// rules of the fromJson readers: a repeated key keeps the last value (only that one's type
// counts), a member of the wrong type or a date that does not parse makes the record
// unreadable, "product" may be the JSON text of an object. The whole text must be JSON, nested
// at most kMaxJsonDepth deep, as for parseJson. Refusals throw std::invalid_argument.
//
// The reader looks up to kJsonReadPadding bytes past the text's end: a text without that much
// room behind it is copied once into a buffer that has it.
namespace CourseRecordsReader {

// The user record under "payload" of a reply envelope; nothing when the reply is not an object
// or its "payload" is missing or null.
std::optional<UserModel> userOfReply(QByteArray text);

// A stored course list: a JSON array of course maps (an element that is not an object reads as
// a course with every member absent), or null for none.
std::optional<QList<ProductVariantModel>> courseList(QByteArray text);

} // namespace CourseRecordsReader
