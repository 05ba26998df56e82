#pragma once

#include <QByteArray>
#include <QString>

// The scrambler of user data files: a 16-bit rolling key over the bytes of a
// line in the 8-bit code page, packed into base-64 characters without padding,
// so that an encrypted file stays a line-oriented INI text. Files move between
// installations, so the code page is Windows-1252 everywhere.
namespace TextScrambler {

QByteArray scrambleBytes(const QByteArray &bytes, quint16 key);
QByteArray unscrambleBytes(const QByteArray &scrambled, quint16 key);

// Three bytes give four characters, two give three, one gives two.
QString pack(const QByteArray &bytes);
// Characters outside the alphabet count as 0.
QByteArray unpack(QStringView packed);

QString scramble(const QString &text, quint16 key);
QString unscramble(QStringView packed, quint16 key);

// The key of the value of numeric key n: the base raised by 9 for every nine
// numbers from 1 on (1 ... 9 the base itself, 10 ... 18 base + 9); n = 0 adds
// nothing; n < 0 adds |((|n| - 1) rem 9) + 1 - n|.
quint16 lineKey(int n, quint16 base);

// Windows-1252; characters it lacks become "?".
QByteArray toCodePage(const QString &text);
// Where the first character Windows-1252 lacks stands; -1 when it holds them all.
qsizetype firstOutsideCodePage(QStringView text);
QString fromCodePage(const QByteArray &bytes);

} // namespace TextScrambler
