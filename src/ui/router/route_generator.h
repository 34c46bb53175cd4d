#pragma once
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

// A page to show: the QML file and the properties it is constructed with.
struct PageRoute
{
    QString screen; // the screen's name, "errorPage" for an unknown route
    QUrl page;
    QVariantMap properties;
};

class RouteGenerator
{
public:
    // Names are compared exactly, in table order; an unknown name yields the error page.
    static PageRoute onGenerateRoute(const QString &name, const QVariant &argument = {});
    static QUrl pageUrl(const QString &qmlFile);
};
