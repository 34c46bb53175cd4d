#pragma once
#include <QString>
#include <QStringList>

// "data science basics" -> "D S B": the first character of each piece split at single spaces
// (empty pieces give nothing), joined with single spaces, upper-cased.
inline QString initialsOf(const QString &text)
{
    QStringList letters;
    for (const QString &piece : text.split(QLatin1Char(' ')))
        if (!piece.isEmpty())
            letters << piece.left(1);
    return letters.join(QLatin1Char(' ')).toUpper();
}
