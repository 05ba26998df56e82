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
// GET /zq/requests lists every request answered so far, one a line (method,
// target, and a TAB and the body when there is one).
#include "Answers.h"

#include <httplib.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace {

struct Options
{
    std::string samplePackages; // folder to write sample packages to, then exit
    int sampleCount = 500;
    int port = 0;
    std::string fault;
    int delayMs = 0;
};

int usage(const char *problem)
{
    std::fprintf(stderr, "zelquist-service: %s\nusage: zelquist-service [--port N] [--fault status500|malformed|truncate|drop] [--delay MS]\n", problem);
    return 2;
}

// Keys and values split at the first "=" of each "&" piece: some values
// (an XML query) carry "=" signs of their own.
std::map<std::string, std::string> parseQuery(const std::string &target)
{
    std::map<std::string, std::string> query;
    const size_t mark = target.find('?');
    if (mark == std::string::npos)
        return query;
    const std::string text = target.substr(mark + 1);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string piece = text.substr(start, end - start);
        const size_t equals = piece.find('=');
        const std::string key = piece.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : piece.substr(equals + 1);
        if (!key.empty())
            query.emplace(httplib::detail::decode_url(key, false), httplib::detail::decode_url(value, false));
        start = end + 1;
    }
    return query;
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
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if ((argument == "--port" || argument == "--fault" || argument == "--delay" || argument == "--sample-packages"
             || argument == "--sample-count")
            && i + 1 >= argc)
            return usage("an option lacks its value");
        if (argument == "--sample-packages")
            options.samplePackages = argv[++i];
        else if (argument == "--sample-count")
            options.sampleCount = std::atoi(argv[++i]);
        else
        if (argument == "--port")
            options.port = std::atoi(argv[++i]);
        else if (argument == "--fault")
            options.fault = argv[++i];
        else if (argument == "--delay")
            options.delayMs = std::atoi(argv[++i]);
        else
            return usage("unknown argument");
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
    // Every request answered, for tests that check what was (or was not) sent.
    std::mutex logMutex;
    std::string requestLog;
    const auto handle = [&](const httplib::Request &req, httplib::Response &res) {
        {
            const std::lock_guard lock(logMutex);
            requestLog += req.method + " " + req.target;
            if (!req.body.empty()) {
                std::string body = req.body;
                for (char &c : body)
                    c = c == '\n' || c == '\r' ? ' ' : c; // one request a line
                requestLog += "\t" + body;
            }
            requestLog += "\n";
        }
        const int delay = req.has_param("zq_delay") ? std::atoi(req.get_param_value("zq_delay").c_str()) : options.delayMs;
        if (delay > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        const std::map<std::string, std::string> query = parseQuery(req.target);
        const Answer answer = answers.answer(req.method, req.path, query, req.body);
        const std::string fault = req.has_param("zq_fault") ? req.get_param_value("zq_fault") : options.fault;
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
        const std::lock_guard lock(logMutex);
        res.set_content(requestLog, "text/plain; charset=utf-8");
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
