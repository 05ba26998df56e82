#pragma once

#include "IniFile.h"

#include <chrono>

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

    // Hosts of the maker's servers. A value may carry its own scheme
    // ("http://127.0.0.1:8080"), which then wins over the https setting.
    QString webHost() const;
    QString webHostChina() const;
    QString host(QStringView name, const QString &defaultHost) const;
    enum class Server {
        Files, App, Documents, Configurator, Collaboration, Sap, Eplan, OrderingPlatform,
        AirSpringConfigurator, FlowRateTool, ServoPneumaticsTool
    };
    QString server(Server server) const;
    QString supportMail() const;
    // The maker's three-letter manufacturer code on the EPLAN Data Portal.
    QString eplanManufacturerCode() const;

    // Time limits of web requests: the general one and the two bounded waits.
    std::chrono::milliseconds requestTimeout() const;
    std::chrono::milliseconds waitTimeout() const;

    // The 16-hex-digit campaign code of a language row; rows that share a market share a code.
    QString campaignCode(int row) const;
    QString deliveryGuestPrefix() const;
    // Checksum of the picture package of this release: a profile copy with another one is stale.
    quint32 pictureChecksum() const;

    // A secret of this deployment (base keys, pass phrases); empty when the
    // deployment file does not set it: the program holds none of them itself.
    QString secret(QStringView name) const;

    QString value(QStringView section, QStringView key, const QString &defaultValue = {}) const;

private:
    IniFile m_ini;
};
