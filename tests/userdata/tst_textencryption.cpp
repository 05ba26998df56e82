// The user data files' scrambler, the credential cipher and the encryption
// of a whole file for an audience, read back as each reader sees it.
#include "settings/CredentialCipher.h"
#include "userdata/FileEncryption.h"
#include "userdata/TextScrambler.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace FileEncryption;

namespace {

// Packed text may hold only letters, digits, '+' and '/', with no '=' padding. The pattern also
// matches the empty string, so empty scrambler output passes.
const QRegularExpression kPacked(u"^[A-Za-z0-9+/]*$"_s);

// Distinct keys for every reader so that a wrong choice shows.
Reader reader()
{
    // internalMode and dealerMode are not set here; each test that depends on them sets them on
    // its own copy.
    Reader r;
    r.userId = 5317;
    r.domainId = 2846;
    r.commonKey = 7319;
    r.internalKey = 4852;
    r.dealerKey = 6101;
    return r;
}

// Sets exactly one of the four X markers, the one that matches the audience. The older markers
// (user, domain, internal) stay false, so values are read with the line-offset key rather than the
// plain key.
Markers markersOf(Audience audience)
{
    Markers m;
    m.userX = audience == Audience::User;
    m.domainX = audience == Audience::Domain;
    m.internalX = audience == Audience::Internal;
    m.everybodyX = audience == Audience::Everybody;
    return m;
}

// A file that cannot be opened reads as an empty QByteArray, the same as an empty file.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name without that suffix;
// QtTest runs that slot once per row.
class TestTextEncryption : public QObject
{
    Q_OBJECT

private slots:
    void scramble_roundTripsEveryText();
    void scramble_knownValues_data();
    void scramble_knownValues();
    void pack_lengths();
    void lineKey_data();
    void lineKey();
    void codePage_isWindows1252();
    void fromCodePage_agreesWithDecoder_data();
    void fromCodePage_agreesWithDecoder();
    void decodeFile_byMark_data();
    void decodeFile_byMark();
    void unscramble_sameAsItsSteps();
    void credentials_data();
    void credentials();
    void credentials_badStoredText();
    void encryptLines_readBackByTheAudience_data();
    void encryptLines_readBackByTheAudience();
    void encryptLines_refusesWhatItCannotConvert();
    void encryptLines_refusesWithTheReason_data();
    void encryptLines_refusesWithTheReason();
    void encryptFile_keepsEncodingOrLeavesFileAlone();
    void decryptInformation_dealerAndOlderMarkers();
    void encryptInformationValue_readBackByTheAudience_data();
    void encryptInformationValue_readBackByTheAudience();
    void encryptInformationValue_refusesWhatReadersCouldNotRead_data();
    void encryptInformationValue_refusesWhatReadersCouldNotRead();
};

// Each of the 2000 rounds uses random bytes, from 0 to 199 of them so empty input is covered, and
// a random 16-bit key. Two paths are checked: the byte path through pack and unpack, and the text
// path through fromCodePage, scramble and unscramble. The fixed seed repeats the same inputs on
// every run, so a failure can be reproduced.
void TestTextEncryption::scramble_roundTripsEveryText()
{
    QRandomGenerator random(20261213);
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes(random.bounded(0, 200), Qt::Uninitialized);
        for (char &b : bytes)
            b = static_cast<char>(random.bounded(256));
        const auto key = static_cast<quint16>(random.bounded(65536));
        const QString packed = TextScrambler::pack(TextScrambler::scrambleBytes(bytes, key));
        QVERIFY(kPacked.match(packed).hasMatch());
        QCOMPARE(TextScrambler::unscrambleBytes(TextScrambler::unpack(packed), key), bytes);
        // Through the code page every 8-bit text comes back too.
        const QString text = TextScrambler::fromCodePage(bytes);
        QCOMPARE(TextScrambler::unscramble(TextScrambler::scramble(text, key), key), text);
    }
}

