// Requests as a browser makes them, handed straight to CFcgiController::Process.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "framework/http/pairs.h"

struct Reply {
    int result = 0;  // of Process
    std::string text;
    std::map<std::string, std::string> values;  // the hidden values, as a browser reads them

    bool Has(const std::string& key) const { return values.contains(key); }
    // "(missing)" when there is none.
    std::string operator[](const std::string& key) const { return Has(key) ? values.at(key) : "(missing)"; }
    bool IsLoginPage() const { return Has("LoginStatus"); }
    // The values of `keys`, each followed by a space, to compare several in one go.
    std::string Of(std::initializer_list<std::string> keys) const;
    // What the model returned for a post or an upload.
    std::string Result() const { return (*this)["UploadFileResult"]; }
};

// "SessionId=..." or, over HTTPS, "__Secure-SessionId=...", as the reply sets it; "" when it sets none.
std::string SessionCookie(const Reply& reply);

class Browser {
public:
    static constexpr const char* kFirstPassword = "first-password";

    // Keeps the session's cookie, which the reply sets, when it succeeds.
    Reply LogIn(const std::string& user = "admin", const std::string& password = kFirstPassword);

    // A page view. The one after a post repeats its request number, and so shows its one-shot results.
    Reply Get(const std::string& path);
    Reply Fragment(const std::string& path, const std::string& divName, const std::vector<Pair>& pairs = {});

    // Escapes each value.
    Reply Post(const std::string& path, const std::vector<Pair>& pairs, const std::string& operation = "Submit");
    // The whole body as it stands, with its "Operation".
    Reply PostBody(const std::string& path, const std::string& body);
    Reply Upload(const std::string& path, const std::string& kind, const std::string& fileName, std::string_view data);
    // `parameters` is the first part.
    Reply PostFile(const std::string& path, const std::string& parameters, const std::string& fileName,
                   std::string_view data);

    // Any request at all. Without a content type it is a GET. A body shorter than `length` is one that ends early.
    Reply Send(const std::string& query, const std::string& contentType = "", std::string_view body = "",
               size_t length = 0) const;

    // What the web server asks the library before it hands out a download, such as "/download/config.tgz".
    bool MayFetch(const std::string& file) const;

    std::string cookies;
    std::string address = "192.0.2.50";
    std::string host = "192.0.2.10";   // as the browser names the device; "" sends no Host
    std::string method;                // "" for a GET, or a POST when there is a content type
    std::vector<std::string> headers;  // further parameters, such as "HTTP_SEC_FETCH_SITE=same-origin"
    bool script = true;                // sends the mark of the interface's own scripts, as they all do

private:
    std::string NumberedQuery(const std::string& path);

    int m_requestNumber = 1000;
};
