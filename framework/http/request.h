#pragma once

#include <fcgiapp.h>

#include <span>
#include <string>
#include <string_view>

// One request: its CGI parameters, and its body, which the host has bound to standard input.
class CHttpRequest {
public:
    static constexpr size_t kPieceSize = 10240;
    static constexpr size_t kMaxFormSize = 1 << 20;

    explicit CHttpRequest(FCGX_Request* request);

    // "" when missing. "ALL" gives every parameter as a line of name=value.
    std::string GetParam(const char* name) const;
    // The same for what a request may well leave out, such as most headers, without a word to the log.
    std::string GetOptionalParam(const char* name) const;
    bool GetIsPost() const { return m_isPost; }
    // "" unless the body is multipart.
    const std::string& GetBoundary() const { return m_boundary; }
    // 0 when there is no body.
    size_t GetContentLength() const { return m_contentLength; }
    // How much of the body has been handed out.
    size_t GetCurContLenth() const { return m_consumed; }
    bool IsOversizedForm() const { return m_boundary.empty() && m_contentLength > kMaxFormSize; }

    // The posted pairs: a form's whole body, URL-decoded once, or a multipart body's first part as it stands. "" when
    // the body ends early. Of a multipart body it consumes all up to the first byte of the file.
    const std::string& ReadShortContent();

    // The header of a multipart body's second part; "" when there is none. Valid after ReadShortContent.
    const std::string& GetFileHeader() const { return m_fileHeader; }

    // The rest of the body, byte for byte; "" when it ends early.
    std::string ReadLongContent();
    // The same piece by piece: fills `buffer`, or returns false.
    bool ReadContent(std::span<char> buffer);

private:
    void SplitMultipartHead(std::string_view head);

    FCGX_Request* m_request;
    bool m_isPost;
    std::string m_boundary;
    size_t m_contentLength = 0;
    size_t m_consumed = 0;

    bool m_pairsRead = false;
    std::string m_pairs;
    std::string m_fileHeader;
    std::string m_readAhead;  // the start of the file, which came with the head
};

namespace fcgiCom {

// Where the file ends in `data`, that is where the line with the boundary starts; npos when it does not.
size_t FindContentRealEnd(std::string_view data, const std::string& boundary);

}  // namespace fcgiCom
