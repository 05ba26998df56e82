/*
 * Tests the administrator settings file and what is built from it. IniFile reads the text with
 * sections and keys matched regardless of case, either as UTF-8 or as 8-bit text without a
 * byte-order mark. AdditionalSettings derives the data folder, the caption suffix and the
 * quick-start buttons from that file. QuickStartCommand turns a button's template into an address,
 * a link or a program with separate arguments. Each test writes its files into a fresh temporary
 * directory that serves as the program folder, passed with a trailing slash.
 */
#include "settings/AdditionalSettings.h"
#include "settings/IniFile.h"
#include "settings/QuickStartCommand.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAdditionalSettings : public QObject
{
    Q_OBJECT

private slots:
    void iniFile_readsAsAdministratorsWriteIt();
    void missingFile_configuresNothing();
    void folderLocation_redirectsDataFolder_data();
    void folderLocation_redirectsDataFolder();
    void quickStartButtons_needTemplateAndBitmap();
    void quickStartCommand_resolves_data();
    void quickStartCommand_resolves();
    void quickStartCommand_productTextCannotAddArguments();
    void quickStartCommand_typedTextIsOneArgumentAsTyped_data();
    void quickStartCommand_typedTextIsOneArgumentAsTyped();

private:
    static void writeFile(const QString &path, const QByteArray &content);
};

// A failing QVERIFY here returns only from this helper, not from the test that called it.
void TestAdditionalSettings::writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void TestAdditionalSettings::iniFile_readsAsAdministratorsWriteIt()
{
    // Sections and keys match regardless of case, values are trimmed, and comments start with ; or
    // #. For a repeated key the first value stays.
    const IniFile ini = IniFile::fromText(u"; comment\r\n[settings]\r\n  QuickStart1 = http://x/?a=b \r\n"
                                          u"quickstart1=second wins not\r\n# other comment\r\n"
                                          u"CloseOnStart1=0\r\n[Other]\r\nKey=Ä\r\n"_s);
    QCOMPARE(ini.value(u"SETTINGS", u"quickSTART1"), u"http://x/?a=b"_s);
    // CloseOnStart1=0 reads as false, and the missing CloseOnStart2 returns the given default.
    QCOMPARE(ini.boolValue(u"Settings", u"CloseOnStart1", true), false);
    QCOMPARE(ini.boolValue(u"Settings", u"CloseOnStart2", true), true);
    QCOMPARE(ini.value(u"other", u"key"), u"Ä"_s);
    QCOMPARE(ini.value(u"Missing", u"Key", u"d"_s), u"d"_s);
    // keys keeps the spelling and order of first appearance and lists the repeated key only once.
    QCOMPARE(ini.keys(u"Settings"), (QStringList{u"QuickStart1"_s, u"CloseOnStart1"_s}));

    QTemporaryDir dir;
    // The same text is written once as UTF-8 behind a byte-order mark and once with one byte per
    // letter, and both must read as München.
    writeFile(dir.filePath(u"bom.txt"_s), "\xEF\xBB\xBF[Settings]\r\nDescription=M\xC3\xBCnchen\r\n");
    writeFile(dir.filePath(u"ansi.txt"_s), "[Settings]\r\nDescription=M\xFCnchen\r\n");
    for (const char *name : {"bom.txt", "ansi.txt"})
        QCOMPARE(IniFile::load(dir.filePath(QString::fromLatin1(name))).value(u"Settings", u"Description"),
                 u"München"_s);
    // A missing file loads without failing but reports that it does not exist.
    QVERIFY(!IniFile::load(dir.filePath(u"absent.txt"_s)).exists());
}

void TestAdditionalSettings::missingFile_configuresNothing()
{
    QTemporaryDir dir;
    const QString program = dir.path() + u'/';
    // With no settings file the data folder is the program folder itself, with no caption suffix
    // and no buttons.
    const AdditionalSettings settings = AdditionalSettings::load(program);
    QVERIFY(!settings.exists());
    QCOMPARE(settings.dataFolder(), program);
    QVERIFY(settings.captionSuffix().isEmpty());
    QVERIFY(settings.quickStartButtons().isEmpty());
}

