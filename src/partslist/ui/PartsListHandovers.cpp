/*
 * Hands the window's parts-list lines to the external programs that ExternalTools locates. Each
 * public method prepares what its program reads, either a temporary file or arguments, gets a
 * ProgramStart from ToolStarts and passes it to start. start needs both tools and launcher, and
 * reports every failure through fail. fail and every notice go through the replaceable tell
 * callback. The owner sets tools, launcher and the other callbacks after construction; until tools
 * is set, each public method returns without doing anything.
 */
#include "PartsListHandovers.h"

#include "desktop/ExternalTools.h"
#include "desktop/ToolStarts.h"
#include "desktop/platform/Launcher.h"
#include "search/QueryText.h"
#include "widgets/BusyCursor.h"

#include <QDir>
#include <QUrl>

namespace {

const QString kErrorTitle = QStringLiteral("Error");

} // namespace

// Parented to the window, so it is deleted with the window.
PartsListHandovers::PartsListHandovers(QWidget *window)
    : QObject(window)
{
    // The default tell shows a modal box over the window; tests replace it to capture messages
    // instead.
    tell = [window](QMessageBox::Icon icon, const QString &title, const QString &text) {
        QMessageBox box(icon, title, text, QMessageBox::Ok, window);
        box.exec();
    };
}

void PartsListHandovers::fail(const QString &text)
{
    tell(QMessageBox::Warning, kErrorTitle, text);
}

// When either pointer is unset, the user sees the caller's failure text and false comes back.
// Otherwise the launcher's result is returned, and it reports its own failures through fail.
bool PartsListHandovers::start(const ProgramStart &program, const char *failure)
{
    if (!launcher || !tools) {
        fail(QString::fromLatin1(failure));
        return false;
    }
    return launcher->start(program, QString::fromLatin1(failure), this, [this](const QString &text) { fail(text); });
}

void PartsListHandovers::cadBasket(const std::vector<PartsListLine> &lines)
{
    if (lines.empty() || !tools)
        return;
    // The job and the temporary file are made inside the busy-cursor scope. That scope closes
    // before any message box, so the wait cursor is gone when the user has to read an error.
    ListHandovers::CadJob job;
    QString path;
    {
        const BusyCursor busy;
        job = ListHandovers::cadBasketJob(lines, findCatalogueRow, askConfiguration);
        if (job.error.isEmpty())
            path = ToolStarts::writeTemporaryFile(job.bytes);
    }
    if (!job.error.isEmpty()) {
        fail(job.error);
        return;
    }
    // An empty path means the temporary file could not be written.
    if (path.isEmpty()) {
        fail(QString::fromLatin1(ToolStarts::kCadBasketFailed));
        return;
    }
    start(ToolStarts::cadBasket(*tools, path), ToolStarts::kCadBasketFailed);
}

void PartsListHandovers::eplan(const std::vector<PartsListLine> &lines, const QString &method)
{
    if (!tools || !askEplanCredentials)
        return;
    // No credentials means the user cancelled; nothing is started or shown.
    const std::optional<std::pair<QString, QString>> credentials = askEplanCredentials();
    if (!credentials)
        return;
    const bool started = start(ToolStarts::eplan(*tools, credentials->first, credentials->second, method,
                                                 ListHandovers::eplanPartNos(lines)),
                               ToolStarts::kEplanFailed);
    // The download folder opens only after a successful "GetDXF" start. A true result from start
    // implies launcher is set.
    if (started && method == u"GetDXF")
        launcher->openUrl(QUrl::fromLocalFile(ToolStarts::eplanDownloadFolder()));
}

void PartsListHandovers::draftix(const std::vector<PartsListLine> &lines)
{
    if (lines.empty() || !tools)
        return;
    const QString path =
        ToolStarts::writeTemporaryFile(ListHandovers::draftixFile(lines));
    if (path.isEmpty()) {
        fail(QString::fromLatin1(ToolStarts::kDraftixFailed));
        return;
    }
    start(ToolStarts::draftix(*tools, path), ToolStarts::kDraftixFailed);
}

void PartsListHandovers::cadComparison(const std::vector<PartsListLine> &selected)
{
    if (!tools)
        return;
    // Only part numbers that pass isPlatformInteger count. The first fills first, and each later
    // one overwrites second. Example: valid A, B, C gives first = A and second = C.
    QString first;
    QString second;
    for (const PartsListLine &line : selected) {
        const QString &partNo = line[PartsListLine::PartNo];
        if (!QueryText::isPlatformInteger(partNo))
            continue;
        (first.isEmpty() ? first : second) = partNo;
    }
    // Fewer than two usable part numbers compares nothing and shows nothing.
    if (second.isEmpty())
        return;
    // Without kindOf both kinds are empty, so neither notice below appears.
    const QString kinds[] = {kindOf ? kindOf(first) : QString(), kindOf ? kindOf(second) : QString()};
    const auto either = [&kinds](QStringView kind) { return kinds[0] == kind || kinds[1] == kind; };
    // A configurable product ("F") stops the comparison after the notice. A variable-length one
    // ("X") only informs, and the comparison still starts.
    if (either(u"F")) {
        tell(QMessageBox::Information, QString::fromLatin1(ToolStarts::kCompareConfigurableTitle),
             QString::fromLatin1(ToolStarts::kCompareConfigurable));
        return;
    }
    if (either(u"X"))
        tell(QMessageBox::Information, QStringLiteral("X-length compare"),
             QStringLiteral("To compare x-length products, please edit stroke in PARTdataManager"));
    start(ToolStarts::cadComparison(*tools, first, second), ToolStarts::kCadComparisonFailed);
}
