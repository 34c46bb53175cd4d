#pragma once
#include "components/screen_controller.h"
#include <QQmlEngine>

class SystemParametersLoader;

// The privacy policy screen: a spinner until the backend's address is known, then the page in
// a web view. The desktop view (Windows, and Linux with the same engine) gets the address only
// once both the view is ready and the parameters have arrived, whichever comes last.
class PrivacyPolicyController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool desktopView READ desktopView CONSTANT)
    Q_PROPERTY(bool showSpinner READ showSpinner NOTIFY changed)
    Q_PROPERTY(QString address READ address NOTIFY changed)
    Q_PROPERTY(QString desktopAddress READ desktopAddress NOTIFY changed)
public:
    explicit PrivacyPolicyController(QObject *parent = nullptr);

    bool desktopView() const { return m_desktopView; }
    bool showSpinner() const { return address().isEmpty(); }
    // The "PrivacyPolicyUrl" parameter; empty until it is known.
    QString address() const;
    // What the desktop view loads: empty until the view is ready and the address known.
    QString desktopAddress() const { return m_viewReady ? address() : QString(); }

    // The desktop view has finished its set-up.
    Q_INVOKABLE void viewReady();

protected:
    void onStart() override;

private:
    const bool m_desktopView;
    bool m_viewReady = false;
    SystemParametersLoader *m_parameters;
};
