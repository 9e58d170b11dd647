// The benchmark's yardstick: a FastCGI responder that writes as many bytes as the query's last number says, and does
// nothing else.
#include <fcgiapp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

int main() {
    FCGX_Request request;
    if (FCGX_Init() != 0 || FCGX_InitRequest(&request, 0, 0) != 0) return 1;
    const std::string bytes(1 << 20, 'x');
    while (FCGX_Accept_r(&request) == 0) {
        const char* query = FCGX_GetParam("QUERY_STRING", request.envp);
        const char* number = query != nullptr ? std::strrchr(query, '=') : nullptr;
        const int count = number != nullptr ? std::clamp(std::atoi(number + 1), 0, static_cast<int>(bytes.size())) : 0;
        FCGX_PutS("Content-Type: text/html\r\n\r\n", request.out);
        FCGX_PutStr(bytes.data(), count, request.out);
        FCGX_Finish_r(&request);
    }
}
