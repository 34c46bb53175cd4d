/*
 * Drives the carousel from one fixed table: the current index picks the row, and both the ticker
 * and a tapped bar move that index, then emit changed so that bindings read the getters again. The
 * landing controller holds no state and only pushes routes.
 */
#include "auth/onboarding_controller.h"
#include "router/navigator.h"
#include "utils/ticker.h"
#include <array>

namespace {
struct OnboardingPage
{
    int id;
    const char *title;
};

// QT_TRANSLATE_NOOP only marks the texts for translation; tr() looks them up on each read, so the
// context given here must match the class name.
const std::array<OnboardingPage, 4> kPages{{
    {1, QT_TRANSLATE_NOOP("OnboardingController", "Explore your\nnew skill today")},
    {2, QT_TRANSLATE_NOOP("OnboardingController", "Setup your own\nE-learning Space")},
    {3, QT_TRANSLATE_NOOP("OnboardingController", "Choose a way to\nStudy information")},
    {4, QT_TRANSLATE_NOOP("OnboardingController", "Start Learning from\nThe best platform")},
}};
} // namespace

OnboardingController::OnboardingController(QObject *parent) : ScreenController(parent)
{}

int OnboardingController::currentId() const
{
    return kPages.at(std::size_t(m_currentPage)).id;
}

QString OnboardingController::currentTitle() const
{
    return tr(kPages.at(std::size_t(m_currentPage)).title);
}

QVariantList OnboardingController::pages() const
{
    QVariantList out;
    for (const OnboardingPage &page : kPages)
        out << QVariantMap{{"id", page.id}, {"title", tr(page.title)}};
    return out;
}

void OnboardingController::onStart()
{
    m_ticker = Ticker::create(this);
    connect(m_ticker, &Ticker::tick, this, &OnboardingController::nextPage);
    m_ticker->start(kPageIntervalMs);
}

void OnboardingController::nextPage()
{
    // From the last page, index 3, this gives 4 % 4 = 0, the first page again.
    m_currentPage = (m_currentPage + 1) % int(kPages.size());
    emit changed();
}

void OnboardingController::showPage(int index)
{
    // An index outside the table is dropped here, which keeps at() in the getters from throwing.
    if (index < 0 || index >= int(kPages.size()) || index == m_currentPage)
        return;
    m_currentPage = index;
    emit changed();
}

void OnboardingController::login()
{
    Navigator::instance()->pushNamedAndRemoveAll(Route::Login);
}

void LoginLandingController::signInWithEmail()
{
    Navigator::instance()->pushNamed(Route::SignInWithEmail);
}

void LoginLandingController::createAccount()
{
    Navigator::instance()->pushNamed(Route::Register);
}
