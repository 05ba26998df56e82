/*
 * Builds a menu with one entry per encryption audience and encrypts a chosen text file in place
 * for it. Each entry's caption is kept by audience, so encrypt can title its dialogs. All user
 * interaction goes through three replaceable function members set in the constructor. encrypt
 * calls them in order: a number for the user and domain audiences, then a file, then a message
 * when encryption fails.
 */
#include "EncryptMenu.h"

#include "session/Session.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

const QString kUserCaption = QStringLiteral("Encrypt TXT for single User ID");
const QString kDomainCaption = QStringLiteral("Encrypt TXT for User Domain D-");

} // namespace

EncryptMenu::EncryptMenu(Session &session, QWidget *parent)
    : QMenu(parent)
    , m_session(session)
{
    setObjectName(QStringLiteral("PopupMenuEncrypt"));
    using FileEncryption::Audience;
    // In a dealer's release, the internal entry's caption names the dealer.
    const QString internalCaption = m_session.dealerMode()
        ? QStringLiteral("Encrypt TXT file for customers of ") + m_session.dealerStrings().text(DealerStrings::DisplayName)
        : QStringLiteral("Encrypt TXT for Norix internal use");
    // The table's order is the menu's order; each entry gets an object name and is mapped to its
    // audience.
    const std::tuple<const char *, QString, Audience> entries[] = {
        {"MenuItemEncode", kUserCaption, Audience::User},
        {"MenuEncodeTXT", internalCaption, Audience::Internal},
        {"EncryptTXTforUserDomain", kDomainCaption, Audience::Domain},
        {"EncryptTXTforEVERYBODY", QStringLiteral("Encrypt TXT for EVERYBODY"), Audience::Everybody},
    };
    for (const auto &[name, caption, audience] : entries) {
        QAction *entry = addAction(caption);
        m_captions.insert(int(audience), caption);
        entry->setObjectName(QString::fromLatin1(name));
        // The init-capture copies the audience, since structured bindings cannot be captured by
        // name before C++20.
        connect(entry, &QAction::triggered, this, [this, audience = audience] { encrypt(audience); });
    }
    // Cancel gives none; OK with an empty field gives an empty text, which later fails the number
    // check.
    askNumber = [this](const QString &title, const QString &prompt) -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(parentWidget(), title, prompt, QLineEdit::Normal, {}, &ok);
        return ok ? std::optional<QString>(text) : std::nullopt;
    };
    askFile = [this](const QString &title) {
        return QFileDialog::getOpenFileName(parentWidget(), title, QDir::currentPath(), QStringLiteral("TXT files (*.txt)"));
    };
    showMessage = [this](const QString &title, const QString &text, bool error) {
        if (error)
            QMessageBox::warning(parentWidget(), title, text);
        else
            QMessageBox::information(parentWidget(), title, text);
    };
}

void EncryptMenu::encrypt(FileEncryption::Audience audience)
{
    using FileEncryption::Audience;
    FileEncryption::Keys keys;
    QString title = m_captions.value(int(audience));
    if (audience == Audience::User || audience == Audience::Domain) {
        const bool user = audience == Audience::User;
        const std::optional<QString> typed =
            askNumber(user ? kUserCaption : kDomainCaption,
                      user ? QStringLiteral("Enter User ID as shown in Settings (4 digits):")
                           : QStringLiteral("Enter User Domain ID as shown in Settings D-(only the 4 digits):"));
        if (!typed)
            return;
        bool ok = false;
        // The number is read in base 10 after trimming and must fit 16 bits, e.g. " 0042 " gives
        // 42, while 70000 or "12a" shows an error and stops.
        const uint number = typed->trimmed().toUInt(&ok, 10);
        if (!ok || number > 0xFFFF)
            return showMessage(title, QStringLiteral("\"%1\" is not a valid number.").arg(*typed), true);
        // The same number fills both halves of the key pair.
        keys = {quint16(number), quint16(number)};
        title = kUserCaption; // both ask for the file under the user command's caption
    } else {
        // User and domain ids are 0 here because only the common, internal and dealer keys are
        // read from the reader.
        const FileEncryption::Reader reader = FileEncryption::readerFor(
            m_session.deployment(), m_session.dealerStrings(), 0, 0, m_session.internalMode());
        if (audience == Audience::Everybody) {
            keys = {reader.commonKey, reader.commonKey};
        } else {
            // Products always take the internal key; a dealer's values the dealer's.
            keys = {reader.internalKey, m_session.dealerMode() ? reader.dealerKey : reader.internalKey};
        }
    }
    const QString path = askFile(title);
    // An empty path means the file dialog was cancelled, and nothing is shown.
    if (path.isEmpty())
        return;
    const QString error = FileEncryption::encryptFile(path, audience, keys);
    // Success shows no message; only an error reaches showMessage.
    if (!error.isEmpty())
        showMessage(title, error + QStringLiteral("\n\nThe file was not changed."), true);
}