void TestTextEncryption::scramble_knownValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("packed");
    // Worked out by hand from the rolling key (and checked with a separate implementation).
    QTest::newRow("one byte, key 0") << u"A"_s << 0 << u"BB"_s;
    QTest::newRow("one byte, high byte 1") << u"A"_s << 256 << u"AB"_s;
    QTest::newRow("text") << u"Hello, world"_s << 7319 << u"UhFxD9LUOYqBaQmc"_s;
    QTest::newRow("product line") << u"KGTZ-GF-10-10-P-A;8100554"_s << 4852 << u"ZF+jzwf4x2g125QPDP58V6O6JIC5e6VngB"_s;
    QTest::newRow("code page") << u"Grüße €"_s << 65535 << u"4SLXeJbfqC"_s;
}

// Both directions are checked against fixed strings, so a change to the rolling key or to the
// alphabet shows even if scrambling still round-trips.
void TestTextEncryption::scramble_knownValues()
{
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, packed);
    QCOMPARE(TextScrambler::scramble(text, quint16(key)), packed);
    QCOMPARE(TextScrambler::unscramble(packed, quint16(key)), text);
}

void TestTextEncryption::pack_lengths()
{
    // Every 3 bytes give 4 characters, and a remainder of 1 or 2 bytes gives 2 or 3 characters,
    // with no padding. For example, 4 bytes are 3 + 1, which gives 4 + 2 = 6 characters.
    for (const auto &[bytes, characters] : {std::pair{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 6}, {5, 7}, {6, 8}}) {
        const QString packed = TextScrambler::pack(QByteArray(bytes, '\xA5'));
        QCOMPARE(packed.size(), characters);
        QCOMPARE(TextScrambler::unpack(packed), QByteArray(bytes, '\xA5'));
    }
    // Empty text gives empty packed text, whatever the key.
    QCOMPARE(TextScrambler::scramble({}, 1234), QString());
    // Characters outside the alphabet count as 0 rather than failing.
    QCOMPARE(TextScrambler::unpack(u"!!!!"_s), QByteArray(3, '\0'));
}

void TestTextEncryption::lineKey_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("offset");
    // For positive n the offset is 9 * ((n - 1) / 9), counted in whole groups of nine: n = 1 to 9
    // gives 0, n = 10 to 18 gives 9, and n = 19 to 27 gives 18.
    for (int n = 1; n <= 27; ++n)
        QTest::addRow("%d", n) << n << 9 * ((n - 1) / 9);
    // The rows for zero and negative n are fixed values rather than results of the positive
    // formula. For example, -1 gives 2 and -10 gives 11.
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("-1") << -1 << 2;
    QTest::newRow("-9") << -9 << 18;
    QTest::newRow("-10") << -10 << 11;
    // The largest int minus one, 2147483646, is a multiple of nine. Its offset, cut to 16 bits, is
    // 65534.
    QTest::newRow("largest") << 2147483647 << 2147483646 % 65536;
    QTest::newRow("smallest") << int(-2147483647 - 1) << 2; // 2147483650, cut to 16 bits
}

void TestTextEncryption::lineKey()
{
    QFETCH(int, n);
    QFETCH(int, offset);
    // The expected key is (offset + base) mod 65536. For n = 10 and base 1000 that is 9 + 1000 =
    // 1009. With base 65535 it wraps: 9 + 65535 - 65536 = 8.
    QCOMPARE(TextScrambler::lineKey(n, 1000), quint16((offset + 1000) % 65536));
    QCOMPARE(TextScrambler::lineKey(n, 65535), quint16((offset + 65535) % 65536)); // wraps at 16 bits
}

