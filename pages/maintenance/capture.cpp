// Packet capture of the LAN interface into a pcap file for download. The capture primitives are plain C functions
// over one capture state: one capture at a time.
#include <pcap/pcap.h>
#include <poll.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <thread>

#include "framework/pages/page.h"
#include "framework/servlets/roles.h"
#include "framework/sessions/session_manager.h"
#include "platform/include/util/files.h"
#include "platform/include/util/handles.h"

extern "C" {
char* ethDev = const_cast<char*>("eth0");
char* pktType = const_cast<char*>("ip");
}

namespace {

constexpr int kSnapLength = 65536;
constexpr uint32_t kFileSnapLength = 65535;
constexpr int kReadTimeoutMs = 750;
constexpr uint32_t kPcapMagic = 0xa1b2c3d4;
constexpr uint32_t kEthernet = 1;
constexpr uintmax_t kFileLimit = 1048577;  // the file is full once it is over 1 MiB
constexpr Address kRotate{Section::Device, 2080};
constexpr Address kPortFilter{Section::Device, 2081};
constexpr size_t kPortFilterLength = 11;
constexpr const char* kCaptureFile = "/tmp/download/phone.pcap";
constexpr const char* kPreviousFile = "/tmp/download/phone0.pcap";
constexpr int kLooks = 10;
constexpr auto kLookInterval = std::chrono::milliseconds(100);

// The state of the one capture, under the names that the log uses.
struct Capture {
    pcap_t* m_pPcapHandle = nullptr;
    bpf_program program{};
    bool hasProgram = false;
    std::string m_sDev;
    std::optional<std::string> m_sFilterStr;
    char error[PCAP_ERRBUF_SIZE] = "";
};
Capture g_capture;

std::atomic<bool> g_run = false;

// The device's own order, which is little-endian.
struct FileHeader {
    uint32_t magic = kPcapMagic;
    uint16_t major = 2;
    uint16_t minor = 4;
    int32_t zoneCorrection = 0;
    uint32_t accuracy = 0;
    uint32_t snapLength = kFileSnapLength;
    uint32_t linkType = kEthernet;
};
static_assert(sizeof(FileHeader) == 24);

struct RecordHeader {
    uint32_t seconds;
    uint32_t microseconds;
    uint32_t capturedLength;
    uint32_t wireLength;
};
static_assert(sizeof(RecordHeader) == 16);

bool Write(FILE* file, const void* data, size_t size) {
    return fwrite(data, 1, size, file) == size && fflush(file) == 0;
}

// Opens a device that nobody captures on. False with the handle closed again.
bool Open(Capture& capture) {
    capture.m_pPcapHandle = pcap_create(capture.m_sDev.c_str(), capture.error);
    pcap_t* handle = capture.m_pPcapHandle;
    // Immediate delivery and a descriptor to wait on keep every read within its time-out, even on a silent link.
    const bool opened = handle != nullptr && pcap_set_snaplen(handle, kSnapLength) == 0 &&
                        pcap_set_promisc(handle, 1) == 0 && pcap_set_timeout(handle, kReadTimeoutMs) == 0 &&
                        pcap_set_immediate_mode(handle, 1) == 0 && pcap_activate(handle) >= 0 &&
                        pcap_setnonblock(handle, 1, capture.error) == 0 && pcap_get_selectable_fd(handle) >= 0;
    if (opened) return true;
    if (handle != nullptr) {
        util::CopyText(capture.error, pcap_geterr(handle));
        pcap_close(handle);
    }
    capture.m_pPcapHandle = nullptr;
    rl_log_err("m_pPcapHandle == NULL and m_sDev=%s rl_strlen=%zu and error message = %s ", capture.m_sDev.c_str(),
               capture.m_sDev.size(), capture.error);
    return false;
}

}  // namespace

