#pragma once
#include <QString>

// Where the materials a student saves for offline reading are kept: one private folder per
// student in the folder of the preferences (the app's data folder, not its cache: the system must
// not empty it behind the student's back), named from a hash of the student's id. Sign-out
// removes all of it.
namespace OfflineFiles {

// The folder holding every student's folder; tests point it elsewhere.
QString root();
void setRootForTests(const QString &folder);

// The folder of `studentId`'s saved materials (not created here).
QString studentFolder(const QString &studentId);

// Removes every student's saved materials and their indexes. Called at sign-out.
void clear();

} // namespace OfflineFiles
