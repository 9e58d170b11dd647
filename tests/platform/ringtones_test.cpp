/*
 * Checks the order and the name limit of the ring tone list, with files put straight into the
 * upload folder.
 */
#include "framework/pages/lists.h"
#include "platform/include/cfg_audio.h"
#include "tests/support/device.h"

namespace {

std::vector<std::string> Tones() {
    std::vector<std::string> tones;
    // StoreList gets the function that frees the list along with the list itself.
    for (const RINGTONE_DATA_T& tone : StoreList(cfg_get_ringtone_list(), cfg_destory_ringtone_list)) {
        tones.push_back(std::to_string(tone.kind) + " " + tone.name);
    }
    return tones;
}

TEST(RingTones, BuiltInFirstThenUploadedEachByName) {
    EXPECT_THAT(Tones(), ElementsAre("0 Ring1.wav", "0 Ring2.wav", "0 Ring3.wav"));

    ASSERT_TRUE(util::MakeFolders(kCustomRingToneFolder));
    const std::string folder = std::string(kCustomRingToneFolder) + "/";
    // Written out of order to show the sorting. The name of 67 characters is listed, while the one
    // of 68 is left out rather than cut.
    for (const std::string& name :
         {std::string("zoo & co.wav"), std::string("bell.wav"), std::string(67, 'x'), std::string(68, 'y')}) {
        ASSERT_TRUE(util::WriteFile(folder + name, "RIFF"));
    }
    EXPECT_THAT(Tones(), ElementsAre("0 Ring1.wav", "0 Ring2.wav", "0 Ring3.wav", "1 bell.wav",
                                     "1 " + std::string(67, 'x'), "1 zoo & co.wav"));
}

}  // namespace
