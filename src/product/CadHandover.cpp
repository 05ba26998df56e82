/*
 * Turns a link language and a product's codes into the texts the CAD launcher reads from its
 * environment. Both query builders start from the same fixed script prefix, which ends in "&" so
 * the next parameter joins it directly. Both end with the customer parameter, which brings its own
 * leading "&" or is empty.
 */
#include "CadHandover.h"

#include <QHash>

namespace CadHandover {

namespace {

const QString kScript = QStringLiteral("script=$CADENAS_DATA/23d-libs/norix/webnorix.vbb&ATYP=ASSISTANT&APP=PartAssembly"
                                       "&COMPANY=norix_qvr&firm=norix_qvr&");

} // namespace

QString language(const QString &linkLanguage)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("zhcn"), QStringLiteral("chinese")},   {QStringLiteral("cs"), QStringLiteral("czech")},
        {QStringLiteral("nlbe"), QStringLiteral("dutch")},     {QStringLiteral("de"), QStringLiteral("german")},
        {QStringLiteral("fr"), QStringLiteral("french")},      {QStringLiteral("hu"), QStringLiteral("hungarian")},
        {QStringLiteral("it"), QStringLiteral("italian")},     {QStringLiteral("ja"), QStringLiteral("japanese")},
        {QStringLiteral("no"), QStringLiteral("norwegian")},   {QStringLiteral("pl"), QStringLiteral("polish")},
        {QStringLiteral("ptbr"), QStringLiteral("portuguese")}, {QStringLiteral("ru"), QStringLiteral("russian")},
        {QStringLiteral("sk"), QStringLiteral("slovak")},      {QStringLiteral("sl"), QStringLiteral("slovanian")},
        {QStringLiteral("es"), QStringLiteral("spanish")},     {QStringLiteral("ko"), QStringLiteral("korean")},
        {QStringLiteral("tr"), QStringLiteral("turkish")}};
    // Keys are the link languages as links spell them. value() falls back to "english" for any
    // code not listed, an empty one included.
    return names.value(linkLanguage, QStringLiteral("english"));
}

QString catalogueQuery(const QString &partNo, const QString &typeCode, bool singlePart, const QString &customer)
{
    // Part number and type code are inserted as given, without URL encoding. `customer` must
    // already carry its leading "&", as customerParameter gives it.
    return kScript + QStringLiteral("M_GROUP=01&M_PARTNO=") + partNo + QStringLiteral("&IDCODE1=") + typeCode
        + QStringLiteral("&IDCODE2=") + (singlePart ? QStringLiteral("&SINGLEPART=1") : QString())
        + QStringLiteral("&LOD=HI&LOCKERP=0&MATES=1") + customer;
}

QString configuredQuery(QString parameters, bool drillTemplate, const QString &customer)
{
    // Removing "#x26;" turns the service's "&#x26;" into a bare "&": "A=1&#x26;B=2" becomes
    // "A=1&B=2". The next line turns "&#x22;" into a quote.
    parameters.remove(QStringLiteral("#x26;"));
    parameters.replace(QStringLiteral("&#x22;"), QStringLiteral("\""));
    return kScript + parameters + (drillTemplate ? QStringLiteral("&Drilltemp=1") : QString()) + customer;
}

QString customerParameter(const QString &customerNo)
{
    // An empty number gives an empty text, so the query then ends without a customer parameter;
    // "4711" gives "&customer_number_cns=4711".
    return customerNo.isEmpty() ? QString() : QStringLiteral("&customer_number_cns=") + customerNo;
}

} // namespace CadHandover
