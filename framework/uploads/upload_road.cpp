// An upload is a multipart post whose first part holds the parameters, and whose second part is the file. The file
// goes to disk as it arrives, so that an upload of any size costs the host no more memory than a few pieces.
#include <fcntl.h>

#include "framework/http/request.h"
#include "framework/pages/model_base.h"
#include "framework/uploads/files.h"
#include "platform/include/rl.h"

namespace {

constexpr size_t kShortestFileName = 3;
constexpr size_t kLargeBody = 204800;
// What follows the file, with the boundary between: "\r\n--BOUNDARY--\r\n".
constexpr std::string_view kClosingLine = "\r\n----\r\n";

// The file's name, from the header of its part; none when the header is not that of a file.
std::optional<std::string> FileNameOf(const std::string& header) {
    constexpr std::string_view kNameMark = "filename=\"";
    const size_t mark = header.find(kNameMark);
    if (mark == std::string::npos) return std::nullopt;
    const size_t nameStart = mark + kNameMark.size();
    const size_t nameEnd = header.find('"', nameStart);
    if (nameEnd == std::string::npos || nameEnd - nameStart < kShortestFileName) return std::nullopt;
    if (header.find("Content-Type", nameEnd) == std::string::npos) return std::nullopt;
    std::string name = header.substr(nameStart, nameEnd - nameStart);
    if (name.find('\0') != std::string::npos) return std::nullopt;
    return name;
}

// Copies the rest of the body into `output` up to the line of the boundary that ends the file, and reads what follows
// it. Only as much as may hold the start of that line is held back from one piece to the next.
enum class Spooled { Whole, Cut, Unwritten };
Spooled Spool(CHttpRequest& request, int output, size_t& size) {
    const std::string delimiter = "\r\n--" + request.GetBoundary();
    std::string window;
    bool ended = false;
    bool written = true;
    for (size_t left; (left = request.GetContentLength() - request.GetCurContLenth()) > 0;) {
        const size_t held = window.size();
        window.resize(held + std::min(left, CHttpRequest::kPieceSize));
        if (!request.ReadContent(std::span(window).subspan(held))) return Spooled::Cut;
        if (ended) {
            window.clear();
            continue;
        }
        const size_t end = window.find(delimiter);
        ended = end != std::string::npos;
        const size_t keep = ended ? 0 : std::min(window.size(), delimiter.size() - 1);
        const size_t done = ended ? end : window.size() - keep;
        written = written && util::WriteAll(output, std::string_view(window).substr(0, done));
        size += done;
        window.erase(0, ended ? window.size() : done);
    }
    if (!ended) return Spooled::Cut;
    return written ? Spooled::Whole : Spooled::Unwritten;
}

}  // namespace

int CModelBase::UploadFile(CHttpRequest& request, const std::string& kind) {
    if (request.GetBoundary().empty()) {
        rl_log_err("%s request content wrong", __func__);
        return result::kFailed;
    }
    if (request.GetContentLength() > kLargeBody) rl_log_info("large file------strip information...");
    const auto name = FileNameOf(request.GetFileHeader());
    if (!name) {
        rl_log_err("%s get real file content wrong", __func__);
        return result::kFailed;
    }
    // Before any of the file is read: what is left of the body is the file, and the line that ends it.
    const size_t largest = LargestUpload(kind);
    const size_t left = request.GetContentLength() - request.GetCurContLenth();
    const size_t closing = kClosingLine.size() + request.GetBoundary().size();
    if (left > closing && left - closing > largest) {
        rl_log_err("%s: %zu bytes are more than an upload of %s may have, %zu", __func__, left, kind.c_str(), largest);
        return result::kTooLarge;
    }

    const util::Scratch folder = util::Scratch::Folder();
    UploadedFile file{*name, folder / "upload"};
    const util::Descriptor output(open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, util::kPrivateFile));
    const Spooled spooled = Spool(request, output ? output.Get() : -1, file.size);
    if (spooled == Spooled::Cut) {
        rl_log_err("%s get real file content wrong", __func__);
        return result::kFailed;
    }
    if (!folder || !output || spooled == Spooled::Unwritten) {
        rl_log_err("%s: the upload could not be written", __func__);
        return RefusalOf(file, result::kFailed, "/tmp");
    }
    if (file.size > largest) return result::kTooLarge;
    const int result = SaveUploadFile(file, kind);
    if (result == 0) rl_log_err("%s save file wrong, %d", __func__, result);
    return result;
}