void TestTextEncryption::codePage_isWindows1252()
{
    // The bytes 0x80 to 0x9F are where Windows-1252 differs from Latin-1. A space is included to
    // show that ordinary bytes pass through between them.
    QCOMPARE(TextScrambler::toCodePage(u"€ŠŸ é"_s), QByteArray("\x80\x8A\x9F\x20\xE9"));
    QCOMPARE(TextScrambler::fromCodePage("\x80\x8A\x9F\x20\xE9"), u"€ŠŸ é"_s);
    // Each character the code page lacks becomes a single '?', so two characters give two question
    // marks.
    QCOMPARE(TextScrambler::toCodePage(u"漢Ж"_s), QByteArray("??")); // not in the code page
}

void TestTextEncryption::fromCodePage_agreesWithDecoder_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The rows are: all 256 byte values in order and reversed, the ASCII half, the bytes from 0xA0
    // upward, the 0x80 to 0x9F block on its own, and empty input.
    QByteArray every(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        every[b] = static_cast<char>(b);
    QTest::newRow("every byte") << every;
    QByteArray backwards = every;
    std::reverse(backwards.begin(), backwards.end());
    QTest::newRow("every byte, backwards") << backwards;
    QTest::newRow("ASCII") << every.first(0x80);
    QTest::newRow("Latin-1 letters") << every.sliced(0xA0);
    QTest::newRow("control bytes alone") << every.sliced(0x80, 0x20);
    QTest::newRow("empty") << QByteArray();
}

void TestTextEncryption::fromCodePage_agreesWithDecoder()
{
    QFETCH(QByteArray, bytes);
    QStringDecoder windows1252("windows-1252");
    // A Qt build whose decoder for this name is invalid skips the row rather than failing it.
    if (!windows1252.isValid())
        QSKIP("This Qt has no Windows-1252 decoder to compare with");
    // The decoder also maps the five bytes Windows-1252 leaves undefined to the same code point.
    QCOMPARE(TextScrambler::fromCodePage(bytes), QString(windows1252(bytes)));
}

void TestTextEncryption::decodeFile_byMark_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("text");
    // Without a mark, valid UTF-8 that holds non-ASCII bytes is read as Utf8WithoutMark. A
    // truncated sequence, or a stray byte after valid UTF-8, makes the whole file fall back to the
    // code page, byte by byte.
    QTest::newRow("no mark") << QByteArray("a\x80\xE9") << Encoding::CodePage << u"a€é"_s;
    QTest::newRow("no mark, UTF-8") << QByteArray("Fach \xC3\x9C") << Encoding::Utf8WithoutMark << u"Fach Ü"_s;
    QTest::newRow("no mark, UTF-8 cut short") << QByteArray("\xC3\x9C\xC3") << Encoding::CodePage << u"ÃœÃ"_s;
    QTest::newRow("no mark, UTF-8 then one Windows-1252 byte")
        << QByteArray("\xC3\x9C \xDC") << Encoding::CodePage << u"Ãœ Ü"_s;
    // ASCII reads alike either way; it stays in the code page the files share between installations.
    QTest::newRow("no mark, ASCII") << QByteArray("a=b") << Encoding::CodePage << u"a=b"_s;
    // A recognised mark is removed from the text, and it alone decides the encoding, so a file
    // holding only the mark decodes to empty text.
    QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF" "a\xE2\x82\xAC") << Encoding::Utf8 << u"a€"_s;
    QTest::newRow("UTF-8 mark alone") << QByteArray("\xEF\xBB\xBF") << Encoding::Utf8 << QString();
    // The explicit length of 6 keeps the NUL bytes, which the char pointer constructor would
    // otherwise treat as the end of the string.
    QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE" "a\0\xAC\x20", 6) << Encoding::Utf16LE << u"a€"_s;
    QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\0a\x20\xAC", 6) << Encoding::Utf16BE << u"a€"_s;
    // Two bytes of the three-byte UTF-8 mark are not a mark; they decode as code-page characters.
    QTest::newRow("half a UTF-8 mark") << QByteArray("\xEF\xBB") << Encoding::CodePage << u"ï»"_s;
    QTest::newRow("empty") << QByteArray() << Encoding::CodePage << QString();
}

