/*
 * Pins the exact bytes of the files and query strings that are handed to outside tools. A
 * data-driven test builds the parts-list XML from DraftixItem values, the CAD basket job is built
 * from ProductRecord pointers, and CadHandover's helpers build the language, customer and query
 * strings. Every expected output is written out literally, so any change in spacing, line endings,
 * escaping or encoding fails a test.
 */
#include "catalogue/ProductRecord.h"
#include "product/CadHandover.h"
#include "product/ToolFiles.h"

#include <QTest>

using namespace Qt::StringLiterals;
using ToolFiles::DraftixItem;

// Registering DraftixItem as a metatype lets QTest::addColumn and QFETCH carry it as a column
// value.
Q_DECLARE_METATYPE(DraftixItem)

// The files handed to the circuit-diagram program and the CAD basket tool, byte for byte.
class TestToolFiles : public QObject
{
    Q_OBJECT

private slots:
    void draftix_data();
    void draftix();
    void cadBasketJob_leavesOutWhatTheToolCannotDraw();
    void cadLauncher_languageAndQuery();
};

void TestToolFiles::draftix_data()
{
    QTest::addColumn<DraftixItem>("item");
    QTest::addColumn<QByteArray>("line");

    // The fields are quantity, part number, type and symbol, then extra attributes as name-value
    // pairs and a flag. With no extras, the symbol attribute is followed by a space and the
    // closing bracket.
    QTest::newRow("plain") << DraftixItem{u"2"_s, u"536256"_s, u"KRNU-10-25-P-A"_s, u"S17"_s, {}, false}
                           << QByteArray(R"(<item quantity="2" part-no="536256" type="KRNU-10-25-P-A" symbol="S17" >)");
    // Extra attributes follow the symbol after two spaces, in the order they are given.
    QTest::newRow("variable length")
        << DraftixItem{u"1"_s, u"152600"_s, u"KGTZ-GF-12-20-P-A"_s, u"S3"_s,
                       {{u"x-stroke"_s, u"120"_s}, {u"id1"_s, u"KGTZ-GF-12-120-P-A"_s}}, true}
        << QByteArray(R"(<item quantity="1" part-no="152600" type="KGTZ-GF-12-20-P-A" symbol="S3"  x-stroke="120" )"
                      R"(id1="KGTZ-GF-12-120-P-A" >)");
    // An empty symbol is still written out, and here the last attribute meets the closing bracket
    // without a space.
    QTest::newRow("configurable with a customer number")
        << DraftixItem{u"1"_s, u"8024299"_s, u"KVTUG"_s, u""_s,
                       {{u"id1"_s, u"KVTUG-10"_s}, {u"id2"_s, u"B1T"_s}, {u"cust-part-no"_s, u"C-77"_s}}, false}
        << QByteArray(R"(<item quantity="1" part-no="8024299" type="KVTUG" symbol=""  id1="KVTUG-10" id2="B1T" )"
                      R"(cust-part-no="C-77">)");
    // Quotes, ampersands and angle brackets in any value keep the file well-formed.
    QTest::newRow("markup in the values")
        << DraftixItem{u"1&2"_s, u"<9>"_s, u"KDV-1/8\"-B"_s, u"S&1"_s, {{u"cust-part-no"_s, u"A&B<C>\"D\""_s}}, false}
        << QByteArray(R"(<item quantity="1&amp;2" part-no="&lt;9&gt;" type="KDV-1/8&quot;-B" symbol="S&amp;1"  )"
                      R"(cust-part-no="A&amp;B&lt;C&gt;&quot;D&quot;">)");
    // The non-ASCII type comes out as UTF-8 bytes, the encoding that the declaration names.
    QTest::newRow("non-ASCII") << DraftixItem{u"1"_s, u"1234"_s, u"KÖ-ß"_s, u"S"_s, {}, false}
                               << QByteArray("<item quantity=\"1\" part-no=\"1234\" type=\"K\xc3\x96-\xc3\x9f\" "
                                             "symbol=\"S\" >");
}

void TestToolFiles::draftix()
{
    QFETCH(DraftixItem, item);
    QFETCH(QByteArray, line);
    // Every line ends in CR LF, and the item's closing tag stands on its own line after the given
    // line.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<parts-list creator=\"Zelquist\">\r\n" + line
        + "\r\n</item>\r\n</parts-list>\r\n";
    QCOMPARE(ToolFiles::draftixFile({item}), expected);
}

