#pragma once

#include "IniFile.h"

// Values fixed per deployment rather than per user: read from deployment.ini
// beside the executable, or from the file named by ZELQUIST_DEPLOYMENT.
class Deployment final
{
public:
    Deployment() = default;
    explicit Deployment(IniFile ini);

    static Deployment load(const QString &programFolder, const QString &overridePath = {});

    // Used when the user or domain name gives no id of its own.
    int fallbackUserId() const;
    int fallbackDomainId() const;

    // Host names of the maker's public web server and its Chinese counterpart.
    QString webHost() const;
    QString webHostChina() const;

    QString value(QStringView section, QStringView key, const QString &defaultValue = {}) const;

private:
    IniFile m_ini;
};
