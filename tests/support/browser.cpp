#include "tests/support/browser.h"

#include <poll.h>

#include <algorithm>

#include "framework/controller/controller.h"
#include "framework/http/escaping.h"
#include "framework/security/digests.h"
#include "host/library.h"

namespace {

constexpr const char* kForm = "application/x-www-form-urlencoded";

ssize_t ReadFrom(void* body, char* buffer, size_t size) {
    auto& rest = *static_cast<std::string_view*>(body);
    const size_t count = rest.copy(buffer, size);
    rest.remove_prefix(count);
    return static_cast<ssize_t>(count);
}

std::string WithoutReferences(std::string_view text) {
    constexpr std::pair<std::string_view, char> kReferences[] = {{"&apos;", '\''}, {"&amp;", '&'}, {"&#13;", '\r'}};
    std::string plain;
    while (!text.empty()) {
        plain += text.front();
        size_t length = 1;
        for (const auto& [reference, character] : kReferences) {
            if (!text.starts_with(reference)) continue;
            plain.back() = character;
            length = reference.size();
        }
        text.remove_prefix(length);
    }
    return plain;
}

std::map<std::string, std::string> HiddenValues(std::string_view text) {
    constexpr std::string_view kStart = "\n<input id=hc";
    constexpr std::string_view kMiddle = " type=hidden value=";
    std::map<std::string, std::string> values;
    for (size_t at = text.find(kStart); at != std::string_view::npos; at = text.find(kStart)) {
        text.remove_prefix(at + kStart.size());
        const size_t middle = text.find(kMiddle);
        if (middle == std::string_view::npos) break;
        const std::string key(text.substr(0, middle));
        text.remove_prefix(middle + kMiddle.size());
        const bool quoted = text.starts_with('\'');
        text.remove_prefix(quoted ? 1 : 0);
        const std::string_view value = text.substr(0, text.find(quoted ? '\'' : '>'));
        values.emplace(key, WithoutReferences(value));
        text.remove_prefix(value.size());
    }
    return values;
}

// A request's CGI parameters, as FastCGI hands them over.
class Environment {
public:
    explicit Environment(std::vector<std::string> parameters) : m_parameters(std::move(parameters)) {
        for (std::string& parameter : m_parameters) m_pointers.push_back(parameter.data());
        m_pointers.push_back(nullptr);
        m_request.envp = m_pointers.data();
    }
    Environment(const Environment&) = delete;

    FCGX_Request* Request() { return &m_request; }

private:
    std::vector<std::string> m_parameters;
    std::vector<char*> m_pointers;
    FCGX_Request m_request{};
};

}  // namespace

Reply Browser::Send(const std::string& query, const std::string& contentType, std::string_view body,
                    size_t length) const {
    std::vector<std::string> parameters = {
        "REQUEST_METHOD=" + (!method.empty()       ? method
                             : contentType.empty() ? "GET"
                                                   : "POST"),
        "REQUEST_URI=/manage/?" + query,
        "QUERY_STRING=" + query,
        "HTTP_COOKIE=" + cookies,
        "REMOTE_ADDR=" + address,
        "CONTENT_TYPE=" + contentType,
        "CONTENT_LENGTH=" + std::to_string(std::max(length, body.size())),
    };
    parameters.insert(parameters.end(), headers.begin(), headers.end());
    if (!host.empty() &&
        std::ranges::none_of(headers, [](const auto& each) { return each.starts_with("HTTP_HOST="); })) {
        parameters.push_back("HTTP_HOST=" + host);
    }
    if (script) parameters.emplace_back("HTTP_X_REQUESTED_WITH=XMLHttpRequest");
    Environment environment(std::move(parameters));

    Reply reply;
    {
        const BoundStreams streams(&body, ReadFrom, reply.text);
        CFcgiController& controller = *CFcgiController::GetInstance();
        ActionRequests& actions = controller.Actions();
        const bool mayWait = !actions.Waits();
        reply.result = controller.Process(environment.Request());
        // As the host finishes an action request that waits for the phone process, but without serving others.
        if (mayWait && actions.Waits()) {
            pollfd answer{actions.AnswerSignal(), POLLIN, 0};
            while (poll(&answer, 1, static_cast<int>(actions.TimeLeft().count())) < 0) continue;
            actions.Finish();
        }
    }
    reply.values = HiddenValues(reply.text);
    return reply;
}

