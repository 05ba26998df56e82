#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The command-line switches: "/" or "-" followed by the letter, any case.
//   S      behave as for a user outside the maker's domain
//   N      load no additional-information files
//   1 ... 9  skip additional-information file n
// Besides them, "--screenshot FILE" saves a picture of the main window once
// start-up has completed and then closes the program.
struct StartupSwitches
{
    bool outside = false;
    bool noAddInfoFiles = false;
    std::array<bool, 10> skipAddInfo{}; // index 1 ... 9
    QString screenshotFile;

    // arguments without the program name
    static StartupSwitches parse(const QStringList &arguments);
    // The platform's switch test: "/" or "-" and the name, ignoring case.
    static bool hasSwitch(const QStringList &arguments, QStringView name);

    bool skipsAddInfo(int number) const;
};
