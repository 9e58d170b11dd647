// The lift controller that the door station calls when it lets someone in.
#include "framework/pages/page.h"

namespace {

constexpr PageItem kItems[] = {
    {"RS485List", {Section::Door, 21}},
    {"LiftControlEnabled", {Section::Door, 256}},
    {"ServerIP", {Section::Door, 257}, Kind::Host},
    {"ServerPort", {Section::Door, 258}, Kind::Port},
    {"LiftControlTimeout", {Section::Door, 259}},
    {"LiftUserName", {Section::Door, 260}},
    {"LiftFloorParameter", {Section::Door, 262}},
    {"LiftFloorUrl", {Section::Door, 263}},
    {"AllFloorsUrl", {Section::Door, 264}},
    {"AllFloorsExitUrl", {Section::Door, 265}},
    {"LiftPassword", {Section::Door, 261}, Item::Secret | Item::Base64},
};

class CLiftControlModel : public CTableModel {
public:
    CLiftControlModel() : CTableModel(24, kItems) {}
};

using CLiftControlView = PlainView<24, "liftControl">;

}  // namespace

EXPORT_SERVLET(createLiftControlModel, CLiftControlModel)
EXPORT_SERVLET(createLiftControlView, CLiftControlView)
