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

QString Deployment::host(QStringView name, const QString &defaultHost) const
{
    return m_ini.value(u"Hosts", name, defaultHost);
}

QString Deployment::webHost() const
{
    return host(u"Web", QStringLiteral("www.norix.example"));
}

QString Deployment::webHostChina() const
{
    return host(u"WebChina", QStringLiteral("www.norix.example.cn"));
}

QString Deployment::server(Server server) const
{
    switch (server) {
    case Server::Files: return host(u"Files", QStringLiteral("files.norix.example"));
    case Server::App: return host(u"App", QStringLiteral("app.intra.norix.example"));
    case Server::Documents: return host(u"Documents", QStringLiteral("docs.intra.norix.example"));
    case Server::Configurator: return host(u"Configurator", QStringLiteral("configurator.norix.example"));
    case Server::Collaboration: return host(u"Collaboration", QStringLiteral("share.intra.norix.example"));
    case Server::Sap: return host(u"SAP", QStringLiteral("sap.intra.norix.example"));
    case Server::Eplan: return host(u"EPLAN", QStringLiteral("eplan.norix.example"));
    case Server::OrderingPlatform: return host(u"OrderingPlatform", QStringLiteral("osp.intra.norix.example"));
    case Server::AirSpringConfigurator: return host(u"AirSpring", QStringLiteral("airspring.norix.example"));
    case Server::FlowRateTool: return host(u"FlowRate", QStringLiteral("flowrate.norix.example"));
    case Server::ServoPneumaticsTool: return host(u"ServoPneumatics", QStringLiteral("servo.norix.example"));
    }
    return {};
}

QString Deployment::eplanManufacturerCode() const
{
    return m_ini.value(u"Links", u"EplanManufacturer", QStringLiteral("NRX"));
}

QString Deployment::supportMail() const
{
    return m_ini.value(u"Mail", u"Support", QStringLiteral("support@norix.example"));
}

std::chrono::milliseconds Deployment::requestTimeout() const
{
    return std::chrono::milliseconds(m_ini.intValue(u"Web", u"Timeout", 20000));
}

std::chrono::milliseconds Deployment::waitTimeout() const
{
    return std::chrono::milliseconds(m_ini.intValue(u"Web", u"WaitTimeout", 15000));
}

QString Deployment::campaignCode(int row) const
{
    // Rows of one market share the code of the first of them.
    static constexpr std::pair<int, int> kShared[] = {{10, 0}, {26, 0}, {19, 2}, {31, 6}, {30, 9},
                                                     {46, 15}, {64, 16}, {44, 29}, {55, 42}, {56, 42}};
    for (const auto &[member, first] : kShared) {
        if (row == member)
            row = first;
    }
    const QString configured = m_ini.value(u"Campaign", QStringLiteral("Row%1").arg(row));
    if (!configured.isEmpty())
        return configured;
    // Any fixed code per row serves; this one is derived from the row.
    quint64 z = 0x5A31C0DEULL + quint64(row) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return QStringLiteral("%1").arg(z, 16, 16, QLatin1Char('0'));
}

QString Deployment::deliveryGuestPrefix() const
{
    return m_ini.value(u"Delivery", u"GuestPrefix", QStringLiteral("GUEST"));
}

QString Deployment::secret(QStringView name) const
{
    return m_ini.value(u"Secrets", name);
}

quint32 Deployment::pictureChecksum() const
{
    bool ok = false;
    const quint32 value = m_ini.value(u"Packages", u"PictureChecksum").toUInt(&ok, 0);
    return ok ? value : 0x74CEFAD8u;
}