void TestToolFiles::cadBasketJob_leavesOutWhatTheToolCannotDraw()
{
    // Each record sets only the part number, type code, kind and group-row flag.
    const auto row = [](const QString &partNo, const QString &type, const QString &kind, bool heading = false) {
        ProductRecord r;
        r.partNo = partNo;
        r.typeCode = type;
        r.kind = kind;
        r.isGroupRow = heading;
        return r;
    };
    const ProductRecord plain = row(u"536256"_s, u"KRNU-10-25-P-A"_s, {});
    const ProductRecord stroke = row(u"152600"_s, u"KGTZ-GF-12-20-P-A"_s, u"X"_s);
    const ProductRecord heading = row(u"1"_s, u"Accessories"_s, {}, true);
    const ProductRecord configurable = row(u"8024299"_s, u"KVTUG"_s, u"F"_s);
    const ProductRecord user = row(u"-1"_s, u"MY-VALVE"_s, u"A"_s);
    const ProductRecord other = row(u"9"_s, u"OTHER"_s, u"O"_s);
    const ProductRecord latin = row(u"8"_s, u"KDV-Ø8"_s, {});
    // Of the seven records only the ones with an empty kind or kind X remain, and they keep their
    // input order. Each one sits between START: and END: with its type code in both FA and TB.
    const QByteArray job = ToolFiles::cadBasketJob({&stroke, &heading, &configurable, &user, &other, &plain, &latin});
    QCOMPARE(job, QByteArray("FILETYPE=ZUDEvevev_Tool_ASCII_File\r\n"
                             "START:\r\nPN:=152600\r\nO1:=\r\nO2:=\r\nFA:=KGTZ-GF-12-20-P-A\r\nTB:=KGTZ-GF-12-20-P-A\r\n"
                             "XH:=\r\nCA:=\r\nEND:\r\n"
                             "START:\r\nPN:=536256\r\nO1:=\r\nO2:=\r\nFA:=KRNU-10-25-P-A\r\nTB:=KRNU-10-25-P-A\r\n"
                             "XH:=\r\nCA:=\r\nEND:\r\n"
                             // One byte a character, in the tool's code page.
                             "START:\r\nPN:=8\r\nO1:=\r\nO2:=\r\nFA:=KDV-\xd8" "8\r\nTB:=KDV-\xd8" "8\r\n"
                             "XH:=\r\nCA:=\r\nEND:\r\n"));
    // With nothing to draw, the job is only the header line.
    QCOMPARE(ToolFiles::cadBasketJob({&heading}), QByteArray("FILETYPE=ZUDEvevev_Tool_ASCII_File\r\n"));
}

void TestToolFiles::cadLauncher_languageAndQuery()
{
    // An empty link code falls back to english, the same as engb.
    for (const auto &[link, name] : {std::pair{u"de"_s, u"german"_s}, std::pair{u"zhcn"_s, u"chinese"_s},
                                     std::pair{u"sl"_s, u"slovanian"_s}, std::pair{u"engb"_s, u"english"_s},
                                     std::pair{QString(), u"english"_s}})
        QCOMPARE(CadHandover::language(link), name);

    // Every query starts with this prefix, which ends in an ampersand so the parameters follow
    // directly.
    const QString script = u"script=$CADENAS_DATA/23d-libs/norix/webnorix.vbb&ATYP=ASSISTANT&APP=PartAssembly"
                           u"&COMPANY=norix_qvr&firm=norix_qvr&"_s;
    const QString customer = CadHandover::customerParameter(u"C-77"_s);
    // The customer parameter carries its own leading ampersand so it can be appended as it is, and
    // an empty number yields nothing to append.
    QCOMPARE(customer, u"&customer_number_cns=C-77"_s);
    QCOMPARE(CadHandover::customerParameter({}), QString());
    // When the third argument is true the query gains SINGLEPART=1; the group is fixed at 01,
    // IDCODE2 stays empty and the customer parameter comes last.
    QCOMPARE(CadHandover::catalogueQuery(u"536256"_s, u"KRNU-10-25-P-A"_s, true, customer),
             script + u"M_GROUP=01&M_PARTNO=536256&IDCODE1=KRNU-10-25-P-A&IDCODE2=&SINGLEPART=1&LOD=HI&LOCKERP=0&MATES=1"
                      u"&customer_number_cns=C-77"_s);
    // Outdated CAD data is drawn as the assembly it belongs to.
    QCOMPARE(CadHandover::catalogueQuery(u"536256"_s, u"KRNU-10-25-P-A"_s, false, {}),
             script + u"M_GROUP=01&M_PARTNO=536256&IDCODE1=KRNU-10-25-P-A&IDCODE2=&LOD=HI&LOCKERP=0&MATES=1"_s);
    // The configured query has its character references resolved and gets no group or part
    // parameters added, and true appends Drilltemp=1.
    QCOMPARE(CadHandover::configuredQuery(u"M_PARTNO=152600#x26;&IDCODE1=&#x22;A&#x22;"_s, true, {}),
             script + u"M_PARTNO=152600&IDCODE1=\"A\"&Drilltemp=1"_s);
}

QTEST_GUILESS_MAIN(TestToolFiles)
#include "tst_toolfiles.moc"
