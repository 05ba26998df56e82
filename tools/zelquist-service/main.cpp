// zelquist-service: a stand-in of the maker's web services on the loopback
// interface, answering from the catalogue this build embeds, for tests and
// offline demonstrations. It never reaches out to the network.
//
//   zelquist-service [--port N] [--fault KIND] [--delay MS]
//   zelquist-service --sample-packages FOLDER [--sample-count N]
//
// Prints "listening on http://127.0.0.1:PORT/" once it accepts requests.
// Faults, for every request (--fault) or one request (query key zq_fault):
// status500, malformed, truncate, drop; a delay with --delay or zq_delay=MS.
// GET /zq/requests lists the requests answered so far, one a line (method,
// target, and a TAB and the body when there is one): the last 10 000, each
// body cut after 2 KiB. Bodies over 1 MiB are refused with status 413.
// The shop's basket form (a path ending in /addtobasket/wrap) is logged with
// the fields it received, decoded, each a TAB and name=value.
#include "Answers.h"
#include "settings/Version.h"

#include <httplib.h>

#include <QCoreApplication>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr size_t kLargestBody = 1 << 20;
constexpr size_t kLoggedBody = 2048;
constexpr size_t kLoggedRequests = 10000;
constexpr int kLongestDelayMs = 60000;
// Delayed requests each hold a worker while they wait: enough workers that a
// few of them do not stall every other client.
constexpr size_t kWorkers = 64;
const char *const kFaults[] = {"status500", "malformed", "truncate", "drop"};

struct Options
{
    std::string samplePackages; // folder to write sample packages to, then exit
    int sampleCount = 500;
    int port = 0;
    std::string fault;
    int delayMs = 0;
};

void printUsage(std::FILE *out)
{
    std::fprintf(out,
                 "Usage: zelquist-service [--port N] [--fault KIND] [--delay MS]\n"
                 "  or:  zelquist-service --sample-packages FOLDER [--sample-count N]\n"
                 "Answer the requests Zelquist sends to the Norix web services, from the catalogue this\n"
                 "build embeds, on 127.0.0.1 only: a stand-in for tests and offline demonstrations that\n"
                 "never reaches out to the network.\n"
                 "\n"
                 "Once it accepts requests it prints \"listening on http://127.0.0.1:PORT/\". Point the\n"
                 "program at it with a deployment file whose hosts name that address, e.g.\n"
                 "ZELQUIST_DEPLOYMENT=demo-deployment.ini. GET /zq/requests lists the requests answered\n"
                 "so far, one a line (method, target, and a tab and the body when there is one): the\n"
                 "last 10 000, each body cut after 2 KiB. Bodies over 1 MiB are refused with status 413.\n"
                 "The shop's basket form (a path ending in /addtobasket/wrap) is logged with the fields it\n"
                 "received, decoded, each after a tab as name=value, and answered with a page that lists them.\n"
                 "The query keys zq_fault=KIND and zq_delay=MS give one request a fault or a delay.\n"
                 "\n"
                 "Options:\n"
                 "  --port N                the port, 0 ... 65535; 0 (the default) takes any free one\n"
                 "  --fault KIND            answer every request with a fault: status500, malformed,\n"
                 "                          truncate or drop\n"
                 "  --delay MS              wait MS milliseconds (0 ... %d) before every answer\n"
                 "  --sample-packages FOLDER\n"
                 "                          write sample local data packages of the first products to\n"
                 "                          FOLDER and exit\n"
                 "  --sample-count N        how many products the sample packages hold (default 500)\n"
                 "  -h, --help              print this help and exit\n"
                 "  --version               print the version and exit\n"
                 "\n"
                 "Exit status: 0 done (the service itself runs until it is stopped), 1 the sample\n"
                 "packages could not be written or the port not taken, 2 usage error.\n",
                 kLongestDelayMs);
}

int usage(const std::string &problem)
{
    std::fprintf(stderr, "zelquist-service: %s\n", problem.c_str());
    printUsage(stderr);
    return 2;
}

// A whole decimal number within the bounds; nothing else.
std::optional<int> number(const std::string &text, int lowest, int highest)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

bool knownFault(const std::string &fault)
{
    return std::find(std::begin(kFaults), std::end(kFaults), fault) != std::end(kFaults);
}

// Keys and values split at the first "=" of each "&" piece, in the order sent:
// some values (an XML query) carry "=" signs of their own. A submitted form
// writes a space as "+".
std::vector<std::pair<std::string, std::string>> queryFields(const std::string &target, bool plusIsSpace)
{
    std::vector<std::pair<std::string, std::string>> fields;
    const size_t mark = target.find('?');
    if (mark == std::string::npos)
        return fields;
    const std::string text = target.substr(mark + 1);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(start, end - start);
        const size_t equals = piece.find('=');
        const std::string key = piece.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : piece.substr(equals + 1);
        if (!key.empty())
            fields.emplace_back(httplib::detail::decode_url(key, plusIsSpace), httplib::detail::decode_url(value, plusIsSpace));
        start = end + 1;
    }
    return fields;
}

// The first value of each key.
std::map<std::string, std::string> parseQuery(const std::string &target)
{
    std::map<std::string, std::string> query;
    for (auto &[key, value] : queryFields(target, false))
        query.emplace(std::move(key), std::move(value));
    return query;
}

bool isBasketForm(const std::string &path)
{
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower.ends_with("/addtobasket/wrap");
}

