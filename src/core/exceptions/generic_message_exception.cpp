/*
 * Builds the exception from loosely typed error JSON: input of another shape leaves the fields at
 * their defaults instead of being refused.
 */
#include "exceptions/generic_message_exception.h"

GenericMessageException GenericMessageException::fromError(const Json &error)
{
    QString code, message;
    Json args = Json::object();
    if (error.is_object()) {
        // A code that is not a string is kept as its JSON text, so 404 becomes "404".
        if (auto it = error.find("errorCode"); it != error.end() && !it->is_null())
            code = it->is_string() ? toQ(it->get<std::string>()) : toQ(it->dump());
        if (auto it = error.find("message"); it != error.end() && !it->is_null())
            message = it->is_string() ? toQ(it->get<std::string>()) : toQ(it->dump());
        if (auto it = error.find("args"); it != error.end() && it->is_object())
            args = *it;
    }
    return GenericMessageException(code, message, args);
}