extern "C" {

int IsCapturing() { return g_capture.m_pPcapHandle != nullptr ? 1 : 0; }

int InitPcap(const char* device, int deviceSize, const char* filter, int filterSize) {
    if (IsCapturing()) return 0;
    g_capture.error[0] = '\0';
    g_capture.m_sDev.clear();
    g_capture.m_sFilterStr.reset();
    if (device == nullptr || deviceSize <= 0) return 0;
    g_capture.m_sDev.assign(device, strnlen(device, static_cast<size_t>(deviceSize)));
    if (filter != nullptr && filterSize >= 1) {
        g_capture.m_sFilterStr.emplace(filter, strnlen(filter, static_cast<size_t>(filterSize)));
    }
    return 1;
}

void StopPcap() {
    if (!IsCapturing()) return;
    if (std::exchange(g_capture.hasProgram, false)) pcap_freecode(&g_capture.program);
    pcap_close(std::exchange(g_capture.m_pPcapHandle, nullptr));
}

void DestroyPcap() {
    StopPcap();
    g_capture.error[0] = '\0';
    g_capture.m_sDev.clear();
    g_capture.m_sFilterStr.reset();
}

// A filter that does not compile fails the start: a capture of everything would be no answer to what was asked.
int StartPcap() {
    if (IsCapturing()) {
        rl_log_err("IsCapturing()...");
        return 0;
    }
    if (!Open(g_capture)) return 0;
    if (!g_capture.m_sFilterStr) return 1;
    pcap_t* handle = g_capture.m_pPcapHandle;
    g_capture.hasProgram = pcap_compile(handle, &g_capture.program, g_capture.m_sFilterStr->c_str(), 1, 0) == 0;
    if (g_capture.hasProgram && pcap_setfilter(handle, &g_capture.program) == 0) return 1;
    rl_log_err("pcap filter %s refused: %s", g_capture.m_sFilterStr->c_str(), pcap_geterr(handle));
    StopPcap();
    return 0;
}

const u_char* NextPacket(pcap_pkthdr* header) {
    if (!IsCapturing()) return nullptr;
    pollfd ready{pcap_get_selectable_fd(g_capture.m_pPcapHandle), POLLIN, 0};
    if (poll(&ready, 1, kReadTimeoutMs) <= 0) return nullptr;
    pcap_pkthdr* next = nullptr;
    const u_char* data = nullptr;
    if (pcap_next_ex(g_capture.m_pPcapHandle, &next, &data) != 1) return nullptr;
    *header = *next;
    return data;
}

int WritePacket(FILE* file, const pcap_pkthdr* header, const u_char* data) {
    if (file == nullptr || header == nullptr || data == nullptr) return 0;
    const RecordHeader record{static_cast<uint32_t>(header->ts.tv_sec), static_cast<uint32_t>(header->ts.tv_usec),
                              header->caplen, header->len};
    return Write(file, &record, sizeof record) && Write(file, data, header->caplen) ? 1 : 0;
}

int SetFileHdr(FILE* file) {
    const FileHeader header;
    return file != nullptr && Write(file, &header, sizeof header) ? 1 : 0;
}

void print_hex_ascii_line(const u_char* data, int length, int offset) {
    std::printf("%05d   ", offset);
    for (int i = 0; i < length; ++i) {
        std::printf("%02x ", data[i]);
        if (i == 7) std::printf(" ");
    }
    if (length < 8) std::printf(" ");
    for (int i = length; i < 16; ++i) std::printf("   ");
    std::printf("   ");
    for (int i = 0; i < length; ++i) std::putchar(std::isprint(data[i]) ? data[i] : '.');
    std::printf("\n");
}

void print_payload(const u_char* data, int length) {
    constexpr int kLine = 16;
    if (length < 1) return;
    int offset = 0;
    for (; length - offset > kLine; offset += kLine) print_hex_ascii_line(data + offset, kLine, offset);
    print_hex_ascii_line(data + offset, length - offset, offset);
}
}

