/*
 * Builds a modal log-in dialog for the EPLAN Data Portal, with a user field and a masked password
 * field preset from a given pair. The static ask reads the session's stored credentials and
 * presets the dialog with them. On OK it writes the typed pair back into the stored set before
 * returning it, so the next call starts from the last confirmed log-in.
 */
#include "EplanCredentialsDialog.h"

#include "session/Session.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

EplanCredentialsDialog::EplanCredentialsDialog(const Credentials &preset, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EplanCredentialsDialog"));
    setWindowTitle(QStringLiteral("Please enter your EPLAN credentials"));
    m_user = new QLineEdit(preset.user, this);
    m_user->setObjectName(QStringLiteral("EditEplanUser"));
    m_password = new QLineEdit(preset.password, this);
    m_password->setObjectName(QStringLiteral("EditEplanPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("EPLAN user name "), m_user);
    form->addRow(QStringLiteral("EPLAN password "), m_password);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // Focusing and selecting the preset user name lets the first keystroke replace it.
    m_user->setFocus();
    m_user->selectAll();
}

EplanCredentialsDialog::Credentials EplanCredentialsDialog::credentials() const
{
    return {m_user->text(), m_password->text()};
}

std::optional<EplanCredentialsDialog::Credentials> EplanCredentialsDialog::ask(Session &session, QWidget *parent)
{
    // The whole stored set is read and written back, so whatever else it holds keeps its value;
    // only the two EPLAN fields change.
    StoredCredentials::Values stored = session.credentials();
    EplanCredentialsDialog dialog({stored.eplanUser, stored.eplanPassword}, parent);
    // Cancel or closing the dialog returns nothing and leaves the stored credentials as they were.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const Credentials login = dialog.credentials();
    stored.eplanUser = login.user;
    stored.eplanPassword = login.password;
    session.setCredentials(stored);
    return login;
}
