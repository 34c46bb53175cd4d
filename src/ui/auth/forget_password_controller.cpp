/*
 * Drives the code screen and its panels. In recovery the e-mail panel obtains an id, the code
 * panel trades id and code for a token, and the password panel spends the token; the screen
 * controller keeps what passes between them and derives the visible stage from its flags. The
 * panels and the screen watch the same auth store, whose code status drives the progress display
 * and the error toast. Requests run as coroutines through guarded, which yields no value on
 * failure.
 */
#include "auth/forget_password_controller.h"
#include "components/session_watcher.h"
#include "components/toaster.h"
#include "platform/sms_user_consent.h"
#include "router/navigator.h"
#include "store/auth.module.h"
#include "store/statuses.h"
#include "store/store_registry.h"
#include "utils/countdown.h"
#include "utils/device_platform.h"
#include "utils/guarded.h"

// ---- ForgetPasswordController

ForgetPasswordController::ForgetPasswordController(QObject *parent)
    : ScreenController(parent), m_session(new SessionWatcher(this, SessionWatcher::Mode::Quiet))
{}

void ForgetPasswordController::setUserVerification(bool on)
{
    m_userVerification = on;
    emit changed();
}

void ForgetPasswordController::onStart()
{
    m_auth = StoreRegistry::instance().authState();
    connect(m_auth, &AuthState::changed, this, &ForgetPasswordController::onAuthChanged);
}

void ForgetPasswordController::onAuthChanged()
{
    // The failure message of the code step is shown here, so the panels can simply end when a
    // request gives nothing.
    if (m_auth && m_auth->codeStatus() == Status::Failed)
        CustomToast::ShowMessage(m_auth->hasMessage() ? m_auth->message() : tr("Some error occurred"));
    emit changed();
}

// User verification stays on Code throughout. In recovery neither flag gives Email, m_codeSent
// alone gives Code, and both give NewPassword.
ForgetPasswordController::Stage ForgetPasswordController::stage() const
{
    if (m_userVerification || (m_codeSent && !m_codeVerified))
        return Stage::Code;
    return m_codeSent ? Stage::NewPassword : Stage::Email;
}

void ForgetPasswordController::codeSent(const QString &verificationId, const QString &email)
{
    m_codeSent = true;
    m_verificationText = verificationId;
    m_email = email;
    emit changed();
}

void ForgetPasswordController::codeVerified(const QString &token)
{
    // User verification has no password step, so the token is not kept and the screen goes
    // straight to sign-in.
    if (m_userVerification) {
        CustomToast::ShowMessage(tr("User Verification Succesfully"));
        toSignIn();
        return;
    }
    m_verificationText = token;
    m_codeVerified = true;
    emit changed();
}

void ForgetPasswordController::passwordReset(bool done)
{
    if (!done)
        return;
    CustomToast::ShowMessage(tr("Password Reseted Succesfully"));
    toSignIn();
}

void ForgetPasswordController::leaveVerification()
{
    // Only this way out clears the store's temporary data; codeVerified goes to sign-in with it
    // still in place.
    if (m_auth)
        m_auth->clearTemporary();
    toSignIn();
}

void ForgetPasswordController::close()
{
    if (m_session->hasLeft())
        return;
    // Marked before the pop, so a second press finds hasLeft true and does not pop the screen
    // underneath as well.
    m_session->markLeft();
    Navigator::instance()->pop();
}

void ForgetPasswordController::toSignIn()
{
    if (m_session->hasLeft())
        return;
    // Cut off before leaving, so that store changes during sign-in raise no more toasts from this
    // screen.
    if (m_auth)
        disconnect(m_auth, nullptr, this, nullptr);
    m_session->sendToSignIn();
}

// ---- CodePanelController

CodePanelController::CodePanelController(QObject *parent)
    : ScreenController(parent), m_auth(StoreRegistry::instance().authState())
{
    // Lets QML read fetching again, and what a panel derives from it, after each store change.
    connect(m_auth, &AuthState::changed, this, &ScreenController::changed);
}

bool CodePanelController::fetching() const
{
    return m_auth && m_auth->codeStatus() == Status::Fetching;
}

// ---- ForgotPasswordEmailController

QCoro::Task<void> ForgotPasswordEmailController::submitEmail()
{
    if (m_email.isEmpty()) {
        CustomToast::ShowMessage(tr("Fields must not be empty"));
        co_return;
    }
    if (!m_auth)
        co_return;
    // A copy, because the field can be edited while the request runs and the signal has to name
    // the address that was actually used.
    const QString email = m_email;
    const std::optional<QString> id =
        co_await guarded(this, [&] { return m_auth->sendForgotPasswordVerificationCode(email); });
    if (id)
        emit submitted(*id, email);
}

// ---- VerifyOtpController

VerifyOtpController::VerifyOtpController(QObject *parent)
    : CodePanelController(parent),
      m_countdown(new Countdown(kCountdownMs, true, this)),
      m_resendBlock(new Countdown(kResendBlockMs, false, this))
{
    connect(m_countdown, &Countdown::remainingChanged, this, &ScreenController::changed);
    // An expired countdown asks for a code directly, without the resend block being consulted.
    connect(m_countdown, &Countdown::reachedZero, this, [this] { requestNewCode(); });
    connect(m_resendBlock, &Countdown::reachedZero, this, [this] {
        m_resendBlocked = false;
        emit changed();
    });
}