void TestTextEncryption::decodeFile_byMark()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Encoding, encoding);
    QFETCH(QString, text);
    // found starts at a value that most rows do not expect, so those rows show that decodeFile
    // writes it each time.
    Encoding found = Encoding::Utf16BE;
    QCOMPARE(decodeFile(bytes, &found), text);
    QCOMPARE(found, encoding);
}

void TestTextEncryption::unscramble_sameAsItsSteps()
{
    // Any text, also of characters outside the alphabet, reads as its unpacked bytes unscrambled.
    const QString characters = u"ABZaz09+/!= ü€"_s;
    QRandomGenerator random(20261214);
    for (int round = 0; round < 2000; ++round) {
        QString packed;
        // The pieces include characters outside the alphabet and lengths from 0 to 39. This covers
        // leftovers of 1, 2 and 3 characters after the full groups of four.
        for (int n = random.bounded(0, 40); n > 0; --n)
            packed += characters[random.bounded(characters.size())];
        const auto key = static_cast<quint16>(random.bounded(65536));
        QCOMPARE(TextScrambler::unscramble(packed, key),
                 TextScrambler::fromCodePage(TextScrambler::unscrambleBytes(TextScrambler::unpack(packed), key)));
    }
}

void TestTextEncryption::credentials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("passPhrase");
    QTest::addColumn<QString>("stored");
    // From the openssl command line: aes-128-cbc, key = SHA-256 of the UTF-16LE phrase, cut to 16 bytes, zero IV.
    QTest::newRow("plain") << u"Kennwort"_s << u"secret"_s << u"IHyiv8EitzeFLjHwlCtnGRskceQe2+txuDSfiHTkPmX="_s;
    QTest::newRow("non-ASCII") << u"pa$$wörd"_s << u"Zelquist"_s << u"2VPqKNM74qkh22UMcxtbILM670tkE4453ltr2hZnuQU="_s;
    QTest::newRow("one character") << u"x"_s << u"Pässe"_s << u"LRdld9Viqh2ytSGcYO7eDw=="_s;
    // Empty text is stored as empty text, and decrypting empty stored text gives an empty string,
    // not std::nullopt.
    QTest::newRow("empty") << QString() << u"secret"_s << QString();
}

void TestTextEncryption::credentials()
{
    QFETCH(QString, text);
    QFETCH(QString, passPhrase);
    QFETCH(QString, stored);
    // The optional returned by encrypt must hold a value for every row; decrypt must return the
    // original text.
    QCOMPARE(CredentialCipher::encrypt(text, passPhrase), std::optional<QString>(stored));
    QCOMPARE(CredentialCipher::decrypt(stored, passPhrase), std::optional<QString>(text));
}

void TestTextEncryption::credentials_badStoredText()
{
    const QString stored = *CredentialCipher::encrypt(u"Kennwort"_s, u"secret"_s);
    // "AAAA" decodes to 3 bytes, which is not a whole 16-byte AES block. The stored text for the
    // plain row is 44 characters (32 bytes); chopping 4 characters leaves 40 (30 bytes), which is
    // also not whole blocks. Each of these must give std::nullopt.
    for (const QString &bad : {u"not base64!"_s, u"AAAA"_s, stored.chopped(4), u"Ä"_s})
        QVERIFY2(!CredentialCipher::decrypt(bad, u"secret"_s), qPrintable(bad));
    // Another phrase fails the padding, or gives other text: never the secret.
    QVERIFY(CredentialCipher::decrypt(stored, u"other"_s) != std::optional<QString>(u"Kennwort"_s));
}

