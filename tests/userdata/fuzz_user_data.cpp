// libFuzzer target: any bytes as a user data file of every kind, read for
// readers of every mode, and decrypted line by line. A crash, an over-read
// or a huge allocation is a finding.
#include "userdata/FileEncryption.h"
#include "userdata/UserData.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    UserData::Options options;
    options.today = QDate(2026, 12, 13);
    options.reader.userId = 5317;
    options.reader.domainId = 2846;
    options.reader.commonKey = 7319;
    options.reader.internalKey = 4852;
    options.reader.dealerKey = 6101;
    // The first byte picks the reader's mode, so every decryption rule is reached.
    const std::uint8_t mode = size > 0 ? data[0] : 0;
    options.reader.internalMode = mode & 1;
    options.reader.dealerMode = mode & 2;
    QList<UserData::Notice> notices;
    (void)UserData::readSearchKeys(QStringLiteral("AdditionalSearchkey.txt"), bytes, options, notices);
    (void)UserData::readInformation(4, QStringLiteral("AdditionalInformation4.txt"), bytes, options, notices);
    (void)UserData::readProducts(QStringLiteral("AdditionalProducts.txt"), bytes, options);
    const QStringList lines = FileEncryption::splitLines(FileEncryption::decodeFile(bytes));
    (void)FileEncryption::decryptLines(lines, options.reader);
    (void)FileEncryption::encryptLines(lines, FileEncryption::Audience(mode % 4), {7319, 7319});
    return 0;
}
