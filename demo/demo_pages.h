#pragma once
#include <QByteArray>
#include <QString>

namespace demo {
// The HTML pages the demo serves for web views: video player, exams, study material, viewers.
QByteArray htmlPage(const QString &title, const QString &body);
QByteArray videoPage(const QString &title, const QString &videoUrl);
QByteArray examPage(const QString &title, bool attempt);
QByteArray materialPage(const QString &title);
QByteArray meetingPage(const QString &title, const QString &password);
QByteArray officeViewerPage(const QString &source);
QByteArray pdfViewerPage(const QString &pdfUrl);
QByteArray privacyPage();
QByteArray mimeTypeFor(const QString &fileName);
} // namespace demo
