#pragma once
#include "models/product_variant_model.h"
#include <QString>

// What a tap on a course card does, the first check that holds deciding: blocked, unenrolled,
// ended, open (not expired), and otherwise payment due (expired through expiresAt alone).
enum class CourseTapOutcome { PaymentDue, Unenrolled, Ended, Open };

CourseTapOutcome courseTapOutcome(const ProductVariantModel &course);
QString courseTapOutcomeName(CourseTapOutcome outcome);

// Acts on the tap: pushes Route::Course with the course record, or shows the dialog.
CourseTapOutcome tapCourse(const ProductVariantModel &course);
