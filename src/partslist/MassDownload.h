#pragma once

#include "partslist/PartsListLine.h"

#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QNetworkReply;
class QTimer;
class WebClient;

// The data sheets and pictures of a list's lines, into one folder, each from the local
// package when there is one, else from the web.
namespace MassDownload {

enum class Kind { DataSheet = 1, ReliabilityDataSheet = 2, Photo = 4, LineDrawing = 8, Symbol = 16 };
Q_DECLARE_FLAGS(Kinds, Kind)
Q_DECLARE_OPERATORS_FOR_FLAGS(Kinds)

// The kinds of a menu entry's tag: 1 data sheets, 2 reliability data sheets, 3 both,
// 4 photos, 5 line drawings, 6 symbols, 7 the three pictures.
Kinds kindsOfTag(int tag);

// The line's data-sheet file name: customer part number (when there is one), part number,
// ID1 and the language, blank-separated, without the characters no file name may hold here.
QString dataSheetName(const PartsListLine &line, const QString &linkLanguage);
QString withoutForbiddenCharacters(QString name);

// Where the files come from; the addresses are empty when the product has no such document.
struct Sources
{
    QString linkLanguage;
    QString siteBase;
    QString dataSheetPackage; // empty: data sheets from the web
    QString picturePackage;   // empty: pictures from the web
    std::function<QString(const QString &partNo, const QString &id1)> dataSheetAddress;
    std::function<QString(const QString &partNo, const QString &id1)> reliabilityAddress;
    // Photo, picture (line drawing) and symbol identifiers of a part number.
    std::function<QString(const QString &partNo)> photoId;
    std::function<QString(const QString &partNo)> pictureId;
    std::function<QString(const QString &partNo)> symbolId;
};

struct Step
{
    enum class From { Web, DataSheetPackage, PicturePackage };
    From from = From::Web;
    QString source;   // address, or entry of the package
    QString package;
    QString fileName; // inside the target folder
};

// Every file to fetch for the lines, in list order.
std::vector<Step> plan(const std::vector<PartsListLine> &lines, Kinds kinds, const Sources &sources);

} // namespace MassDownload

// Runs the steps of a mass download one after the other without blocking: the web answers
// come in while the window works on, with a pause between two web downloads so that the
// service is not flooded. A file appears only complete.
class MassDownloadRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MassDownloadRun)

public:
    MassDownloadRun(WebClient &client, std::vector<MassDownload::Step> steps, QString folder,
                    QString temporaryFolder, QObject *parent = nullptr);
    ~MassDownloadRun() override;

    std::chrono::milliseconds pause{1000};
    void start();
    // Ends the run at once; the files completed stay.
    void cancel();

    int count() const { return int(m_steps.size()); }
    int pausesTaken() const { return m_pauses; }
    // Why the run ended early; empty when it did not.
    QString failure() const { return m_failure; }

signals:
    // Step `done` (1-based) of count begins.
    void progress(int done, int count);
    // The run is over: complete, failed or cancelled.
    void finished();

private:
    void next();
    void runStep(const MassDownload::Step &step);
    void download(const MassDownload::Step &step);
    bool write(const QString &fileName, const QByteArray &bytes);
    void finish();

    WebClient &m_client;
    std::vector<MassDownload::Step> m_steps;
    QString m_folder;
    QString m_temporaryFolder;
    size_t m_next = 0;
    int m_pauses = 0;
    bool m_webDone = false; // a web download has completed: the next one waits first
    bool m_over = false;
    QString m_failure;
    QPointer<QNetworkReply> m_reply;
    QTimer *m_wait = nullptr;
};
