// Start-up cost of large user data files: a customer's search-key file of
// 100 000 entries and an information column of 36 000 entries (one text for
// nearly every catalogue product), plain and encrypted for everybody.
#include "userdata/FileEncryption.h"
#include "userdata/UserData.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray searchKeyFile(int entries)
{
    QByteArray text = "[Settings]\r\nAdditionalSearchDescription=Customer no.\r\n[Additional_SearchKey]\r\n";
    for (int i = 0; i < entries; ++i)
        text += "CUST-" + QByteArray::number(9000000 - i) + '=' + QByteArray::number(100000 + i % 36000)
            + ";KGTZ-GF-10-" + QByteArray::number(i % 500) + "-P-A;;;;;info 1;info 2;;\r\n";
    return text;
}

QStringList informationLines(int entries)
{
    QStringList lines{QStringLiteral("[Settings]"), QStringLiteral("AdditionalInformationDescription=Stock"),
                      QStringLiteral("[Additional_Information]")};
    for (int i = 0; i < entries; ++i)
        lines << QString::number(100000 + i) + QStringLiteral("=%1 pcs, shelf %2").arg(i % 977).arg(i % 31);
    return lines;
}

struct Folder
{
    QTemporaryDir dir;
    UserData::Options options;

    Folder(bool encrypted)
    {
        QFile keys(dir.filePath(QStringLiteral("AdditionalSearchkey.txt")));
        keys.open(QIODevice::WriteOnly);
        keys.write(searchKeyFile(100000));
        QStringList lines = informationLines(36000);
        if (encrypted)
            lines = FileEncryption::encryptLines(lines, FileEncryption::Audience::Everybody, {7319, 7319}).lines;
        QFile information(dir.filePath(QStringLiteral("AdditionalInformation1.txt")));
        information.open(QIODevice::WriteOnly);
        information.write(lines.join(QStringLiteral("\r\n")).toLatin1());
        options.reader.commonKey = 7319;
        options.today = QDate(2026, 12, 13);
    }
};

// The files are freed at exit, not at start-up: that is left out of the time.
void loadOnce(benchmark::State &state, const Folder &folder)
{
    UserData::Files files = UserData::load(folder.dir.path(), folder.options);
    benchmark::DoNotOptimize(files);
    state.PauseTiming();
    files = {};
    state.ResumeTiming();
}

void loadPlain(benchmark::State &state)
{
    Folder folder(false);
    for (auto _ : state)
        loadOnce(state, folder);
}
BENCHMARK(loadPlain)->Unit(benchmark::kMillisecond);

void loadEncryptedInformation(benchmark::State &state)
{
    Folder folder(true);
    for (auto _ : state)
        loadOnce(state, folder);
}
BENCHMARK(loadEncryptedInformation)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
