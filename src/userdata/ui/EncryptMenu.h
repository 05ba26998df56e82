#pragma once

#include "userdata/FileEncryption.h"

#include <QHash>
#include <QMenu>

#include <functional>

class Session;

// The menu that encrypts a user data file in place for an audience: one
// user, one domain, the maker's internal users (a dealer's customers in a
// dealer's release) or everybody. It asks for the number where the audience
// needs one, then for the file.
class EncryptMenu final : public QMenu
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EncryptMenu)

public:
    EncryptMenu(Session &session, QWidget *parent);

    // Runs the command of an audience, as its entry does.
    void encrypt(FileEncryption::Audience audience);

    // Replaceable for tests: the typed number (none when cancelled), the file chosen
    // (empty when cancelled) and the messages.
    std::function<std::optional<QString>(const QString &title, const QString &prompt)> askNumber;
    std::function<QString(const QString &title)> askFile;
    std::function<void(const QString &title, const QString &text, bool error)> showMessage;

private:
    Session &m_session;
    QHash<int, QString> m_captions; // by audience
};
