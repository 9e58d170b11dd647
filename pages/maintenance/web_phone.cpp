// The web phone: the browser works the phone's keys, and sees its display text and its LEDs.
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "framework/http/replies.h"
#include "framework/pages/page.h"
#include "framework/servlets/roles.h"

namespace {

constexpr int kBufferSize = 2048;
constexpr int kFrameBufferKey = 0xA110;
constexpr int kDataBufferKey = 0xA120;  // the display's text, which the phone process writes
constexpr int kKeyEventParameter = 4;
constexpr unsigned kShownLeds = 0x1F;

struct Key {
    const char* name;
    Message event;
    int code;
};

constexpr Key kKeys[] = {
    {"HookUp", Message::KeyReleased, 29},    {"HookDown", Message::KeyPressed, 29},
    {"Line1Down", Message::KeyPressed, 40},  {"Line2Down", Message::KeyPressed, 41},
    {"Line3Down", Message::KeyPressed, 42},  {"MessageDown", Message::KeyPressed, 22},
    {"Fun1Down", Message::KeyPressed, 32},   {"Fun2Down", Message::KeyPressed, 33},
    {"Fun3Down", Message::KeyPressed, 34},   {"Fun4Down", Message::KeyPressed, 35},
    {"HomeDown", Message::KeyPressed, 30},   {"HomeUp", Message::KeyReleased, 30},
    {"CancelDown", Message::KeyPressed, 18}, {"UpDown", Message::KeyPressed, 13},
    {"LeftDown", Message::KeyPressed, 15},   {"OKDown", Message::KeyPressed, 17},
    {"RightDown", Message::KeyPressed, 16},  {"DownDown", Message::KeyPressed, 14},
    {"Num1Down", Message::KeyPressed, 1},    {"Num2Down", Message::KeyPressed, 2},
    {"Num3Down", Message::KeyPressed, 3},    {"Num4Down", Message::KeyPressed, 4},
    {"Num5Down", Message::KeyPressed, 5},    {"Num6Down", Message::KeyPressed, 6},
    {"Num7Down", Message::KeyPressed, 7},    {"Num8Down", Message::KeyPressed, 8},
    {"Num9Down", Message::KeyPressed, 9},    {"StarDown", Message::KeyPressed, 11},
    {"Num0Down", Message::KeyPressed, 10},   {"SharpDown", Message::KeyPressed, 12},
    {"MinusDown", Message::KeyPressed, 21},  {"PlusDown", Message::KeyPressed, 20},
    {"HESDown", Message::KeyPressed, 25},    {"BookDown", Message::KeyPressed, 31},
    {"FWDDown", Message::KeyPressed, 27},    {"RDDown", Message::KeyPressed, 24},
    {"MuteDown", Message::KeyPressed, 19},   {"HFDown", Message::KeyPressed, 28},
};

}  // namespace

// One buffer of the phone process's shared memory.
struct ShareBuf {
    void* address = nullptr;
    int state = -1;  // 0 attached
    int size = 0;
};

// The phone's two buffers and its LEDs, for the whole process. Both threads that reach it may make it first.
class CTestPhone {
public:
    static CTestPhone* GetInstance() {
        static CTestPhone phone;
        return &phone;
    }

    ShareBuf* GetFrameBuf() { return Attach(m_frameBuf, kFrameBufferKey); }
    ShareBuf* GetDataBuf() { return Attach(m_dataBuf, kDataBufferKey); }

    // Written whole by the message thread and read whole by the request thread.
    void SetLedBits(unsigned char bits) { m_ledBits = bits; }
    unsigned char GetLedBits() const { return m_ledBits; }

private:
    CTestPhone() {
        GetFrameBuf();
        GetDataBuf();
    }

    // A buffer that cannot be attached now is tried again at the next call.
    ShareBuf* Attach(std::unique_ptr<ShareBuf>& buffer, int key) {
        const std::scoped_lock lock(m_mutex);
        if (buffer) return buffer.get();
        void* address = rl_shm_get(key, kBufferSize, 1, 0);
        if (address == nullptr) {
            rl_log_err("-----create m_databuf failed!-----");
            return nullptr;
        }
        buffer = std::make_unique<ShareBuf>(ShareBuf{address, 0, kBufferSize});
        return buffer.get();
    }

    std::mutex m_mutex;
    std::unique_ptr<ShareBuf> m_frameBuf;
    std::unique_ptr<ShareBuf> m_dataBuf;
    std::atomic<unsigned char> m_ledBits = 0;
};

// A servlet that stands for itself in any tree: unloading a tree leaves it to the end of the process.
template <class Base>
class Lasting : public Base {
public:
    using Base::Base;
    void Destroy() final {}
};

// Writes its fragment replies itself, as the phone's text followed by its LEDs.
class CWebSimulatorModel : public Lasting<CModelBase>, public PhoneLedListener {
public:
    static CWebSimulatorModel* GetInstance() {
        static CWebSimulatorModel model;
        return &model;
    }

    void SetLEDStatus(int changed) { m_ledChanged = changed; }
    int GetLEDStatus() const { return m_ledChanged; }

    void OnLedBits(unsigned char bits) override {
        m_phone->SetLedBits(bits);
        SetLEDStatus(1);
    }

    int GetDivCfgData(PageValueMap& /*values*/, const std::string& divName) override {
        for (const auto& [name, event, code] : kKeys) {
            if (divName == name) Send(Process::Phone, event, code, kKeyEventParameter);
        }
        const ShareBuf* data = m_phone->GetDataBuf();
        if (data == nullptr) {
            rl_log_err("pDataBuf is empty");
            return result::kOk;
        }
        const auto* text = static_cast<const char*>(data->address);
        const std::string_view display(text, strnlen(text, static_cast<size_t>(data->size)));
        fcgiCom::WriteReply(std::string(kHtmlHeader) + std::string(display) +
                            "&&LED=" + std::to_string(m_phone->GetLedBits() & kShownLeds));
        return result::kOk;
    }

private:
    CWebSimulatorModel() : Lasting(0), m_phone(CTestPhone::GetInstance()) {}

    CTestPhone* const m_phone;
    std::atomic<int> m_ledChanged = 0;
};

class CWebSimulatorView : public Lasting<CHttpViewBase> {
public:
    static CWebSimulatorView* GetInstance() {
        static CWebSimulatorView view;
        return &view;
    }

    // The model has written the reply.
    int ResponseDivCont(PageValueMap& /*values*/) override { return 0; }

private:
    CWebSimulatorView() : Lasting(0, "WebPhone") {}
};

extern "C" HttpServlet* createWebSimulatorModel() { return CWebSimulatorModel::GetInstance(); }
extern "C" HttpServlet* createWebSimulatorView() { return CWebSimulatorView::GetInstance(); }
