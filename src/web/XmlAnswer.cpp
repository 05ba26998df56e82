/*
 * Wraps a pugixml document behind a private struct, so the header needs no pugixml. parse converts
 * the text to UTF-8, loads it and records whether loading succeeded. Both XPath readers return
 * empty results for an invalid document, for a path that selects nothing, and for a path pugixml
 * rejects with an exception.
 */
#include "XmlAnswer.h"

#include <pugixml.hpp>

// This type is complete only here, which is why the constructor, destructor and moves are
// defaulted in this file.
struct XmlAnswer::Document
{
    pugi::xml_document document;
    bool valid = false;
};

namespace {

QString textOf(const pugi::xpath_node &node)
{
    // An attribute node carries its attribute; otherwise the element's text is used.
    if (node.attribute())
        return QString::fromUtf8(node.attribute().value());
    return QString::fromUtf8(node.node().text().get());
}

} // namespace

XmlAnswer::XmlAnswer() = default;
XmlAnswer::~XmlAnswer() = default;
// A moved-from answer holds no document, and isValid reports false for it.
XmlAnswer::XmlAnswer(XmlAnswer &&) noexcept = default;
XmlAnswer &XmlAnswer::operator=(XmlAnswer &&) noexcept = default;

XmlAnswer XmlAnswer::parse(const QString &text)
{
    XmlAnswer answer;
    answer.m_document = std::make_unique<Document>();
    const QByteArray utf8 = text.toUtf8();
    answer.m_document->valid =
        answer.m_document->document.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default, pugi::encoding_utf8);
    return answer;
}

bool XmlAnswer::isValid() const
{
    return m_document && m_document->valid;
}

QString XmlAnswer::textAt(const QString &path) const
{
    if (!isValid())
        return {};
    try {
        // Only the first match in document order is read.
        const pugi::xpath_node node = m_document->document.select_node(path.toUtf8().constData());
        return node ? textOf(node) : QString();
    } catch (const pugi::xpath_exception &) {
        return {};
    }
}

QStringList XmlAnswer::textsAt(const QString &path) const
{
    QStringList texts;
    if (!isValid())
        return texts;
    try {
        for (const pugi::xpath_node &node : m_document->document.select_nodes(path.toUtf8().constData()))
            texts << textOf(node);
    } catch (const pugi::xpath_exception &) {
    }
    return texts;
}
