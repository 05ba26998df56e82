#pragma once

#include "FindOptions.h"
#include "catalogue/Catalogue.h"
#include "catalogue/ProductTexts.h"
#include "desktop/InterfaceTexts.h"
#include "product/ProductDetails.h"
#include "search/CatalogueTree.h"
#include "search/ProductFilters.h"
#include "search/ProductMatcher.h"
#include "search/ResultList.h"
#include "userdata/UserData.h"
#include "web/LinkBases.h"

#include <functional>
#include <optional>

class QProcessEnvironment;

// The state the window holds right after its start, as far as the output
// forms of zelquist-find read it: catalogue, deployment, user data, the
// result list and its matcher, the link bases of the language row.
class FindContext final
{
public:
    explicit FindContext(const FindOptions &options);
    FindContext(const FindContext &) = delete;
    FindContext &operator=(const FindContext &) = delete;

    // Nothing when all is loaded; else the exit status, the reason on standard
    // error. Notices of the user data files go there as well.
    std::optional<int> load(const QProcessEnvironment &environment);

    const FindOptions &options() const { return m_options; }
    const ProductListOptions &listOptions() const { return m_listOptions; }
    const Catalogue &catalogue() const { return m_catalogue; }
    const InterfaceTexts &interfaceTexts() const { return m_interfaceTexts; }
    const UserData::Files &userData() const { return m_files; }
    const ProductFilterLists &filterLists() const { return m_filterLists; }
    const AdditionalTreeNodes *additionalNodes() const
    {
        return m_additionalNodes ? &*m_additionalNodes : nullptr;
    }
    const ResultList &list() const { return m_list; }
    const ProductMatcher &matcher() const { return *m_matcher; }
    const LinkBases &bases() const { return m_bases; }
    // The interface texts of the language row, by line.
    std::function<QString(int)> textOfRow() const;

    // The detail view after a search for `typed` selected the record.
    ProductDetails detailsOf(const ProductRecord &record, const QString &typed) const;

private:
    // The problem of a --filter or --info without its list or file, or empty.
    QString missingFilterSource() const;

    const FindOptions m_options;
    ProductListOptions m_listOptions;
    Catalogue m_catalogue;
    ProductTexts m_texts;
    InterfaceTexts m_interfaceTexts;
    UserData::Files m_files;
    ProductFilterLists m_filterLists;
    ResultList m_list;
    std::optional<AdditionalTreeNodes> m_additionalNodes;
    std::optional<ProductMatcher> m_matcher;
    LinkBases m_bases;
};