void TestTextEncryption::encryptLines_readBackByTheAudience_data()
{
    QTest::addColumn<int>("audience");
    QTest::addColumn<bool>("products");
    // Each of the four audiences is paired with an information file and with a products file.
    for (const auto &[name, audience] : {std::pair{"user", Audience::User}, {"domain", Audience::Domain},
                                         {"internal", Audience::Internal}, {"everybody", Audience::Everybody}}) {
        QTest::addRow("%s, information", name) << int(audience) << false;
        QTest::addRow("%s, products", name) << int(audience) << true;
    }
}

void TestTextEncryption::encryptLines_readBackByTheAudience()
{
    QFETCH(int, audience);
    QFETCH(bool, products);
    const auto who = Audience(audience);
    Reader r = reader();
    // internalMode lets this reader read a file written for the Internal audience.
    r.internalMode = true;
    // The file is encrypted with the audience's own key, and the same key goes into both members
    // of the key pair passed to encryptLines.
    const quint16 base = who == Audience::User ? r.userId
        : who == Audience::Domain              ? r.domainId
        : who == Audience::Internal            ? r.internalKey
                                               : r.commonKey;
    // The lines include a '=' inside a value, non-ASCII text, a line without '=', and product
    // fields that contain punctuation, to show the content is carried opaquely.
    const QStringList plain = products
        ? QStringList{u"[Settings]"_s, u"SortOnTop=1"_s, u"[Additional_Products]"_s, u"-1;MY-VALVE;my valve;;2"_s,
                      u"4711;MY-PUMP-X;pump, 24 V;;"_s, u"-2;MY-LINK;docs;https://example.test/?a=1&b=2;3"_s}
        : QStringList{u"[Settings]"_s, u"Title=Stock"_s, u"[Additional_Information]"_s, u"536256=12 pcs; shelf 4"_s,
                      u"8100554=Grüße"_s, u"10=ten"_s, u"free line"_s};
    const Result result = encryptLines(plain, who, {base, base});
    QVERIFY2(result.ok(), qPrintable(result.error));
    const QStringList &lines = result.lines;
    // Exactly one line is added, the marker, and the lines before it come back unchanged.
    QCOMPARE(lines.size(), plain.size() + 1);
    // The marker closes the Settings section, right before the data section.
    const qsizetype header = lines.indexOf(products ? u"[Additional_Products]"_s : u"[Additional_Information]"_s);
    QCOMPARE(lines[header - 1], markerOf(who) + u"=1"_s);
    QCOMPARE(lines.mid(0, header - 1), plain.mid(0, header - 1));

    const Markers markers = markersOf(who);
    // Data lines after the header sit one place later than in the plain list because of the
    // inserted marker, so stored line i matches plain line i - 1.
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        const QString &original = plain[i - 1];
        const QString &stored = lines[i];
        const qsizetype equals = original.indexOf(u'=');
        // Product lines are no "key=value" lines, whatever they hold.
        const bool wholeLine = products || equals < 0;
        if (wholeLine) {
            // For User and Domain files, lines without '=' are scrambled as whole lines in the
            // same way as product lines.
            if (equals < 0 && !products && (who == Audience::Everybody || who == Audience::Internal)) {
                QCOMPARE(stored, original); // lines without "=" stay for these
                continue;
            }
            QVERIFY2(kPacked.match(stored).hasMatch(), qPrintable(stored));
            QCOMPARE(decryptProductLine(stored, markers, r), original);
            continue;
        }
        // The key before '=' stays readable; only the value after it is scrambled.
        const QString key = original.left(equals);
        QVERIFY(stored.startsWith(key + u'='));
        QVERIFY(kPacked.match(stored.mid(equals + 1)).hasMatch());
        QCOMPARE(decryptInformationValue(key, stored.mid(equals + 1), markers, r), original.mid(equals + 1));
        // A reader outside the audience gets scrambled text, not the value and not an error.
        Reader outsider = r;
        outsider.userId = 1111;
        outsider.domainId = 2222;
        outsider.internalMode = false;
        // Everybody files are read with the common key, which the outsider shares, so they are
        // exempt from this check.
        if (who != Audience::Everybody)
            QVERIFY(decryptInformationValue(key, stored.mid(equals + 1), markers, outsider) != original.mid(equals + 1));
    }
}

