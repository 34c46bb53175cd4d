#pragma once
#include "components/screen_controller.h"
#include <QPointer>
#include <QQmlEngine>
#include <QVariantList>

class Ticker;

// The first-run carousel: four pages that change every five seconds, wrapping round; a tapped
// indicator bar shows its page at once and the timer carries on from there. "Login" leaves
// for the landing screen for good.
class OnboardingController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int currentPage READ currentPage NOTIFY changed)
    Q_PROPERTY(int currentId READ currentId NOTIFY changed)
    Q_PROPERTY(QString currentTitle READ currentTitle NOTIFY changed)
    Q_PROPERTY(QVariantList pages READ pages CONSTANT)
public:
    static constexpr int kPageIntervalMs = 5000;

    explicit OnboardingController(QObject *parent = nullptr);

    int currentPage() const { return m_currentPage; }
    int currentId() const;
    QString currentTitle() const;
    // {"id", "title"} per page.
    QVariantList pages() const;

    // The page of the tapped indicator bar.
    Q_INVOKABLE void showPage(int index);
    Q_INVOKABLE void login();
    // "Browse" has nothing to open.
    Q_INVOKABLE void browse() {}

protected:
    void onStart() override;

private:
    void nextPage();

    QPointer<Ticker> m_ticker;
    int m_currentPage = 0;
};

// The landing screen: the ways to sign in and the way to registration. Only e-mail sign-in and
// "Create An Accpunt" lead anywhere.
class LoginLandingController : public ScreenController
{
    Q_OBJECT
    QML_ELEMENT
public:
    using ScreenController::ScreenController;

    Q_INVOKABLE void signInWithEmail();
    Q_INVOKABLE void createAccount();
    // Google, Facebook and Apple sign-in are not offered by the backend.
    Q_INVOKABLE void signInWithProvider(const QString &) {}
};
