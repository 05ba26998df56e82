#pragma once

#include <QString>

class WebClient;

// The maker's configuration service: for an ID code it says which part the
// code configures, whether the configuration is complete, and what the CAD
// catalogue viewer needs to draw it.
namespace ConfigurationService {

struct Answer
{
    QString partNo;     // the part the code belongs to; may differ from the one asked for
    QString idCode1;    // the codes as the service writes them back, quotes restored
    QString idCode2;
    QString configured; // not empty when the configuration is complete
    QString parameters; // for the CAD launcher's query, still with the service's escapes
};

struct Result
{
    enum class Status {
        Answered, // status 200 and a readable document
        Refused,  // an answer with another status
        Failed,   // no answer, or one that is not the service's document
    };
    Status status = Status::Failed;
    Answer answer;
    QString error; // why a failed request failed, as the network or the reading says
    bool answered() const { return status == Status::Answered; }
};

QString address(const QString &siteBase, const QString &idCode1, const QString &idCode2, const QString &partNo);

// Reads the service's document; Failed when the text is not one.
Result read(const QString &text);

// Blocking, like every hand-over that waits for it.
Result ask(WebClient &client, const QString &siteBase, const QString &idCode1, const QString &idCode2,
           const QString &partNo);

} // namespace ConfigurationService
