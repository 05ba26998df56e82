#pragma once

#include <QProcessEnvironment>
#include <QString>

// What the program asks the operating system about the user and the machine.
namespace SystemInfo {

QProcessEnvironment environment();
// The log-on name of the user.
QString userName();
// The three-letter language abbreviation of the user's locale.
QString localeAbbreviation(const QProcessEnvironment &environment);
// Whether any network interface other than loopback is up with an address.
bool isOnline();

QString programFolder();
// Per-user data: $XDG_DATA_HOME/Norix/Zelquist/
QString profileFolder();
// $TMPDIR, else /tmp, with a trailing "/".
QString tempFolder(const QProcessEnvironment &environment);
// The settings store: $XDG_CONFIG_HOME/Norix/Zelquor.ini
QString settingsFile();

} // namespace SystemInfo