namespace {

util::File OpenCaptureFile() {
    util::File file(fopen(kCaptureFile, "wbe"));
    if (file && SetFileHdr(file.get()) == 1) return file;
    rl_log_err("open pcap save file failed");
    return nullptr;
}

// Keeps the last megabyte or so: the full file becomes the previous one. False when the capture must end.
bool Rotate(util::File& file) {
    file.reset();
    if (util::Exists(kPreviousFile) && !util::Remove(kPreviousFile)) {
        rl_log_err("rm tmp pcap file fail!");
        return false;
    }
    if (rename(kCaptureFile, kPreviousFile) != 0) {
        rl_log_err("mv tmp pcap file fail!");
        return false;
    }
    file = OpenCaptureFile();
    if (!file) rl_log_err("open file failed");
    return static_cast<bool>(file);
}

void CaptureLoop(util::File file) {
    const bool rotate = ReadNumber(kRotate, -1) != 0;
    while (g_run) {
        pcap_thread_status = 1;
        pcap_pkthdr header{};
        const u_char* data = NextPacket(&header);
        if (data == nullptr) continue;
        WritePacket(file.get(), &header, data);
        std::error_code error;
        if (std::filesystem::file_size(kCaptureFile, error) < kFileLimit || error) continue;
        if (!rotate) {
            rl_log_err("pcap file too large, pcap thread will exit...");
            break;
        }
        if (!Rotate(file)) break;
    }
    file.reset();
    StopPcap();
    DestroyPcap();
    pcap_thread_status = 0;
}

bool AwaitStatus(int status) {
    for (int look = 0; look < kLooks; ++look) {
        std::this_thread::sleep_for(kLookInterval);
        if (pcap_thread_status == status) return true;
    }
    return false;
}

class CPCAPModel : public CModelBase, public PacketCapturer {
public:
    CPCAPModel() : CModelBase(20) {}
    ~CPCAPModel() override { OnStopPCAP(); }

    int OnStartPCAP(const char* device, const char* filter) override {
        // A capture whose thread is still ending holds the state until it has ended.
        if (pcap_thread_status == 1 ||
            InitPcap(device, static_cast<int>(strlen(device)) + 1, filter, static_cast<int>(strlen(filter)) + 1) == 0) {
            rl_log_err("InitPcap failed");
            return -1;
        }
        if (StartPcap() == 0) {
            rl_log_err("StartPcap failed");
            return -1;
        }
        util::File file = OpenCaptureFile();
        if (!file) {
            DestroyPcap();  // opened just now, and nothing else would close it
            return -1;
        }
        g_run = true;
        try {
            std::thread(CaptureLoop, std::move(file)).detach();
        } catch (const std::system_error&) {
            g_run = false;
            DestroyPcap();
            rl_log_err("pcap save thread create failed");
            return -1;
        }
        if (AwaitStatus(1)) {
            rl_log_info("pcap thread start normally!");
            return 0;
        }
        rl_log_err("thread start too late");
        return -1;
    }

    static int OnStopPCAP() {
        if (pcap_thread_status == 0) return 0;
        g_run = false;
        if (AwaitStatus(0)) {
            rl_log_info("pcap thread exit normally!");
            return 0;
        }
        rl_log_err("thread exit too late");
        return -1;
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        if (divName == "divStartPCAP") {
            const std::string port = ReadSetting(kPortFilter).substr(0, kPortFilterLength);
            const std::string filter = port.empty() ? pktType : "port " + port;
            values.Put("StartPCAP_Div", OnStartPCAP(ethDev, filter.c_str()) == 0 ? "0" : "-1");
        }
        if (divName == "divStopPCAP") values.Put("StopPCAP_Div", OnStopPCAP() == 0 ? "0" : "-1");
        if (divName == "divPCAPStatus") values.Put("PCAPStatus_Div", pcap_thread_status.load());
        return result::kOk;
    }
};

}  // namespace

EXPORT_SERVLET(createPCAPModel, CPCAPModel)
