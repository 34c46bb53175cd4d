#pragma once
#include <QCoroTask>
#include <QObject>
#include <QPointer>

// After a confirmed session: open the first form the backend asks for on top of the current
// screen, or replace the whole stack with My Courses (no form, an empty list, or a failure).
// Nothing happens when `screen` has gone away in the meantime.
QCoro::Task<void> openPendingFormOrCourses(QPointer<QObject> screen);