// One request a line: line breaks and tabs in a logged text become spaces.
std::string oneLine(std::string text)
{
    for (char &c : text)
        c = c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
    return text;
}

void answerWithFault(const std::string &fault, const Answer &answer, httplib::Response &res)
{
    if (fault == "status500") {
        res.status = 500;
        res.set_content("Internal Server Error\n", "text/plain");
    } else if (fault == "malformed") {
        res.status = 200;
        res.set_content("<?xml version=\"1.0\"?><root><unclosed>", "text/xml");
    } else {
        // The body breaks off: after half of it, or before its first byte.
        const std::string body = answer.body;
        const size_t sent = fault == "truncate" ? body.size() / 2 : 0;
        res.status = answer.status;
        res.set_content_provider(body.size() + 16, answer.contentType,
                                 [body, sent](size_t offset, size_t, httplib::DataSink &sink) {
                                     if (offset < sent) {
                                         sink.write(body.data() + offset, sent - offset);
                                         return true;
                                     }
                                     return false; // closes the connection
                                 });
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            printUsage(stdout);
            return 0;
        }
        if (argument == "--version") {
            std::printf("zelquist-service %s\n", qPrintable(programVersionText()));
            return 0;
        }
    }
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--port" || argument == "--fault" || argument == "--delay" || argument == "--sample-packages"
             || argument == "--sample-count")
            && i + 1 >= argc)
            return usage(argument + " lacks its value");
        if (argument == "--sample-packages") {
            options.samplePackages = argv[++i];
            continue;
        }
        if (argument == "--fault") {
            options.fault = argv[++i];
            if (!knownFault(options.fault))
                return usage("unknown fault " + options.fault);
            continue;
        }
        std::optional<int> value;
        if (argument == "--sample-count")
            value = number(argv[++i], 1, 1000000);
        else if (argument == "--port")
            value = number(argv[++i], 0, 65535);
        else if (argument == "--delay")
            value = number(argv[++i], 0, kLongestDelayMs);
        else
            return usage("unknown argument " + argument);
        if (!value)
            return usage(argument + " takes a whole number in its range, not " + argv[i]);
        (argument == "--sample-count" ? options.sampleCount : argument == "--port" ? options.port : options.delayMs) = *value;
    }

    Answers answers;
    if (!options.samplePackages.empty()) {
        std::string error;
        if (!answers.writeSamplePackages(options.samplePackages, options.sampleCount, &error)) {
            std::fprintf(stderr, "zelquist-service: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    httplib::Server server;
    server.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    server.set_payload_max_length(kLargestBody);
    // The requests answered, for tests that check what was (or was not) sent;
    // bounded, as the service may run for a long demonstration.
    std::mutex logMutex;
    std::deque<std::string> requestLog;
    const auto handle = [&](const httplib::Request &req, httplib::Response &res) {
        const bool basketForm = isBasketForm(req.path);
        const auto fields = basketForm ? queryFields(req.target, true) : std::vector<std::pair<std::string, std::string>>();
        {
            std::string line = req.method + " " + req.target;
            for (const auto &[name, value] : fields)
                line.append("\t").append(oneLine(name)).append("=").append(oneLine(value));
            if (!req.body.empty()) {
                std::string body = req.body.substr(0, kLoggedBody);
                for (char &c : body)
                    c = c == '\n' || c == '\r' ? ' ' : c; // one request a line
                line += "\t" + body + (req.body.size() > kLoggedBody ? "..." : "");
            }
            const std::lock_guard lock(logMutex);
            requestLog.push_back(std::move(line));
            if (requestLog.size() > kLoggedRequests)
                requestLog.pop_front();
        }
        int delay = options.delayMs;
        if (req.has_param("zq_delay"))
            delay = number(req.get_param_value("zq_delay"), 0, kLongestDelayMs).value_or(0);
        if (delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const std::map<std::string, std::string> query = parseQuery(req.target);
        const Answer answer = basketForm ? Answers::basket(fields) : answers.answer(req.method, req.path, query, req.body);
        std::string fault = req.has_param("zq_fault") ? req.get_param_value("zq_fault") : options.fault;
        if (!knownFault(fault))
            fault.clear();
        if (!fault.empty()) {
            answerWithFault(fault, answer, res);
            return;
        }
        res.status = answer.status;
        if (!answer.reason.empty())
            res.reason = answer.reason;
        res.set_content(answer.body, answer.contentType);
    };
    // What the client sent, for tests of the client.
    server.Get("/zq/headers", [](const httplib::Request &req, httplib::Response &res) {
        res.set_content("User-Agent: " + req.get_header_value("User-Agent") + "\n", "text/plain; charset=utf-8");
    });
    server.Get("/zq/requests", [&](const httplib::Request &, httplib::Response &res) {
        std::string text;
        {
            const std::lock_guard lock(logMutex);
            for (const std::string &line : requestLog)
                text += line + "\n";
        }
        res.set_content(text, "text/plain; charset=utf-8");
    });
    server.Get(R"(.*)", handle);
    server.Post(R"(.*)", handle);

    // Only the loopback interface: nothing outside this machine can reach it.
    const int port = options.port == 0 ? server.bind_to_any_port("127.0.0.1") : options.port;
    if (options.port != 0 && !server.bind_to_port("127.0.0.1", port)) {
        std::fprintf(stderr, "zelquist-service: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    if (port <= 0) {
        std::fprintf(stderr, "zelquist-service: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("listening on http://127.0.0.1:%d/\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
