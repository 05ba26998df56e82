#pragma once

#include "catalogue/TableSource.h"
#include "settings/DealerStrings.h"

#include <QDate>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Everything the main window takes from outside when it starts: the command
// line, the user's environment, the folders, the date and the catalogue.
// The program fills it from the system; tests fill it themselves.
struct StartupEnvironment
{
    QStringList arguments; // without the program name
    QProcessEnvironment environment;
    QString userName;
    QString localeAbbreviation; // three letters, e.g. "DEU"
    QDate today;
    bool online = false;

    QString programFolder;
    QString profileFolder;
    QString tempFolder;
    QString settingsFile;
    QString deploymentFile; // empty: deployment.ini in the program folder
    // Where AdditionalSettings.txt is looked for, first match wins; empty: the program folder.
    QStringList configFolders;
    // Where the user data files are looked for, in order, unless FolderLocation
    // says otherwise; the first is written to. Empty: the program folder.
    QStringList dataFolders;

    QString versionText; // major "." two-digit minor, e.g. "2026.12"
    TableSource catalogue;
    DealerStrings dealer = DealerStrings::embedded(); // a dealer's release carries its own

    static StartupEnvironment fromSystem(const QStringList &arguments, TableSource catalogue);
};
