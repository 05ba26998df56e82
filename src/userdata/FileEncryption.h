#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class DealerStrings;
class Deployment;

// Encrypting a user data file for an audience, and reading its values back.
// A file carries one marker in its Settings section naming the audience; the
// marker picks the key a reader decrypts with, so a reader outside the
// audience sees scrambled text, never an error.
namespace FileEncryption {

enum class Audience {
    User,      // one user: the user's four digits
    Domain,    // one Windows domain: the domain's four digits
    Internal,  // the maker's internal users, or a dealer's customers
    Everybody, // everyone running the program
};

QString markerOf(Audience audience);

struct Keys
{
    quint16 base = 0;  // whole lines, and the values' base
    quint16 value = 0; // the values' base when it differs (a dealer's internal files)
};

struct Result
{
    QStringList lines;
    QString error; // empty on success
    bool ok() const { return error.isEmpty(); }
};

// The lines with the marker inserted and every line after the data section's
// header scrambled; an error, and no lines, when a key left of "=" is no
// integer or there is no data section.
Result encryptLines(const QStringList &lines, Audience audience, const Keys &keys);

// Reads the file in its own encoding, encrypts it and replaces it whole, in
// the same encoding. Returns the error; the file is unchanged on any error.
QString encryptFile(const QString &path, Audience audience, const Keys &keys);

// The text of a user data file: the encoding its byte-order mark names (UTF-8
// or UTF-16); without a mark UTF-8 when the bytes are valid UTF-8 beyond
// ASCII, else Windows-1252. `encoding` tells which, for writing it back alike.
enum class Encoding { CodePage, Utf8, Utf16LE, Utf16BE, Utf8WithoutMark };
QString decodeFile(const QByteArray &bytes, Encoding *encoding = nullptr);
QByteArray encodeFile(const QString &text, Encoding encoding);
// The same for a piece of a file: no byte-order mark either way.
QString decodeText(QByteArrayView bytes, Encoding encoding);
QByteArray encodeText(const QString &text, Encoding encoding);
// The mark that names an encoding at a file's start; empty for the 8-bit code.
QByteArray byteOrderMark(Encoding encoding);

struct Markers
{
    bool userX = false;     // CryptedX
    bool domainX = false;   // DCryptedX
    bool everybodyX = false; // ECryptedX
    bool internalX = false; // FCryptedX
    bool user = false;      // Crypted (older, read only)
    bool domain = false;    // DCrypted
    bool internal = false;  // FCrypted
    bool any() const { return userX || domainX || everybodyX || internalX || user || domain || internal; }
};

// Who reads the file, and the keys that makes available.
struct Reader
{
    quint16 userId = 0;
    quint16 domainId = 0;
    quint16 commonKey = 0;
    quint16 internalKey = 0;
    quint16 dealerKey = 0;
    bool internalMode = false;
    bool dealerMode = false;
};

// The markers of a file's Settings section (names without regard to case; any non-zero number is true).
Markers readMarkers(const QStringList &lines);
Markers readMarkers(const QList<QStringView> &lines);
// The file as a reader sees it: product lines and information values decrypted
// where the audience allows, everything else as stored.
QStringList decryptLines(const QStringList &lines, const Reader &reader);
// The lines of a file's text, whatever ends them.
QStringList splitLines(const QString &text);
// The same lines as views into `text`, which must outlive them.
QList<QStringView> lineViews(QStringView text);

// The base keys a reader holds: this deployment's and release's, and the reader's own.
Reader readerFor(const Deployment &deployment, const DealerStrings &dealer, quint16 userId, quint16 domainId,
                 bool internalMode);
// A deployment's base key; nothing when the secret is missing or no 16-bit number.
std::optional<quint16> baseKey(const Deployment &deployment, QStringView secret);

// A line of a product list, unscrambled whole when a marker applies to the reader.
QString decryptProductLine(const QString &line, const Markers &markers, const Reader &reader);
// A value of an information file under key `key` (the text left of "=").
QString decryptInformationValue(QStringView key, const QString &value, const Markers &markers, const Reader &reader);
// The same for a value still in the file's text, copied only when it is not encrypted.
QString decryptInformationValue(QStringView key, QStringView value, const Markers &markers, const Reader &reader);
// A value under `key` as the file must hold it for `reader` and the rest of
// the file's audience to read `value`: scrambled with the key the reader
// decrypts it with, or as it stands in a file without markers. None, and
// the reason in `refusal`, where the reader cannot write it for them.
std::optional<QString> encryptInformationValue(QStringView key, const QString &value, const Markers &markers,
                                               const Reader &reader, QString *refusal = nullptr);

} // namespace FileEncryption
