/*
 * Decides what a tapped course card leads to and carries it out. courseTapOutcome() only maps the
 * model's checks to an outcome; tapCourse() acts on it with a dialog or a route push and hands the
 * same outcome back, so the caller can tell whether the course was opened.
 */
#include "courses/course_tap.h"
#include "components/dialog_host.h"
#include "router/navigator.h"
#include <QCoreApplication>

// The order matters when several checks hold: a course both blocked and ended gives PaymentDue,
// because the blocked check comes first.
CourseTapOutcome courseTapOutcome(const ProductVariantModel &course)
{
    if (course.isProductBlocked())
        return CourseTapOutcome::PaymentDue;
    if (course.isProductUnenrolled())
        return CourseTapOutcome::Unenrolled;
    if (course.isProductEnded())
        return CourseTapOutcome::Ended;
    if (!course.isProductVariantExpired())
        return CourseTapOutcome::Open;
    return CourseTapOutcome::PaymentDue;
}

QString courseTapOutcomeName(CourseTapOutcome outcome)
{
    switch (outcome) {
    case CourseTapOutcome::PaymentDue: return QStringLiteral("paymentDue");
    case CourseTapOutcome::Unenrolled: return QStringLiteral("unenrolled");
    case CourseTapOutcome::Ended: return QStringLiteral("ended");
    // Open leaves the switch for the final return, which also names a value outside the enum.
    case CourseTapOutcome::Open: break;
    }
    return QStringLiteral("open");
}

CourseTapOutcome tapCourse(const ProductVariantModel &course)
{
    const CourseTapOutcome outcome = courseTapOutcome(course);
    switch (outcome) {
    case CourseTapOutcome::PaymentDue:
        // A free function has no tr() of its own, so the translation context is spelled out in
        // each call.
        DialogHost::instance()->show(QCoreApplication::translate("CourseTap", "Payment Due!"),
                                     QCoreApplication::translate("CourseTap",
                                                                 "You have unpaid pending invoices for this course. "
                                                                 "Please clear your dues to access this course"));
        break;
    case CourseTapOutcome::Unenrolled:
        DialogHost::instance()->show(
            QCoreApplication::translate("CourseTap", "Course Unenrolled!"),
            QCoreApplication::translate("CourseTap",
                                        "You have been unenrolled from the course. Please contact your admin"));
        break;
    case CourseTapOutcome::Ended:
        DialogHost::instance()->show(
            QCoreApplication::translate("CourseTap", "Course Ended!"),
            QCoreApplication::translate("CourseTap", "The course has ended , you can no longer view its content"));
        break;
    case CourseTapOutcome::Open: Navigator::instance()->pushNamed(Route::Course, QVariant::fromValue(course)); break;
    }
    return outcome;
}
