#include "framework/http/request.h"

#include <cstdio>
#include <utility>

#include "framework/http/escaping.h"
#include "platform/include/rl.h"
#include "platform/include/util/text.h"

namespace {

constexpr std::string_view kBlankLine = "\r\n\r\n";

// Takes all up to and including `mark` off `text`, and returns what stood before the mark.
std::optional<std::string_view> TakeUntil(std::string_view& text, std::string_view mark) {
    const size_t at = text.find(mark);
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view taken = text.substr(0, at);
    text.remove_prefix(at + mark.size());
    return taken;
}

}  // namespace

CHttpRequest::CHttpRequest(FCGX_Request* request) : m_request(request), m_isPost(GetParam("REQUEST_METHOD") == "POST") {
    if (!m_isPost) return;
    m_contentLength = static_cast<size_t>(std::max(util::ToInt(GetParam("CONTENT_LENGTH")), 0));

    const std::string type = GetParam("CONTENT_TYPE");
    std::string_view rest = type;
    if (TakeUntil(rest, "boundary") && !rest.empty()) m_boundary = rest.substr(1);
    rl_log_debug("%s %s", "GetBoundary", m_boundary.c_str());
}

std::string CHttpRequest::GetParam(const char* name) const {
    char** environment = m_request != nullptr ? m_request->envp : nullptr;
    if (std::string_view(name) == "ALL") {
        std::string all;
        for (char** entry = environment; entry != nullptr && *entry != nullptr; ++entry)
            all.append(*entry).append("\n");
        return all;
    }
    const char* value = FCGX_GetParam(name, environment);
    if (value == nullptr) rl_log_info("FCGX param not exist");
    return value != nullptr ? value : "";
}

std::string CHttpRequest::GetOptionalParam(const char* name) const {
    const char* value = m_request != nullptr ? FCGX_GetParam(name, m_request->envp) : nullptr;
    return value != nullptr ? value : "";
}

const std::string& CHttpRequest::ReadShortContent() {
    if (std::exchange(m_pairsRead, true) || !m_isPost || IsOversizedForm()) return m_pairs;

    rl_log_debug("%s content length is %zu", "ReadContent", m_contentLength);
    if (m_contentLength == 0) rl_log_info("GetContent error: content length wrong");
    if (m_contentLength > kPieceSize)
        rl_log_info("GetContent info: content length too long contLen=%zu", m_contentLength);

    if (m_boundary.empty()) {
        m_pairs = fcgiCom::URLdecode(ReadLongContent(), /*plusIsSpace=*/false);
    } else if (std::string head(std::min(m_contentLength, kPieceSize), '\0'); ReadContent(head)) {
        SplitMultipartHead(head);
    }
    return m_pairs;
}

void CHttpRequest::SplitMultipartHead(std::string_view head) {
    if (!TakeUntil(head, m_boundary) || !TakeUntil(head, kBlankLine)) return;
    const auto firstPart = TakeUntil(head, "\r\n--" + m_boundary);
    if (!firstPart) return;
    m_pairs = *firstPart;

    const auto fileHeader = TakeUntil(head, kBlankLine);
    if (!fileHeader) return;
    m_fileHeader = *fileHeader;
    m_readAhead = head;
    m_consumed -= head.size();
    rl_log_debug("%s find upload file real start is pos %zu, content length now is %zu", "ReadContent", m_consumed,
                 m_consumed);
}

std::string CHttpRequest::ReadLongContent() {
    rl_log_debug("cur length of content is m_iContentLenth=%zu", m_consumed);
    std::string content(m_contentLength - m_consumed, '\0');
    if (!ReadContent(content)) content.clear();
    return content;
}

bool CHttpRequest::ReadContent(std::span<char> buffer) {
    if (buffer.size() > m_contentLength - m_consumed) return false;
    m_consumed += buffer.size();

    const size_t known = m_readAhead.copy(buffer.data(), buffer.size());
    m_readAhead.erase(0, known);
    const std::span<char> rest = buffer.subspan(known);
    if (std::fread(rest.data(), 1, rest.size(), stdin) == rest.size()) return true;

    rl_log_err("GetContent error: the body ended before its length of %zu", m_contentLength);
    return false;
}

size_t fcgiCom::FindContentRealEnd(std::string_view data, const std::string& boundary) {
    return data.find("\r\n--" + boundary);
}