void TestTextEncryption::encryptLines_refusesWhatItCannotConvert()
{
    // A single key that is not a number, here "ABC", makes the whole file refused.
    const QStringList noNumber{u"[Settings]"_s, u"[Additional_Information]"_s, u"536256=a"_s, u"ABC=b"_s};
    QVERIFY(!encryptLines(noNumber, Audience::Everybody, {7319, 7319}).ok());
    QVERIFY(!encryptLines({u"536256=a"_s}, Audience::User, {5317, 5317}).ok()); // no data section
    // Part numbers in every notation the platform takes as a number.
    const QStringList numbers{u"[Settings]"_s, u"[Additional_Information]"_s, u" 12=a"_s, u"-3=b"_s, u"$1F=c"_s};
    QVERIFY(encryptLines(numbers, Audience::Everybody, {7319, 7319}).ok());
}

void TestTextEncryption::encryptLines_refusesWithTheReason_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("reason"); // a part of the message

    const QStringList data{u"[Additional_Information]"_s, u"536256=a"_s};
    // Each marker name set to 1 in the Settings section makes the file count as already encrypted.
    for (const char *marker : {"CryptedX", "DCryptedX", "ECryptedX", "FCryptedX", "Crypted", "DCrypted", "FCrypted"})
        QTest::addRow("already encrypted: %s", marker) << QStringList{u"[Settings]"_s, QString::fromLatin1(marker) + u"=1"_s} + data << u"already encrypted"_s;
    // The section name, the marker name and the spaces around '=' are matched without regard to
    // case or padding.
    QTest::newRow("already encrypted, marker in other case")
        << QStringList{u"[settings]"_s, u" ecryptedx = 1"_s} + data << u"already encrypted"_s;
    QTest::newRow("already encrypted, marker without a Settings section")
        << QStringList{u"ECryptedX=1"_s} + data << u"already encrypted"_s;
    // The reason gives the line number counting from 1: "2=Ω" is the fourth line.
    QTest::newRow("beyond Windows-1252") << QStringList{u"[Settings]"_s, u"[Additional_Information]"_s, u"1=a"_s, u"2=Ω"_s}
                                         << u"Line 4"_s;
    // A character outside the BMP is quoted whole in the message, not as half of a surrogate pair.
    QTest::newRow("beyond Windows-1252, outside the BMP")
        << QStringList{u"[Settings]"_s, u"[Additional_Products]"_s, u"-1;VALVE 🔧;x"_s} << u"Line 3: \"🔧\""_s;
    QTest::newRow("beyond Windows-1252, a user's free line")
        << QStringList{u"[Settings]"_s, u"[Additional_Information]"_s, u"free Ω"_s} << u"Line 3"_s;
}

void TestTextEncryption::encryptLines_refusesWithTheReason()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, reason);
    // Every row is refused with no lines returned, so a refusal never hands back partly encrypted
    // output.
    const Result result = encryptLines(lines, Audience::User, {5317, 5317});
    QVERIFY(!result.ok());
    QVERIFY(result.lines.isEmpty());
    QVERIFY2(result.error.contains(reason), qPrintable(result.error));

    // A marker that is off is no marker; what the scrambler cannot hold stays where it is not scrambled.
    const QStringList off{u"[Settings]"_s, u"CryptedX=0"_s, u"Title=Größe Ω"_s, u"[Additional_Information]"_s, u"1=a"_s};
    QVERIFY(encryptLines(off, Audience::User, {5317, 5317}).ok());
}