void TestAdditionalSettings::folderLocation_redirectsDataFolder_data()
{
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("trailingSlash");
    QTest::addColumn<QString>("suffix");
    // Description gives the suffix when the folder exists and DescriptionLocalUsage when it does
    // not; the leading space separates the suffix from the caption.
    QTest::newRow("existing folder") << true << false << u" Shared data"_s;
    QTest::newRow("existing folder with slash") << true << true << u" Shared data"_s;
    QTest::newRow("missing folder") << false << false << u" Local copy"_s;
}

void TestAdditionalSettings::folderLocation_redirectsDataFolder()
{
    QFETCH(bool, folderExists);
    QFETCH(bool, trailingSlash);
    QFETCH(QString, suffix);

    QTemporaryDir dir;
    const QString program = dir.path() + u'/';
    const QString shared = dir.path() + u"/shared"_s;
    if (folderExists)
        QDir().mkpath(shared);
    // This file uses plain \n line endings, unlike the CRLF text above.
    writeFile(program + u"AdditionalSettings.txt"_s,
              "[Settings]\nFolderLocation=" + shared.toUtf8() + (trailingSlash ? "/" : "")
                  + "\nDescription=Shared data\nDescriptionLocalUsage=Local copy\n");

    const AdditionalSettings settings = AdditionalSettings::load(program);
    QVERIFY(settings.exists());
    // An existing folder comes back with exactly one trailing slash, whether or not the file wrote
    // one. A missing folder falls back to the program folder.
    QCOMPARE(settings.dataFolder(), folderExists ? shared + u'/' : program);
    QCOMPARE(settings.captionSuffix(), suffix);
}

void TestAdditionalSettings::quickStartButtons_needTemplateAndBitmap()
{
    QTemporaryDir dir;
    const QString program = dir.path() + u'/';
    // A button needs a non-empty template and a matching QuickStartN.bmp, and its number must not
    // pass 20.
    writeFile(program + u"AdditionalSettings.txt"_s,
              "[Settings]\nQuickStart2=http://intranet/?p=%partno%\nQuickStart3=%exedir%/tool\n"
              "CloseOnStart3=0\nQuickStart20=x\nQuickStart21=ignored\nQuickStart4=\n");
    for (const char *bitmap : {"QuickStart2.bmp", "QuickStart3.bmp", "QuickStart4.bmp", "QuickStart21.bmp"})
        writeFile(program + QString::fromLatin1(bitmap), "BM");

    const QList<AdditionalSettings::QuickStartButton> buttons = AdditionalSettings::load(program).quickStartButtons();
    QCOMPARE(buttons.size(), 2); // 20 has no bitmap, 4 no template, 21 is past the last button
    QCOMPARE(buttons[0].number, 2);
    QCOMPARE(buttons[0].commandTemplate, u"http://intranet/?p=%partno%"_s);
    // closeOnStart is true when no CloseOnStart key is given.
    QCOMPARE(buttons[0].closeOnStart, true);
    QCOMPARE(buttons[1].number, 3);
    QCOMPARE(buttons[1].closeOnStart, false);
    // bitmapPath is the full path inside the program folder.
    QCOMPARE(buttons[1].bitmapPath, program + u"QuickStart3.bmp"_s);
}

void TestAdditionalSettings::quickStartCommand_resolves_data()
{
    QTest::addColumn<QString>("commandTemplate");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("target");

    using K = QuickStartCommand::Kind;
    // Trailing blanks are dropped, and typeshort yields KGTZ, the part of the type code before its
    // first dash here.
    QTest::newRow("address with placeholders")
        << u"http://intranet/find?p=%partno%&t=%type%&s=%typeshort%   "_s << int(K::OpenAddress) << QString()
        << QStringList() << u"http://intranet/find?p=8100554&t=KGTZ-GF-10-10-P-A&s=KGTZ"_s;
    // Environment variables are expanded as well as placeholders, and SITE comes from the
    // environment passed in.
    QTest::newRow("environment first") << u"%SITE%/%edit1%/%edit2%"_s << int(K::OpenAddress) << QString()
                                       << QStringList() << u"https://site.example/kgtz/two"_s;
    // Without a scheme the result is a link, and an unknown %name% stays as written.
    QTest::newRow("unknown reference stays") << u"%NOSUCHVAR%/%partno%"_s << int(K::OpenLink) << QString()
                                             << QStringList() << u"%NOSUCHVAR%/8100554"_s;
    // exedir matches in any case and already ends in a slash, so the result has no doubled slash.
    QTest::newRow("exedir in any case") << u"%EXEDIR%/docs/%partno%.pdf"_s << int(K::OpenLink) << QString()
                                        << QStringList() << u"/opt/zelquist/docs/8100554.pdf"_s;
    // A quoted first word is the program and may hold blanks. The rest splits on blanks into
    // arguments, with the placeholders filled in inside each one.
    QTest::newRow("ident code tool")
        << u"\"%exedir%/Ident Code/IdentCodeTool\" --part %partno% --type=%type%"_s << int(K::StartProgram)
        << u"/opt/zelquist/Ident Code/IdentCodeTool"_s
        << QStringList{u"--part"_s, u"8100554"_s, u"--type=KGTZ-GF-10-10-P-A"_s} << QString();
}

