#pragma once
#include "exceptions/connection_failed_exception.h"

// A request aborted because an object it was made for was destroyed (its screen closed). Code
// that still waits for it sees a connection failure; nobody reports it.
class RequestAbandonedException : public ConnectionFailedException
{
public:
    const char *what() const noexcept override { return "Request abandoned"; }
};
