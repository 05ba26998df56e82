#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// What a quick-start button does with its command template.
struct QuickStartCommand
{
    enum class Kind { StartProgram, OpenAddress, OpenLink };

    struct Values
    {
        QString partNo;
        QString typeCode;
        QString edit1;
        QString edit2;
        QString programFolder; // with its trailing "/"
    };

    Kind kind = Kind::OpenLink;
    QString program;       // StartProgram
    QStringList arguments; // StartProgram
    QString target;        // OpenAddress and OpenLink

    // The product placeholders (%partno%, %type%, %typeshort%, %edit1%,
    // %edit2%, %exedir%) and environment references (%NAME%) are expanded in
    // one pass, and a program's command line is split into arguments before
    // anything goes in, so that no value can add an argument or a placeholder.
    static QuickStartCommand resolve(const QString &commandTemplate, const Values &values,
                                     const QProcessEnvironment &environment);

    static QString expand(const QString &text, const Values &values, const QProcessEnvironment &environment);
};
