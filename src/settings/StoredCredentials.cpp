/*
 * Reads and writes the stored log-ins, decrypting and encrypting each through CredentialCipher
 * with a pass phrase that the Deployment supplies under the value's own name. load gathers one
 * message for each value that fails to decrypt and falls back to the scrambled values of older
 * releases when the shop user comes out empty. save writes only what it can encrypt, or empty text
 * for an empty value.
 */
#include "StoredCredentials.h"

#include "CredentialCipher.h"
#include "Deployment.h"
#include "SettingsStore.h"
#include "userdata/TextScrambler.h"

#include <QCoreApplication>

namespace StoredCredentials {

namespace {

const QString kShopUser = QStringLiteral("OLSUSR");
const QString kShopPassword = QStringLiteral("OLSPW");
const QString kEplanUser = QStringLiteral("EPlanUserName");
const QString kEplanPassword = QStringLiteral("EPlanPassword");

// The pass phrase of a value is a deployment secret of the same name.
QString decrypted(const SettingsStore &store, const Deployment &deployment, const QString &name, QStringList &problems)
{
    // Nothing stored is not a problem: the field stays empty and no message is added.
    const QString stored = store.readText(name);
    if (stored.isEmpty())
        return {};
    const QString passPhrase = deployment.secret(name);
    // A missing pass phrase is treated like a failed decryption, so it also yields a message.
    const std::optional<QString> text = passPhrase.isEmpty() ? std::nullopt : CredentialCipher::decrypt(stored, passPhrase);
    if (!text) {
        problems << QCoreApplication::translate("StoredCredentials",
                                                "The stored value %1 could not be decrypted; please enter it again.")
                        .arg(name);
        return {};
    }
    return *text;
}

void encrypted(SettingsStore &store, const Deployment &deployment, const QString &name, const QString &value)
{
    // An empty value is written as empty text without needing a pass phrase, which clears the
    // stored log-in.
    if (value.isEmpty()) {
        store.writeText(name, QString());
        return;
    }
    const QString passPhrase = deployment.secret(name);
    // Without a pass phrase, or when encryption fails, nothing is written and the store keeps its
    // old text.
    if (passPhrase.isEmpty())
        return;
    if (const std::optional<QString> text = CredentialCipher::encrypt(value, passPhrase))
        store.writeText(name, *text);
}

} // namespace

Loaded load(const SettingsStore &store, const Deployment &deployment, bool eplanClientPresent)
{
    Loaded loaded;
    Values &v = loaded.values;
    v.shopUser = decrypted(store, deployment, kShopUser, loaded.problems);
    v.shopPassword = decrypted(store, deployment, kShopPassword, loaded.problems);
    // Also reached after a failed decryption, whose message stays in problems.
    if (v.shopUser.isEmpty()) {
        bool ok = false;
        const uint key = deployment.secret(u"LegacyCredentialKey").trimmed().toUInt(&ok);
        // The key must parse as an unsigned number that fits in 16 bits. The old values are used
        // only when OLSU is not empty, and OLSP is then taken with it.
        if (ok && key <= 0xFFFF) {
            if (const QString user = store.readText(u"OLSU"); !user.isEmpty()) {
                v.shopUser = TextScrambler::unscramble(user, quint16(key));
                v.shopPassword = TextScrambler::unscramble(store.readText(u"OLSP"), quint16(key));
            }
        }
    }
    if (eplanClientPresent) {
        v.eplanUser = decrypted(store, deployment, kEplanUser, loaded.problems);
        v.eplanPassword = decrypted(store, deployment, kEplanPassword, loaded.problems);
    }
    return loaded;
}

void save(SettingsStore &store, const Values &values, const Deployment &deployment)
{
    encrypted(store, deployment, kShopUser, values.shopUser);
    encrypted(store, deployment, kShopPassword, values.shopPassword);
    // Empty values are skipped here, so emptying the second log-in leaves its stored value in
    // place.
    if (!values.eplanUser.isEmpty())
        encrypted(store, deployment, kEplanUser, values.eplanUser);
    if (!values.eplanPassword.isEmpty())
        encrypted(store, deployment, kEplanPassword, values.eplanPassword);
}

} // namespace StoredCredentials
