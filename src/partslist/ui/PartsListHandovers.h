#pragma once

#include "partslist/ListHandovers.h"

#include <QMessageBox>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ExternalTools;
class Launcher;
struct ProgramStart;

// The parts-list window's hand-overs to the engineering programs installed
// beside this one: the CAD basket tool, the EPLAN client, the circuit-diagram
// program and the CAD comparison. Each writes what its program reads, starts
// it and tells the user when it cannot.
class PartsListHandovers final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PartsListHandovers)

public:
    explicit PartsListHandovers(QWidget *window);

    // The main window's: where the programs are (and which Draftix edition starts), and what starts them.
    ExternalTools *tools = nullptr;
    Launcher *launcher = nullptr;
    ListHandovers::FindCatalogueRow findCatalogueRow;
    // The kind of a part number's product ("F" configurable, "X" variable length, ...).
    std::function<QString(const QString &partNo)> kindOf;
    ListHandovers::AskConfiguration askConfiguration;
    // User name and password for the EPLAN client; none when the user cancels.
    std::function<std::optional<std::pair<QString, QString>>()> askEplanCredentials;
    // Replaceable for tests: a message with its icon.
    std::function<void(QMessageBox::Icon icon, const QString &title, const QString &text)> tell;

    void cadBasket(const std::vector<PartsListLine> &lines);
    // `method` is "AddToBasket" or "GetDXF".
    void eplan(const std::vector<PartsListLine> &lines, const QString &method);
    void draftix(const std::vector<PartsListLine> &lines);
    // The selected lines, in list order.
    void cadComparison(const std::vector<PartsListLine> &selected);

private:
    // Starts the program; false, with the failure told, when it cannot start.
    bool start(const ProgramStart &program, const char *failure);
    void fail(const QString &text);
};
