#pragma once

#include <QDialog>

#include <optional>

class QLineEdit;
class Session;

// Asks for the EPLAN Data Portal log-in before each hand-over to its client.
class EplanCredentialsDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EplanCredentialsDialog)

public:
    struct Credentials
    {
        QString user;
        QString password;
    };

    EplanCredentialsDialog(const Credentials &preset, QWidget *parent = nullptr);

    Credentials credentials() const;

    // The log-in as confirmed, preset with the session's last one and kept as its new one;
    // nothing when the user cancelled.
    static std::optional<Credentials> ask(Session &session, QWidget *parent);

private:
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
};
