/*
 * Puts a page into the library that reports what the framework handed it: posts and views show up
 * in the reply's values, uploads and the number of models made in Probe. LoadTrees writes a model
 * tree and a view tree from one text, and the framework finds the create functions exported here
 * by the names in them. The ProbeTest constructor loads a default pair, which a test may replace
 * by calling LoadTrees again.
 */
#include "tests/framework/probe_page.h"

#include <regex>

#include "framework/controller/controller.h"
#include "framework/pages/page.h"
#include "framework/uploads/files.h"

namespace {

// A row named Door is posted as cDoor and shown as hcDoor. Door and Device lie in different
// sections, so one post can touch two, and Unmapped has no address to be stored at.
constexpr PageItem kItems[] = {
    {"Door", {Section::Door, 900}},
    {"Device", {Section::Device, 900}},
    {"Escaped", {Section::Door, 901}, Item::Escaped},
    {"Overridden", {Section::Door, 902}},
    {"Unmapped"},
    {"Lines", {Section::Door, 903}, Kind::Lines},
    {"Port", {Section::Door, 904}, Kind::Port},
};

class CProbeModel : public CModelBase {
public:
    CProbeModel() : CModelBase(1, kItems) {}

    void Init() override { ++Probe::made; }

    int SetCfgData(std::string& body) override {
        // A mark that GetCfgData shows as OneShot. Tests read 7 as "the model was handed a post"
        // and 0 as "it was not, or the result has been shown".
        m_result = 7;
        return SetCfgDataComplete(PostedValue(body, kNeedReboot) ? kNeedReboot : "Probe", body);
    }

    int GetCfgData(PageValueMap& values) override {
        // Put before the base class fills in the stored values, and it stands against the one at
        // 902.
        values.Put("Overridden", "by the page");
        SetResultCodeOfPage("OneShot", m_result, values);
        return CModelBase::GetCfgData(values);
    }

    int GetDivCfgData(PageValueMap& values, const std::string& divName) override {
        values.Put("Asked_Div", divName);
        return result::kOk;
    }

    int SaveUploadFile(const UploadedFile& file, const std::string& kind) override {
        Probe::fileName = file.name;
        // Read during the call, because the spooled file is gone once the upload has been
        // answered.
        Probe::fileData = util::ReadFile(file.path).value_or("(unreadable)");
        Probe::filePath = file.path;
        Probe::fileSize = file.size;
        Probe::fileKind = kind;
        return 1;
    }

    // A kind "Small" of 100 bytes at most, and any other of any size.
    size_t LargestUpload(const std::string& kind) const override { return kind == "Small" ? 100 : SIZE_MAX; }

private:
    PageResult m_result;
};

using CProbeView = PlainView<1, "liftControl">;
using CMissingTemplateView = PlainView<2, "noSuchTemplate">;

}  // namespace

EXPORT_SERVLET(createProbeModel, CProbeModel)
EXPORT_SERVLET(createProbeView, CProbeView)
EXPORT_SERVLET(createMissingTemplateView, CMissingTemplateView)

void ProbeTest::LoadTrees(const std::string& elements) {
    // An empty path opens the test program itself, and with it the library.
    for (const char* kind : {"Model", "View"}) {
        util::WriteFile(std::string("/tmp/") + kind,
                        "<tree path=''>" + std::regex_replace(elements, std::regex("%s"), kind) + "</tree>");
    }
    // The old trees go first, and the count is cleared before the load, so that it holds the
    // models of the new tree alone.
    CFcgiController::GetInstance()->UnloadSrvlets();
    Probe::made = 0;
    CFcgiController::GetInstance()->LoadSrvlets("/tmp/View", "/tmp/Model");
}

ProbeTest::ProbeTest() {
    LoadTrees(R"(
        <s dispatcher="true" id="4">
          <s dispatcher="false" id="4" createfunction="createProbe%s"/>
          <s dispatcher="false" id="45" createfunction="createProbeView"/>
          <s dispatcher="false" id="5" createfunction="createMissingTemplateView"/>
        </s>
        <s dispatcher="false" id="9" createfunction="createTalking%s"/>
        <s dispatcher="false" id="9" createfunction="createPhoneUsing%s"/>)");
}
