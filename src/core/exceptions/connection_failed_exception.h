#pragma once
#include <exception>

// The backend could not be reached (socket failure or transfer timeout).
class ConnectionFailedException : public std::exception
{
public:
    const char *what() const noexcept override { return "Connection failed"; }
};
