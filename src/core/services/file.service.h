#pragma once
#include <QCoroTask>
#include <QString>
#include <optional>

class FileService
{
public:
    // Uploads a profile picture to /file/upload; yields the stored file's URL ("payload"), or
    // nothing when the reply has no "payload". A refused upload or any other failure is logged
    // and passed on.
    static QCoro::Task<std::optional<QString>> upload(QString filePath);
};
