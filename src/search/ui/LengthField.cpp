#include "LengthField.h"

#include "search/QueryText.h"
#include "session/Session.h"

#include <QLabel>
#include <QLineEdit>

LengthField::LengthField(Session &session, QLineEdit *searchField, QLineEdit *lengthField, QLabel *rangeLabel,
                         QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_searchField(searchField)
    , m_lengthField(lengthField)
    , m_rangeLabel(rangeLabel)
{
}

void LengthField::check(const ProductRecord &record)
{
    const auto check = QueryText::checkLength(m_session.catalogue().lengthInfo(), record.partNo, m_lengthField->text());
    m_rangeLabel->setText(check ? check->rangeText : QString());
    // Orange on white for a length in range, white on red for one outside it.
    if (!check)
        m_lengthField->setStyleSheet({});
    else if (check->valid)
        m_lengthField->setStyleSheet(QStringLiteral("QLineEdit { color: #FF9600; background: white; }"));
    else
        m_lengthField->setStyleSheet(QStringLiteral("QLineEdit { color: white; background: #D00019; }"));
}

void LengthField::edited()
{
    const int focused = m_session.resultList().focused();
    if (focused < 0)
        return;
    const ProductRecord &record = m_session.resultList().record(focused);
    m_searchField->setText(QueryText::insertLength(record.typeCode, m_lengthField->text()));
    // The type code label, the CAD and basket addresses all carry the length.
    emit typeCodeChanged();
}
