#pragma once

#include "IniFile.h"

#include <chrono>

// Values fixed per deployment rather than per user, read from the file
// ConfigFolders::deploymentFile() picks.
class Deployment final
{
public:
    Deployment() = default;
    explicit Deployment(IniFile ini);

    // A missing deployment.ini beside the program leaves the built-in values. A file
    // that is named but missing, or one that is empty, a folder, unreadable or not
    // a deployment file at all, is an error: error() says which and why, and the
    // caller must not go on with built-in hosts the administrator meant to replace.
    static Deployment load(const QString &programFolder, const QString &overridePath = {});
    QString error() const { return m_error; }

    // Used when the user or domain name gives no id of its own.
    int fallbackUserId() const;
    int fallbackDomainId() const;
    // The upper-case short names of the users who see the country field; site data, empty by default.
    QStringList privilegedUsers() const;

    // Hosts of the maker's servers. A value may carry its own scheme
    // ("http://127.0.0.1:8080"), which then wins over the https setting.
    QString webHost() const;
    QString webHostChina() const;
    QString host(QStringView name, const QString &defaultHost) const;
    enum class Server {
        Files, App, Documents, Configurator, Collaboration, Sap, Eplan, OrderingPlatform,
        AirSpringConfigurator, FlowRateTool, ServoPneumaticsTool, EnergySaving, EnergySavingChina
    };
    QString server(Server server) const;
    QString supportMail() const;
    // The maker's three-letter manufacturer code on the EPLAN Data Portal.
    QString eplanManufacturerCode() const;
    // The SAP GUI's shortcut program ([Programs] SapGuiShortcut); empty when this machine has none.
    QString sapGuiShortcut() const;
    // The secure-network name of the maker's SAP system ([Programs] SapSecureNetworkName).
    QString sapSecureNetworkName() const;

    // Time limits of web requests: the general one and the two bounded waits,
    // each within 1 s ... 120 s; a value that is no number gives the default.
    static constexpr std::chrono::milliseconds kShortestTimeout{1000};
    static constexpr std::chrono::milliseconds kLongestTimeout{120000};
    std::chrono::milliseconds requestTimeout() const;
    std::chrono::milliseconds waitTimeout() const;
    // What load() had to correct (time limits out of range or not numbers), one line each.
    QStringList warnings() const;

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
    std::chrono::milliseconds timeout(QStringView key, std::chrono::milliseconds defaultValue,
                                      QString *warning = nullptr) const;

    IniFile m_ini;
    QString m_error;
};
