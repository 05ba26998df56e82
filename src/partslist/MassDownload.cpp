/*
 * Turns a list's lines into an ordered list of fetch steps and then runs those steps one at a
 * time. plan walks the lines and, for each requested kind, adds a step that reads from the
 * data-sheet or picture package when that package is set, and from a web address otherwise. A step
 * with an empty source is dropped. MassDownloadRun chains next, runStep and next again through
 * zero-delay timers, so control returns to the event loop between steps. Web steps go through
 * download, whose callback continues the chain, and after the first completed web download each
 * later one waits `pause` on the single-shot timer. finish, guarded by m_over, emits finished
 * once.
 */
#include "MassDownload.h"

#include "packages/Packages.h"
#include "web/WebClient.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>

namespace MassDownload {

// Tags outside 1 ... 7 give no kinds, so plan adds no steps for them.
Kinds kindsOfTag(int tag)
{
    switch (tag) {
    case 1: return Kind::DataSheet;
    case 2: return Kind::ReliabilityDataSheet;
    case 3: return Kind::DataSheet | Kind::ReliabilityDataSheet;
    case 4: return Kind::Photo;
    case 5: return Kind::LineDrawing;
    case 6: return Kind::Symbol;
    case 7: return Kind::Photo | Kind::LineDrawing | Kind::Symbol;
    default: return {};
    }
}

QString withoutForbiddenCharacters(QString name)
{
    static const QString kForbidden = QStringLiteral("\\/:*?\"<>|&#$[]");
    // Drops each listed character and every control character below 32 instead of replacing them,
    // so "A/B:C" becomes "ABC".
    name.removeIf([](QChar c) { return kForbidden.contains(c) || c.unicode() < 32; });
    return name;
}

// With no customer part number, part number 1234, ID1 "X-1" and language "de", the name is "1234
// X-1 DE.pdf". With customer part number "K9" it starts with "K9 ".
QString dataSheetName(const PartsListLine &line, const QString &linkLanguage)
{
    const QString &customer = line[PartsListLine::CustomerPartNo];
    // Blanks stay as they fall: an empty ID1 leaves two side by side.
    return withoutForbiddenCharacters((customer.isEmpty() ? QString() : customer + u' ') + line[PartsListLine::PartNo]
                                      + u' ' + line[PartsListLine::Id1] + u' ' + linkLanguage.toUpper()
                                      + QStringLiteral(".pdf"));
}

std::vector<Step> plan(const std::vector<PartsListLine> &lines, Kinds kinds, const Sources &s)
{
    std::vector<Step> steps;
    // Picks the package path from the step's origin (empty for the web) and drops any step whose
    // source is empty, which is how missing addresses or identifiers get skipped. Picture target
    // names do not pass through dataSheetName, so every name is cleaned here.
    const auto add = [&steps, &s](Step::From from, const QString &source, const QString &fileName) {
        const QString package = from == Step::From::DataSheetPackage ? s.dataSheetPackage
            : from == Step::From::PicturePackage                     ? s.picturePackage
                                                                     : QString();
        if (!source.isEmpty())
            steps.push_back({from, source, package, withoutForbiddenCharacters(fileName)});
    };
    // An unset hook gives an empty text, and add then skips the step.
    const auto call = [](const auto &hook, const auto &...arguments) { return hook ? hook(arguments...) : QString(); };
    struct Picture
    {
        Kind kind;
        const std::function<QString(const QString &)> &id;
        const char *folder;
        const char *extension;
        const char *suffix;
    };
    const Picture pictures[] = {{Kind::Photo, s.photoId, "pic", ".jpg", ""},
                                {Kind::LineDrawing, s.pictureId, "SI1", ".png", "_D"},
                                {Kind::Symbol, s.symbolId, "SY1", ".png", "_SYM"}};
    for (const PartsListLine &line : lines) {
        const QString &partNo = line[PartsListLine::PartNo];
        const QString &id1 = line[PartsListLine::Id1];
        const QString name = dataSheetName(line, s.linkLanguage);
        if (kinds & Kind::DataSheet) {
            // A data-sheet package wins over the web. Its entry is the part number plus ".pdf",
            // whatever the address hook would give.
            if (!s.dataSheetPackage.isEmpty())
                add(Step::From::DataSheetPackage, partNo + QStringLiteral(".pdf"), name);
            else
                add(Step::From::Web, call(s.dataSheetAddress, partNo, id1), name);
        }
        // Reliability sheets come only from the web and take the data-sheet name with an "R_"
        // prefix.
        if (kinds & Kind::ReliabilityDataSheet)
            add(Step::From::Web, call(s.reliabilityAddress, partNo, id1), QStringLiteral("R_") + name);
        for (const Picture &picture : pictures) {
            if (!(kinds & picture.kind))
                continue;
            const QString id = call(picture.id, partNo);
            const QString folder = QString::fromLatin1(picture.folder);
            const QString file = id + QString::fromLatin1(picture.extension);
            // Part number 1234 gives 1234.jpg for a photo, 1234_D.png for a line drawing and
            // 1234_SYM.png for a symbol.
            const QString target = partNo + QString::fromLatin1(picture.suffix) + QString::fromLatin1(picture.extension);
            // With a picture package the step is added even when the identifier is empty, because
            // the source still holds the folder and extension; runStep skips it if nothing loads.
            // From the web, an empty identifier skips the picture.
            if (!s.picturePackage.isEmpty())
                add(Step::From::PicturePackage, folder + u'\\' + file, target);
            else if (!id.isEmpty())
                add(Step::From::Web, s.siteBase + QStringLiteral("cat/xqvr/data/") + folder + u'/' + file, target);
        }
    }
    return steps;
}

} // namespace MassDownload

