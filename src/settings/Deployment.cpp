/*
 * Reads the administrator's deployment.ini into an IniFile and answers typed questions from it,
 * each with a built-in default used when a key is missing. load decides whether a file is read at
 * all, rejects an unusable one by clearing the ini and recording an error text, and logs timeout
 * warnings for a usable one. Every getter reads m_ini, so a rejected or absent file behaves
 * exactly like an empty one.
 */
#include "Deployment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcDeployment, "zelquist.deployment")

namespace {

// Used when [Web] Timeout or WaitTimeout is absent or not a number.
constexpr std::chrono::milliseconds kDefaultRequestTimeout{20000};
constexpr std::chrono::milliseconds kDefaultWaitTimeout{15000};

// Why a deployment file cannot serve; empty when it can.
QString unusable(const QString &path, const IniFile &ini, const QByteArray &bytes, const QString &readError)
{
    // Checked in this order, so a folder or an unreadable file is named as such rather than as
    // empty.
    if (QFileInfo(path).isDir())
        return QStringLiteral("it is a folder");
    if (!readError.isEmpty())
        return readError;
    if (bytes.trimmed().isEmpty())
        return QStringLiteral("it is empty");
    // A NUL byte marks binary content; an ini text with no section header yields nothing the
    // getters could find.
    if (bytes.contains('\0') || ini.sections().isEmpty())
        return QStringLiteral("it is not a deployment file (no [Section] lines)");
    return {};
}

} // namespace

Deployment::Deployment(IniFile ini)
    : m_ini(std::move(ini))
{
}

Deployment Deployment::load(const QString &programFolder, const QString &overridePath)
{
    const QString path = overridePath.isEmpty() ? programFolder + QStringLiteral("deployment.ini") : overridePath;
    // Only an explicitly named file is tried when absent, so the missing file surfaces as a read
    // error.
    if (overridePath.isEmpty() && !QFileInfo::exists(path))
        return {}; // no deployment file: the built-in values
    QFile file(path);
    QByteArray bytes;
    QString readError;
    // A folder is not opened; unusable reports it.
    if (!QFileInfo(path).isDir()) {
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            readError = file.errorString();
    }
    Deployment deployment(IniFile::fromText(IniFile::decodeFileText(bytes)));
    if (const QString reason = unusable(path, deployment.m_ini, bytes, readError); !reason.isEmpty()) {
        // Clearing the ini makes every getter fall back to its default while m_error explains why.
        deployment.m_ini = {};
        deployment.m_error = QStringLiteral("The deployment file %1 cannot be used: %2.")
                                 .arg(QDir::toNativeSeparators(path), reason);
        return deployment;
    }
    for (const QString &warning : deployment.warnings())
        qCWarning(lcDeployment).noquote() << QDir::toNativeSeparators(path) + QStringLiteral(": ") + warning;
    return deployment;
}

QString Deployment::value(QStringView section, QStringView key, const QString &defaultValue) const
{
    return m_ini.value(section, key, defaultValue);
}

int Deployment::fallbackUserId() const
{
    // The third argument is what intValue gives back when [Identity] lacks the key.
    return m_ini.intValue(u"Identity", u"FallbackUserId", 5317);
}

QStringList Deployment::privilegedUsers() const
{
    QStringList names;
    // Entries are trimmed and upper-cased, so " x1,y2" yields X1 and Y2; an entry of only spaces
    // yields an empty name.
    for (const QString &name : m_ini.value(u"Identity", u"PrivilegedUsers").split(u',', Qt::SkipEmptyParts))
        names << name.trimmed().toUpper();
    return names;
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
    // Each server reads its own key in [Hosts]; a value outside the enumeration gets an empty
    // host.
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
    case Server::EnergySaving: return host(u"EnergySaving", QStringLiteral("energy.norix.example"));
    case Server::EnergySavingChina: return host(u"EnergySavingChina", QStringLiteral("energy.norix.example.cn"));
    }
    return {};
}

QString Deployment::eplanManufacturerCode() const
{
    return m_ini.value(u"Links", u"EplanManufacturer", QStringLiteral("NRX"));
}

QString Deployment::sapGuiShortcut() const
{
    return m_ini.value(u"Programs", u"SapGuiShortcut");
}

QString Deployment::sapSecureNetworkName() const
{
    return m_ini.value(u"Programs", u"SapSecureNetworkName");
}

QString Deployment::supportMail() const
{
    return m_ini.value(u"Mail", u"Support", QStringLiteral("support@norix.example"));
}

std::chrono::milliseconds Deployment::timeout(QStringView key, std::chrono::milliseconds defaultValue,
                                              QString *warning) const
{
    const QString text = m_ini.value(u"Web", key);
    // An absent or empty value is silent; only bad values produce a warning.
    if (text.isEmpty())
        return defaultValue;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    // For example "20s" fails to parse, so the default is used and the warning names it.
    if (!ok) {
        if (warning)
            *warning = QStringLiteral("[Web] %1=%2 is no number of milliseconds; %3 ms are used")
                           .arg(key, text).arg(defaultValue.count());
        return defaultValue;
    }
    // Below a second every request fails at once; without a bound a dead server holds a request for ever.
    const auto bounded = std::clamp(std::chrono::milliseconds(value), kShortestTimeout, kLongestTimeout);
    // The warning appears only when clamping changed the value.
    if (warning && bounded.count() != value)
        *warning = QStringLiteral("[Web] %1=%2 lies outside %3 ... %4 ms; %5 ms are used")
                       .arg(key, text)
                       .arg(kShortestTimeout.count())
                       .arg(kLongestTimeout.count())
                       .arg(bounded.count());
    return bounded;
}

std::chrono::milliseconds Deployment::requestTimeout() const
{
    // No warning pointer is passed here; load logs the messages once through warnings.
    return timeout(u"Timeout", kDefaultRequestTimeout);
}

std::chrono::milliseconds Deployment::waitTimeout() const
{
    return timeout(u"WaitTimeout", kDefaultWaitTimeout);
}

QStringList Deployment::warnings() const
{
    QStringList warnings;
    // The same keys and defaults as requestTimeout and waitTimeout, so the logged warnings
    // describe the values those calls return.
    for (const auto &[key, defaultValue] : {std::pair{u"Timeout", kDefaultRequestTimeout},
                                            std::pair{u"WaitTimeout", kDefaultWaitTimeout}}) {
        QString warning;
        timeout(key, defaultValue, &warning);
        if (!warning.isEmpty())
            warnings << warning;
    }
    return warnings;
}

QString Deployment::campaignCode(int row) const
{
    // Rows of one market share the code of the first of them.
    static constexpr std::pair<int, int> kShared[] = {{10, 0}, {26, 0}, {19, 2}, {31, 6}, {30, 9},
                                                     {46, 15}, {64, 16}, {44, 29}, {55, 42}, {56, 42}};
    // One pass maps a member row to its market's first row; no first row is itself a member, so no
    // chain is needed. Row 55, say, reads Row42.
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
    // Base 0 accepts decimal, 0x hexadecimal and leading-0 octal; an absent or unparsable value
    // gives the built-in checksum.
    const quint32 value = m_ini.value(u"Packages", u"PictureChecksum").toUInt(&ok, 0);
    return ok ? value : 0x74CEFAD8u;
}
