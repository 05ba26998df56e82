#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct Answer
{
    int status = 200;
    std::string reason; // empty: the standard phrase
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
};

// The answers of the stand-in service, worked out from the catalogue this
// build embeds so that they agree with what the program shows.
class Answers
{
public:
    Answers();
    ~Answers();

    // path without the query; query values already decoded.
    Answer answer(const std::string &method, const std::string &path,
                  const std::map<std::string, std::string> &query, const std::string &body) const;

    // The shop's answer to the basket form: the fields it received, as a page.
    static Answer basket(const std::vector<std::pair<std::string, std::string>> &fields);

    // Writes sample local data packages (pictures, data sheets, catalogue
    // documents) for the first products of the catalogue into a folder.
    bool writeSamplePackages(const std::string &folder, int products, std::string *error) const;

private:
    struct Data;
    std::unique_ptr<Data> m_data;
};
