#pragma once
#include <QObject>
#include <QQmlEngine>
#include <QUrl>

// The address policy as the views ask it: whether a web view may load an address (its start
// address, and every page or frame it navigates to afterwards).
class AddressRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    // A refusal reaches the debug log, without the address.
    Q_INVOKABLE bool mayLoadInWebView(const QUrl &url) const;
    // A web view's start address is refused: one is given and it may not be loaded.
    Q_INVOKABLE bool refusesStart(const QUrl &url) const { return !url.isEmpty() && !mayLoadInWebView(url); }
};
