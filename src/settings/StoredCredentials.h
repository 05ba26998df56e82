#pragma once

#include <QString>
#include <QStringList>

class Deployment;
class SettingsStore;

// The online-shop and EPLAN log-ins as the settings store keeps them:
// encrypted, each under a pass phrase of its own that the deployment holds.
namespace StoredCredentials {

struct Values
{
    QString shopUser;
    QString shopPassword;
    QString eplanUser;
    QString eplanPassword;
};

struct Loaded
{
    Values values;
    // One line per stored value that could not be decrypted; that field stays empty.
    QStringList problems;
};

// The EPLAN log-in is read only where its client is installed. When the shop
// user decrypts to nothing, the scrambled values of older releases are taken.
Loaded load(const SettingsStore &store, const Deployment &deployment, bool eplanClientPresent);
// The shop log-in always (empty as empty text), the EPLAN log-in when not empty.
// A value whose pass phrase the deployment lacks keeps what the store holds.
void save(SettingsStore &store, const Values &values, const Deployment &deployment);

} // namespace StoredCredentials
