#include "Deployment.h"

Deployment::Deployment(IniFile ini)
    : m_ini(std::move(ini))
{
}

Deployment Deployment::load(const QString &programFolder, const QString &overridePath)
{
    return Deployment(IniFile::load(overridePath.isEmpty()
                                        ? programFolder + QStringLiteral("deployment.ini")
                                        : overridePath));
}

QString Deployment::value(QStringView section, QStringView key, const QString &defaultValue) const
{
    return m_ini.value(section, key, defaultValue);
}

int Deployment::fallbackUserId() const
{
    return m_ini.intValue(u"Identity", u"FallbackUserId", 5317);
}

int Deployment::fallbackDomainId() const
{
    return m_ini.intValue(u"Identity", u"FallbackDomainId", 2846);
}

QString Deployment::webHost() const
{
    return m_ini.value(u"Hosts", u"Web", QStringLiteral("www.norix.example"));
}

QString Deployment::webHostChina() const
{
    return m_ini.value(u"Hosts", u"WebChina", QStringLiteral("www.norix.example.cn"));
}
