#pragma once

#include <QString>

// The three-letter language abbreviation of Windows (DEU, DEA, ENU, PTB, ...)
// for a POSIX locale name such as "de_AT.UTF-8" or "sr_RS@latin".
namespace LocaleAbbreviation {

// "ENG" for C, POSIX or an empty name; for a language we do not know, its
// two letters in upper case followed by "X", so no rule takes it for another.
QString fromPosixLocale(QStringView locale);

// The locale of the messages: LC_ALL, else LC_MESSAGES, else LANG.
QString posixMessagesLocale(const QString &lcAll, const QString &lcMessages, const QString &lang);

} // namespace LocaleAbbreviation
