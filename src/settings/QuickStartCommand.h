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

    // Environment references (%NAME%) are expanded first, then the product
    // placeholders. A program's command line is split into arguments before
    // the product values go in, so that no product text can add an argument.
    static QuickStartCommand resolve(const QString &commandTemplate, const Values &values,
                                     const QProcessEnvironment &environment);

    static QString expandEnvironment(const QString &text, const QProcessEnvironment &environment);
    static QString expandPlaceholders(QString text, const Values &values);
};
