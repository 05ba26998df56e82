#pragma once

#include <QString>
#include <QStringList>

#include <memory>

// An XML answer of the maker's services, read with XPath paths written with
// the namespace prefixes the answer uses ("xQVR:Document/..."): the prefixes
// are matched as part of the element names, as the services write them.
class XmlAnswer final
{
public:
    XmlAnswer();
    ~XmlAnswer();
    XmlAnswer(XmlAnswer &&) noexcept;
    XmlAnswer &operator=(XmlAnswer &&) noexcept;

    static XmlAnswer parse(const QString &text);

    bool isValid() const;
    // Text of the first node the path selects (an element's text or an
    // attribute's value); empty when there is none or the path is not valid.
    QString textAt(const QString &path) const;
    // Texts of every node the path selects, in document order.
    QStringList textsAt(const QString &path) const;

private:
    struct Document;
    std::unique_ptr<Document> m_document;
};