void TestAdditionalSettings::quickStartCommand_resolves()
{
    QFETCH(QString, commandTemplate);
    QFETCH(int, kind);
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, target);

    QProcessEnvironment environment;
    environment.insert(u"SITE"_s, u"https://site.example"_s);
    // The values in order are part number, type code, edit1, edit2 and the program folder.
    const QuickStartCommand::Values values{u"8100554"_s, u"KGTZ-GF-10-10-P-A"_s, u"kgtz"_s, u"two"_s,
                                           u"/opt/zelquist/"_s};
    const QuickStartCommand command = QuickStartCommand::resolve(commandTemplate, values, environment);
    QCOMPARE(int(command.kind), kind);
    QCOMPARE(command.program, program);
    QCOMPARE(command.arguments, arguments);
    QCOMPARE(command.target, target);
}

void TestAdditionalSettings::quickStartCommand_typedTextIsOneArgumentAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    // Each of these texts would change the command if it were expanded again or split.
    for (const QString &typed : {u"%exedir%"_s, u"-rf"_s, u"a b"_s, u"\""_s, u";rm"_s, u"%TOOLS%"_s})
        QTest::newRow(qPrintable(typed)) << typed;
}

void TestAdditionalSettings::quickStartCommand_typedTextIsOneArgumentAsTyped()
{
    QFETCH(QString, typed);
    QProcessEnvironment environment;
    environment.insert(u"TOOLS"_s, u"/opt/Norix Tools"_s); // blanks in a value do not split it
    // The typed text goes in as edit1.
    const QuickStartCommand::Values values{u"8100554"_s, u"KGTZ-GF"_s, typed, {}, u"/p/"_s};
    const QuickStartCommand command =
        QuickStartCommand::resolve(u"%TOOLS%/IdentCodeTool %edit1%"_s, values, environment);
    QCOMPARE(command.kind, QuickStartCommand::Kind::StartProgram);
    QCOMPARE(command.program, u"/opt/Norix Tools/IdentCodeTool"_s);
    // The typed text stays one argument, unchanged even when it holds a placeholder, blanks or
    // quotes.
    QCOMPARE(command.arguments, QStringList{typed});
    // In an address too, a typed placeholder is not expanded again.
    QCOMPARE(QuickStartCommand::resolve(u"http://intranet/?q=%edit1%"_s, values, environment).target,
             u"http://intranet/?q="_s + typed);
}

void TestAdditionalSettings::quickStartCommand_productTextCannotAddArguments()
{
    // The part number and type code hold blanks, quotes and shell characters, yet each still
    // becomes exactly one argument.
    const QuickStartCommand::Values values{u"1 --delete \"all\""_s, u"A;rm -rf ~"_s, u"$(reboot)"_s, {}, u"/p/"_s};
    const QuickStartCommand command = QuickStartCommand::resolve(
        u"/p/IdentCodeTool %partno% %type% %edit1%"_s, values, QProcessEnvironment());
    QCOMPARE(command.kind, QuickStartCommand::Kind::StartProgram);
    QCOMPARE(command.program, u"/p/IdentCodeTool"_s);
    QCOMPARE(command.arguments, (QStringList{values.partNo, values.typeCode, values.edit1}));
}

QTEST_GUILESS_MAIN(TestAdditionalSettings)
#include "tst_additionalsettings.moc"
