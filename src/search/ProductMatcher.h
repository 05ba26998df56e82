#pragma once

#include <QString>

#include <memory>
#include <vector>

class ResultList;

// The passes that find the row a key selects, answered from indexes over the
// result list instead of scans: the same row the passes would find by walking
// the list in its current order, in microseconds. The indexes follow the list
// by its change counters and are rebuilt when it is rebuilt or re-sorted.
class ProductMatcher final
{
public:
    enum class Pass {
        None,
        PartNoExact,   // a part number equal to the key
        PartNoPrefix,  // a part number starting with the key
        TypeCode,      // first pass: type code equal to the key (or its decimal variant), or starting with it
        Compact,       // second pass: the type code without separators equals the key's letters and digits
        Length,        // third pass: a variable-length type code with the length in the key
        CustomerKey,   // a customer number starting with the key names the type code
    };

    // A customer's own number for a type code, searched when no part number matches.
    struct CustomerKey
    {
        QString customerNo;
        QString typeText;
    };

    struct Match
    {
        int row = -1;
        Pass pass = Pass::None;
        QString length; // the length taken in the third pass
        explicit operator bool() const { return row >= 0; }
    };

    explicit ProductMatcher(const ResultList &list);
    ~ProductMatcher();
    ProductMatcher(const ProductMatcher &) = delete;
    ProductMatcher &operator=(const ProductMatcher &) = delete;

    // fromOutside: the key comes from the clipboard, a list or a link rather
    // than the search field (no prefix matches, the third pass runs).
    // matchcode: the first pass compares type codes without separators.
    Match select(QStringView key, bool fromOutside, bool matchcode) const;
    // The customer keys in their file's order; none switches the search off.
    void setCustomerKeys(std::vector<CustomerKey> keys) { m_customerKeys = std::move(keys); }

    // The index follows the list's rows and order and is rebuilt on the first
    // selection after they change: a matcher used from several threads must
    // have it built before it is shared.
    void prepareLookups() const { refresh(); }

private:
    struct Index;
    void refresh() const;

    const ResultList &m_list;
    mutable std::unique_ptr<Index> m_index;
    std::vector<CustomerKey> m_customerKeys;
};