void TestTextEncryption::encryptFile_keepsEncodingOrLeavesFileAlone()
{
    QTemporaryDir folder;
    const QString good = folder.filePath(u"AdditionalInfo1.txt"_s);
    // The file is UTF-8 with a mark and has a non-ASCII Settings value and a non-ASCII data value,
    // so keeping the encoding can be checked.
    const QByteArray utf8 = "\xEF\xBB\xBF[Settings]\r\nTitle=\xC3\x9C\r\n[Additional_Information]\r\n536256=\xE2\x82\xAC 5\r\n";
    QFile file(good);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(utf8) == utf8.size());
    file.close();
    // encryptFile returns an empty string on success and a message otherwise.
    QCOMPARE(encryptFile(good, Audience::Everybody, {7319, 7319}), QString());
    Encoding encoding = Encoding::CodePage;
    const QString text = decodeFile(readAll(good), &encoding);
    QCOMPARE(encoding, Encoding::Utf8);
    // After dropping empty parts, the lines are: Settings header, Title, the inserted marker, the
    // data header, and the data line.
    const QStringList lines = text.split(u"\r\n"_s, Qt::SkipEmptyParts);
    QCOMPARE(lines.value(1), u"Title=Ü"_s);
    QCOMPARE(lines.value(2), u"ECryptedX=1"_s);
    const QString value = lines.value(4).section(u'=', 1);
    // reader() holds the common key 7319 used to write the file, so the Everybody value reads
    // back.
    QCOMPARE(decryptInformationValue(u"536256", value, markersOf(Audience::Everybody), reader()), u"€ 5"_s);

    const QString bad = folder.filePath(u"AdditionalInfo2.txt"_s);
    const QByteArray plain = "[Settings]\r\n[Additional_Information]\r\n536256=x\r\nnot a number=y\r\n";
    QFile badFile(bad);
    QVERIFY(badFile.open(QIODevice::WriteOnly) && badFile.write(plain) == plain.size());
    badFile.close();
    // Because one key is not a number, encryption fails, and the file must stay byte for byte as
    // it was written.
    QVERIFY(!encryptFile(bad, Audience::Everybody, {7319, 7319}).isEmpty());
    QCOMPARE(readAll(bad), plain);
    // A file that does not exist also gives a message instead of succeeding.
    QVERIFY(!encryptFile(folder.filePath(u"missing.txt"_s), Audience::Everybody, {7319, 7319}).isEmpty());
}

void TestTextEncryption::decryptInformation_dealerAndOlderMarkers()
{
    Reader r = reader();
    const QString value = u"shelf 4"_s;
    // A dealer's customers read the dealer's files with the dealer key; internal users of the maker cannot.
    r.dealerMode = true;
    Markers internal;
    internal.internalX = true;
    // The line key for part number 536256 is built on the dealer key, which is what a dealer-mode
    // reader uses for internal-marked files.
    const QString forCustomers = TextScrambler::scramble(value, TextScrambler::lineKey(536256, r.dealerKey));
    QCOMPARE(decryptInformationValue(u"536256", forCustomers, internal, r), value);
    r.dealerMode = false;
    r.internalMode = true;
    // With dealer mode off and internal mode on, the same stored text no longer reads back as the
    // value.
    QVERIFY(decryptInformationValue(u"536256", forCustomers, internal, r) != value);
    // The older markers use the plain key, without the line offset.
    Markers older;
    older.user = true;
    QCOMPARE(decryptInformationValue(u"536256", TextScrambler::scramble(value, r.userId), older, r), value);
    // Keys that are no numbers keep their values as stored.
    QCOMPARE(decryptInformationValue(u"ABC", u"scrambled?"_s, older, r), u"scrambled?"_s);
}