VerifyOtpController::~VerifyOtpController()
{
    // m_consent is set only on Android, and may be null even there.
    if (m_consent)
        m_consent->stopListening();
}

void VerifyOtpController::onStart()
{
    connect(m_auth, &AuthState::changed, this, &VerifyOtpController::onAuthChanged);
    // Records the starting state, so that onAuthChanged acts only on later differences.
    m_buttonsWereVisible = buttonsVisible();
    if (m_buttonsWereVisible)
        m_countdown->start();
    if (DevicePlatform::isAndroid()) {
        m_consent = SmsUserConsent::instance();
        if (m_consent) {
            connect(m_consent, &SmsUserConsent::messageReceived, this, &VerifyOtpController::fillFromMessage);
            m_consent->listen();
        }
    }
    // No earlier panel has asked for a code in this mode, so the first one is requested here. The
    // mode has to be set before onStart runs.
    if (m_userVerification)
        requestNewCode();
}

void VerifyOtpController::onAuthChanged()
{
    // The countdown goes with the buttons and starts afresh when they return.
    const bool visible = buttonsVisible();
    // Store changes that leave the buttons as they were must not restart the count. In user
    // verification they are always visible, so this never applies there.
    if (visible != m_buttonsWereVisible) {
        m_buttonsWereVisible = visible;
        if (visible)
            m_countdown->start();
        else
            m_countdown->stop();
    }
}

void VerifyOtpController::fillFromMessage(const QString &message)
{
    // Goes through setCode, so a six-character code from a message is checked at once, as if
    // typed.
    if (const std::optional<QString> code = SmsUserConsent::extractCode(message))
        setCode(*code);
}

void VerifyOtpController::setVerificationId(const QString &id)
{
    m_verificationId = id;
    emit changed();
}

void VerifyOtpController::setCode(const QString &code)
{
    // Setting the same text again, as a QML binding may do, must not send a second check.
    if (code == m_code)
        return;
    m_code = code;
    emit changed();
    if (m_code.size() == kCodeLength)
        checkCode();
}

QString VerifyOtpController::countdownText() const
{
    return m_countdown->text();
}

bool VerifyOtpController::countdownRunning() const
{
    return m_countdown->isRunning();
}

QString VerifyOtpController::subtitle() const
{
    return m_auth && m_auth->status() == Status::PhoneNotVerified ? tr("Enter the code sent to the phone")
                                                                  : tr("Enter the code sent to the email");
}

// Checks an unchanged code again after a refusal, which setCode would ignore.
void VerifyOtpController::verify()
{
    if (m_code.size() == kCodeLength)
        checkCode();
}

void VerifyOtpController::resend()
{
    if (m_resendBlocked)
        return;
    // Back to the full 300 seconds, so the automatic request does not follow soon after this one.
    m_countdown->start();
    requestNewCode();
}

// Success is judged by mode: recovery needs a token for the next panel, while user verification
// only needs the code status not to be Failed and passes on "" when no token came.
QCoro::Task<void> VerifyOtpController::checkCode()
{
    // A guarded pointer of its own, tested again after the await because the store may be
    // destroyed while the request runs.
    QPointer<AuthState> auth = m_auth;
    if (!auth)
        co_return;
    const std::optional<QString> token =
        co_await guarded(this, [&] { return auth->verifyVerificationCode(verificationId(), m_code); });
    if (!auth)
        co_return;
    // A refused code keeps the panel (the screen has shown the backend's message).
    if (m_userVerification ? auth->codeStatus() != Status::Failed : token.has_value())
        emit verified(token.value_or(QString("")));
}

QCoro::Task<void> VerifyOtpController::requestNewCode()
{
    QPointer<AuthState> auth = m_auth;
    if (!auth)
        co_return;
    if (m_userVerification) {
        const std::optional<QString> id = co_await guarded(this, [&] { return auth->requestUserVerfication(); });
        m_receivedId = id.value_or(QString(""));
        // Blocks resending whether or not an id came back; recovery below does so only after a
        // success, so a failed request there can be repeated at once.
        blockResend();
        co_return;
    }
    // Password recovery: a new code for the same address, checked against its new id.
    const std::optional<QString> id =
        co_await guarded(this, [&] { return auth->sendForgotPasswordVerificationCode(m_email); });
    if (!id)
        co_return;
    // Set without a signal of its own: blockResend emits changed for the new id and the block
    // together.
    m_verificationId = *id;
    blockResend();
}

void VerifyOtpController::blockResend()
{
    m_resendBlocked = true;
    m_resendBlock->start();
    emit changed();
}

// ---- ResetPasswordController

QCoro::Task<void> ResetPasswordController::submitPassword()
{
    if (m_password.isEmpty() || !m_auth)
        co_return;
    const std::optional<bool> result =
        co_await guarded(this, [this] { return m_auth->resetPassword(m_resetToken, m_password); });
    emit changed();
    // No value (the request failed) and false (the reset was refused) both keep the panel open,
    // and done is not emitted.
    if (result.value_or(false))
        emit done(true);
}