bool Browser::MayFetch(const std::string& file) const {
    std::vector<std::string> parameters = {"FCGI_ROLE=AUTHORIZER", "REQUEST_METHOD=GET", "REQUEST_URI=" + file,
                                           "HTTP_COOKIE=" + cookies, "REMOTE_ADDR=" + address};
    parameters.insert(parameters.end(), headers.begin(), headers.end());
    if (!host.empty() &&
        std::ranges::none_of(headers, [](const auto& each) { return each.starts_with("HTTP_HOST="); })) {
        parameters.push_back("HTTP_HOST=" + host);
    }
    Environment environment(std::move(parameters));
    return CFcgiController::MayFetch(environment.Request());
}

std::string Browser::NumberedQuery(const std::string& path) {
    return path + "&RefRand=" + std::to_string(++m_requestNumber);
}

std::string Reply::Of(std::initializer_list<std::string> keys) const {
    std::string joined;
    for (const std::string& key : keys) joined += (*this)[key] + " ";
    return joined;
}

Reply Browser::LogIn(const std::string& user, const std::string& password) {
    cookies = "UserName=" + fcgiCom::TransForShow(user) + "; Password=" + MD5Encrypt(password);
    Reply reply = Post("id=8", {}, "CreateSession");
    cookies = SessionCookie(reply);
    return reply;
}

std::string SessionCookie(const Reply& reply) {
    // The reply's header lines come first, and the session's cookie is one of them.
    for (std::string_view rest = reply.text; rest.starts_with("Set-Cookie: ");) {
        const size_t end = rest.find("\r\n");
        const std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
        const std::string_view cookie = line.substr(line.find(' ') + 1, line.find(';') - line.find(' ') - 1);
        if (cookie.find("SessionId=") != std::string_view::npos && !cookie.ends_with('=')) return std::string(cookie);
    }
    return "";
}

Reply Browser::Get(const std::string& path) { return Send(path + "&RefRand=" + std::to_string(m_requestNumber++)); }

Reply Browser::Fragment(const std::string& path, const std::string& divName, const std::vector<Pair>& pairs) {
    std::vector<Pair> all = {{"DivName", divName}};
    all.insert(all.end(), pairs.begin(), pairs.end());
    return Post(path, all, "GetDivContent");
}

Reply Browser::Post(const std::string& path, const std::vector<Pair>& pairs, const std::string& operation) {
    std::string body = "Operation=" + operation;
    for (const auto& [name, value] : pairs) body += "&" + name + "=" + fcgiCom::TransForShow(value);
    return PostBody(path, body);
}

Reply Browser::PostBody(const std::string& path, const std::string& body) {
    return Send(NumberedQuery(path), kForm, body);
}

Reply Browser::Upload(const std::string& path, const std::string& kind, const std::string& fileName,
                      std::string_view data) {
    return PostFile(path, "&Operation=Upload&DestUpFile=" + kind + "&", fileName, data);
}

Reply Browser::PostFile(const std::string& path, const std::string& parameters, const std::string& fileName,
                        std::string_view data) {
    const std::string boundary = "----FormBoundary7MA4YWxkTrZu0gW";
    std::string body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"parameters\"\r\n\r\n" + parameters;
    body +=
        "\r\n--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" + fileName + "\"\r\n";
    body.append("Content-Type: application/octet-stream\r\n\r\n").append(data).append("\r\n--" + boundary + "--\r\n");
    return Send(NumberedQuery(path), "multipart/form-data; boundary=" + boundary, body);
}