void TestTextEncryption::encryptInformationValue_readBackByTheAudience_data()
{
    QTest::addColumn<Markers>("markers");
    QTest::addColumn<bool>("internalMode");
    QTest::addColumn<bool>("dealerMode");
    QTest::addColumn<QString>("stored"); // empty: as typed

    // Returns Markers with only the flag named by the member pointer set to true.
    const auto with = [](bool Markers::*flag) {
        Markers m;
        m.*flag = true;
        return m;
    };
    // Under part number 4711 the user's line key is 5317 + 4707.
    QTest::newRow("no marker") << Markers{} << false << false << u"Fach Ü 3"_s;
    QTest::newRow("user") << with(&Markers::userX) << false << false << u"h1Kc7vddKfL"_s;
    QTest::newRow("domain") << with(&Markers::domainX) << false << false << QString();
    QTest::newRow("everybody") << with(&Markers::everybodyX) << false << false << QString();
    QTest::newRow("internal, by an internal user") << with(&Markers::internalX) << true << false << QString();
    QTest::newRow("a dealer's customers") << with(&Markers::internalX) << false << true << QString();
    QTest::newRow("everybody, in a dealer's release") << with(&Markers::everybodyX) << false << true << QString();
}

void TestTextEncryption::encryptInformationValue_readBackByTheAudience()
{
    QFETCH(Markers, markers);
    QFETCH(bool, internalMode);
    QFETCH(bool, dealerMode);
    QFETCH(QString, stored);
    Reader r = reader();
    r.internalMode = internalMode;
    r.dealerMode = dealerMode;
    const QString value = u"Fach Ü 3"_s;
    QString refusal;
    const std::optional<QString> written = encryptInformationValue(u"4711", value, markers, r, &refusal);
    QVERIFY2(written, qPrintable(refusal));
    // An empty stored column means that only the round trip is checked for that row.
    if (!stored.isEmpty())
        QCOMPARE(*written, stored);
    // When any marker is set, the written value must be packed text.
    if (markers.any())
        QVERIFY2(kPacked.match(*written).hasMatch(), qPrintable(*written));
    QCOMPARE(decryptInformationValue(u"4711", *written, markers, r), value);
}

void TestTextEncryption::encryptInformationValue_refusesWhatReadersCouldNotRead_data()
{
    QTest::addColumn<Markers>("markers");
    QTest::addColumn<bool>("internalMode");
    QTest::addColumn<bool>("dealerMode");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("reason"); // a word of the refusal

    Markers user;
    user.userX = true;
    Markers internal;
    internal.internalX = true;
    // An internal marker needs an internal or dealer reader; a dealer release refuses a single
    // user's marker. In both cases the refusal mentions the key.
    QTest::newRow("internal, by someone else") << internal << false << false << u"4711"_s << u"key"_s;
    QTest::newRow("one user's, in a dealer's release") << user << false << true << u"4711"_s << u"key"_s;
    // A part number that is not a number is named in the refusal itself.
    QTest::newRow("part number no number") << user << false << false << u"A-4711"_s << u"A-4711"_s;
    for (const auto &[name, flag] : {std::pair{"older user marker", &Markers::user},
                                     {"older domain marker", &Markers::domain},
                                     {"older internal marker", &Markers::internal}}) {
        Markers older;
        older.*flag = true;
        // The older markers are refused even for an internal reader, and the refusal says "older".
        QTest::newRow(name) << older << true << false << u"4711"_s << u"older"_s;
    }
}

void TestTextEncryption::encryptInformationValue_refusesWhatReadersCouldNotRead()
{
    QFETCH(Markers, markers);
    QFETCH(bool, internalMode);
    QFETCH(bool, dealerMode);
    QFETCH(QString, key);
    QFETCH(QString, reason);
    Reader r = reader();
    r.internalMode = internalMode;
    r.dealerMode = dealerMode;
    QString refusal;
    QVERIFY(!encryptInformationValue(key, u"x"_s, markers, r, &refusal));
    QVERIFY2(refusal.contains(reason), qPrintable(refusal));
}

QTEST_APPLESS_MAIN(TestTextEncryption)
#include "tst_textencryption.moc"
