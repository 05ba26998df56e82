/*
 * For each found code, prints what the chosen copy entry would put on the clipboard. The context
 * builds the product's details, these fill a CopySource, and the layout picks between the copy-all
 * information and a plain-text copy. Missing codes print as in PlainOutput.
 */
#include "CopyOutput.h"

#include "FindContext.h"
#include "product/CopyFormats.h"

#include <QTextStream>

void CopyOutput::printFound(const QString &, const QString &query, const ProductRecord &record)
{
    const ProductDetails view = m_context.detailsOf(record, query);
    CopySource source;
    source.view = &view;
    // Without an edited ID1 in the details, the query typed for the search is used.
    source.editId1 = view.editId1.value_or(query);
    source.editId2Visible = view.editId2Visible;
    source.editX = view.editX.value_or(QString());
    source.packingUnit = view.editNo;
    source.text = m_context.textOfRow();
    source.bases = &m_context.bases();
    source.relDataSheetShown = view.isVisible(QStringLiteral("ToolBarRelDataSheet"));
    source.basketShown = InterfaceTexts::onlineBasketAvailable(m_context.options().languageRow);
    if (m_layout == u"BtnCopyAll") {
        // The copy-all dialog opens with type and description ticked.
        CopyFormats::ExportChoices choices;
        const CopyFormats::Buffers buffers = CopyFormats::fullProductInformation(source, choices);
        m_out << (m_html ? QString::fromUtf8(buffers.html) + u'\n' : buffers.text);
        return;
    }
    // When plainText gives none, nothing is printed for the code.
    const std::optional<PlainCopy> copy = CopyFormats::plainText(m_layout, source);
    // A plain copy has no HTML: --html prints nothing for it.
    if (copy && !m_html)
        m_out << copy->text << '\n';
}