MassDownloadRun::MassDownloadRun(WebClient &client, std::vector<MassDownload::Step> steps, QString folder,
                                 QString temporaryFolder, QObject *parent)
    : QObject(parent)
    , m_client(client)
    , m_steps(std::move(steps))
    , m_folder(std::move(folder))
    , m_temporaryFolder(std::move(temporaryFolder))
{
    m_wait = new QTimer(this);
    m_wait->setSingleShot(true);
    // The timer fires only after next has already advanced m_next, so the step to download is the
    // one just before it.
    connect(m_wait, &QTimer::timeout, this, [this] { download(m_steps[m_next - 1]); });
}

MassDownloadRun::~MassDownloadRun()
{
    // QPointer is null once the reply object is gone, so only an answer still owned and in flight
    // is aborted.
    if (m_reply)
        m_reply->abort();
}

void MassDownloadRun::start()
{
    // Deferred to the event loop, so signals connected right after start still see the first
    // progress.
    QTimer::singleShot(0, this, &MassDownloadRun::next);
}

void MassDownloadRun::cancel()
{
    // A second cancel, or a cancel after the run has ended, does nothing.
    if (m_over)
        return;
    // Stopping the timer keeps a pending pause from starting one more download.
    m_wait->stop();
    finish();
    // Its answer now belongs to nobody; aborting calls back at once, into a run that is over.
    if (m_reply)
        m_reply->abort();
}

void MassDownloadRun::next()
{
    if (m_over)
        return;
    // m_next is advanced before the step runs, so progress reports the step that begins, 1-based.
    // Past the last step the run ends through finish.
    if (m_next >= m_steps.size())
        return finish();
    emit progress(int(m_next) + 1, count());
    runStep(m_steps[m_next++]);
}

void MassDownloadRun::runStep(const MassDownload::Step &step)
{
    using From = MassDownload::Step::From;
    // Web steps hand the chain over to the download callback or the timer. Only package steps fall
    // through to the deferred next at the end.
    switch (step.from) {
    case From::Web:
        // The first web download starts at once, and every later one waits `pause` first and is
        // counted. For example, three web steps give two pauses.
        if (m_webDone) {
            ++m_pauses;
            m_wait->start(pause);
        } else {
            download(step);
        }
        return;
    case From::DataSheetPackage: {
        // A sheet missing from the package is skipped, as a missing picture is.
        const QString extracted = Packages::extractPackageFile(step.package, step.source, m_temporaryFolder);
        QFile file(extracted);
        // An empty result, a result starting with "Error" or a file that cannot be opened means
        // nothing is written. The run goes on either way, and a failed write here does not end it.
        if (!extracted.isEmpty() && !extracted.startsWith(u"Error") && file.open(QIODevice::ReadOnly))
            write(step.fileName, file.readAll());
        break;
    }
    case From::PicturePackage: {
        QImage picture;
        // An empty text from loadPackagePicture together with a non-null image counts as loaded.
        // The image is saved as JPG when the target ends in ".jpg", otherwise as PNG, and
        // committed only when saving succeeded.
        if (Packages::loadPackagePicture(step.package, step.source, picture).isEmpty() && !picture.isNull()) {
            QSaveFile file(QDir(m_folder).filePath(step.fileName));
            if (file.open(QIODevice::WriteOnly) && picture.save(&file, step.fileName.endsWith(u".jpg") ? "JPG" : "PNG"))
                file.commit();
        }
        break;
    }
    }
    // Going through the event loop instead of calling next directly keeps a long run of package
    // steps from nesting next and runStep on the stack.
    QTimer::singleShot(0, this, &MassDownloadRun::next);
}

void MassDownloadRun::download(const MassDownload::Step &step)
{
    WebRequest request;
    request.url = QUrl(step.source);
    m_reply = m_client.sendAsync(request, [this, fileName = step.fileName](const WebResponse &response) {
        // m_reply is cleared first, so cancel and the destructor do not abort an answer that is
        // already being handled. After the run is over, the callback does nothing.
        m_reply = nullptr;
        if (m_over)
            return;
        m_webDone = true;
        if (!response.ok()) {
            // The client's error text wins; without one the failure is the status, such as "404
            // Not Found".
            m_failure = response.error.isEmpty() ? QString::number(response.status) + u' ' + response.statusText
                                                 : response.error;
            return finish();
        }
        if (!write(fileName, response.body)) {
            m_failure = QDir(m_folder).filePath(fileName);
            return finish();
        }
        // Only a written file continues the chain, so any failure stops the remaining steps.
        next();
    });
}

bool MassDownloadRun::write(const QString &fileName, const QByteArray &bytes)
{
    // Written beside the target under another name and renamed once complete: a failure
    // leaves no half file behind, nor spoils one there from before.
    QSaveFile file(QDir(m_folder).filePath(fileName));
    // Each stage must succeed. After a short write, commit is never called and QSaveFile discards
    // its temporary file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void MassDownloadRun::finish()
{
    // The only place finished is emitted. m_over makes it happen once and makes later callbacks
    // and calls to next return early.
    if (m_over)
        return;
    m_over = true;
    emit finished();
}
