#include <arpa/inet.h>
#include <pcap/pcap.h>

#include "framework/sessions/session_manager.h"
#include "tests/support/web_test.h"

extern "C" {
int InitPcap(const char* device, int deviceSize, const char* filter, int filterSize);
int StartPcap();
int IsCapturing();
void DestroyPcap();
int WritePacket(FILE* file, const pcap_pkthdr* header, const u_char* data);
void print_payload(const u_char* data, int length);
}

namespace {

constexpr const char* kPath = "id=8";
constexpr const char* kFile = "/tmp/download/phone.pcap";
constexpr Address kRotate{Section::Device, 2080};
constexpr Address kPortFilter{Section::Device, 2081};

class PacketCapture : public WebTest {
protected:
    ~PacketCapture() override { browser.Fragment(kPath, "divStopPCAP"); }

    std::string Start() { return browser.Fragment(kPath, "divStartPCAP")["StartPCAP_Div"]; }
    std::string Stop() { return browser.Fragment(kPath, "divStopPCAP")["StopPCAP_Div"]; }
    std::string Status() { return browser.Fragment(kPath, "divPCAPStatus")["PCAPStatus_Div"]; }

    // To the LAN's broadcast address, which needs no neighbour to answer.
    static void SendTo(int port, const std::string& text, int times = 1) {
        const util::Descriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        const int on = 1;
        setsockopt(socket.Get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, "192.0.2.255", &to.sin_addr);
        for (int time = 0; time < times; ++time) {
            ASSERT_GT(sendto(socket.Get(), text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to),
                      0);
        }
    }

    // The packets of a file as libpcap reads it, one a line: its bytes after the Ethernet header.
    static std::string Read(const std::string& path) {
        char error[PCAP_ERRBUF_SIZE];
        const util::Owned<pcap_t, pcap_close> file(pcap_open_offline(path.c_str(), error));
        std::string packets;
        pcap_pkthdr* header = nullptr;
        const u_char* data = nullptr;
        while (file && pcap_next_ex(file.get(), &header, &data) == 1) {
            packets.append(reinterpret_cast<const char*>(data), header->caplen).append("\n");
        }
        return packets;
    }
};

TEST_F(PacketCapture, CapturesWhatIsSentIntoAFileThatTcpdumpReads) {
    EXPECT_EQ(Stop(), "0");  // none runs
    WriteSetting(kPortFilter, "5060");
    ASSERT_EQ(Start(), "0");
    EXPECT_EQ(Status(), "1");
    EXPECT_EQ(browser.Get("id=6&id=2")["PCAPStatusNow"], "1");
    EXPECT_EQ(Start(), "-1");  // one at a time
    SendTo(5060, "wanted-packet");
    SendTo(5061, "other-port");
    EXPECT_TRUE(Eventually([] { return Read(kFile).find("wanted-packet") != std::string::npos; }));
    EXPECT_EQ(Stop(), "0");
    EXPECT_EQ(Status(), "0");

    const std::string read = Read(kFile);
    EXPECT_THAT(read, HasSubstr("\x13\xc4"));  // port 5060
    EXPECT_THAT(read, Not(HasSubstr("other-port")));
    EXPECT_EQ(browser.Fragment("id=6&id=2", "divExportPCAP")["ExportPCAP_Div"], "/download/phone.pcap");
}

TEST_F(PacketCapture, AFullFileIsRotatedOrEndsTheCapture) {
    ASSERT_EQ(Start(), "0");
    EXPECT_TRUE(Eventually([] {
        SendTo(7000, std::string(1400, 'a') + "-early", 20);
        return util::Exists("/tmp/download/phone0.pcap");
    }));
    SendTo(7000, "late-packet");
    EXPECT_TRUE(Eventually([] { return Read(kFile).find("late-packet") != std::string::npos; }));
    EXPECT_EQ(Status(), "1");
    EXPECT_EQ(Stop(), "0");
    EXPECT_THAT(Read("/tmp/download/phone0.pcap"), HasSubstr("-early"));

    WriteSetting(kRotate, "0");
    ASSERT_EQ(Start(), "0");
    EXPECT_TRUE(Eventually([&] {
        SendTo(7000, std::string(1400, 'b'), 20);
        return Status() == "0";
    }));
    EXPECT_GE(util::ReadFile(kFile)->size(), 1048577u);
}

TEST_F(PacketCapture, AStartThatCannotCaptureLeavesNothingOpen) {
    WriteSetting(kPortFilter, "no such");
    EXPECT_EQ(Start(), "-1");
    EXPECT_EQ(IsCapturing(), 0);
    WriteSetting(kPortFilter, "");
    EXPECT_EQ(browser.Fragment(kPath, "divNoSuch").values.size(), 0u);

    ASSERT_EQ(InitPcap("nosuch0", 8, "ip", 3), 1);
    EXPECT_EQ(StartPcap(), 0);
    EXPECT_EQ(IsCapturing(), 0);
    DestroyPcap();
    EXPECT_EQ(Start(), "0");  // a later start works
}

// The thread's wait for packets ends on time whether or not any come.
TEST_F(PacketCapture, StopsOnASilentLink) {
    Shell("ip link set veth0 down");
    ASSERT_EQ(Start(), "0");
    EXPECT_EQ(pcap_thread_status, 1);
    EXPECT_EQ(Stop(), "0");
}

TEST_F(PacketCapture, ARecordHoldsOnlyTheCapturedBytes) {
    const util::Scratch path("/var/tmp/one.pcap");
    const util::File file(fopen(path.Path().c_str(), "wb"));
    const pcap_pkthdr header{{1, 2}, 3, 60};
    EXPECT_EQ(WritePacket(file.get(), &header, reinterpret_cast<const u_char*>("abc")), 1);
    EXPECT_EQ(WritePacket(file.get(), &header, nullptr), 0);
    EXPECT_EQ(*util::ReadFile(path.Path()), std::string("\1\0\0\0\2\0\0\0\3\0\0\0\x3c\0\0\0abc", 19));
}

}  // namespace
