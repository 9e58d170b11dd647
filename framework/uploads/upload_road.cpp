// An upload is a multipart post whose first part holds the parameters, and whose second part is the file.
#include "framework/http/request.h"
#include "framework/pages/model_base.h"
#include "platform/include/rl.h"

namespace {

constexpr size_t kShortestFileName = 3;
constexpr size_t kLargeBody = 204800;

struct UploadedFile {
    std::string name;
    std::string data;
};

std::optional<UploadedFile> GetUpFileInfo(CHttpRequest& request) {
    constexpr std::string_view kNameMark = "filename=\"";
    if (request.GetContentLength() > kLargeBody) rl_log_info("large file------strip information...");

    const std::string& header = request.GetFileHeader();
    const size_t mark = header.find(kNameMark);
    if (mark == std::string::npos) return std::nullopt;
    const size_t nameStart = mark + kNameMark.size();
    const size_t nameEnd = header.find('"', nameStart);
    if (nameEnd == std::string::npos || nameEnd - nameStart < kShortestFileName) return std::nullopt;
    if (header.find("Content-Type", nameEnd) == std::string::npos) return std::nullopt;

    UploadedFile file{header.substr(nameStart, nameEnd - nameStart), request.ReadLongContent()};
    const size_t end = fcgiCom::FindContentRealEnd(file.data, request.GetBoundary());
    if (end == std::string::npos || file.name.find('\0') != std::string::npos) return std::nullopt;
    file.data.resize(end);
    return file;
}

}  // namespace

int CModelBase::UploadFile(CHttpRequest& request, const std::string& kind) {
    if (request.GetBoundary().empty()) {
        rl_log_err("%s request content wrong", __func__);
        return result::kFailed;
    }
    const auto file = GetUpFileInfo(request);
    if (!file) {
        rl_log_err("%s get real file content wrong", __func__);
        return result::kFailed;
    }
    const int result = SaveUploadFile(file->name, file->data, kind);
    if (result == 0) rl_log_err("%s save file wrong, %d", __func__, result);
    return result;
}
