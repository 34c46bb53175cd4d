#pragma once
#include "utils/json.h"
#include <QString>
#include <exception>

// A failure the backend reported in the "error" member of its reply.
class GenericMessageException : public std::exception
{
public:
    GenericMessageException(QString errorCode, QString message, Json args = Json::object())
        : errorCode(std::move(errorCode)),
          message(std::move(message)),
          args(std::move(args)),
          m_what(this->message.toStdString())
    {}
    // Fills the fields from an "error" object; missing or null members give "" / {}.
    static GenericMessageException fromError(const Json &error);

    const char *what() const noexcept override { return m_what.c_str(); }

    QString errorCode;
    QString message;
    Json args;

private:
    std::string m_what;
};
